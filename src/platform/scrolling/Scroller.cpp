/*
 * Turns touches, wheel steps and requests from code into motion on two independent axes, and shows
 * the result by moving one inner container under a clip. Layout runs in draw(), which sets each
 * axis's range and page size; the setters that depend on these validate first. Input then changes
 * an axis, applyScroll() carries its position to the container and reports it, and updateTicking()
 * decides whether frames are needed to go on. Touches are tracked as routes, one per finger id, at
 * most one of which drives a drag; the others are only handed to the content. Dispatching can run
 * code that changes this state, so routes are copied before it.
 */
#include "platform/scrolling/Scroller.h"

#include "platform/controls/KitValues.h"
#include "platform/debug/DebugConsole.h"
#include "platform/display/EnterFrameEvent.h"
#include "platform/display/EventType.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/WheelEvent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace kwibo::platform {

// NaN stands for "no override" and is tested with std::isnan, since NaN compares unequal even to
// itself.
Scroller::Scroller() : contentHeightOverride_(std::numeric_limits<float>::quiet_NaN())
{
    viewPort_ = DisplayObjectContainer::addChild(std::make_unique<DisplayObjectContainer>());
    // Touches passed on to the content end their way at its root: the
    // scroller already has the original.
    viewPort_->addEventListener(EventType::Touch, *this, [this](Event& e) {
        // Compared by address, so only the event that forward() is sending right now is stopped;
        // other touch events pass through.
        if (&e == forwarded_) {
            e.stopPropagation();
        }
    });
    addEventListener(EventType::Touch, this, &Scroller::onTouch);
    addEventListener(EventType::Wheel, this, &Scroller::onWheel);
    addEventListener(EventType::RemovedFromStage, *this, [this](Event&) { onRemovedFromStage(); });
}

Scroller::~Scroller() = default;

void Scroller::setHorizontalScrollPosition(float position)
{
    if (!KitValues::acceptOffset(position, "Scroller", "horizontalScrollPosition")) {
        return;
    }
    // The jump is clamped to the current range, so a pending layout must run first: before any
    // layout max() is 0, and a jump to 300 would end at 0.
    validate();
    horizontal_.setPosition(position);
    applyScroll();
    updateTicking();
}

void Scroller::setVerticalScrollPosition(float position)
{
    if (!KitValues::acceptOffset(position, "Scroller", "verticalScrollPosition")) {
        return;
    }
    validate();
    vertical_.setPosition(position);
    applyScroll();
    updateTicking();
}

// Only sets the mode on both axes; content resting between pages stays there until a release or a
// wheel step.
void Scroller::setSnapToPages(bool snap)
{
    snapToPages_ = snap;
    horizontal_.setSnap(snap);
    vertical_.setSnap(snap);
}

int Scroller::horizontalPageIndex() const
{
    return horizontal_.pageIndex();
}

int Scroller::verticalPageIndex() const
{
    return vertical_.pageIndex();
}

int Scroller::horizontalPageCount() const
{
    return horizontal_.pageCount();
}

int Scroller::verticalPageCount() const
{
    return vertical_.pageCount();
}

void Scroller::scrollToPageIndex(int horizontalPage, int verticalPage, double seconds)
{
    validate();
    // Pages count from 0: with 3 pages of 320 points the last is 2, so a request for page 5
    // becomes page 2 and scrolls to 640. The clamp needs a page count of at least 1.
    const int hLast = horizontal_.pageCount() - 1;
    const int vLast = vertical_.pageCount() - 1;
    if (horizontalPage < 0 || horizontalPage > hLast || verticalPage < 0 || verticalPage > vLast) {
        DebugConsole::line("Scroller: page (" + std::to_string(horizontalPage) + ", " + std::to_string(verticalPage) +
                           ") out of range; clamped");
        horizontalPage = std::clamp(horizontalPage, 0, hLast);
        verticalPage = std::clamp(verticalPage, 0, vLast);
    }
    if (dragging_ && horizontalPage == horizontal_.pageIndex() && verticalPage == vertical_.pageIndex()) {
        // The finger is on that page already; its release decides.
        return;
    }
    scrollToPosition(static_cast<float>(horizontalPage) * horizontal_.pageSize(),
                     static_cast<float>(verticalPage) * vertical_.pageSize(), seconds);
}

void Scroller::scrollToPosition(float horizontal, float vertical, double seconds)
{
    if (!std::isfinite(horizontal) || !std::isfinite(vertical) || std::isnan(seconds)) {
        DebugConsole::line("Scroller: refused a scroll target that is not finite");
        return;
    }
    validate();
    const float h = std::clamp(horizontal, 0.0f, horizontal_.max());
    const float v = std::clamp(vertical, 0.0f, vertical_.max());
    // Targets less than half a point apart count as the same. An axis held by the finger is never
    // "there", as its target() is just its present position and the release could still carry it
    // elsewhere.
    const bool hThere =
        std::abs(horizontal_.target() - h) < 0.5f && horizontal_.mode() != ScrollPhysics::Mode::Dragging;
    const bool vThere = std::abs(vertical_.target() - v) < 0.5f && vertical_.mode() != ScrollPhysics::Mode::Dragging;
    if (hThere && vThere) {
        return;
    }
    if (dragging_) {
        // Code wins over the finger: the rest of that touch is ignored.
        dragging_ = false;
        // With no driving route left, the old finger's moves no longer reach the axes, and a new
        // finger may start a drag while the old one is still down.
        for (auto& r : routes_) {
            r.drives = false;
        }
    }
    if (!hThere) {
        horizontal_.animateTo(h, seconds);
    }
    if (!vThere) {
        vertical_.animateTo(v, seconds);
    }
    applyScroll();
    updateTicking();
}

void Scroller::setContentHeight(float height)
{
    if (!KitValues::acceptLengthOrNone(height, "Scroller", "contentHeight")) {
        return;
    }
    contentHeightOverride_ = height;
    invalidate(kInvalidateLayout);
}

DisplayObject* Scroller::hitTest(Point local)
{
    // The whole viewport takes touches, gaps between children included, so a
    // drag can start anywhere; the scroller hands them on.
    return hitTestWholeArea(local);
}

void Scroller::render(RenderSupport& support)
{
    if (contentChanged()) {
        invalidate(kInvalidateLayout);
    }
    Control::render(support);
}

// Frames are cut off first, and with the routes gone a late move or end of a known finger finds
// nothing to act on.
void Scroller::dispose()
{
    ticking_.disconnect();
    routes_.clear();
    dragging_ = false;
    Control::dispose();
}

void Scroller::draw()
{
    // An axis without an explicit size is tried as 0, then measured from the content. If the
    // actual size differs from the guess, the content is laid out again, as its placement may
    // depend on the viewport. With 300 by 400 set and kept, one pass is enough.
    const float guessW = std::isnan(explicitWidth()) ? 0.0f : explicitWidth();
    const float guessH = std::isnan(explicitHeight()) ? 0.0f : explicitHeight();
    Extent e = layoutContent(guessW, guessH);
    const float measuredH = std::isnan(contentHeightOverride_) ? e.height : contentHeightOverride_;
    setActualSize(e.width, measuredH);
    const float vw = actualWidth();
    const float vh = actualHeight();
    if (vw != guessW || vh != guessH) {
        e = layoutContent(vw, vh);
    }
    contentWidth_ = e.width;
    // The override replaces the measured height here as well as in the control's own size above,
    // so the scroll range follows it: 900 points of content in a 400-point viewport give a maximum
    // of 500.
    contentHeight_ = std::isnan(contentHeightOverride_) ? e.height : contentHeightOverride_;
    horizontal_.setMax(contentWidth_ - vw);
    vertical_.setMax(contentHeight_ - vh);
    horizontal_.setPageSize(e.pageWidth > 0.0f ? e.pageWidth : vw);
    vertical_.setPageSize(e.pageHeight > 0.0f ? e.pageHeight : vh);
    setClipRect(Rectangle{0, 0, vw, vh});
    applyScroll();
}

// Every change of position ends here. The content moves opposite to the offset: position 120 puts
// the container at -120.
void Scroller::applyScroll()
{
    const float h = horizontal_.position();
    const float v = vertical_.position();
    viewPort_->setPosition(-h, -v);
    if (h == reportedH_ && v == reportedV_) {
        return;
    }
    // Stored before anyone is told, so a listener that leads back here with the same position
    // returns early instead of reporting it again.
    reportedH_ = h;
    reportedV_ = v;
    scrollPositionChanged();
    dispatchEvent(Event(EventType::Scroll));
}

// A driving finger needs frames even when nothing moves: the axes learn of time only through
// advance(), and the release speed is taken from timed finger samples. Without ticks, a finger
// that rests before lifting could not be told from a quick flick.
void Scroller::updateTicking()
{
    const bool fingerDown = std::any_of(routes_.begin(), routes_.end(), [](const Route& r) { return r.drives; });
    const bool need = !isDisposed() && (isScrolling() || fingerDown);
    if (need && !ticking_.connected()) {
        ticking_ = addEventListener(EventType::EnterFrame, *this, [this](Event& e) {
            if (auto* frame = dynamic_cast<EnterFrameEvent*>(&e)) {
                onEnterFrame(frame->passedTime());
            }
        });
    } else if (!need) {
        ticking_.disconnect();
    }
}

void Scroller::onEnterFrame(double seconds)
{
    // Two separate statements, so that motion on the horizontal axis does not short-circuit the
    // vertical one.
    const bool h = horizontal_.advance(seconds);
    const bool v = vertical_.advance(seconds);
    if (h || v) {
        applyScroll();
    }
    updateTicking();
}

bool Scroller::canScrollHorizontally() const
{
    return horizontal_.max() > 0.0f;
}

bool Scroller::canScrollVertically() const
{
    return vertical_.max() > 0.0f;
}

// The pointer points into routes_ and is invalid after a push or an erase, so callers copy the
// route before anything that may change the list.
Scroller::Route* Scroller::findRoute(int id)
{
    auto it = std::find_if(routes_.begin(), routes_.end(), [id](const Route& r) { return r.id == id; });
    return it == routes_.end() ? nullptr : &*it;
}

void Scroller::eraseRoute(int id)
{
    routes_.erase(std::remove_if(routes_.begin(), routes_.end(), [id](const Route& r) { return r.id == id; }),
                  routes_.end());
}

void Scroller::onTouch(TouchEvent& event)
{
    if (&event == forwarded_ || event.touches().empty() || isDisposed()) {
        return;
    }
    const Touch& touch = event.touches().front();
    // Only touches that began on the scroller itself; a nested scroller's
    // bubble by and are its own.
    if (touch.target() != this) {
        return;
    }
    switch (touch.phase()) {
    case TouchPhase::Began: {
        if (const Route* old = findRoute(touch.id()); old != nullptr && old->drives && dragging_) {
            // The same finger again without an end: let the old drag go first.
            dragging_ = false;
            horizontal_.release();
            vertical_.release();
        }
        eraseRoute(touch.id());
        Route route;
        route.id = touch.id();
        route.start = touch.global();
        // Read before stop(), which ends the motion. A touch that catches moving content keeps a
        // null target, so forward() sends nothing for it, yet its route is stored and can still
        // drive a drag.
        const bool wasMoving = isScrolling();
        if (wasMoving) {
            horizontal_.stop();
            vertical_.stop();
            applyScroll();
        } else if (DisplayObject* target = viewPort_->hitTest(viewPort_->globalToLocal(touch.global()))) {
            route.target = target;
            // The token lets forward() notice that the object was destroyed between two phases of
            // the touch, when the raw pointer would dangle.
            route.alive = target->lifetimeToken();
        }
        // Only the first finger down drives; a second one is passed to the content but cannot
        // scroll while the first is held.
        route.drives =
            !dragging_ && std::none_of(routes_.begin(), routes_.end(), [](const Route& r) { return r.drives; });
        routes_.push_back(route);
        updateTicking();
        Route copy = route;
        forward(copy, event, touch, TouchPhase::Began);
        break;
    }
    case TouchPhase::Moved: {
        Route* route = findRoute(touch.id());
        if (route == nullptr) {
            return;
        }
        const Point now = touch.location(*this);
        if (route->drives && dragging_) {
            horizontal_.dragTo(now.x);
            vertical_.dragTo(now.y);
            applyScroll();
            return;
        }
        if (route->drives) {
            // The start is kept in global coordinates and converted here, so the threshold is
            // measured in the scroller's own points: at a scale of 2, a global move of 10 is 5
            // points and starts no drag.
            const Point start = globalToLocal(route->start);
            const bool h = canScrollHorizontally() && std::abs(now.x - start.x) > kDragThreshold;
            const bool v = canScrollVertically() && std::abs(now.y - start.y) > kDragThreshold;
            if (h || v) {
                startDrag(*route, event, touch);
                return;
            }
        }
        Route copy = *route;
        forward(copy, event, touch, TouchPhase::Moved);
        break;
    }
    case TouchPhase::Ended: {
        Route* route = findRoute(touch.id());
        if (route == nullptr) {
            return;
        }
        Route copy = *route;
        // Erased before the end is forwarded, so updateTicking() no longer counts this finger and
        // a listener finds the touch already over.
        eraseRoute(touch.id());
        if (copy.drives && dragging_) {
            dragging_ = false;
            horizontal_.release();
            vertical_.release();
            applyScroll();
        } else {
            forward(copy, event, touch, TouchPhase::Ended);
        }
        updateTicking();
        break;
    }
    case TouchPhase::Stationary:
        break;
    }
}

void Scroller::onWheel(WheelEvent& event)
{
    if (event.taken() || isDisposed()) {
        return;
    }
    if (event.target() == this) {
        // The scroller takes every hit in its area: find what lies under the
        // pointer in the content, so a scroller in there scrolls first. The
        // copy bubbles back up to this one, which then scrolls if it can.
        if (DisplayObject* inner = viewPort_->hitTest(viewPort_->globalToLocal(event.global()))) {
            WheelEvent copy(event.global(), event.deltaX(), event.deltaY());
            inner->dispatchEvent(copy);
            if (copy.taken()) {
                event.take();
            }
            // Returns even when nobody took the copy: it has bubbled through this method with
            // another target and been tried by wheelScroll(), so going on would scroll twice for
            // one step.
            return;
        }
    }
    if (wheelScroll(event.deltaX(), event.deltaY())) {
        event.take();
    }
}

bool Scroller::wheelScroll(float deltaX, float deltaY)
{
    if (dragging_) {
        // The finger holds the content.
        return true;
    }
    // Lets a plain vertical wheel move content that scrolls only across.
    if (deltaX == 0.0f && !canScrollVertically() && canScrollHorizontally()) {
        deltaX = deltaY;
    }
    // Both axes are tried before the results are joined, so a diagonal step moves both.
    const bool h = canScrollHorizontally() && wheelAxis(horizontal_, deltaX);
    const bool v = canScrollVertically() && wheelAxis(vertical_, deltaY);
    if (h || v) {
        applyScroll();
        updateTicking();
    }
    return h || v;
}

bool Scroller::wheelAxis(ScrollPhysics& axis, float delta)
{
    if (delta == 0.0f) {
        return false;
    }
    if (axis.snap()) {
        if (axis.mode() == ScrollPhysics::Mode::Animating) {
            // A gesture sends many small steps: the page move under way
            // takes them all.
            return true;
        }
        // Only the sign of the step counts here. On the last page a forward step clamps to the
        // same page and returns false, which leaves the wheel to a scroller further out.
        const int page = std::clamp(axis.pageIndex() + (delta > 0.0f ? 1 : -1), 0, axis.pageCount() - 1);
        if (page == axis.pageIndex()) {
            return false;
        }
        axis.animateTo(static_cast<float>(page) * axis.pageSize(), ScrollPhysics::kPageSnapSeconds);
        return true;
    }
    // From where the content is heading, so quick steps add up.
    const float from = axis.target();
    const float to = std::clamp(from + delta, 0.0f, axis.max());
    if (std::abs(to - from) < 0.5f) {
        return false;
    }
    axis.animateTo(to, kWheelSeconds);
    return true;
}

void Scroller::startDrag(Route& route, const TouchEvent& event, const Touch& touch)
{
    // Copied before the target is cleared: the copy still delivers the last "ended", while the
    // stored route stays on as the driver and reaches no object again.
    Route copy = route;
    route.target = nullptr;
    route.alive.reset();
    dragging_ = true;
    // The drag is anchored at the present point, not where the touch began, so the content does
    // not jump by the threshold distance already covered.
    const Point now = touch.location(*this);
    if (canScrollHorizontally()) {
        horizontal_.beginDrag(now.x);
    }
    if (canScrollVertically()) {
        vertical_.beginDrag(now.y);
    }
    // The object under the finger hears the touch end where the finger is now.
    forward(copy, event, touch, TouchPhase::Ended);
}

void Scroller::forward(Route& route, const TouchEvent& original, const Touch& touch, TouchPhase phase)
{
    DisplayObject* target = route.target;
    if (target == nullptr || route.alive.expired()) {
        return;
    }
    std::vector<Touch> touches;
    touches.reserve(original.touches().size());
    // The touch being handled goes first, because onTouch() of a scroller inside the content reads
    // only the front one.
    touches.emplace_back(touch.id(), phase, touch.global(), touch.previousGlobal(), target);
    for (std::size_t i = 1; i < original.touches().size(); ++i) {
        const Touch& other = original.touches()[i];
        DisplayObject* otherTarget = other.target();
        // Other fingers held by this scroller are mapped to their own content objects; those
        // without a living one are left out.
        if (otherTarget == this) {
            const Route* r = findRoute(other.id());
            otherTarget = (r != nullptr && !r->alive.expired()) ? r->target : nullptr;
        }
        if (otherTarget != nullptr) {
            touches.emplace_back(other.id(), other.phase(), other.global(), other.previousGlobal(), otherTarget);
        }
    }
    TouchEvent event(std::move(touches));
    // A listener may destroy the scroller, so the member is written afterwards only if the token
    // is still alive. Restoring the outer pointer supports forwards within forwards and keeps no
    // address of the local event.
    const auto self = lifetimeToken();
    const TouchEvent* outer = forwarded_;
    forwarded_ = &event;
    target->dispatchEvent(event);
    if (!self.expired()) {
        forwarded_ = outer;
    }
}

void Scroller::onRemovedFromStage()
{
    // Off the stage no frames come: settle where the motion would have ended.
    routes_.clear();
    dragging_ = false;
    // Release first, so that a drag picks its snap or bounce target, then jump there: a snap from
    // 300 towards 320 lands on 320 at once. A throw has no target but its position, so it ends
    // where it is.
    horizontal_.release();
    vertical_.release();
    horizontal_.setPosition(horizontal_.target());
    vertical_.setPosition(vertical_.target());
    applyScroll();
    updateTicking();
}

} // namespace kwibo::platform
