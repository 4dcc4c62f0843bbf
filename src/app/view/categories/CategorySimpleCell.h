#pragma once

#include "app/view/categories/CategoryCell.h"

#include <cstdint>
#include <string>

namespace kwibo {

// Half of the bottom row of the categories screen: one category's colour,
// its title, a subtitle and one count. The left half has its divider line
// at its right edge, the right half at its left edge, so two halves side by
// side meet at a 2-point divider. It is T + R + B + 2 high: the last line
// lies below its background.
class CategorySimpleCell : public CategoryCell {
public:
    static constexpr const char* ALIGN_LEFT = "align_left";
    static constexpr const char* ALIGN_RIGHT = "align_right";
    // Design points, scaled by height.
    static constexpr int TITLE_BAR_HEIGHT = 42;
    static constexpr int RESULTS_TITLE_BAR_HEIGHT = 26;
    static constexpr int RESULTS_BAR_HEIGHT = 46;
    static constexpr int TITLE_FONT_SIZE = 20;
    static constexpr int SUBTITLE_FONT_SIZE = 18;
    static constexpr int RESULT_FONT_SIZE = 36;

    CategorySimpleCell(std::uint32_t color, const std::string& title, const std::string& subTitle, int result,
                       const std::string& alignment);
    ~CategorySimpleCell() override;

    std::uint32_t color() const { return _color; }
    const std::string& alignment() const { return _alignment; }
    platform::TextField* title() const { return _title; }
    platform::TextField* subTitle() const { return _subTitle; }
    platform::TextField* result() const { return _result; }

private:
    std::uint32_t _color;
    std::string _alignment;
    platform::TextField* _title = nullptr;
    platform::TextField* _subTitle = nullptr;
    platform::TextField* _result = nullptr;
};

} // namespace kwibo
