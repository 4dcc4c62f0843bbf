/*
 * Draws a round avatar pixel by pixel and turns it into PNG bytes. The disc, its rim and the
 * letter are blended in a buffer of premultiplied floats, which becomes straight ARGB only at the
 * end. Finished files are cached per child and size. One lock guards the fonts for all painters
 * and another guards each painter's cache; the two are not held together, so a slow drawing does
 * not block cache hits.
 */
#include "demo/AvatarPainter.h"

#include "platform/display/FontRegistry.h"
#include "platform/media/PngEncodeJob.h"
#include "platform/text/UnicodeCase.h"
#include "platform/text/Utf8.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#ifndef KWIBO_DEMO_FONT
#error "KWIBO_DEMO_FONT comes from the build (tools/demo/CMakeLists.txt)"
#endif

namespace kwibo::demo {

using platform::Bitmap;

namespace {

constexpr const char* kFamily = "KwiboDemoAvatar";
// An avatar is a few kilobytes; this bounds what odd sizes can pile up.
constexpr std::size_t kMaxCached = 64;

// The font registry and SDL_ttf are not thread-safe.
std::mutex& fontMutex()
{
    // Shared by all painters, because the font registry is shared too; a mutex in each painter
    // would not keep two of them apart.
    static std::mutex m;
    return m;
}

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0; // premultiplied
};

struct Rgb {
    float r, g, b;
};

// Takes 0xRRGGBB and ignores the top byte: 0x1AA3C8 gives 26/255, 163/255 and 200/255, about 0.10,
// 0.64 and 0.78.
Rgb unpack(std::uint32_t rgb)
{
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f};
}

Rgb mix(Rgb a, Rgb b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float clamp01(double v)
{
    return static_cast<float>(std::clamp(v, 0.0, 1.0));
}

// Source over destination, both premultiplied.
void over(Rgba& dst, Rgb colour, float alpha)
{
    // The colour comes in straight and is premultiplied here; passing one already multiplied would
    // darken it.
    dst.r = colour.r * alpha + dst.r * (1 - alpha);
    dst.g = colour.g * alpha + dst.g * (1 - alpha);
    dst.b = colour.b * alpha + dst.b * (1 - alpha);
    dst.a = alpha + dst.a * (1 - alpha);
}

// Divides the colour by alpha to undo the premultiplying, so a red of 0.25 at alpha 0.5 is stored
// as 0.5, byte 128. Zero alpha returns early because it cannot be divided by, and the clamp
// catches results above 1.
std::uint32_t toArgb(const Rgba& p)
{
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    if (p.a <= 0.0f) {
        return 0;
    }
    return byte(p.a) << 24 | byte(p.r / p.a) << 16 | byte(p.g / p.a) << 8 | byte(p.b / p.a);
}

// The first character of the name in upper case; "?" for an empty name.
std::string initialOf(const std::string& name)
{
    if (name.empty()) {
        return "?";
    }
    // Takes a whole code point and not a byte, so an accented letter is not cut in two.
    std::size_t pos = 0;
    std::string first;
    platform::Utf8::append(first, platform::Utf8::decode(name, pos));
    return platform::UnicodeCase::toUpper(first);
}

struct InkBox {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1; // inclusive; empty when x1 < x0
    bool empty() const { return x1 < x0; }
    int height() const { return y1 - y0 + 1; }
};

InkBox inkOf(const Bitmap& glyph)
{
    // Starts inside out, so the first inked pixel sets all four sides; with no ink x1 stays -1 and
    // the box counts as empty.
    InkBox box{glyph.width(), glyph.height(), -1, -1};
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            // Alpha of 8 or less out of 255 is ignored, so the faintest edge pixels do not widen
            // the box and shift the letter.
            if ((glyph.getPixel32(x, y) >> 24) > 8) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x);
                box.y1 = std::max(box.y1, y);
            }
        }
    }
    return box;
}

} // namespace

std::string AvatarPainter::defaultFontFile()
{
    return KWIBO_DEMO_FONT;
}

// The family name reads the member fontFile_, not the parameter, which has been moved from by
// then. This relies on fontFile_ being declared before family_ in the class.
AvatarPainter::AvatarPainter(std::string fontFile)
    : fontFile_(std::move(fontFile)), family_(std::string(kFamily) + " " + fontFile_)
{}

Bitmap AvatarPainter::renderInitial(const std::string& initial, int pixelSize) const
{
    std::lock_guard lock(fontMutex());
    // Registered at each use: whoever resets the registry (a runtime going
    // away) takes the face with it.
    if (!fontFile_.empty() && !platform::FontRegistry::isRegistered(family_, true)) {
        platform::FontRegistry::registerFont(family_, true, fontFile_);
    }
    // The lock is held until the glyph is drawn, since the face is used right up to then. The
    // clamp matters for a name starting with a flat sign such as a dash, whose low ink makes paint
    // ask for a huge size.
    const auto face = platform::FontRegistry::open(family_, true, std::clamp(pixelSize, 1, 1024));
    // An empty bitmap has no ink, so paint then leaves the disc without a letter.
    if (face.font == nullptr) {
        return {};
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended(face.font, initial.c_str(), SDL_Color{255, 255, 255, 255});
    Bitmap glyph = Bitmap::fromSurface(surface);
    if (surface != nullptr) {
        SDL_FreeSurface(surface);
    }
    return glyph;
}

Bitmap AvatarPainter::paint(std::uint32_t rgb, const std::string& name, int size) const
{
    if (size < kMinSize || size > kMaxSize) {
        return {};
    }
    const double s = size;
    const double centre = s / 2.0;
    const double radius = s / 2.0;
    // The rim is 5% of the size but at least one pixel: 5 at size 100, and 1 instead of 0.4 at
    // size 8.
    const double rim = std::max(1.0, s * 0.05);
    const Rgb white{1, 1, 1};
    const Rgb base = unpack(rgb);
    const Rgb light = mix(base, white, 0.32f);
    const Rgb deep = mix(base, Rgb{0, 0, 0}, 0.14f);
    // The light falls from the upper left.
    const double hx = centre - 0.45 * radius;
    const double hy = centre - 0.5 * radius;

    std::vector<Rgba> px(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distances are measured from the middle of the pixel, hence the 0.5; without it the
            // disc would sit half a pixel off.
            const double dx = x + 0.5 - centre;
            const double dy = y + 0.5 - centre;
            const double d = std::hypot(dx, dy);
            // Edge coverage falls from 1 to 0 over one pixel: it is 1 half a pixel inside the
            // radius, 0.5 on it and 0 half a pixel outside, which smooths the outline.
            const float outer = clamp01(radius - d + 0.5);
            if (outer <= 0.0f) {
                continue;
            }
            const float inner = clamp01(radius - rim - d + 0.5);
            // The light point lies about 0.67 radii from the centre, so the far edge is about 1.67
            // radii away from it; dividing by 1.7 spreads the shading over the whole disc.
            float t = clamp01(std::hypot(x + 0.5 - hx, y + 0.5 - hy) / (1.7 * radius));
            // Smooths the ramp so that it starts and ends gently: 0.25 becomes about 0.16, while
            // 0, 0.5 and 1 stay as they are.
            t = t * t * (3 - 2 * t);
            Rgba& p = px[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)];
            // Where inner is 0 the pixel is pure white rim, where it is 1 pure shading, and
            // between them the two blend.
            over(p, mix(white, mix(light, deep, t), inner), outer);
            // A hairline outside the rim keeps it apart from a white background.
            const float edge = clamp01(1.0 - std::abs(radius - 0.5 - d)) * 0.16f;
            over(p, Rgb{0.2f, 0.2f, 0.2f}, edge * outer);
        }
    }

    // The initial: sized so its ink is half the avatar high, centred by its
    // ink (not its line box), with a soft shadow below.
    const std::string initial = initialOf(name);
    const double wantHeight = s * 0.5;
    Bitmap glyph = renderInitial(initial, static_cast<int>(std::lround(s * 0.7)));
    InkBox ink = inkOf(glyph);
    if (!ink.empty()) {
        const double scale = wantHeight / ink.height();
        // The first drawing only measures. At size 100 the trial is 70 pixels; if its ink is 35
        // high where 50 is wanted, the second drawing uses 100. The ink is then measured again,
        // because rounding and hinting can move it.
        glyph = renderInitial(initial, static_cast<int>(std::lround(s * 0.7 * scale)));
        ink = inkOf(glyph);
    }
    if (!ink.empty()) {
        // The box is inclusive, hence the + 1. At size 100, ink from 10 to 49 has its middle at
        // 30, so the glyph moves by 20 and covers 30 to 69.
        const int ox = static_cast<int>(std::lround(centre - (ink.x0 + ink.x1 + 1) / 2.0));
        const int oy = static_cast<int>(std::lround(centre - (ink.y0 + ink.y1 + 1) / 2.0));
        const int shadow = std::max(1, static_cast<int>(std::lround(s * 0.03)));
        // The shadow pass comes first so that the white letter covers it; at size 100 it lies 3
        // pixels lower.
        for (const auto& [dy, colour, strength] :
             {std::tuple{shadow, Rgb{0.1f, 0.1f, 0.15f}, 0.22f}, std::tuple{0, white, 1.0f}}) {
            for (int y = 0; y < glyph.height(); ++y) {
                for (int x = 0; x < glyph.width(); ++x) {
                    const int tx = x + ox;
                    const int ty = y + oy + dy;
                    // The glyph bitmap is larger than its ink and can reach past the avatar; this
                    // check keeps the index within the buffer.
                    if (tx < 0 || ty < 0 || tx >= size || ty >= size) {
                        continue;
                    }
                    const float alpha = static_cast<float>(glyph.getPixel32(x, y) >> 24) / 255.0f * strength;
                    Rgba& p = px[static_cast<std::size_t>(ty) * static_cast<std::size_t>(size) +
                                 static_cast<std::size_t>(tx)];
                    // Only on the disc: its coverage bounds the letter's.
                    const float cover = p.a;
                    over(p, colour, alpha * cover);
                    // Blending raises alpha, so the old value is put back to keep the disc's
                    // outline as it was.
                    p.a = cover;
                }
            }
        }
    }

    std::vector<std::uint32_t> argb(px.size());
    std::transform(px.begin(), px.end(), argb.begin(), toArgb);
    return Bitmap::fromPixels(size, size, std::move(argb), true);
}

// The cache key holds only the child and the size, so a child's colour and name must stay the same
// between calls. Refused sizes and failed encodings return null and are not cached.
std::shared_ptr<const std::vector<std::uint8_t>> AvatarPainter::png(int childId, std::uint32_t rgb,
                                                                    const std::string& name, int size)
{
    {
        std::lock_guard lock(mutex_);
        if (auto it = cache_.find({childId, size}); it != cache_.end()) {
            return it->second;
        }
    }
    const Bitmap bitmap = paint(rgb, name, size);
    if (bitmap.isEmpty()) {
        return nullptr;
    }
    // The app's own encoder, run to the end in one go.
    platform::PngEncodeJob job(bitmap, 9);
    // A clock that stands still and an endless budget mean that no slice ends for lack of time.
    const auto now = [] { return 0.0; };
    while (!job.encodeSlice(now, 0.0, std::numeric_limits<double>::infinity())) {
    }
    if (job.failed()) {
        return nullptr;
    }
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(job.takeBytes());
    std::lock_guard lock(mutex_);
    // A full cache is emptied as a whole. Bytes already handed out live on through their shared
    // pointers.
    if (cache_.size() >= kMaxCached) {
        cache_.clear();
    }
    cache_[{childId, size}] = bytes;
    return bytes;
}

} // namespace kwibo::demo
