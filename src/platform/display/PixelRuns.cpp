/*
 * Packs pixels into header words followed by colours, and expands them again. The constructor
 * scans once and holds short runs back as one growing literal stretch, which it writes when a long
 * run or the end arrives. unpack() hops from header to header over the same words, so the two must
 * agree on the layout.
 */
#include "platform/display/PixelRuns.h"

#include <algorithm>

namespace kwibo::platform {

namespace {

// Shorter runs cost more as headers than they save.
constexpr std::size_t kMinRun = 3;
// A length shares its 32-bit word with the run flag, which leaves 31 bits for it; longer stretches
// are split.
constexpr std::size_t kMaxLength = 0x7FFFFFFF;

} // namespace

PixelRuns::PixelRuns(const std::vector<std::uint32_t>& pixels) : count_(pixels.size())
{
    const std::size_t n = pixels.size();
    std::size_t literalStart = 0;
    std::size_t i = 0;
    const auto flushLiteral = [&](std::size_t end) {
        while (literalStart < end) {
            const std::size_t len = std::min(end - literalStart, kMaxLength);
            words_.push_back(static_cast<std::uint32_t>(len << 1));
            words_.insert(words_.end(), pixels.begin() + static_cast<std::ptrdiff_t>(literalStart),
                          pixels.begin() + static_cast<std::ptrdiff_t>(literalStart + len));
            literalStart += len;
        }
    };
    while (i < n) {
        std::size_t j = i + 1;
        while (j < n && pixels[j] == pixels[i] && j - i < kMaxLength) {
            ++j;
        }
        // A shorter run stays unwritten and joins the literal: A A B B B becomes 4, A, A (2 << 1),
        // then 7, B (3 << 1 | 1).
        if (j - i >= kMinRun) {
            flushLiteral(i);
            words_.push_back(static_cast<std::uint32_t>(((j - i) << 1) | 1u));
            words_.push_back(pixels[i]);
            literalStart = j;
        }
        i = j;
    }
    flushLiteral(n);
    words_.shrink_to_fit();
}

std::vector<std::uint32_t> PixelRuns::unpack() const
{
    std::vector<std::uint32_t> out;
    out.reserve(count_);
    std::size_t w = 0;
    while (w < words_.size()) {
        const std::uint32_t header = words_[w++];
        const std::size_t len = header >> 1;
        if ((header & 1u) != 0) {
            out.insert(out.end(), len, words_[w++]);
        } else {
            out.insert(out.end(), words_.begin() + static_cast<std::ptrdiff_t>(w),
                       words_.begin() + static_cast<std::ptrdiff_t>(w + len));
            w += len;
        }
    }
    return out;
}

void PixelRuns::clear()
{
    words_.clear();
    // clear() alone keeps the capacity; this asks for the memory back.
    words_.shrink_to_fit();
    count_ = 0;
}

} // namespace kwibo::platform
