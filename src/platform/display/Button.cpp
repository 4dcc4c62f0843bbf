/*
 * Turns touches into a pressed look and a triggered event. The background and the label sit in an
 * inner container, so the pressed look can shrink that container while the button's own scale and
 * position stay with the caller. Touches go through the tap tracker, whose steps drive setDown
 * and, on release over the button, the event. The pointers to the inner objects are borrowed from
 * the display tree and become null on dispose, which the methods check before using them.
 */
#include "platform/display/Button.h"

#include "platform/display/EventType.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/time/DeferredDestruction.h"

namespace kwibo::platform {

Button::Button(TexturePtr upState, std::string text, TexturePtr downState)
    : upState_(std::move(upState)), downState_(std::move(downState))
{
    contents_ = addChild(std::make_unique<DisplayObjectContainer>());
    background_ = contents_->addChild(std::make_unique<Image>(upState_));
    if (!text.empty()) {
        label()->setText(std::move(text));
    }
    addEventListener(EventType::Touch, this, &Button::onTouch);
}

Button::~Button() = default;

const std::string& Button::text() const
{
    // The text is returned by reference, so the case without a label needs an empty string that
    // outlives the call.
    static const std::string empty;
    return label_ != nullptr ? label_->text() : empty;
}

void Button::setText(std::string text)
{
    if (auto* l = label()) {
        l->setText(std::move(text));
    }
}

TextField* Button::label()
{
    // After dispose contents_ is null, so no new label is made and the caller gets null. Without
    // an up texture the label starts at 0 x 0 and gets its size in setUpState.
    if (label_ == nullptr && contents_ != nullptr) {
        const float w = upState_ ? upState_->width() : 0.0f;
        const float h = upState_ ? upState_->height() : 0.0f;
        label_ = contents_->addChild(std::make_unique<TextField>(w, h, "", "Verdana", 12.0f, 0x000000, true));
        label_->setTouchable(false);
    }
    return label_;
}

void Button::setUpState(TexturePtr texture)
{
    upState_ = std::move(texture);
    if (background_ == nullptr) {
        return;
    }
    // A button held down with a down texture keeps showing it; the new up texture then appears on
    // release.
    if (!down_ || !downState_) {
        background_->setTexture(upState_);
    }
    if (label_ != nullptr && upState_) {
        label_->setSize(upState_->width(), upState_->height());
    }
}

void Button::setDownState(TexturePtr texture)
{
    downState_ = std::move(texture);
    if (down_) {
        setDown(false);
        setDown(true);
    }
}

void Button::setEnabled(bool enabled)
{
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    setAlpha(enabled ? 1.0f : kDisabledAlpha);
    // onTouch ignores touches while disabled, so the release of a finger now on the button would
    // not raise it. The look and the tracker are therefore reset here.
    if (!enabled) {
        setDown(false);
        tap_.reset();
    }
}

Rectangle Button::localBounds() const
{
    if (!upState_) {
        return {};
    }
    return {0, 0, upState_->width(), upState_->height()};
}

DisplayObject* Button::hitTest(Point local)
{
    if (!visible() || !touchable()) {
        return nullptr;
    }
    // Answers with the button itself and never with a child, so the label and background do not
    // become touch targets. Without an up texture the bounds are empty.
    return localBounds().contains(local.x, local.y) ? this : nullptr;
}

void Button::setDown(bool down)
{
    if (down == down_ || contents_ == nullptr) {
        return;
    }
    down_ = down;
    if (downState_) {
        background_->setTexture(down ? downState_ : upState_);
        return;
    }
    const Rectangle r = localBounds();
    const float s = down ? kScaleWhenDown : 1.0f;
    contents_->setScale(s);
    // Half of the lost size goes on each side: at 200 wide and scale 0.9 the content is 180 wide
    // and starts at 10. Released, the scale is 1 and the offset 0.
    contents_->setX(r.width * (1.0f - s) / 2.0f);
    contents_->setY(r.height * (1.0f - s) / 2.0f);
}

void Button::onTouch(Event& event)
{
    auto* touchEvent = dynamic_cast<TouchEvent*>(&event);
    if (touchEvent == nullptr || !enabled_) {
        return;
    }
    const auto tap = tap_.handle(*touchEvent, *this, localBounds());
    switch (tap.step) {
    case TapTracker::Step::Pressed:
        setDown(true);
        break;
    case TapTracker::Step::Moved:
        // Sliding off the button raises it and sliding back presses it again, as long as the same
        // touch lasts.
        setDown(tap.over);
        break;
    case TapTracker::Step::Released:
        // Raised before the event goes out, so listeners already find isDown() false.
        setDown(false);
        if (tap.over) {
            DeferredDestruction::Scope scope;
            dispatchEvent(Event(EventType::Triggered, true));
        }
        break;
    case TapTracker::Step::None:
        break;
    }
}

void Button::dispose()
{
    tap_.reset();
    DisplayObjectContainer::dispose();
    // The base class has disposed of the children, so the borrowed pointers are dropped. setDown,
    // setUpState and label() test for these nulls.
    contents_ = nullptr;
    background_ = nullptr;
    label_ = nullptr;
}

} // namespace kwibo::platform
