#pragma once

#include "platform/display/Image.h"

namespace kwibo {

// A child's avatar picture, drawn at its slot's size in points whatever its
// pixels: its longer side is `size` points, its shape kept. Its texture was
// made for it alone, so the texture is freed with the image (disposed or
// destroyed): rows rebuilt on every meter screen never pile pictures up.
class AvatarImage : public platform::Image {
public:
    AvatarImage(platform::TexturePtr texture, float size);
    ~AvatarImage() override;

    void dispose() override;
    void render(platform::RenderSupport& support) override;

protected:
    platform::Rectangle localBounds() const override;

private:
    float _width = 0.0f;
    float _height = 0.0f;
};

} // namespace kwibo
