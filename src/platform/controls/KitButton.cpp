/*
 * Turns setter calls and touches into button state, and state into a picture. Setters store a
 * value and mostly just invalidate; draw() later picks the skin, measures icon and label, reports
 * the size and places the content. Touches run through tap_, which drives the Up and Down states
 * and decides when a tap is complete. Skins, icon and label are children held by raw pointers, so
 * code that disposes of one must also clear its pointer before the next draw().
 */
#include "platform/controls/KitButton.h"

#include "platform/controls/KitValues.h"
#include "platform/display/EventType.h"
#include "platform/display/TouchEvent.h"
#include "platform/events/Event.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kwibo::platform {

namespace {

// Stands for "no width set". NaN is unequal even to itself, so tests for it must use std::isnan,
// not ==.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

KitButton::KitButton() : labelWidth_(kNaN)
{
    addEventListener(EventType::Touch, this, &KitButton::onTouch);
    // A button removed in mid-press forgets that touch, so it does not come back still looking
    // pressed.
    addEventListener(EventType::RemovedFromStage, *this, [this](Event&) { resetTouch(); });
}

KitButton::~KitButton() = default;

void KitButton::setLabel(std::string text)
{
    if (text != label_) {
        label_ = std::move(text);
        invalidate(kInvalidateData | kInvalidateSize);
    }
}

void KitButton::setLabelFormat(const TextFormat& format)
{
    if (!(format == labelFormat_)) {
        labelFormat_ = format;
        invalidate(kInvalidateStyles | kInvalidateSize);
    }
}

void KitButton::setLabelEmbedFonts(bool embed)
{
    if (embed != labelEmbedFonts_) {
        labelEmbedFonts_ = embed;
        invalidate(kInvalidateStyles | kInvalidateSize);
    }
}

void KitButton::setLabelWordWrap(bool wrap)
{
    if (wrap != labelWordWrap_) {
        labelWordWrap_ = wrap;
        invalidate(kInvalidateStyles | kInvalidateSize);
    }
}

// NaN passes the check and hands the width back to draw(), which then gives the label whatever
// room the button leaves.
void KitButton::setLabelWidth(float width)
{
    if (!KitValues::acceptLengthOrNone(width, "KitButton", "labelWidth")) {
        return;
    }
    labelWidth_ = width;
    invalidate(kInvalidateStyles | kInvalidateSize);
}

void KitButton::setLabelMinFontSize(float size)
{
    if (!KitValues::acceptLength(size, "KitButton", "labelMinFontSize")) {
        return;
    }
    labelMinFontSize_ = size;
    invalidate(kInvalidateStyles | kInvalidateSize);
}

void KitButton::setLabelMaxLines(int lines)
{
    // Unlike the length setters this corrects instead of refusing: 0 or -3 becomes 1.
    labelMaxLines_ = std::max(1, lines);
    invalidate(kInvalidateStyles | kInvalidateSize);
}

void KitButton::setLabelFactory(TextRendererFactory factory)
{
    // No invalidate(): the factory is read only by initialize(), so setting one after that leaves
    // the existing label as it is.
    labelFactory_ = std::move(factory);
}

void KitButton::setHorizontalAlign(HAlign align)
{
    horizontalAlign_ = align;
    invalidate(kInvalidateLayout);
}

void KitButton::setVerticalAlign(VAlign align)
{
    verticalAlign_ = align;
    invalidate(kInvalidateLayout);
}

void KitButton::setSkin(SkinSlot& slot, std::unique_ptr<DisplayObject> skin)
{
    if (slot.skin != nullptr) {
        // Cleared before the skin is disposed of, or the next draw() would call setVisible() on a
        // dead object.
        if (currentSkin_ == slot.skin) {
            currentSkin_ = nullptr;
        }
        disposeChild(slot.skin);
        slot = SkinSlot{};
    }
    if (skin) {
        // The skin's own size is noted now because draw() stretches the skin to the button.
        // Measuring the stretched skin later would keep a button that once grew from shrinking
        // again.
        slot.width = skin->width();
        slot.height = skin->height();
        // Skins start hidden; draw() shows the chosen one. Index 0 puts a skin beneath the icon
        // and label even when it is set after them.
        skin->setVisible(false);
        skin->setTouchable(false);
        slot.skin = addChildAt(std::move(skin), 0);
    }
    invalidate(kInvalidateSkin | kInvalidateSize);
}

void KitButton::setDefaultSkin(std::unique_ptr<DisplayObject> skin)
{
    setSkin(defaultSkin_, std::move(skin));
}

void KitButton::setDefaultSelectedSkin(std::unique_ptr<DisplayObject> skin)
{
    setSkin(defaultSelectedSkin_, std::move(skin));
}

void KitButton::setSkinForState(ButtonState state, bool selected, std::unique_ptr<DisplayObject> skin)
{
    // The enum value is the array index (Up 0, Down 1, Disabled 2), so a new state needs a larger
    // stateSkins_ as well.
    setSkin(stateSkins_[static_cast<std::size_t>(state)][selected ? 1 : 0], std::move(skin));
}

// The first filled slot wins. Selected and Down, with an unselected down skin and a default
// selected skin, gives the default selected skin; without that one, the down skin shows. Null
// means there is nothing to show.
KitButton::SkinSlot* KitButton::skinFor(ButtonState state, bool selected)
{
    auto& forState = stateSkins_[static_cast<std::size_t>(state)];
    if (selected) {
        if (forState[1].skin != nullptr) {
            return &forState[1];
        }
        if (defaultSelectedSkin_.skin != nullptr) {
            return &defaultSelectedSkin_;
        }
    }
    if (forState[0].skin != nullptr) {
        return &forState[0];
    }
    return defaultSkin_.skin != nullptr ? &defaultSkin_ : nullptr;
}

void KitButton::setIcon(std::unique_ptr<DisplayObject> icon)
{
    if (icon_ != nullptr) {
        disposeChild(icon_);
        icon_ = nullptr;
    }
    if (icon) {
        icon->setTouchable(false);
        // Above the skins, below the label.
        int index = 0;
        // Before initialize() labelRenderer_ is null and matches no child, so the icon goes last;
        // the label is then appended above it.
        while (index < numChildren() && childAt(index) != labelRenderer_) {
            ++index;
        }
        icon_ = addChildAt(std::move(icon), index);
    }
    invalidate(kInvalidateLayout | kInvalidateSize);
}

void KitButton::setIconGap(float gap)
{
    if (!KitValues::acceptLength(gap, "KitButton", "iconGap")) {
        return;
    }
    iconGap_ = gap;
    invalidate(kInvalidateLayout | kInvalidateSize);
}

void KitButton::setIconOffsetX(float offset)
{
    if (!KitValues::acceptOffset(offset, "KitButton", "iconOffsetX")) {
        return;
    }
    iconOffsetX_ = offset;
    // Offsets move only the icon at layout and take no part in measuring, hence no size flag.
    invalidate(kInvalidateLayout);
}

void KitButton::setIconOffsetY(float offset)
{
    if (!KitValues::acceptOffset(offset, "KitButton", "iconOffsetY")) {
        return;
    }
    iconOffsetY_ = offset;
    invalidate(kInvalidateLayout);
}

void KitButton::setSelected(bool selected)
{
    if (selected != selected_) {
        selected_ = selected;
        invalidate(kInvalidateSelected);
    }
}

void KitButton::setToggle(bool toggle)
{
    toggle_ = toggle;
}

void KitButton::setEnabled(bool enabled)
{
    // Enabling a button that is already enabled must not reach the reset below, which would drop a
    // press in progress.
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    // Forgets the current touch, so a press begun before the change cannot end as a tap after it.
    tap_.reset();
    setState(enabled ? ButtonState::Up : ButtonState::Disabled);
}

void KitButton::setState(ButtonState state)
{
    if (state != state_) {
        state_ = state;
        invalidate(kInvalidateState);
    }
}

void KitButton::resetTouch()
{
    tap_.reset();
    // A disabled button keeps its Disabled state; only setEnabled() leaves it.
    if (enabled_) {
        setState(ButtonState::Up);
    }
}

DisplayObject* KitButton::hitTest(Point local)
{
    // The whole rectangle takes touches, with or without a skin.
    return hitTestWholeArea(local);
}

void KitButton::onTouch(Event& event)
{
    auto* touchEvent = dynamic_cast<TouchEvent*>(&event);
    if (touchEvent == nullptr || !enabled_) {
        return;
    }
    const auto tap = tap_.handle(*touchEvent, *this, localBounds());
    if (tap.step == TapTracker::Step::Pressed) {
        setState(ButtonState::Down);
        return;
    }
    // Sliding off the button shows it as up while the touch is still followed; sliding back shows
    // it down again.
    if (tap.step == TapTracker::Step::Moved) {
        setState(tap.over ? ButtonState::Down : ButtonState::Up);
        return;
    }
    if (tap.step != TapTracker::Step::Released) {
        return;
    }
    // Runs before any dispatch, so listeners find the button already up and no touch pending.
    resetTouch();
    if (!tap.over) {
        return;
    }
    if (toggle_) {
        // Changed before anyone hears of it, so listeners read the new state.
        setSelected(!selected_);
        dispatchEvent(Event(EventType::Change));
    }
    dispatchEvent(Event(EventType::Triggered));
}

void KitButton::initialize()
{
    labelRenderer_ = addChild(TextRenderer::create(labelFactory_));
    labelRenderer_->setTouchable(false);
}

// Does not ask isInvalid() which parts changed: each pass redoes skin, measuring and layout. The
// order matters, since the label's room depends on the icon, the button's size on the label, and
// the skin and layout on that size.
void KitButton::draw()
{
    // The label is null once dispose() has run, and everything below needs it.
    if (labelRenderer_ == nullptr) {
        return;
    }
    // Skin for the state.
    SkinSlot* slot = skinFor(state_, selected_);
    DisplayObject* next = slot != nullptr ? slot->skin : nullptr;
    // Hides the old skin and shows the new one, so one skin at most is visible.
    if (next != currentSkin_) {
        if (currentSkin_ != nullptr) {
            currentSkin_->setVisible(false);
        }
        currentSkin_ = next;
        if (currentSkin_ != nullptr) {
            currentSkin_->setVisible(true);
        }
    }

    // Content: icon, gap, label.
    float iconW = 0.0f;
    float iconH = 0.0f;
    if (icon_ != nullptr) {
        if (auto* c = dynamic_cast<Control*>(icon_)) {
            // An icon that is itself a control knows its size only once validated.
            c->validate();
        }
        iconW = icon_->width();
        iconH = icon_->height();
    }
    const bool hasLabel = !label_.empty();
    labelRenderer_->setVisible(hasLabel);
    labelRenderer_->setText(label_);
    labelRenderer_->setTextFormat(labelFormat_);
    labelRenderer_->setEmbedFonts(labelEmbedFonts_);
    labelRenderer_->setWordWrap(labelWordWrap_);
    const float padX = paddingLeft() + paddingRight();
    const float padY = paddingTop() + paddingBottom();
    const float gap = (icon_ != nullptr && hasLabel) ? iconGap_ : 0.0f;
    // const, not constexpr: clang-tidy 14 takes an infinite constant in a
    // conditional for a narrowing conversion.
    const float unlimited = std::numeric_limits<float>::infinity();
    labelRenderer_->setMinFontSize(labelMinFontSize_);
    labelRenderer_->setMaxLines(labelMaxLines_);
    // An explicit height bounds the label; otherwise the maximum height does, which may be
    // infinite and then sets no limit.
    const float tallest = !std::isnan(explicitHeight()) ? explicitHeight() : maxHeight();
    labelRenderer_->setMaxHeight(std::isfinite(tallest) ? std::max(0.0f, tallest - padY) : unlimited);
    const float outer = !std::isnan(explicitWidth()) ? explicitWidth() : maxWidth();
    // Width left for the label. An explicit width of 200, paddings of 10 and 10, an icon of 24 and
    // a gap of 6 leave 150, so a labelWidth of 180 is cut to 150 and one of 100 stays. It can be
    // negative, hence the clamps to 0 below.
    const float room = outer - padX - iconW - gap;
    if (!std::isnan(labelWidth_)) {
        // Never wider than what the button leaves it.
        labelRenderer_->setWidth(std::isfinite(room) ? std::max(0.0f, std::min(labelWidth_, room)) : labelWidth_);
        labelRenderer_->setMaxWidth(unlimited);
    } else {
        // The label takes what the width leaves: it wraps or is cut there.
        labelRenderer_->setWidth(kNaN);
        labelRenderer_->setMaxWidth(std::isfinite(room) ? std::max(0.0f, room) : unlimited);
    }
    // Validated at once because its actual size is read on the next lines.
    labelRenderer_->validate();
    const float labelW = hasLabel ? labelRenderer_->actualWidth() : 0.0f;
    const float labelH = hasLabel ? labelRenderer_->actualHeight() : 0.0f;
    const float contentW = iconW + gap + labelW;
    const float contentH = std::max(iconH, labelH);

    // The default skin sets the least size even while another skin shows, so the button does not
    // change size when pressed. Without one the shown skin's size counts, and with no skin at all
    // the empty slot gives 0 by 0.
    const SkinSlot& sizing = defaultSkin_.skin != nullptr ? defaultSkin_ : (slot != nullptr ? *slot : defaultSkin_);
    setActualSize(std::max(contentW + padX, sizing.width), std::max(contentH + padY, sizing.height));

    if (currentSkin_ != nullptr) {
        currentSkin_->setPosition(0.0f, 0.0f);
        currentSkin_->setWidth(actualWidth());
        currentSkin_->setHeight(actualHeight());
    }
    layoutContent();
}

// Needs a validated label and the final actual size, so draw() calls it last.
void KitButton::layoutContent()
{
    const float iconW = icon_ != nullptr ? icon_->width() : 0.0f;
    const float iconH = icon_ != nullptr ? icon_->height() : 0.0f;
    const bool hasLabel = !label_.empty();
    const float labelW = hasLabel ? labelRenderer_->actualWidth() : 0.0f;
    const float labelH = hasLabel ? labelRenderer_->actualHeight() : 0.0f;
    const float gap = (icon_ != nullptr && hasLabel) ? iconGap_ : 0.0f;
    const float contentW = iconW + gap + labelW;
    const float contentH = std::max(iconH, labelH);
    const float roomW = actualWidth() - paddingLeft() - paddingRight();
    const float roomH = actualHeight() - paddingTop() - paddingBottom();

    float x = paddingLeft();
    if (horizontalAlign_ == HAlign::Center) {
        // With a left padding of 10, room of 100 and content of 60, x is 10 + 20 = 30. Content
        // wider than the room makes the term negative and sticks out equally on both sides.
        x += (roomW - contentW) / 2.0f;
    } else if (horizontalAlign_ == HAlign::Right) {
        x += roomW - contentW;
    }
    float y = paddingTop();
    if (verticalAlign_ == VAlign::Center) {
        y += (roomH - contentH) / 2.0f;
    } else if (verticalAlign_ == VAlign::Bottom) {
        y += roomH - contentH;
    }
    if (icon_ != nullptr) {
        // Icon and label are each centred on the taller of the two: a 20 high icon beside a 30
        // high label sits 5 lower than the label's top, before its offset.
        icon_->setPosition(x + iconOffsetX_, y + (contentH - iconH) / 2.0f + iconOffsetY_);
    }
    labelRenderer_->setPosition(x + iconW + gap, y + (contentH - labelH) / 2.0f);
}

void KitButton::dispose()
{
    tap_.reset();
    Control::dispose();
    // These pointers refer to children, so none may outlive the base class's dispose(). The null
    // label also makes a later draw() return at once.
    defaultSkin_ = {};
    defaultSelectedSkin_ = {};
    stateSkins_ = {};
    currentSkin_ = nullptr;
    icon_ = nullptr;
    labelRenderer_ = nullptr;
}

} // namespace kwibo::platform
