/*
 * Shortens text either by character count, on the string alone, or by laid-out height, measuring
 * the label again for each trial cut. Both ways cut only where a decoded character starts and
 * share the same ellipsis ending.
 */
#include "app/view/components/MessageFit.h"

#include "app/theme/KWLabel.h"
#include "platform/text/Utf8.h"

#include <limits>
#include <vector>

namespace kwibo {

namespace {

// Byte offsets where each character starts, and the text's end.
std::vector<std::size_t> characterStarts(const std::string& text)
{
    std::vector<std::size_t> starts;
    std::size_t pos = 0;
    while (pos < text.size()) {
        starts.push_back(pos);
        platform::Utf8::decode(text, pos);
    }
    // With the end included, starts[n] is the byte length of the first n characters: "aé" gives 0,
    // 1, 3.
    starts.push_back(text.size());
    return starts;
}

std::string withEllipsis(std::string start)
{
    while (!start.empty() &&
           (start.back() == ' ' || start.back() == '\n' || start.back() == '\r' || start.back() == '\t')) {
        start.pop_back();
    }
    return start + MessageFit::ELLIPSIS;
}

} // namespace

std::string MessageFit::capped(const std::string& text, std::size_t maxCodePoints)
{
    std::size_t pos = 0;
    for (std::size_t n = 0; n < maxCodePoints && pos < text.size(); ++n) {
        platform::Utf8::decode(text, pos);
    }
    // A text of exactly maxCodePoints ends here uncut; the ellipsis comes on top of the limit.
    if (pos >= text.size()) {
        return text;
    }
    return withEllipsis(text.substr(0, pos));
}

float MessageFit::textHeight(KWLabel& label)
{
    label.setHeight(std::numeric_limits<float>::quiet_NaN());
    label.validate();
    return label.height() - label.paddingTop() - label.paddingBottom();
}

bool MessageFit::cutToHeight(KWLabel& label, float maxHeight)
{
    if (textHeight(label) <= maxHeight) {
        return false;
    }
    const std::string whole = label.text();
    const std::vector<std::size_t> starts = characterStarts(whole);
    // The most characters that fit, found in a logarithmic number of layouts.
    std::size_t fits = 0;
    // tooMany is always known to be too tall; fits is 0 or measured to fit. With 10 characters and
    // room for 6, the trials are 5, 7, 6. If not even one fits, the ellipsis alone remains.
    std::size_t tooMany = starts.size() - 1;
    while (tooMany - fits > 1) {
        const std::size_t mid = fits + (tooMany - fits) / 2;
        label.setText(withEllipsis(whole.substr(0, starts[mid])));
        if (textHeight(label) <= maxHeight) {
            fits = mid;
        } else {
            tooMany = mid;
        }
    }
    // End on a whole word when one ends near the cut.
    std::string start = whole.substr(0, starts[fits]);
    const std::size_t blank = start.find_last_of(" \n");
    // Counted in bytes, the blank included; without a blank this near, the cut stays inside the
    // word.
    if (blank != std::string::npos && start.size() - blank < 24) {
        start.erase(blank);
    }
    label.setText(withEllipsis(std::move(start)));
    // Lays out the final text, since the last trial may have been another one.
    textHeight(label);
    return true;
}

} // namespace kwibo
