#pragma once

#include "app/model/children/AnswerCounts.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kwibo {

// One subject's (trainer group's) totals of the past 7 days inside a game
// category.
struct ResultVO {
    std::int32_t id = 0;
    std::optional<std::string> title;
    std::int32_t correctCount = 0;
    std::int32_t incorrectCount = 0;
    std::int32_t playTime = 0;

    std::int32_t questionsCount() const { return AnswerCounts::questionsCount(correctCount, incorrectCount); }
    std::int32_t correctPercentage() const { return AnswerCounts::correctPercentage(correctCount, incorrectCount); }
};

using ResultList = std::vector<std::shared_ptr<ResultVO>>;

} // namespace kwibo
