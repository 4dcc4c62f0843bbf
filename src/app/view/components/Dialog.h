#pragma once

#include "app/view/general/ComponentView.h"
#include "platform/signals/Signal.h"

#include <string>

namespace kwibo {

class KWButtonDialog;
class KWLabel;

// A question with a cancel and an OK button, over a dimmed stage that takes
// every touch. Every trigger signals; the owner removes the dialog.
class Dialog : public ComponentView {
public:
    static constexpr const char* FOLDER = "general/dialog";
    static constexpr int BOX_HEIGHT = 150;
    // The least room between the message's last line and the buttons.
    static constexpr float MESSAGE_GAP = 4.0f;
    // The least room between a grown box and the stage's bottom edge.
    static constexpr float BOTTOM_MARGIN = 8.0f;

    Dialog(const ViewServices& services, std::string text, std::string buttonOKText, std::string buttonCancelText);
    ~Dialog() override;

    const std::string& text() const { return _text; }
    // Null until built.
    platform::DisplayObjectContainer* box() const { return _box; }
    KWButtonDialog* okButton() const { return _okButton; }
    KWButtonDialog* cancelButton() const { return _cancelButton; }
    KWLabel* message() const { return _message; }

    platform::Signal<> signalOK;
    platform::Signal<> signalCancel;

protected:
    void onInitCompleteHook() override;

private:
    void fitMessage(int boxHeight);

    std::string _text;
    std::string _buttonOKText;
    std::string _buttonCancelText;
    platform::DisplayObjectContainer* _box = nullptr;
    KWButtonDialog* _okButton = nullptr;
    KWButtonDialog* _cancelButton = nullptr;
    KWLabel* _message = nullptr;
};

} // namespace kwibo
