#pragma once

#include "app/view/utils/CellPress.h"
#include "platform/display/DisplayObjectContainer.h"

#include <cstdint>
#include <string>

namespace kwibo::platform {
class TouchEvent;
} // namespace kwibo::platform

namespace kwibo {

class KWLabel;

// The base of every side-menu row: a container that turns a short tap into
// "triggered" (not bubbling, a DataEvent<Trigger> with the row's id and
// tag), with the press highlight laid under the row's own background and
// content while the finger is down (the shared cell rule, CellPress).
class SideMenuCell : public platform::DisplayObjectContainer {
public:
    struct Trigger {
        int id = 0;
        int tag = 0;
    };

    // The rows' text and divider colour.
    static constexpr std::uint32_t TEXT_COLOR = ColorConstants::COLOR_DARK_GRAY;
    // Stage points, not scaled.
    static constexpr int DIVIDER_HEIGHT = 2;

    SideMenuCell();
    ~SideMenuCell() override;

    int id() const { return _id; }
    void setID(int id) { _id = id; }
    int tag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

    // The press highlight while a touch is down and has not moved away.
    SolidColorImage* highlight() const { return _press.highlight(); }

    // Stops listening for touches, then disposes as any container.
    void dispose() override;

protected:
    // The parts every row has, added in the rows' order: the background
    // first, then the content, then the divider at the bottom edge.
    void addBackground(int width, int height, std::uint32_t color = ColorConstants::COLOR_TRANS,
                       bool transparent = true);
    KWLabel* addLabel(const std::string& text, int fontSize, int x, int y, int rowWidth);
    void addDivider(int width, int height);

private:
    void handleTouch(platform::TouchEvent& event);

    int _id = 0;
    int _tag = 0;
    CellPress _press;
};

} // namespace kwibo
