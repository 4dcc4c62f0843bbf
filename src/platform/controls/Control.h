#pragma once

#include "platform/controls/Insets.h"
#include "platform/display/DisplayObjectContainer.h"

#include <cstdint>
#include <set>
#include <string>

namespace kwibo::platform {

class DisplayListWatcher;

// The base of the kit's controls: a container that sizes itself.
//
// Lifecycle: initialize() runs once, on the first entry to the stage (or at
// the first validate(), whichever comes first). Changes call invalidate()
// with what changed; the control validates before the next frame is drawn
// (and before a touch is hit-tested), or at once with validate(). draw()
// does the work, asking isInvalid(flag) what to redo.
//
// Size: setWidth/setHeight set an explicit size (they never scale);
// NaN clears it. Without one, draw() measures the control and reports the
// result through setActualSize(), which applies the explicit sizes and
// clamps measured ones to minWidth..maxWidth and minHeight..maxHeight.
// width() and height() are the actual size (times the scale), whatever the
// children cover. A size change dispatches "resize" (not bubbling) so that
// owners laying out controls can follow.
//
// A theme styles a control once (DisplayListWatcher), by its exact class
// and its style names.
//
// Numeric setters follow the kit's one rule (KitValues): a negative or
// non-finite length is refused with a debug line and changes nothing.
class Control : public DisplayObjectContainer {
public:
    // Invalidation flags; subclasses define theirs from kInvalidateCustom up.
    static constexpr std::uint32_t kInvalidateSize = 1u << 0;
    static constexpr std::uint32_t kInvalidateData = 1u << 1;
    static constexpr std::uint32_t kInvalidateStyles = 1u << 2;
    static constexpr std::uint32_t kInvalidateState = 1u << 3;
    static constexpr std::uint32_t kInvalidateSkin = 1u << 4;
    static constexpr std::uint32_t kInvalidateLayout = 1u << 5;
    static constexpr std::uint32_t kInvalidateSelected = 1u << 6;
    static constexpr std::uint32_t kInvalidateCustom = 1u << 8;
    static constexpr std::uint32_t kInvalidateAll = 0xFFFFFFFFu;

    static constexpr const char* kResize = "resize";

    Control();
    ~Control() override;

    bool isInitialized() const { return initialized_; }
    // Marks parts to redo before the next frame (kInvalidateAll by default).
    void invalidate(std::uint32_t flags = kInvalidateAll);
    // Whether any of `flags` waits for validation (during draw(): is being redone).
    bool isInvalid(std::uint32_t flags = kInvalidateAll) const;
    // Initialises when needed and redoes what is invalid, now.
    void validate();

    // Explicit size (NaN: measure).
    void setWidth(float value) override;
    void setHeight(float value) override;
    void setSize(float width, float height);
    float explicitWidth() const { return explicitWidth_; }
    float explicitHeight() const { return explicitHeight_; }
    // The size as last validated, unscaled.
    float actualWidth() const { return actualWidth_; }
    float actualHeight() const { return actualHeight_; }

    float minWidth() const { return minWidth_; }
    float minHeight() const { return minHeight_; }
    float maxWidth() const { return maxWidth_; }
    float maxHeight() const { return maxHeight_; }
    void setMinWidth(float value);
    void setMinHeight(float value);
    // Infinity (the default) for no limit.
    void setMaxWidth(float value);
    void setMaxHeight(float value);

    const Insets& padding() const { return padding_; }
    float paddingTop() const { return padding_.top; }
    float paddingRight() const { return padding_.right; }
    float paddingBottom() const { return padding_.bottom; }
    float paddingLeft() const { return padding_.left; }
    void setPadding(const Insets& padding);
    void setPadding(float all) { setPadding(Insets::all(all)); }
    void setPaddingTop(float value);
    void setPaddingRight(float value);
    void setPaddingBottom(float value);
    void setPaddingLeft(float value);

    // Style names, read by the theme when it styles the control; set them
    // before the control is added.
    const std::set<std::string>& styleNames() const { return styleNames_; }
    bool hasStyleName(const std::string& name) const { return styleNames_.count(name) != 0; }
    void addStyleName(const std::string& name);
    void removeStyleName(const std::string& name);
    // Replaces every style name with this one (empty: none).
    void setStyleName(const std::string& name);

    // Whether a theme has seen it (its initialiser, if any, has run; it
    // never runs twice).
    bool isStyled() const { return styled_; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point local) override;
    void render(RenderSupport& support) override;
    void dispose() override;

protected:
    // Once, before the first draw: create children.
    virtual void initialize() {}
    // Redoes what isInvalid() reports; the default measures the children.
    virtual void draw();
    // Reports the measured size; explicit sizes win, measured ones are
    // clamped to the min and max. Returns whether the actual size changed.
    bool setActualSize(float measuredWidth, float measuredHeight);
    Rectangle localBounds() const override { return {0, 0, actualWidth_, actualHeight_}; }
    // For controls whose whole rectangle takes touches, gaps and all: this
    // control when the point lies inside it (after validating), else none.
    DisplayObject* hitTestWholeArea(Point local);

private:
    friend class DisplayListWatcher;

    void onAddedToStage();
    void setPaddingEdge(float Insets::*edge, float value, const char* what);

    bool initialized_ = false;
    bool validating_ = false;
    bool styled_ = false;
    std::uint32_t invalid_ = kInvalidateAll;
    std::uint32_t drawing_ = 0;
    float explicitWidth_;
    float explicitHeight_;
    float actualWidth_ = 0.0f;
    float actualHeight_ = 0.0f;
    float minWidth_ = 0.0f;
    float minHeight_ = 0.0f;
    float maxWidth_;
    float maxHeight_;
    Insets padding_;
    std::set<std::string> styleNames_;
};

} // namespace kwibo::platform
