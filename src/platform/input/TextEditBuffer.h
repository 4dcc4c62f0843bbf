#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kwibo::platform {

// The editing model behind a text input: the text as characters, a caret
// between them, a limit in UTF-16 code units and the IME composition that
// has not been committed yet. Every mutator returns whether the text itself
// changed (caret moves and compositions do not count).
//
// Input is taken as UTF-8; ill-formed bytes become U+FFFD and control
// characters are dropped, except line breaks on a multi-line buffer (kept as
// "\n"). On a one-line buffer line breaks are removed. Text beyond the limit
// is cut between characters, so a surrogate pair is never split.
class TextEditBuffer {
public:
    const std::string& text() const { return utf8_; }
    // Replaces the text; the caret goes to its end.
    bool setText(std::string_view utf8);
    std::size_t utf16Length() const { return units_; }

    // 0 means no limit. Lowering it below the length cuts the text.
    std::size_t maxUnits() const { return maxUnits_; }
    bool setMaxUnits(std::size_t units);
    bool multiline() const { return multiline_; }
    // Turning multi-line off removes the line breaks already there.
    bool setMultiline(bool multiline);

    // In characters, 0 to characterCount().
    std::size_t caret() const { return caret_; }
    std::size_t characterCount() const { return chars_.size(); }
    void setCaret(std::size_t position);

    // At the caret; whatever does not fit the limit is left out.
    bool insert(std::string_view utf8);
    bool backspace();
    bool deleteForward();
    void moveLeft();
    void moveRight();
    void moveHome();
    void moveEnd();

    // The IME's pending text, shown at the caret but not part of text().
    const std::string& composition() const { return composition_; }
    void setComposition(std::string_view utf8);

    // The text before the caret (for placing the caret).
    std::string textBeforeCaret() const;

private:
    std::u32string clean(std::string_view utf8) const;
    bool cutToLimit();
    void refresh();

    std::u32string chars_;
    std::string utf8_;
    std::size_t units_ = 0;
    std::size_t caret_ = 0;
    std::size_t maxUnits_ = 0;
    bool multiline_ = false;
    std::string composition_;
};

} // namespace kwibo::platform
