#pragma once

#include "platform/display/Rectangle.h"
#include "platform/display/Texture.h"

#include <cstdint>

namespace kwibo::platform {

class Bitmap;
class DisplayObject;
class RenderSupport;

// A blurred, tinted copy of an object's silhouette drawn under the object
// (the base of the glow and the drop shadow).
//
// The object's subtree is drawn into an offscreen target in its own space
// at the frame's pixels per point, its alpha is blurred on the CPU (three
// box passes, close to a gaussian), tinted, and kept as a texture. The copy
// is reused until something in the subtree changes; moving, scaling or
// fading the object itself reuses it too (it is drawn with the object's
// transform and alpha, offset in the parent's direction).
class FragmentFilter {
public:
    FragmentFilter(const FragmentFilter&) = delete;
    FragmentFilter& operator=(const FragmentFilter&) = delete;
    virtual ~FragmentFilter();

    std::uint32_t color() const { return color_; }
    float alpha() const { return alpha_; }
    float blur() const { return blur_; }
    float strength() const { return strength_; }
    float offsetX() const { return offsetX_; }
    float offsetY() const { return offsetY_; }

    // Drops the cached copy: the next frame draws it anew.
    void invalidate() { valid_ = false; }
    bool isCached() const { return valid_ && output_ != nullptr; }
    // How many times the copy was made (tests, benchmarks).
    int renders() const { return renders_; }

    // Draws the copy, then the object itself.
    void renderObject(DisplayObject& object, RenderSupport& support);

protected:
    // `blur` in points (about the gaussian's radius), `strength` multiplies
    // the blurred alpha, the offset is in the parent's points.
    FragmentFilter(std::uint32_t color, float alpha, float blur, float strength, float offsetX, float offsetY);

private:
    void rebuild(DisplayObject& object, RenderSupport& support);
    int boxRadius(float pixelsPerPoint) const;

    std::uint32_t color_;
    float alpha_;
    float blur_;
    float strength_;
    float offsetX_;
    float offsetY_;
    bool valid_ = false;
    float builtScale_ = 0.0f;
    int renders_ = 0;
    TexturePtr output_;
    Rectangle outputRect_;
};

} // namespace kwibo::platform
