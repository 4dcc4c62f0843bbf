/*
 * Holds the state of one row and turns a tap into a selection. Setters store the new value before
 * they invalidate, and setSelected then dispatches the Change through which the owning list learns
 * of a tap. onTouch follows one touch from Began to Ended, with touchId_ at -1 while idle.
 */
#include "platform/scrolling/ListItemRenderer.h"

#include "platform/display/EventType.h"
#include "platform/display/TouchEvent.h"
#include "platform/events/Event.h"

#include <cmath>

namespace kwibo::platform {

ListItemRenderer::ListItemRenderer()
{
    addEventListener(EventType::Touch, this, &ListItemRenderer::onTouch);
    // A row removed in mid-touch may not see that touch end. A touchId_ left set would make it
    // ignore later touches.
    addEventListener(EventType::RemovedFromStage, *this, [this](Event&) { dropTouch(); });
}
ListItemRenderer::~ListItemRenderer() = default;

void ListItemRenderer::setIndex(int index)
{
    if (index == index_) {
        return;
    }
    index_ = index;
    invalidate(kInvalidateData);
}

void ListItemRenderer::setOwner(List* owner)
{
    if (owner == owner_) {
        return;
    }
    owner_ = owner;
    invalidate(kInvalidateData);
}

void ListItemRenderer::setData(const ListItem* data)
{
    if ((data == nullptr && !data_) || (data != nullptr && data_ && *data == *data_)) {
        return;
    }
    if (data == nullptr) {
        data_.reset();
    } else {
        // Stored as a copy, so the row does not depend on the collection's storage, which moves as
        // records come and go.
        data_ = *data;
    }
    invalidate(kInvalidateData);
}

void ListItemRenderer::setSelected(bool selected)
{
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    invalidate(kInvalidateSelected);
    dispatchEvent(Event(EventType::Change));
}

} // namespace kwibo::platform

namespace kwibo::platform {

void ListItemRenderer::setSelectsOnTap(bool selects)
{
    selectsOnTap_ = selects;
    if (!selects) {
        // onTouch returns early from now on, so a touch in progress could not be finished there.
        dropTouch();
    }
}

void ListItemRenderer::setPressed(bool pressed)
{
    if (pressed != pressed_) {
        pressed_ = pressed;
        invalidate(kInvalidateState);
    }
}

void ListItemRenderer::dropTouch()
{
    touchId_ = -1;
    setPressed(false);
}

void ListItemRenderer::onTouch(Event& event)
{
    auto* touchEvent = dynamic_cast<TouchEvent*>(&event);
    if (!selectsOnTap_ || touchEvent == nullptr || touchEvent->touches().empty()) {
        return;
    }
    const Touch& touch = touchEvent->touches().front();
    if (!touch.isTouching(*this)) {
        return;
    }
    // While idle, only a Began starts a tap; a touch that slides in from elsewhere is ignored.
    if (touchId_ < 0) {
        if (touch.phase() == TouchPhase::Began) {
            touchId_ = touch.id();
            startX_ = touch.globalX();
            startY_ = touch.globalY();
            setPressed(true);
        }
        return;
    }
    if (touch.id() != touchId_) {
        return;
    }
    // Each axis is tested alone and 4 is already too far: a move of (3, 3) is within, (4, 0) is
    // not. Global coordinates keep the distance independent of the row itself moving.
    const bool within =
        std::abs(touch.globalX() - startX_) < kTapSlop && std::abs(touch.globalY() - startY_) < kTapSlop;
    if (touch.phase() == TouchPhase::Moved) {
        if (!within) {
            // Nothing presses the row again during this touch, so straying and coming back is no
            // tap.
            setPressed(false);
        }
    } else if (touch.phase() == TouchPhase::Ended) {
        // Read before dropTouch clears pressed_. Selecting comes last, so listeners find the touch
        // state already reset; on a selected row it does nothing.
        const bool tapped = pressed_ && within;
        dropTouch();
        if (tapped) {
            setSelected(true);
        }
    }
}

} // namespace kwibo::platform
