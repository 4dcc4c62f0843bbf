#pragma once

#include "app/model/constants/ColorConstants.h"
#include "platform/display/DisplayObjectContainer.h"

#include <array>
#include <cstdint>
#include <string>

namespace kwibo::platform {
class TextField;
} // namespace kwibo::platform

namespace kwibo {

// The top of a quiz category's block, shared by the categories screen's
// full-width cells and the results screen's header: a line, the category's
// title, a line, the three column heads ("QUESTIONS", "CORRECT", "MINUTES")
// with a line between each two, and a line below them. It has no
// background: its owner lays the category's colour under it. The last line
// lies just below its height, where the owner's next part begins.
class CategoryHeader : public platform::DisplayObjectContainer {
public:
    // Design points, scaled by height.
    static constexpr int TITLE_BAR_HEIGHT = 42;
    static constexpr int RESULTS_TITLE_BAR_HEIGHT = 26;
    static constexpr int TITLE_FONT_SIZE = 20;
    static constexpr int HEAD_FONT_SIZE = 18;
    // Stage points, not scaled.
    static constexpr int LINE_THICKNESS = 2;
    static constexpr std::uint32_t LINE_COLOR = ColorConstants::COLOR_ANTHRACITE;
    static constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;

    // Drawn at once for the stage width of the screen metrics.
    explicit CategoryHeader(const std::string& title);
    ~CategoryHeader() override;

    // T and R of the layout: the two bars' heights in stage points.
    static int titleBarHeight();
    static int resultsTitleBarHeight();
    // One of the three columns: a third of the stage width, cut.
    static int columnWidth();

    platform::TextField* title() const { return _title; }
    // Left to right.
    const std::array<platform::TextField*, 3>& heads() const { return _heads; }

private:
    platform::TextField* _title = nullptr;
    std::array<platform::TextField*, 3> _heads{};
};

} // namespace kwibo
