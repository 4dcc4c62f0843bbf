#pragma once

#include "app/view/categories/CategoryCell.h"

#include <array>
#include <cstdint>
#include <string>

namespace kwibo {

class CategoryHeader;

// A quiz category's full-width block: the category's colour, its title and
// the column heads (CategoryHeader), and below them the number of
// questions answered, the percentage answered correctly and the minutes
// played. It is T + R + B high, with no line at its bottom.
class CategoryComplexCell : public CategoryCell {
public:
    // Design points of the values' bar, scaled by height.
    static constexpr int RESULTS_BAR_HEIGHT = 72;
    static constexpr int VALUE_FONT_SIZE = 34;

    CategoryComplexCell(std::uint32_t color, const std::string& title, int questions, int correct, int minutes);
    ~CategoryComplexCell() override;

    std::uint32_t color() const { return _color; }
    CategoryHeader* header() const { return _header; }
    // Questions, correct (with "%"), minutes.
    const std::array<platform::TextField*, 3>& values() const { return _values; }

    static int resultsBarHeight();

private:
    std::uint32_t _color;
    CategoryHeader* _header = nullptr;
    std::array<platform::TextField*, 3> _values{};
};

} // namespace kwibo
