#pragma once

#include "app/model/constants/ColorConstants.h"
#include "app/view/sidemenu/TappableCell.h"

#include <cstdint>
#include <string>

namespace kwibo::platform {
class TextField;
} // namespace kwibo::platform

namespace kwibo {

// The base of the categories screen's blocks: a tappable cell (its id is
// the category id, its tag 0) with the press highlight laid over its
// content, drawn from rectangles and text boxes.
class CategoryCell : public TappableCell {
public:
    static constexpr std::uint32_t LINE_COLOR = ColorConstants::COLOR_ANTHRACITE;
    static constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;

    CategoryCell();
    ~CategoryCell() override;

protected:
    // The parts the cells draw, each added above the ones before.
    void addRect(std::uint32_t color, int width, int height, int x, int y);
    platform::TextField* addText(const std::string& text, int width, int height, int size, int x, int y);
};

} // namespace kwibo
