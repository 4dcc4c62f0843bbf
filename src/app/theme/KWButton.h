#pragma once

#include "platform/controls/KitButton.h"

#include <cstdint>
#include <string>

namespace kwibo {

// The app's button. The theme reads colorString and labelColor when the
// button first enters the display list, so an owner sets them before adding
// it: "dark_blue" (also when unset or any other text) and "light_blue" pick
// the background, "none" leaves only the bold label.
class KWButton : public platform::KitButton {
public:
    static constexpr const char* COLOR_DARK_BLUE = "dark_blue";
    static constexpr const char* COLOR_LIGHT_BLUE = "light_blue";
    static constexpr const char* COLOR_NONE = "none";

    KWButton();
    ~KWButton() override;

    // Empty while unset.
    const std::string& colorString() const { return _colorString; }
    void setColorString(std::string colorString) { _colorString = std::move(colorString); }
    // 24-bit RGB.
    std::uint32_t labelColor() const { return _labelColor; }
    void setLabelColor(std::uint32_t color) { _labelColor = color & 0xFFFFFF; }

private:
    std::string _colorString;
    std::uint32_t _labelColor = 0xFFFFFF;
};

} // namespace kwibo
