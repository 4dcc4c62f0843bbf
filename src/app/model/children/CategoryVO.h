#pragma once

#include "app/model/children/AnswerCounts.h"
#include "app/model/children/ResultVO.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kwibo {

// One game category's totals of the past 7 days, with its per-subject results
// once a game-category details reply has arrived for it.
struct CategoryVO {
    // Quizzes played alone and against others: the two categories with
    // per-subject results.
    static constexpr std::int32_t ID_ALONE_CATEGORY = 3;
    static constexpr std::int32_t ID_WITH_OTHERS_CATEGORY = 2;

    std::int32_t id = 0;
    std::optional<std::string> title;
    std::int32_t correctCount = 0;
    std::int32_t incorrectCount = 0;
    std::int32_t playTime = 0;
    std::optional<ResultList> results;

    std::int32_t questionsCount() const { return AnswerCounts::questionsCount(correctCount, incorrectCount); }
    std::int32_t correctPercentage() const { return AnswerCounts::correctPercentage(correctCount, incorrectCount); }
};

using CategoryList = std::vector<std::shared_ptr<CategoryVO>>;

} // namespace kwibo
