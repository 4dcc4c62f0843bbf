#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kwibo::platform {

// A packed copy of ARGB pixels: runs of one colour are stored once, other
// stretches as they are. Texts, fills and flat art shrink to a small part;
// a photograph costs little more than its pixels.
class PixelRuns {
public:
    PixelRuns() = default;
    explicit PixelRuns(const std::vector<std::uint32_t>& pixels);

    bool empty() const { return count_ == 0; }
    // How many pixels it stands for, and the bytes it takes.
    std::size_t size() const { return count_; }
    std::size_t bytes() const { return words_.size() * sizeof(std::uint32_t); }

    std::vector<std::uint32_t> unpack() const;
    void clear();

private:
    // Each stretch: a header word (length << 1 | 1 for a run), then one
    // colour for a run or `length` colours for a literal stretch.
    std::vector<std::uint32_t> words_;
    std::size_t count_ = 0;
};

} // namespace kwibo::platform
