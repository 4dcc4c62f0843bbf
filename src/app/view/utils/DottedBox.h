#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Texture.h"

#include <cstdint>

namespace kwibo::platform {
class AssetManager;
}

namespace kwibo {

// A solid box framed 8 points in by a dotted border: one corner texture
// ("dotted_corner") turned for each corner and a dotted line
// ("dotted_line", its length along its width) repeated along each edge,
// both from the owner's asset manager. Sizes are stage points. A missing
// texture leaves its part of the frame out (one debug line); a box under
// 32 points in a direction gets edges of no length there.
class DottedBox : public platform::DisplayObjectContainer {
public:
    static constexpr float kInset = 8.0f;

    DottedBox(platform::AssetManager& assetManager, std::uint32_t backgroundColor, int width, int height);
    ~DottedBox() override;
};

} // namespace kwibo
