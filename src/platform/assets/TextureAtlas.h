#pragma once

#include "platform/display/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kwibo::platform {

// Named regions of one texture. The descriptor is JSON:
//   {"image": "<atlas>.png", "regions": {"<name>": {"x":0,"y":0,"w":10,"h":10}, ...}}
// with regions in pixels of that image; each region becomes a sub-texture
// in points (pixels / the texture's scale).
class TextureAtlas {
public:
    // Null with `error` set for a descriptor that is not such JSON, or has a
    // region that is not four whole numbers with a positive size inside the
    // texture: a half-read atlas would only fail later, far from the cause.
    static std::shared_ptr<TextureAtlas> parse(const TexturePtr& texture, std::string_view json, std::string& error);
    // The "image" entry of a descriptor, empty when it has none (or is not JSON).
    static std::string imageName(std::string_view json);

    const TexturePtr& texture() const { return texture_; }
    // Null for an unknown name.
    TexturePtr region(const std::string& name) const;
    // Sorted.
    std::vector<std::string> names() const;
    std::size_t size() const { return regions_.size(); }

    // Frees the atlas's pixels: every region goes blank.
    void dispose();

private:
    explicit TextureAtlas(TexturePtr texture) : texture_(std::move(texture)) {}

    TexturePtr texture_;
    std::map<std::string, TexturePtr> regions_;
};

} // namespace kwibo::platform
