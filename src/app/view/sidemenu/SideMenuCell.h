#pragma once

#include "app/model/constants/ColorConstants.h"
#include "app/view/sidemenu/TappableCell.h"

#include <cstdint>
#include <string>

namespace kwibo {

class KWLabel;

// The base of every side-menu row: a tappable cell whose press highlight
// lies under the row's own background and content.
class SideMenuCell : public TappableCell {
public:
    // The rows' text and divider colour.
    static constexpr std::uint32_t TEXT_COLOR = ColorConstants::COLOR_DARK_GRAY;
    // Stage points, not scaled.
    static constexpr int DIVIDER_HEIGHT = 2;

    SideMenuCell();
    ~SideMenuCell() override;

protected:
    // The parts every row has, added in the rows' order: the background
    // first, then the content, then the divider at the bottom edge.
    void addBackground(int width, int height, std::uint32_t color = ColorConstants::COLOR_TRANS,
                       bool transparent = true);
    KWLabel* addLabel(const std::string& text, int fontSize, int x, int y, int rowWidth);
    void addDivider(int width, int height);
};

} // namespace kwibo
