#pragma once

#include "platform/display/Bitmap.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace kwibo::demo {

// Friendly round avatars: a disc in the child's colour, lit from the upper
// left, inside a white rim, with the name's initial in white. Drawn at the
// exact pixel size asked, so an avatar is never scaled. Safe to use from
// the server's threads.
class AvatarPainter {
public:
    static constexpr int kMinSize = 8;
    static constexpr int kMaxSize = 1024;

    // `fontFile`: the bold face for the initial; when it cannot be opened the
    // font registry's fallback draws it.
    explicit AvatarPainter(std::string fontFile = defaultFontFile());
    // The bold face of the app's family, as the build found it.
    static std::string defaultFontFile();

    // `size` must lie within kMinSize..kMaxSize (else an empty bitmap).
    platform::Bitmap paint(std::uint32_t rgb, const std::string& name, int size) const;
    // The same as a PNG file, kept for later asks; empty when the size is
    // refused or encoding fails.
    std::shared_ptr<const std::vector<std::uint8_t>> png(int childId, std::uint32_t rgb, const std::string& name,
                                                         int size);

private:
    // The initial, white on transparent, or an empty bitmap.
    platform::Bitmap renderInitial(const std::string& initial, int pixelSize) const;

    std::string fontFile_;
    // Its own name in the font registry, one per font file.
    std::string family_;
    mutable std::mutex mutex_;
    std::map<std::pair<int, int>, std::shared_ptr<const std::vector<std::uint8_t>>> cache_;
};

} // namespace kwibo::demo
