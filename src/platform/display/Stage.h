#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TouchProcessor.h"
#include "platform/signals/Signal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kwibo::platform {

class FrameClock;
class RenderSupport;
class TextInputEvent;

// The root of the display list: a size in points laid over a viewport in
// pixels, a clear colour, the touch input and the key events. The stage
// reports every object entering and leaving it, and knows when something
// changed since the last frame was drawn.
class Stage : public DisplayObjectContainer {
public:
    Stage(float width, float height, std::uint32_t color = 0x000000);
    ~Stage() override;

    float stageWidth() const { return stageWidth_; }
    float stageHeight() const { return stageHeight_; }
    // Positive, finite sizes only (else a debug line and no change).
    void setStageSize(float width, float height);
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb);

    // Where the stage is drawn, in pixels of the render target. Defaults to
    // (0, 0, stageWidth, stageHeight).
    const Rectangle& viewport() const { return viewport_; }
    void setViewport(const Rectangle& pixels);
    // Pixels per point (viewport width over stage width).
    float contentScaleFactor() const;
    Point pixelToStage(float px, float py) const;

    bool requiresRedraw() const { return dirty_; }
    void requestRedraw() { dirty_ = true; }
    void clearRedraw() { dirty_ = false; }

    TouchProcessor& touchProcessor() { return touches_; }

    // Every object entering the stage, a container before its children,
    // synchronously inside the add and before its "addedToStage".
    Signal<DisplayObject&>& objectAdded() { return objectAdded_; }
    // Every object leaving the stage, children before their container,
    // before its "removedFromStage", while it is still attached and alive.
    Signal<DisplayObject&>& objectRemoved() { return objectRemoved_; }

    // The clock of the frame loop that drives this stage (the framework sets
    // it while attached); objects on the stage that blink or wait use it.
    // Null while no loop drives the stage.
    FrameClock* frameClock() const { return frameClock_; }
    void setFrameClock(FrameClock* clock) { frameClock_ = clock; }

    // A WheelEvent from the topmost touchable object at `global`; none
    // outside the stage. Returns whether a scroller took it.
    bool dispatchWheel(Point global, float deltaX, float deltaY);

    // A KeyboardEvent of `type` ("keyDown" or "keyUp") on the stage. Returns
    // false when a listener prevented the default handling.
    bool dispatchKey(const std::string& type, std::uint32_t keyCode);

    // The object that gets text input (TextInputEvent); null for none. The
    // old owner hears "focusOut", the new one "focusIn", then focusChanged
    // fires (the framework starts or stops the system's text input there).
    // Only an object on this stage can take the focus; one leaving the stage
    // loses it.
    void setFocus(DisplayObject* object);
    DisplayObject* focus() const;
    Signal<DisplayObject*>& focusChanged() { return focusChanged_; }
    // To the focus owner; false when there is none.
    bool dispatchTextInput(TextInputEvent& event);

    // "enterFrame" to every object on the stage that listens, stage first,
    // then in display order. Returns how many got it.
    std::size_t broadcastEnterFrame(double passedTime);
    bool hasEnterFrameListeners();
    // Objects on the stage that may listen for frames (an upper bound: a
    // listener removed is noticed at the next walk). No walk while it is 0.
    std::size_t frameListenerCandidates() const { return frameListenerCandidates_; }

    // Clears the viewport with the stage colour and draws the display list.
    void renderFrame(RenderSupport& support);

    // The topmost touchable object, or the stage itself inside its area.
    DisplayObject* hitTest(Point global) override;

private:
    friend class DisplayObject;
    using FrameListeners = std::vector<std::pair<DisplayObject*, std::weak_ptr<void>>>;
    // The listeners below `o` in display order (into `out` when given; the
    // first one found ends the walk otherwise). Drops objects that no
    // longer listen from the candidates.
    bool findFrameListeners(DisplayObject* o, FrameListeners* out);

    std::size_t frameListenerCandidates_ = 0;
    float stageWidth_;
    float stageHeight_;
    std::uint32_t color_;
    Rectangle viewport_;
    bool dirty_ = true;
    TouchProcessor touches_;
    FrameClock* frameClock_ = nullptr;
    DisplayObject* focus_ = nullptr;
    std::weak_ptr<void> focusAlive_;
    Signal<DisplayObject*> focusChanged_;
    Signal<DisplayObject&> objectAdded_;
    Signal<DisplayObject&> objectRemoved_;
};

} // namespace kwibo::platform
