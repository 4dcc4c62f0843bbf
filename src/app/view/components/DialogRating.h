#pragma once

#include "app/view/general/ComponentView.h"
#include "platform/signals/Signal.h"

#include <string>

namespace kwibo {

class KWButtonDialog;
class KWLabel;

// The rating question: OK, cancel and later stacked in a taller box over a
// dimmed stage. On Android every "App" of the text becomes "Play" (the
// store's name there).
class DialogRating : public ComponentView {
public:
    static constexpr const char* FOLDER = "general/dialog";
    static constexpr int BOX_HEIGHT = 260;
    // Design points between the last button and the box's bottom where the
    // design height would leave more.
    static constexpr int BOTTOM_SPACE = 13;

    DialogRating(const ViewServices& services, std::string text, std::string buttonOKText, std::string buttonCancelText,
                 std::string buttonLaterText);
    ~DialogRating() override;

    // The text as shown, after the Android replacement.
    const std::string& text() const { return _text; }
    // Every "App", exactly in that case, also inside words, as "Play".
    static std::string forAndroid(std::string text);

    // Null until built.
    platform::DisplayObjectContainer* box() const { return _box; }
    KWButtonDialog* okButton() const { return _okButton; }
    KWButtonDialog* cancelButton() const { return _cancelButton; }
    KWButtonDialog* laterButton() const { return _laterButton; }
    KWLabel* message() const { return _message; }

    platform::Signal<> signalOK;
    platform::Signal<> signalCancel;
    platform::Signal<> signalLater;

protected:
    void onInitCompleteHook() override;

private:
    void fitBox(int buttonHeight);

    std::string _text;
    std::string _buttonOKText;
    std::string _buttonCancelText;
    std::string _buttonLaterText;
    platform::DisplayObjectContainer* _box = nullptr;
    KWButtonDialog* _okButton = nullptr;
    KWButtonDialog* _cancelButton = nullptr;
    KWButtonDialog* _laterButton = nullptr;
    KWLabel* _message = nullptr;
};

} // namespace kwibo
