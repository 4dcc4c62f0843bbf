#pragma once

#include "app/view/general/ComponentView.h"

#include <string>

namespace kwibo::platform {
class Event;
class TextField;
} // namespace kwibo::platform

namespace kwibo {

// A first-run hint: white text in a bubble that fits it. It fades in once
// built; a tap or hide() fades it out, after which it removes and disposes
// itself.
class Tip : public ComponentView {
public:
    static constexpr const char* FOLDER = "general/tip";
    static constexpr double kFadeInSeconds = 0.5;
    static constexpr double kFadeOutSeconds = 1.0;
    // The narrowest column a tip near the stage's right edge wraps to.
    static constexpr float kMinimumWrapWidth = 80.0f;
    static constexpr float kEdgeMargin = 4.0f;

    Tip(const ViewServices& services, std::string text);
    ~Tip() override;

    // Acts once. A tip that has not built itself yet has nothing to fade:
    // it removes and disposes itself at once.
    void hide();
    bool isHiding() const { return _hidden; }

    const std::string& text() const { return _text; }
    // Null until built.
    platform::TextField* textField() const { return _textField; }

protected:
    void onInitCompleteHook() override;

private:
    void handleTouch(platform::Event& event);
    void removeSelf();
    float wrapWidth(float fieldWidth, float inset) const;

    std::string _text;
    bool _hidden = false;
    platform::TextField* _textField = nullptr;
};

} // namespace kwibo
