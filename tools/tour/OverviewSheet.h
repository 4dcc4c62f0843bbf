#pragma once

#include "platform/display/Bitmap.h"

#include <string>
#include <vector>

namespace kwibo::tour {

// Every step of one tour side by side, in the order taken, so a person sees
// one screen size at a glance: each frame shrunk to the same height, in
// rows on a dark ground.
class OverviewSheet {
public:
    static constexpr int kThumbHeight = 480;
    static constexpr int kColumns = 8;
    static constexpr int kGap = 16;
    static constexpr std::uint32_t kGround = 0xFF303030;

    // Keeps a shrunk copy; an empty frame is left out.
    void add(const platform::Bitmap& frame);
    int count() const { return static_cast<int>(thumbs_.size()); }

    // The sheet itself; empty when nothing was added.
    platform::Bitmap compose() const;
    // compose() as a PNG file: empty when written, else why not.
    std::string write(const std::string& path) const;

    // `frame` scaled to `height` rows, each pixel the mean of the ones it
    // covers (no larger than the frame: a smaller one is kept as it is).
    static platform::Bitmap shrink(const platform::Bitmap& frame, int height);

private:
    std::vector<platform::Bitmap> thumbs_;
};

} // namespace kwibo::tour
