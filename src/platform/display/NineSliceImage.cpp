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
    const float halfPixel = 0.5f / texture_->scale();
    float cols[3];
    float rows[3];
    spans(localWidth(), grid_.x, tw - grid_.right(), cols);
    spans(localHeight(), grid_.y, th - grid_.bottom(), rows);
    float y = 0.0f;
    for (int r = 0; r < 3; ++r) {
        float x = 0.0f;
        for (int c = 0; c < 3; ++c) {
            const float sw = srcX[c + 1] - srcX[c];
            const float sh = srcY[r + 1] - srcY[r];
            if (cols[c] > 0.0f && rows[r] > 0.0f && sw > 0.0f && sh > 0.0f) {
                // Stretched parts keep half a pixel off their source edges, so
                // smoothing never pulls in the neighbouring part's colour.
                Rectangle src{srcX[c], srcY[r], sw, sh};
                if (c == 1 && cols[c] != sw && sw > 2.0f * halfPixel) {
                    src.x += halfPixel;
                    src.width -= 2.0f * halfPixel;
                }
                if (r == 1 && rows[r] != sh && sh > 2.0f * halfPixel) {
                    src.y += halfPixel;
                    src.height -= 2.0f * halfPixel;
                }
                support.drawQuad(texture_.get(), Rectangle{x, y, cols[c], rows[r]}, src, color(), 1.0f);
            }
            x += cols[c];
        }
        y += rows[r];
    }
}

} // namespace kwibo::platform
