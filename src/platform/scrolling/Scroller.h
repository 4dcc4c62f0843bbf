#pragma once

#include "platform/controls/Control.h"
#include "platform/display/TouchPhase.h"
#include "platform/scrolling/ScrollPhysics.h"
#include "platform/signals/Connection.h"

#include <memory>
#include <optional>
#include <vector>

namespace kwibo::platform {

class TouchEvent;
class Touch;
class WheelEvent;

// The base of the scrolling controls: a viewport of the control's size,
// clipped, over content that subclasses fill and lay out; touch-drag
// scrolling with momentum, edge bounce and page snapping on the display
// list's frames (virtual time).
//
// Touches: the scroller takes every touch that begins inside it and passes
// it on, in all its phases, to the object under the finger in the content,
// as a TouchEvent whose touch targets that object (it bubbles up to the
// content's root, not through the scroller again). When the finger moves
// more than kDragThreshold points along an axis that can scroll, the touch
// becomes a drag: the object gets one last "ended" at the finger's current
// point (beyond any tap slop smaller than the threshold) and nothing more
// of that touch. A touch that begins while the content is still moving
// only stops it and reaches no object.
//
// Wheel: a mouse wheel or touchpad scroll over the scroller (WheelEvent)
// moves it as a drag of that length would, within its bounds: it eases to
// the new position over kWheelSeconds, and a snapping scroller goes one
// page per gesture. A scroller in the content under the pointer goes
// first; one at its end along the wheel's axis leaves the wheel to the
// scrollers around it. A wheel on a scroller that only scrolls across
// scrolls it across.
//
// "scroll" (EventType::Scroll, not bubbling) after every change of the
// scroll position, whatever moved it.
class Scroller : public Control {
public:
    // Points (the scroller's own) a finger must move to start a drag; above
    // the 4-point slop of the app's cells, so a drag never taps.
    static constexpr float kDragThreshold = 6.0f;
    // How long the content eases to where a wheel step sends it.
    static constexpr double kWheelSeconds = 0.15;

    Scroller();
    ~Scroller() override;

    float horizontalScrollPosition() const { return horizontal_.position(); }
    float verticalScrollPosition() const { return vertical_.position(); }
    // Jumps there (clamped to the range once laid out).
    void setHorizontalScrollPosition(float position);
    void setVerticalScrollPosition(float position);
    float maxHorizontalScrollPosition() const { return horizontal_.max(); }
    float maxVerticalScrollPosition() const { return vertical_.max(); }

    // Snap to pages (a page is the layout's page, else the viewport) when a
    // finger lets go.
    void setSnapToPages(bool snap);
    bool snapToPages() const { return snapToPages_; }
    // The page on view, or the one the content is heading to.
    int horizontalPageIndex() const;
    int verticalPageIndex() const;
    int horizontalPageCount() const;
    int verticalPageCount() const;
    // Scrolls to the pages over `seconds` (0 jumps); pages out of range are
    // clamped with a debug line. A request for where the content already is
    // or is heading to changes nothing, so a page indicator following the
    // "scroll" events cannot restart the motion.
    void scrollToPageIndex(int horizontalPage, int verticalPage, double seconds);
    void scrollToPosition(float horizontal, float vertical, double seconds);
    bool isScrolling() const { return horizontal_.isMoving() || vertical_.isMoving(); }
    bool isDragging() const { return dragging_; }

    // Fixes the height of the scrolled content whatever the layout measures
    // (NaN: the layout's). Negative or infinite values are refused.
    void setContentHeight(float height);
    float explicitContentHeight() const { return contentHeightOverride_; }
    // The content's size as last laid out (override included).
    float contentWidth() const { return contentWidth_; }
    float contentHeight() const { return contentHeight_; }

    DisplayObject* hitTest(Point local) override;
    void render(RenderSupport& support) override;
    void dispose() override;

protected:
    struct Extent {
        float width = 0.0f;
        float height = 0.0f;
        float pageWidth = 0.0f;
        float pageHeight = 0.0f;
    };

    // The container the content lives in; it moves as the scroller scrolls.
    DisplayObjectContainer& viewPort() { return *viewPort_; }
    const DisplayObjectContainer& viewPort() const { return *viewPort_; }
    // Lays out the content for a viewport of this size and reports its extent.
    virtual Extent layoutContent(float viewportWidth, float viewportHeight) = 0;
    // After every change of the scroll position (before "scroll").
    virtual void scrollPositionChanged() {}
    // Whether the layout needs redoing before the next frame (a child's
    // size changed behind the scroller's back); checked at render.
    virtual bool contentChanged() const { return false; }

    void draw() override;

private:
    // The scroller's own children are its internals: content goes through
    // the subclasses' own operations.
    using DisplayObjectContainer::addChild;
    using DisplayObjectContainer::addChildAt;
    using DisplayObjectContainer::disposeChild;
    using DisplayObjectContainer::disposeChildAt;
    using DisplayObjectContainer::disposeChildren;
    using DisplayObjectContainer::emplaceChild;
    using DisplayObjectContainer::removeChild;
    using DisplayObjectContainer::removeChildAt;
    using DisplayObjectContainer::setChildIndex;

    struct Route {
        int id = -1;
        DisplayObject* target = nullptr;
        std::weak_ptr<void> alive;
        Point start;
        bool drives = false;
    };

    void onTouch(TouchEvent& event);
    void onWheel(WheelEvent& event);
    // Whether the wheel moved the content (or a drag under way holds it).
    bool wheelScroll(float deltaX, float deltaY);
    static bool wheelAxis(ScrollPhysics& axis, float delta);
    void onEnterFrame(double seconds);
    void onRemovedFromStage();
    void forward(Route& route, const TouchEvent& original, const Touch& touch, TouchPhase phase);
    void startDrag(Route& route, const TouchEvent& event, const Touch& touch);
    Route* findRoute(int id);
    void eraseRoute(int id);
    void applyScroll();
    void updateTicking();
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

    DisplayObjectContainer* viewPort_ = nullptr;
    ScrollPhysics horizontal_;
    ScrollPhysics vertical_;
    bool snapToPages_ = false;
    bool dragging_ = false;
    float contentHeightOverride_;
    float contentWidth_ = 0.0f;
    float contentHeight_ = 0.0f;
    float reportedH_ = 0.0f;
    float reportedV_ = 0.0f;
    std::vector<Route> routes_;
    const TouchEvent* forwarded_ = nullptr;
    ScopedConnection ticking_;
};

} // namespace kwibo::platform
