/*
 * Collects changes as bits in invalid_ and redoes the work in one pass. The size and padding
 * setters check a value, store it and call invalidate(); render(), the hit tests or a direct call
 * then reach validate(), which hands the bits to draw(). draw() measures and reports through
 * setActualSize(), the one place that writes the actual size and dispatches the resize. Until that
 * pass has run, the bounds still show the previous size.
 */
#include "platform/controls/Control.h"

#include "platform/controls/KitValues.h"
#include "platform/display/EventType.h"
#include "platform/events/Event.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace kwibo::platform {

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// NaN stands for no explicit size and never equals itself, so a plain == would take clearing an
// already clear size for a change.
bool sameSize(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

} // namespace

Control::Control() : explicitWidth_(kNaN), explicitHeight_(kNaN), maxWidth_(kInfinity), maxHeight_(kInfinity)
{
    addEventListener(EventType::AddedToStage, *this, [this](Event&) { onAddedToStage(); });
}

Control::~Control() = default;

void Control::onAddedToStage()
{
    // validate() may have initialised the control before it reached a stage, and a control can
    // enter a stage more than once.
    if (!initialized_) {
        initialized_ = true;
        initialize();
    }
    // Text is measured at the stage's content scale, which may differ from
    // the one used off the stage.
    invalidate(kInvalidateSize);
}

void Control::invalidate(std::uint32_t flags)
{
    if (isDisposed()) {
        return;
    }
    invalid_ |= flags;
    setRequiresRedraw();
}

// During draw() the answer comes from drawing_, the bits taken for this pass; a bit raised
// meanwhile goes to invalid_ and shows up only afterwards.
bool Control::isInvalid(std::uint32_t flags) const
{
    return ((validating_ ? drawing_ : invalid_) & flags) != 0;
}

void Control::validate()
{
    // draw() or a resize listener may call back here; the nested call returns at once and leaves
    // the running pass to finish.
    if (isDisposed() || validating_) {
        return;
    }
    if (!initialized_) {
        initialized_ = true;
        initialize();
    }
    if (invalid_ == 0) {
        return;
    }
    validating_ = true;
    // The bits are moved out before draw(), so an invalidate() made inside it survives for the
    // next validate() instead of being wiped at the end.
    drawing_ = invalid_;
    invalid_ = 0;
    draw();
    drawing_ = 0;
    validating_ = false;
}

void Control::draw()
{
    // Only the far edges count, starting from 0: a child at x 10 and 30 wide gives a width of 40,
    // while one lying wholly left of the origin adds nothing.
    float right = 0.0f;
    float bottom = 0.0f;
    for (int i = 0; i < numChildren(); ++i) {
        DisplayObject* child = childAt(i);
        if (auto* control = dynamic_cast<Control*>(child)) {
            control->validate();
        }
        const Rectangle b = child->bounds();
        right = std::max(right, b.x + b.width);
        bottom = std::max(bottom, b.y + b.height);
    }
    setActualSize(right, bottom);
}

bool Control::setActualSize(float measuredWidth, float measuredHeight)
{
    auto clampMeasured = [](float v, float lo, float hi) {
        if (!std::isfinite(v) || v < 0.0f) {
            v = 0.0f;
        }
        // The minimum is applied last and wins over a smaller maximum: 40 with a minimum of 50 and
        // a maximum of 30 becomes 30, then 50.
        return std::max(std::min(v, hi), lo);
    };
    const float w = std::isnan(explicitWidth_) ? clampMeasured(measuredWidth, minWidth_, maxWidth_) : explicitWidth_;
    const float h =
        std::isnan(explicitHeight_) ? clampMeasured(measuredHeight, minHeight_, maxHeight_) : explicitHeight_;
    // An unchanged size ends here, so owners that lay out again on "resize" are not set off by
    // every validation.
    if (w == actualWidth_ && h == actualHeight_) {
        return false;
    }
    actualWidth_ = w;
    actualHeight_ = h;
    transformChanged();
    setRequiresRedraw();
    dispatchEvent(Event(kResize));
    return true;
}

void Control::setWidth(float value)
{
    if (!KitValues::acceptLengthOrNone(value, "Control", "width") || sameSize(value, explicitWidth_)) {
        return;
    }
    explicitWidth_ = value;
    invalidate(kInvalidateSize);
}

void Control::setHeight(float value)
{
    if (!KitValues::acceptLengthOrNone(value, "Control", "height") || sameSize(value, explicitHeight_)) {
        return;
    }
    explicitHeight_ = value;
    invalidate(kInvalidateSize);
}

void Control::setSize(float width, float height)
{
    // The two are checked separately: a refused width does not stop a good height from being
    // taken.
    setWidth(width);
    setHeight(height);
}

void Control::setMinWidth(float value)
{
    if (KitValues::acceptLength(value, "Control", "minWidth") && value != minWidth_) {
        minWidth_ = value;
        invalidate(kInvalidateSize);
    }
}

void Control::setMinHeight(float value)
{
    if (KitValues::acceptLength(value, "Control", "minHeight") && value != minHeight_) {
        minHeight_ = value;
        invalidate(kInvalidateSize);
    }
}

void Control::setMaxWidth(float value)
{
    if (KitValues::acceptLimit(value, "Control", "maxWidth") && value != maxWidth_) {
        maxWidth_ = value;
        invalidate(kInvalidateSize);
    }
}

void Control::setMaxHeight(float value)
{
    if (KitValues::acceptLimit(value, "Control", "maxHeight") && value != maxHeight_) {
        maxHeight_ = value;
        invalidate(kInvalidateSize);
    }
}

void Control::setPadding(const Insets& padding)
{
    if (KitValues::acceptInsets(padding, "Control", "padding") && padding != padding_) {
        padding_ = padding;
        invalidate(kInvalidateLayout | kInvalidateSize);
    }
}

// The pointer to member lets the four edge setters share one check; what is the property name
// handed to KitValues.
void Control::setPaddingEdge(float Insets::*edge, float value, const char* what)
{
    if (KitValues::acceptLength(value, "Control", what) && value != padding_.*edge) {
        padding_.*edge = value;
        invalidate(kInvalidateLayout | kInvalidateSize);
    }
}

void Control::setPaddingTop(float value)
{
    setPaddingEdge(&Insets::top, value, "paddingTop");
}

void Control::setPaddingRight(float value)
{
    setPaddingEdge(&Insets::right, value, "paddingRight");
}

void Control::setPaddingBottom(float value)
{
    setPaddingEdge(&Insets::bottom, value, "paddingBottom");
}

void Control::setPaddingLeft(float value)
{
    setPaddingEdge(&Insets::left, value, "paddingLeft");
}

void Control::addStyleName(const std::string& name)
{
    if (!name.empty()) {
        styleNames_.insert(name);
    }
}

void Control::removeStyleName(const std::string& name)
{
    styleNames_.erase(name);
}

void Control::setStyleName(const std::string& name)
{
    styleNames_.clear();
    addStyleName(name);
}

Rectangle Control::getBounds(const DisplayObject* targetSpace) const
{
    // Transforms the control's own rectangle, not the union of its children, and does not validate
    // first.
    return transformationMatrixTo(targetSpace).transform(localBounds());
}

DisplayObject* Control::hitTest(Point local)
{
    if (!visible() || !touchable()) {
        return nullptr;
    }
    // A control added this frame has not been drawn yet: lay it out first.
    validate();
    return DisplayObjectContainer::hitTest(local);
}

DisplayObject* Control::hitTestWholeArea(Point local)
{
    if (!visible() || !touchable()) {
        return nullptr;
    }
    validate();
    return localBounds().contains(local.x, local.y) ? this : nullptr;
}

void Control::render(RenderSupport& support)
{
    // Validating may add, resize or move children, so it comes before the container draws them.
    validate();
    DisplayObjectContainer::render(support);
}

void Control::dispose()
{
    DisplayObjectContainer::dispose();
    invalid_ = 0;
}

} // namespace kwibo::platform
