#pragma once

#include "platform/display/Image.h"

namespace kwibo {

// A child's avatar picture. Its texture was made for it alone, so the
// texture is freed with the image (disposed or destroyed): rows rebuilt on
// every meter screen never pile pictures up.
class AvatarImage : public platform::Image {
public:
    explicit AvatarImage(platform::TexturePtr texture);
    ~AvatarImage() override;

    void dispose() override;
};

} // namespace kwibo
