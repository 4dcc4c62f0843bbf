#pragma once

#include "platform/controls/DisplayListWatcher.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Texture.h"
#include "platform/signals/Connection.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace kwibo::platform {
class AssetManager;
class Check;
class DisplayObject;
class EncryptedStore;
class KitButton;
class List;
class PageIndicator;
class PickerList;
} // namespace kwibo::platform

namespace kwibo {

class KWButton;
class KWButtonDialog;
class KWButtonNavigation;
class KWLabel;
class KWTextInput;

// The app's look for the controls kit. It watches a root container (the
// stage) and styles each control of a registered class once, when the
// control first enters the tree under the root, by its exact class: the
// five KW controls, and of the kit's own controls the picker list's button
// and pop-up list (by their style names), the check and the page indicator.
// A subclass of any of them gets nothing.
//
// It also sets the stage colour, draws every kit text with the vector text
// renderer in the embedded "VAGRounded", and keeps the kit's callouts
// 16 points (times the density scale) from the stage edges.
//
// The textures come from the asset manager it is given, which must have
// loaded the theme's folder and outlive the theme. A texture it names that
// the manager lacks leaves the control without that skin or icon, with one
// debug line naming the texture.
class KWTheme : public platform::DisplayListWatcher {
public:
    static constexpr const char* FONT = "VAGRounded";
    static constexpr std::uint32_t BACKGROUND_COLOR = 0xF3F3F3;
    static constexpr int ORIGINAL_DPI_IPHONE_RETINA = 326;
    static constexpr int ORIGINAL_DPI_IPAD_RETINA = 264;

    // Stretchable centres (x, y, width, height) in the textures' own points.
    static constexpr platform::Rectangle SCALE_9_GRID_BUTTON{7, 7, 2, 2};
    static constexpr platform::Rectangle SCALE_9_GRID_BUTTON_DIALOG_LEFT{5, 5, 1, 3};
    static constexpr platform::Rectangle SCALE_9_GRID_BUTTON_DIALOG_RIGHT{2, 5, 1, 3};
    static constexpr platform::Rectangle SCALE_9_GRID_BUTTON_DIALOG_CENTER{2, 5, 1, 3};
    static constexpr platform::Rectangle SCALE_9_GRID_BUTTON_NAV_BACK_BACKGROUND{10, 10, 30, 30};
    static constexpr platform::Rectangle SCALE_9_GRID_BUTTON_NAV_SIDE_MENU_BACKGROUND{10, 10, 30, 30};
    static constexpr platform::Rectangle SCALE_9_GRID_INPUT_TEXT{6, 6, 2, 2};
    static constexpr platform::Rectangle SCALE_9_GRID_PICKER_LIST{36, 8, 1, 1};
    // The least design size a picker text shrinks to before it wraps.
    static constexpr int MIN_PICKER_FONT_SIZE = 12;
    // The least design size a dialog button's label shrinks to so that it
    // keeps within the width its dialog gives it.
    static constexpr int MIN_BUTTON_FONT_SIZE = 12;

    // The embedded face of the bold texts: the app family, bold.
    struct EmbeddedFont {
        const char* family;
        bool bold;
    };
    static constexpr EmbeddedFont KWBoldFont{FONT, true};

    // `root`, `assetManager` and `store` (which holds the market the check
    // skins follow) must outlive the theme. scaleToDPI picks the reference
    // density of the device's kind (phone or tablet); without it the
    // device's own density is the reference (density scale 1).
    KWTheme(platform::DisplayObjectContainer& root, platform::AssetManager& assetManager,
            platform::EncryptedStore& store, bool scaleToDPI = true);
    ~KWTheme() override;

    // The density scale: at least 0.25.
    double scale() const { return _scale; }
    int originalDPI() const { return _originalDPI; }
    // The points a pop-up list keeps from the stage edges.
    float calloutStagePadding() const { return _calloutStagePadding; }

protected:
    // A texture with its nine-slice grid, made once and shared by every
    // control's skin images.
    struct Scale9Textures {
        std::string name;
        platform::TexturePtr texture;
        platform::Rectangle grid;
    };

    void initialize();

    virtual void buttonInitializer(KWButton& button);
    virtual void buttonDialogInitializer(KWButtonDialog& button);
    virtual void buttonNavigationInitializer(KWButtonNavigation& button);
    virtual void labelInitializer(KWLabel& label);
    virtual void textInputInitializer(KWTextInput& input);
    virtual void pickerListCalloutInitializer(platform::PickerList& picker);
    virtual void pickerListInitializer(platform::List& list);
    virtual void pickerListButtonInitializer(platform::KitButton& button);
    virtual void checkInitializer(platform::Check& check);
    virtual void pageIndicatorInitializer(platform::PageIndicator& indicator);

private:
    void setStageColor();
    Scale9Textures makeScale9(const std::string& name, const platform::Rectangle& grid);
    // The manager's texture, or null with one debug line per missing name.
    platform::TexturePtr texture(const std::string& name);
    // A new image for one control; null when the texture is missing.
    static std::unique_ptr<platform::DisplayObject> skin(const Scale9Textures& textures);
    std::unique_ptr<platform::DisplayObject> image(const std::string& name);
    // The pop-up list's rows, styled as the list makes them.
    static void styleItemButton(platform::KitButton& button, const Scale9Textures& normal,
                                const Scale9Textures& pressed);

    platform::AssetManager& _assetManager;
    platform::EncryptedStore& _store;
    bool _scaleToDPI;
    int _originalDPI = ORIGINAL_DPI_IPHONE_RETINA;
    double _scale = 1.0;
    float _calloutStagePadding = 16.0f;
    std::set<std::string> _reportedMissing;
    platform::ScopedConnection _stageColorConnection;

    Scale9Textures _buttonDarkBlue;
    Scale9Textures _buttonDarkBlueSelected;
    Scale9Textures _buttonLightBlue;
    Scale9Textures _buttonLightBlueSelected;
    Scale9Textures _buttonDialogLeft;
    Scale9Textures _buttonDialogRight;
    Scale9Textures _buttonDialogCenter;
    Scale9Textures _buttonNavBackBackground;
    Scale9Textures _buttonNavSideMenuBackground;
    Scale9Textures _pickerListItem;
    Scale9Textures _pickerListItemSelected;
    Scale9Textures _textInputBackground;
    Scale9Textures _pickerListButton;
};

} // namespace kwibo
