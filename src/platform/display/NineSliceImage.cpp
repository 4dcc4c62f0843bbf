#include "platform/display/NineSliceImage.h"

#include "platform/debug/DebugConsole.h"
#include "platform/display/RenderSupport.h"

#include <algorithm>
#include <cmath>

namespace kwibo::platform {

namespace {

// Splits `size` into the fixed start, the stretched middle and the fixed end.
void spans(float size, float start, float end, float out[3])
{
    const float fixed = start + end;
    if (size >= fixed) {
        out[0] = start;
        out[1] = size - fixed;
        out[2] = end;
    } else {
        const float f = fixed > 0.0f ? size / fixed : 0.0f;
        out[0] = start * f;
        out[1] = 0.0f;
        out[2] = end * f;
    }
}

// The source span of a stretched part: whole pixels strictly inside it, so
// neither smoothing nor a renderer that rounds the region to pixels pulls in
// the neighbouring part's colour. With two or more such pixels it keeps half
// a pixel off their outer edges; with one it is that pixel (a one-point
// centre at scale 1.5 is 1.5 pixels, of which only one lies wholly inside).
void stretchedSource(float& start, float& length, float scale)
{
    constexpr float kEpsilon = 1e-3f;
    const float first = std::ceil(start * scale - kEpsilon);
    const float last = std::floor((start + length) * scale + kEpsilon);
    if (last - first >= 2.0f) {
        start = (first + 0.5f) / scale;
        length = (last - first - 1.0f) / scale;
    } else if (last - first >= 1.0f) {
        start = first / scale;
        length = 1.0f / scale;
    }
}

} // namespace

NineSliceImage::NineSliceImage(TexturePtr texture, const Rectangle& grid)
    : SizedDisplayObject(texture ? texture->width() : 0.0f, texture ? texture->height() : 0.0f, 0xFFFFFF),
      texture_(std::move(texture)), grid_(grid)
{
    clampGrid();
}

void NineSliceImage::clampGrid()
{
    if (!texture_) {
        return;
    }
    const Rectangle whole{0, 0, texture_->width(), texture_->height()};
    const Rectangle cut{std::clamp(grid_.x, 0.0f, whole.width), std::clamp(grid_.y, 0.0f, whole.height),
                        std::clamp(grid_.width, 0.0f, whole.width), std::clamp(grid_.height, 0.0f, whole.height)};
    Rectangle fitted = cut;
    fitted.width = std::min(cut.width, whole.width - cut.x);
    fitted.height = std::min(cut.height, whole.height - cut.y);
    if (!(fitted == grid_)) {
        DebugConsole::line("NineSliceImage: grid reaches outside the texture; cut to fit");
        grid_ = fitted;
    }
}

void NineSliceImage::setTexture(TexturePtr texture)
{
    if (texture != texture_) {
        texture_ = std::move(texture);
        clampGrid();
        setRequiresRedraw();
    }
}

void NineSliceImage::setGrid(const Rectangle& grid)
{
    grid_ = grid;
    clampGrid();
    setRequiresRedraw();
}

void NineSliceImage::render(RenderSupport& support)
{
    if (!texture_) {
        return;
    }
    const float tw = texture_->width();
    const float th = texture_->height();
    const float srcX[4] = {0, grid_.x, grid_.right(), tw};
    const float srcY[4] = {0, grid_.y, grid_.bottom(), th};
    float cols[3];
    float rows[3];
    spans(localWidth(), grid_.x, tw - grid_.right(), cols);
    spans(localHeight(), grid_.y, th - grid_.bottom(), rows);
    float xs[4] = {0.0f, cols[0], cols[0] + cols[1], cols[0] + cols[1] + cols[2]};
    float ys[4] = {0.0f, rows[0], rows[0] + rows[1], rows[0] + rows[1] + rows[2]};
    // Unturned, the parts meet on whole pixels: a renderer that rounds each
    // quad on its own would otherwise leave a hairline gap between them at
    // scales such as 1.5.
    const Matrix& m = support.matrix();
    if (m.b == 0.0f && m.c == 0.0f && m.a > 0.0f && m.d > 0.0f) {
        for (float& x : xs) {
            x = (std::round(m.a * x + m.tx) - m.tx) / m.a;
        }
        for (float& y : ys) {
            y = (std::round(m.d * y + m.ty) - m.ty) / m.d;
        }
    }
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const float sw = srcX[c + 1] - srcX[c];
            const float sh = srcY[r + 1] - srcY[r];
            const float dw = xs[c + 1] - xs[c];
            const float dh = ys[r + 1] - ys[r];
            if (cols[c] > 0.0f && rows[r] > 0.0f && dw > 0.0f && dh > 0.0f && sw > 0.0f && sh > 0.0f) {
                Rectangle src{srcX[c], srcY[r], sw, sh};
                if (c == 1 && cols[c] != sw) {
                    stretchedSource(src.x, src.width, texture_->scale());
                }
                if (r == 1 && rows[r] != sh) {
                    stretchedSource(src.y, src.height, texture_->scale());
                }
                support.drawQuad(texture_.get(), Rectangle{xs[c], ys[r], dw, dh}, src, color(), 1.0f);
            }
        }
    }
}

} // namespace kwibo::platform
