#pragma once

#include "platform/display/NativeDisplayObject.h"

#include <memory>

namespace kwibo::platform {

class Bitmap;
class TextureSource;

// A bitmap on the native layer at its pixel size times its scale, smoothed
// (bilinear) when scaled if asked.
class NativeBitmap : public NativeDisplayObject {
public:
    explicit NativeBitmap(const Bitmap& bitmap, bool smoothing = false);
    ~NativeBitmap() override;

    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v);

    float width() const override;
    float height() const override;
    void draw(RenderContext& context) override;

private:
    std::unique_ptr<TextureSource> source_;
    bool smoothing_;
};

} // namespace kwibo::platform
