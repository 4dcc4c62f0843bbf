#pragma once

#include "app/view/utils/CellPress.h"
#include "platform/display/DisplayObjectContainer.h"

#include <cstdint>
#include <string>

namespace kwibo::platform {
class TextField;
class TouchEvent;
} // namespace kwibo::platform

namespace kwibo {

class SolidColorImage;

// The base of the categories screen's blocks: a container that turns a
// short tap into "triggered" (not bubbling, a DataEvent<Trigger> with the
// cell's id and tag), with the press highlight laid over its content while
// the finger is down (the shared cell rule, CellPress). A cell that should
// take no touches is made untouchable by its owner.
class CategoryCell : public platform::DisplayObjectContainer {
public:
    struct Trigger {
        int id = 0;
        int tag = 0;
    };

    static constexpr std::uint32_t LINE_COLOR = ColorConstants::COLOR_ANTHRACITE;
    static constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;

    CategoryCell();
    ~CategoryCell() override;

    // The category id the owner gives the cell; 0 until set.
    int id() const { return _id; }
    void setID(int id) { _id = id; }
    // Carried in the tap event; this screen leaves it 0.
    int tag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

    // The press highlight while a touch is down and has not moved away.
    SolidColorImage* highlight() const { return _press.highlight(); }

    // Stops listening for touches, then disposes as any container.
    void dispose() override;

protected:
    // The parts the cells draw, each added above the ones before.
    void addRect(std::uint32_t color, int width, int height, int x, int y);
    platform::TextField* addText(const std::string& text, int width, int height, int size, int x, int y);

private:
    void handleTouch(platform::TouchEvent& event);

    int _id = 0;
    int _tag = 0;
    CellPress _press;
};

} // namespace kwibo
