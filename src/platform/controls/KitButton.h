#pragma once

#include "platform/controls/Control.h"
#include "platform/controls/TextRenderer.h"
#include "platform/display/TapTracker.h"
#include "platform/display/TextField.h"

#include <array>
#include <memory>
#include <string>

namespace kwibo::platform {

class Event;

enum class ButtonState { Up, Down, Disabled };

// The kit's button (named apart from the display module's plain Button):
// skins by state, a label, an icon, paddings, and "triggered" (not bubbling)
// after a tap: a touch that began on the button and ended over it.
//
// Skins are display objects the button owns and sizes to itself. For a
// state it shows the skin set for that state (selected or not); a selected
// button without one shows the default selected skin, then the skin of the
// unselected state; that falls back to the default skin. So:
// - normal + down skin + default selected skin = pressed: pressed while
//   down whether selected or not, and in every state when selected;
// - normal + down skin only: a selected button looks normal unless pressed;
// - one default skin: the same in every state;
// - no skin: only the label shows, and the whole button still takes touches.
//
// Layout: icon (left of the label, iconGap apart, shifted by the icon
// offsets) and label form the content, aligned horizontally and vertically
// inside the paddings. Measured: the content plus paddings, at least the
// default skin's own size, within the min and max sizes. With a fixed
// labelWidth the label wraps (labelWordWrap) at it, or at what the width
// leaves when that is less; otherwise it takes what the width leaves. With
// a label floor size the label shrinks to fit that width (and the maximum
// height less the paddings).
//
// A toggle button flips isSelected on a tap, dispatches "change" and then
// "triggered"; setSelected() itself dispatches nothing.
class KitButton : public Control {
public:
    KitButton();
    ~KitButton() override;

    const std::string& label() const { return label_; }
    void setLabel(std::string text);
    const TextFormat& labelFormat() const { return labelFormat_; }
    void setLabelFormat(const TextFormat& format);
    bool labelEmbedFonts() const { return labelEmbedFonts_; }
    void setLabelEmbedFonts(bool embed);
    bool labelWordWrap() const { return labelWordWrap_; }
    void setLabelWordWrap(bool wrap);
    // NaN (the default): the label's own width.
    float labelWidth() const { return labelWidth_; }
    void setLabelWidth(float width);
    // Shrink to fit (see TextRenderer): 0 keeps the format's size.
    float labelMinFontSize() const { return labelMinFontSize_; }
    void setLabelMinFontSize(float size);
    int labelMaxLines() const { return labelMaxLines_; }
    void setLabelMaxLines(int lines);
    // Used when the label renderer is made (at initialisation).
    void setLabelFactory(TextRendererFactory factory);
    // Null before initialisation.
    TextRenderer* labelRenderer() const { return labelRenderer_; }

    HAlign horizontalAlign() const { return horizontalAlign_; }
    void setHorizontalAlign(HAlign align);
    VAlign verticalAlign() const { return verticalAlign_; }
    void setVerticalAlign(VAlign align);

    // Skins (null removes one). The button owns them.
    void setDefaultSkin(std::unique_ptr<DisplayObject> skin);
    void setDefaultSelectedSkin(std::unique_ptr<DisplayObject> skin);
    void setSkinForState(ButtonState state, bool selected, std::unique_ptr<DisplayObject> skin);
    // Shorthands for the Down state.
    void setDownSkin(std::unique_ptr<DisplayObject> skin)
    {
        setSkinForState(ButtonState::Down, false, std::move(skin));
    }
    void setSelectedDownSkin(std::unique_ptr<DisplayObject> skin)
    {
        setSkinForState(ButtonState::Down, true, std::move(skin));
    }
    // The skin showing now (after validation), or null.
    DisplayObject* currentSkin() const { return currentSkin_; }

    void setIcon(std::unique_ptr<DisplayObject> icon);
    DisplayObject* icon() const { return icon_; }
    float iconGap() const { return iconGap_; }
    void setIconGap(float gap);
    float iconOffsetX() const { return iconOffsetX_; }
    float iconOffsetY() const { return iconOffsetY_; }
    void setIconOffsetX(float offset);
    void setIconOffsetY(float offset);

    bool isSelected() const { return selected_; }
    // No event.
    void setSelected(bool selected);
    bool isToggle() const { return toggle_; }
    void setToggle(bool toggle);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    ButtonState currentState() const { return state_; }

    DisplayObject* hitTest(Point local) override;
    void dispose() override;

protected:
    void initialize() override;
    void draw() override;

private:
    struct SkinSlot {
        DisplayObject* skin = nullptr;
        float width = 0.0f;
        float height = 0.0f;
    };

    void setSkin(SkinSlot& slot, std::unique_ptr<DisplayObject> skin);
    SkinSlot* skinFor(ButtonState state, bool selected);
    void onTouch(Event& event);
    void setState(ButtonState state);
    void resetTouch();
    void layoutContent();

    std::string label_;
    TextFormat labelFormat_;
    bool labelEmbedFonts_ = false;
    bool labelWordWrap_ = false;
    float labelWidth_;
    float labelMinFontSize_ = 0.0f;
    int labelMaxLines_ = 1;
    TextRendererFactory labelFactory_;
    TextRenderer* labelRenderer_ = nullptr;
    HAlign horizontalAlign_ = HAlign::Center;
    VAlign verticalAlign_ = VAlign::Center;

    SkinSlot defaultSkin_;
    SkinSlot defaultSelectedSkin_;
    // [state][selected]
    std::array<std::array<SkinSlot, 2>, 3> stateSkins_{};
    DisplayObject* currentSkin_ = nullptr;

    DisplayObject* icon_ = nullptr;
    float iconGap_ = 0.0f;
    float iconOffsetX_ = 0.0f;
    float iconOffsetY_ = 0.0f;

    bool selected_ = false;
    bool toggle_ = false;
    bool enabled_ = true;
    ButtonState state_ = ButtonState::Up;
    TapTracker tap_;
};

} // namespace kwibo::platform
