/*
 * Edits an array of code points and derives the UTF-8 text and the UTF-16 length from it. Incoming
 * text passes through clean() first, then is fitted to the limit. Whatever alters chars_ must call
 * refresh() afterwards, or text() and utf16Length() go stale.
 */
#include "platform/input/TextEditBuffer.h"

#include "platform/text/Utf8.h"

#include <algorithm>

namespace kwibo::platform {

namespace {

std::size_t unitsOf(char32_t c)
{
    // Code points above U+FFFF take a surrogate pair in UTF-16.
    return c > 0xFFFF ? 2 : 1;
}

std::string toUtf8(std::u32string_view chars)
{
    std::string out;
    out.reserve(chars.size());
    for (char32_t c : chars) {
        Utf8::append(out, c);
    }
    return out;
}

} // namespace

std::u32string TextEditBuffer::clean(std::string_view utf8) const
{
    std::u32string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t c = Utf8::decode(utf8, pos);
        if (c == U'\r') {
            // "\r\n" and a lone "\r" are one line break.
            if (pos < utf8.size() && utf8[pos] == '\n') {
                ++pos;
            }
            c = U'\n';
        }
        if (c == U'\n') {
            if (multiline_) {
                out.push_back(c);
            }
            continue;
        }
        // Tabs are dropped here too, as they lie below 0x20.
        if (c < 0x20 || c == 0x7F) {
            continue;
        }
        out.push_back(c);
    }
    return out;
}

void TextEditBuffer::refresh()
{
    utf8_ = toUtf8(chars_);
    units_ = 0;
    for (char32_t c : chars_) {
        units_ += unitsOf(c);
    }
    // Keeps the caret within a text that has become shorter.
    caret_ = std::min(caret_, chars_.size());
}

bool TextEditBuffer::cutToLimit()
{
    if (maxUnits_ == 0 || units_ <= maxUnits_) {
        return false;
    }
    std::size_t units = 0;
    std::size_t keep = 0;
    // With a limit of 3, "a", an emoji and "b" count 1 + 2 + 1 = 4 units, so the first two stay.
    // With a limit of 2 only "a" stays, and one unit is left unused.
    while (keep < chars_.size() && units + unitsOf(chars_[keep]) <= maxUnits_) {
        units += unitsOf(chars_[keep]);
        ++keep;
    }
    chars_.resize(keep);
    refresh();
    return true;
}

bool TextEditBuffer::setText(std::string_view utf8)
{
    // Compared after cleaning and cutting, so input that ends up as the same text reports no
    // change.
    const std::string before = utf8_;
    chars_ = clean(utf8);
    refresh();
    cutToLimit();
    caret_ = chars_.size();
    return utf8_ != before;
}

bool TextEditBuffer::setMaxUnits(std::size_t units)
{
    maxUnits_ = units;
    return cutToLimit();
}

bool TextEditBuffer::setMultiline(bool multiline)
{
    multiline_ = multiline;
    if (multiline) {
        return false;
    }
    const auto before = chars_.size();
    std::erase(chars_, U'\n');
    refresh();
    return chars_.size() != before;
}

void TextEditBuffer::setCaret(std::size_t position)
{
    caret_ = std::min(position, chars_.size());
}

bool TextEditBuffer::insert(std::string_view utf8)
{
    std::u32string add = clean(utf8);
    if (maxUnits_ != 0) {
        // The guard keeps the unsigned subtraction from wrapping. With 4 of 5 units used, room is
        // 1 and an emoji does not fit; the loop stops there, without trying later characters.
        const std::size_t room = units_ >= maxUnits_ ? 0 : maxUnits_ - units_;
        std::size_t units = 0;
        std::size_t keep = 0;
        while (keep < add.size() && units + unitsOf(add[keep]) <= room) {
            units += unitsOf(add[keep]);
            ++keep;
        }
        add.resize(keep);
    }
    if (add.empty()) {
        return false;
    }
    chars_.insert(caret_, add);
    caret_ += add.size();
    refresh();
    return true;
}

bool TextEditBuffer::backspace()
{
    if (caret_ == 0) {
        return false;
    }
    // Removes one code point, so an accent stored as a separate combining mark goes before its
    // letter.
    chars_.erase(caret_ - 1, 1);
    --caret_;
    refresh();
    return true;
}

bool TextEditBuffer::deleteForward()
{
    if (caret_ >= chars_.size()) {
        return false;
    }
    chars_.erase(caret_, 1);
    refresh();
    return true;
}

void TextEditBuffer::moveLeft()
{
    if (caret_ > 0) {
        --caret_;
    }
}

void TextEditBuffer::moveRight()
{
    caret_ = std::min(caret_ + 1, chars_.size());
}

void TextEditBuffer::moveHome()
{
    caret_ = 0;
}

void TextEditBuffer::moveEnd()
{
    caret_ = chars_.size();
}

void TextEditBuffer::setComposition(std::string_view utf8)
{
    // Shown as one run; line breaks have no place in it.
    const bool keep = multiline_;
    // clean() reads multiline_ to decide on line breaks, so the flag is turned off for this one
    // call. The limit is not applied until the text is committed through insert().
    multiline_ = false;
    composition_ = toUtf8(clean(utf8));
    multiline_ = keep;
}

std::string TextEditBuffer::textBeforeCaret() const
{
    return toUtf8(std::u32string_view(chars_).substr(0, caret_));
}

} // namespace kwibo::platform
