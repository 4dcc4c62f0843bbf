#pragma once

#include "app/view/general/ScreenView.h"

#include <string>

namespace kwibo::platform {
class Button;
} // namespace kwibo::platform

namespace kwibo {

// A screen that shows nothing but one fixed green button at its top left,
// labelled with a fixed text; tapping it does nothing. It loads no folder.
class PlaceholderView : public ScreenView {
public:
    static constexpr int kButtonSize = 100;
    static constexpr std::uint32_t kButtonColor = 0xFF008000;
    // The label's size, and how far it may step down to fit the face.
    static constexpr float kLabelFontSize = 11.0f;
    static constexpr float kLabelMinFontSize = 8.0f;
    static constexpr float kLabelFontStep = 0.5f;

    const std::string& label() const { return _label; }
    // Null until built.
    platform::Button* button() const { return _button; }

protected:
    PlaceholderView(const ViewServices& services, std::string label);
    ~PlaceholderView() override;

    void onInitCompleteHook() override;
    HookResult onShowHook(bool reversed) override { return slideIn(reversed); }
    HookResult onHideHook(bool reversed) override { return slideOut(reversed); }

private:
    std::string _label;
    platform::Button* _button = nullptr;
};

} // namespace kwibo
