#pragma once

#include "app/view/general/ComponentView.h"
#include "platform/signals/Signal.h"

#include <string>

namespace kwibo::platform {
class DisplayObject;
class Event;
} // namespace kwibo::platform

namespace kwibo {

class KWLabel;

// A message box over an invisible blocker. It signals signalHide once 2 s
// after it has built itself, or at once on a tap (on every tap); its owner
// removes it.
class Alert : public ComponentView {
public:
    static constexpr const char* FOLDER = "general/loader";
    static constexpr double kShowSeconds = 2.0;

    Alert(const ViewServices& services, std::string text);
    ~Alert() override;

    // The text as given (the message shows it cut when it is too long).
    const std::string& text() const { return _text; }
    bool isHidden() const { return _hidden; }
    // Null until built.
    KWLabel* message() const { return _message; }

    platform::Signal<> signalHide;

protected:
    void onInitCompleteHook() override;

private:
    void fitMessage(platform::DisplayObject& box, float inset);
    void handleTouch(platform::Event& event);

    std::string _text;
    bool _hidden = false;
    KWLabel* _message = nullptr;
};

} // namespace kwibo
