/*
 * Roots the display tree: maps target pixels to stage points, sends input and frame events into
 * the tree, tracks the focused object and paints the frame. Wheel events go to the object under
 * the point, text to the focus, keys to the stage itself, and frame events to the listeners found
 * by walking the tree. Listeners may change the tree or the focus while they run, so object
 * pointers are paired with lifetime tokens and the state is checked again after dispatching.
 */
#include "platform/display/Stage.h"

#include "platform/debug/DebugConsole.h"
#include "platform/display/EnterFrameEvent.h"
#include "platform/display/EventType.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/RenderContext.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/TextInputEvent.h"
#include "platform/display/WheelEvent.h"
#include "platform/time/DeferredDestruction.h"

#include <SDL.h>

#include <cmath>
#include <functional>

namespace kwibo::platform {

namespace {

// Zero is refused along with negative and non-finite values, because the scale and pixelToStage()
// divide by these sizes.
bool validSize(float w, float h)
{
    return std::isfinite(w) && std::isfinite(h) && w > 0.0f && h > 0.0f;
}

} // namespace

// One bad side makes both fall back to 1, and the viewport starts as the stage size, a scale of 1.
Stage::Stage(float width, float height, std::uint32_t color)
    : stageWidth_(validSize(width, height) ? width : 1.0f), stageHeight_(validSize(width, height) ? height : 1.0f),
      color_(color & 0xFFFFFF), viewport_{0, 0, stageWidth_, stageHeight_}, touches_(*this)
{
    if (!validSize(width, height)) {
        DebugConsole::line("Stage: refused size; using 1 x 1");
    }
    // The stage counts as being on itself, which lets it pass the same stage() checks as its
    // descendants.
    stage_ = this;
    // Focus must not stay on an object that is leaving, so its removal clears it through
    // setFocus(), with the usual events.
    objectRemoved_.add(*this, [this](DisplayObject& object) {
        if (focus_ != nullptr && &object == focus_) {
            setFocus(nullptr);
        }
    });
}

Stage::~Stage()
{
    // Children go first, while the stage they point at still exists; no
    // removal events are sent at teardown.
    std::function<void(DisplayObject*)> forget = [&forget](DisplayObject* o) {
        // Goes down the whole subtree, since deeper objects hold the same pointer to the stage as
        // its direct children.
        o->stage_ = nullptr;
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(o)) {
            for (int i = 0; i < c->numChildren(); ++i) {
                forget(c->childAt(i));
            }
        }
    };
    for (int i = 0; i < numChildren(); ++i) {
        forget(childAt(i));
    }
    // Parent links are cut before the children are let go, so that none leads back into a stage
    // being torn down.
    for (auto& child : children_) {
        child->parent_ = nullptr;
    }
    children_.clear();
}

void Stage::setStageSize(float width, float height)
{
    // A refused size leaves the old one in force, so the divisors stay positive.
    if (!validSize(width, height)) {
        DebugConsole::line("Stage: refused size");
        return;
    }
    stageWidth_ = width;
    stageHeight_ = height;
    requestRedraw();
}

void Stage::setColor(std::uint32_t rgb)
{
    color_ = rgb & 0xFFFFFF;
    requestRedraw();
}

void Stage::setViewport(const Rectangle& pixels)
{
    if (!validSize(pixels.width, pixels.height)) {
        DebugConsole::line("Stage: refused viewport");
        return;
    }
    viewport_ = pixels;
    requestRedraw();
}

float Stage::contentScaleFactor() const
{
    // Taken from the width alone: a viewport 960 pixels wide on a stage of 480 points gives 2.
    return viewport_.width / stageWidth_;
}

Point Stage::pixelToStage(float px, float py) const
{
    // Each axis has its own scale. With the viewport at x 100, 960 wide, and a stage of 480, pixel
    // 580 maps to (580 - 100) * 480 / 960 = 240.
    return {(px - viewport_.x) * stageWidth_ / viewport_.width, (py - viewport_.y) * stageHeight_ / viewport_.height};
}

bool Stage::dispatchWheel(Point global, float deltaX, float deltaY)
{
    if (!std::isfinite(global.x) || !std::isfinite(global.y) || !std::isfinite(deltaX) || !std::isfinite(deltaY)) {
        DebugConsole::line("Stage: refused a wheel event that is not finite");
        return false;
    }
    if (deltaX == 0.0f && deltaY == 0.0f) {
        return false;
    }
    // Opened before the target is looked up, so it spans the lookup, the listeners and the reading
    // of the answer.
    DeferredDestruction::Scope scope;
    DisplayObject* target = hitTest(global);
    if (target == nullptr) {
        return false;
    }
    WheelEvent event(global, deltaX, deltaY);
    target->dispatchEvent(event);
    // Tells whether the event was taken, not merely whether there was a target.
    return event.taken();
}

bool Stage::dispatchKey(const std::string& type, std::uint32_t keyCode)
{
    DeferredDestruction::Scope scope;
    KeyboardEvent event(type, keyCode);
    return dispatchEvent(event);
}

void Stage::setFocus(DisplayObject* object)
{
    if (object != nullptr && object->stage() != this) {
        DebugConsole::line("Stage: refused focus for an object not on the stage");
        return;
    }
    // Read through focus(), so an old object that has died counts as none and is sent no event.
    DisplayObject* old = focus();
    if (old == object) {
        return;
    }
    DeferredDestruction::Scope scope;
    // Stored before any event goes out, so listeners that ask for the focus already see the new
    // one.
    focus_ = object;
    focusAlive_ = object != nullptr ? object->lifetimeToken() : std::weak_ptr<void>{};
    if (old != nullptr) {
        old->dispatchEvent(Event(TextInputEvent::FocusOut));
    }
    // A focusOut listener may have moved the focus on already.
    if (focus() == object && object != nullptr) {
        object->dispatchEvent(Event(TextInputEvent::FocusIn));
    }
    // Checked again, as a focusIn listener can move the focus too. The nested setFocus() has then
    // made its own announcement, and this outdated one is dropped.
    if (focus() == object) {
        focusChanged_.dispatch(object);
    }
}

DisplayObject* Stage::focus() const
{
    // The token expires with the object, so a dead focus reads as null and focus_ is not followed.
    return focusAlive_.expired() ? nullptr : focus_;
}

bool Stage::dispatchTextInput(TextInputEvent& event)
{
    DisplayObject* target = focus();
    if (target == nullptr) {
        return false;
    }
    DeferredDestruction::Scope scope;
    target->dispatchEvent(event);
    // True means there was a focused object to send to, whatever its listeners did with the event.
    return true;
}

// Walks depth first, parents before children. With `out` it collects the listeners together with
// their lifetime tokens; with null it stops at the first one found.
bool Stage::findFrameListeners(DisplayObject* o, FrameListeners* out)
{
    bool found = false;
    if (o->mayListenForFrames_) {
        if (o->hasEventListener(EventType::EnterFrame)) {
            found = true;
            if (out == nullptr) {
                return true;
            }
            out->emplace_back(o, o->lifetimeToken());
        } else {
            // The flag is a hint that may be out of date. Clearing it here lowers the count, and
            // once that reaches 0 the walk is cut short and later frames skip it: one stale flag
            // costs a single walk.
            o->mayListenForFrames_ = false;
            --frameListenerCandidates_;
        }
    }
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(o)) {
        for (const auto& child : c->children_) {
            if (frameListenerCandidates_ == 0) {
                break;
            }
            if (findFrameListeners(child.get(), out)) {
                found = true;
                if (out == nullptr) {
                    return true;
                }
            }
        }
    }
    return found;
}

std::size_t Stage::broadcastEnterFrame(double passedTime)
{
    if (frameListenerCandidates_ == 0) {
        return 0;
    }
    // Collected in full before anything is dispatched, because listeners may add or remove
    // children. An object that joins during the broadcast waits for the next one.
    FrameListeners listeners;
    findFrameListeners(this, &listeners);
    if (listeners.empty()) {
        return 0;
    }
    DeferredDestruction::Scope scope;
    std::size_t delivered = 0;
    for (auto& [object, token] : listeners) {
        // Objects that left the stage during this broadcast get nothing more.
        if (token.expired() || object->stage() != this) {
            continue;
        }
        // A fresh event for each object, so nothing a listener does to it carries over to the
        // next.
        EnterFrameEvent event(passedTime);
        object->dispatchEvent(event);
        ++delivered;
    }
    return delivered;
}

bool Stage::hasEnterFrameListeners()
{
    // The search may clear outdated flags, which is why this query is not const.
    return frameListenerCandidates_ != 0 && findFrameListeners(this, nullptr);
}

void Stage::renderFrame(RenderSupport& support)
{
    SDL_Renderer* r = support.context().renderer();
    // color_ is kept to 24 bits, so the shift by 16 leaves just the red byte. The background is
    // opaque.
    SDL_SetRenderDrawColor(r, static_cast<Uint8>(color_ >> 16), static_cast<Uint8>((color_ >> 8) & 0xFF),
                           static_cast<Uint8>(color_ & 0xFF), 255);
    SDL_RenderClear(r);
    renderChildren(support);
    // Sends the last batch now, so the frame is complete on return and does not wait for the
    // support's destructor.
    support.flush();
    clearRedraw();
}

DisplayObject* Stage::hitTest(Point global)
{
    // Children come first; the stage itself answers for its empty area. That area is half-open: on
    // a stage 480 wide, x 479.5 hits it and x 480 does not.
    if (DisplayObject* hit = DisplayObjectContainer::hitTest(global)) {
        return hit;
    }
    const Rectangle area{0, 0, stageWidth_, stageHeight_};
    return area.contains(global.x, global.y) ? this : nullptr;
}

} // namespace kwibo::platform
