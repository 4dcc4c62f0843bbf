#pragma once

#include <cstdint>

namespace kwibo {

// The derived values shared by a game category's and a subject's totals.
class AnswerCounts {
public:
    // The sum, wrapped to 32 bits like every int the server sends.
    static std::int32_t questionsCount(std::int32_t correctCount, std::int32_t incorrectCount)
    {
        const std::int64_t sum = std::int64_t{correctCount} + incorrectCount;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
    }

    // Whole percent correct, cut toward zero; no questions gives 0. Exact
    // integer arithmetic, so a full score is 100 for every question count
    // (dividing 100 by the count first gives 99 for 97 of 97).
    static std::int32_t correctPercentage(std::int32_t correctCount, std::int32_t incorrectCount)
    {
        const std::int64_t questions = std::int64_t{correctCount} + incorrectCount;
        if (questions == 0) {
            return 0;
        }
        // |100 * correct| < 2^38 and the quotient's size is bounded by
        // 100 * 2^31, so nothing here overflows 64 bits.
        const std::int64_t percentage = std::int64_t{100} * correctCount / questions;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(percentage));
    }
};

} // namespace kwibo
