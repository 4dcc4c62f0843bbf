#pragma once

#include "platform/controls/Control.h"
#include "platform/controls/TextFormat.h"
#include "platform/controls/TextRenderer.h"
#include "platform/display/Quad.h"
#include "platform/input/TextEditBuffer.h"
#include "platform/time/DelayedCallHandle.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace kwibo::platform {

class Event;
class FrameClock;
class TextField;

// The kit's text input: one line, or a multi-line editor with word wrap and
// centred text; a prompt with its own format while the text is empty; an
// optional masked (password) display; a length limit in UTF-16 code units.
//
// Events: "change" (not bubbling) after every change of the text, whether by
// typing, deleting, pasting or setText(); never for a no-op. "enter" on
// Enter in a one-line input, which also loses the focus (on several lines
// Enter starts a new line).
//
// Focus: a tap on the input takes the stage focus; a touch that begins
// anywhere else, Enter (one line) or leaving the stage gives it up. While
// focused the input takes the stage's text input (typing, IME composition,
// paste) and keys (Backspace, Delete, Left, Right, Home, End, Enter) and
// shows a caret that blinks on the caret clock.
//
// Size: the owner sets it (without a width, 160 points; without a height,
// one line plus the paddings). The background fills it.
//
// One line scrolls sideways to keep the caret in view. Several lines wrap;
// when there are more than the height holds, the input shows as many whole
// lines as fit, centred, and scrolls line by line to keep the caret's line
// among them.
//
// Masked text draws one bullet per character; the real text is only in
// text(), never drawn or logged.
class TextInput : public Control {
public:
    static constexpr const char* kEnter = "enter";
    static constexpr const char* kBullet = "\xE2\x80\xA2";
    // Caret on and off, each this long.
    static constexpr double kCaretBlinkSeconds = 0.5;

    TextInput();
    ~TextInput() override;

    const std::string& text() const { return buffer_.text(); }
    // Dispatches "change" when the text differs afterwards. Line breaks are
    // dropped on one line and text beyond maxChars is cut.
    void setText(std::string_view text);

    const std::string& prompt() const { return prompt_; }
    void setPrompt(std::string prompt);
    const TextFormat& promptFormat() const { return promptFormat_; }
    void setPromptFormat(const TextFormat& format);
    // Used when the prompt renderer is made (at initialisation).
    void setPromptFactory(TextRendererFactory factory);
    // The typed text's format; align is ignored (left on one line, centred
    // on several).
    const TextFormat& textFormat() const { return textFormat_; }
    void setTextFormat(const TextFormat& format);

    bool displayAsPassword() const { return password_; }
    void setDisplayAsPassword(bool masked);
    // In UTF-16 code units; 0 for no limit. Lowering it cuts the text ("change").
    std::size_t maxChars() const { return buffer_.maxUnits(); }
    void setMaxChars(std::size_t units);
    bool isMultiline() const { return buffer_.multiline(); }
    void setMultiline(bool multiline);

    // Shown behind everything in every state, sized to the input. Owned.
    void setBackgroundSkin(std::unique_ptr<DisplayObject> skin);
    DisplayObject* backgroundSkin() const { return background_; }

    // The clock the caret blinks on; without one, the clock of the stage's
    // frame loop, and on a stage no loop drives the caret stays on while
    // focused.
    void setCaretClock(FrameClock* clock);

    bool hasFocus() const;
    // Takes or gives up the stage focus (needs the stage).
    void setFocus();
    void clearFocus();

    std::size_t caretIndex() const { return buffer_.caret(); }
    void setCaretIndex(std::size_t index);
    bool isCaretVisible() const;
    const std::string& composition() const { return buffer_.composition(); }
    // What the editor draws (bullets when masked, with the composition), and
    // whether the prompt shows; for tests and measuring.
    std::string displayedText() const;
    bool isPromptVisible() const;
    TextField* editorField() const { return editor_; }
    TextRenderer* promptRenderer() const { return promptRenderer_; }
    // The caret, in the editor's clip (inside the paddings).
    DisplayObject* caretDisplay() const { return caret_; }
    // The composition's underline, null before one is shown.
    DisplayObject* compositionUnderline() const { return underline_; }

    void dispose() override;

protected:
    void initialize() override;
    void draw() override;

private:
    static constexpr std::uint32_t kInvalidateCaret = kInvalidateCustom;

    void onTouch(Event& event);
    void onStageTouch(Event& event);
    void onKeyDown(Event& event);
    void onText(Event& event);
    void onFocusIn(Event& event);
    void onFocusOut(Event& event);
    void onRemovedFromStage(Event& event);
    void changed(bool textChanged);
    void restartBlink();
    void scheduleBlink();
    void stopBlink();
    FrameClock* caretClock() const;
    // Which part of a multi-line text shows: `lines` whole lines of `total`
    // (lines 0 when they all fit), each `pitch` apart, the first starting
    // at `top` in a field `fieldHeight` high; they show in the clip's band
    // from `clipTop`, `clipHeight` high.
    struct VerticalWindow {
        std::size_t lines = 0;
        std::size_t total = 0;
        float pitch = 0.0f;
        float top = 0.0f;
        float fieldHeight = 0.0f;
        float clipTop = 0.0f;
        float clipHeight = 0.0f;
    };
    VerticalWindow verticalWindow(float innerW, float innerH);
    // Where character `index` of the drawn text starts, in the editor field.
    Point positionOf(std::size_t index, float* lineHeight);
    float measure(const std::string& utf8) const;

    TextEditBuffer buffer_;
    std::string prompt_;
    TextFormat promptFormat_;
    TextFormat textFormat_;
    TextRendererFactory promptFactory_;
    bool password_ = false;
    DisplayObject* background_ = nullptr;
    TextRenderer* promptRenderer_ = nullptr;
    // Editor, caret and underline, clipped to the inside of the paddings; a
    // long line scrolls in it to keep the caret in view.
    DisplayObjectContainer* clip_ = nullptr;
    float scrollX_ = 0.0f;
    // The first line shown when a multi-line text has more than fit.
    std::size_t firstLine_ = 0;
    TextField* editor_ = nullptr;
    Quad* caret_ = nullptr;
    Quad* underline_ = nullptr;
    FrameClock* clock_ = nullptr;
    bool caretOn_ = false;
    DelayedCallHandle blink_;
    Connection stageTouch_;
    Connection stageKeys_;
};

} // namespace kwibo::platform
