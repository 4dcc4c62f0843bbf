#include "platform/display/TextField.h"

#include "platform/debug/DebugConsole.h"
#include "platform/display/Bitmap.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/Stage.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace kwibo::platform {

namespace {

float sanitiseSize(float v)
{
    return std::isfinite(v) && v > 0.0f ? v : 0.0f;
}

int measure(TTF_Font* font, const std::string& s)
{
    if (s.empty()) {
        return 0;
    }
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(font, s.c_str(), &w, &h);
    return w;
}

std::string rtrim(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.pop_back();
    }
    return s;
}

std::vector<std::string> paragraphs(const std::string& text)
{
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// Words with their following blanks, so that the blanks stay inside a line.
std::vector<std::string> words(const std::string& p)
{
    std::vector<std::string> out;
    std::string cur;
    bool inBlanks = false;
    for (char c : p) {
        const bool blank = c == ' ' || c == '\t';
        if (!blank && inBlanks) {
            out.push_back(std::move(cur));
            cur.clear();
        }
        inBlanks = blank;
        cur += c;
    }
    if (!cur.empty()) {
        out.push_back(std::move(cur));
    }
    return out;
}

// Code points of a UTF-8 string (bytes of a bad sequence count one by one).
std::vector<std::string> codePoints(const std::string& s)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = 1;
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0xF0) {
            n = 4;
        } else if (c >= 0xE0) {
            n = 3;
        } else if (c >= 0xC0) {
            n = 2;
        }
        if (i + n > s.size()) {
            n = 1;
        }
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace

TextField::TextField(float width, float height, std::string text, std::string fontFamily, float fontSize,
                     std::uint32_t color, bool bold)
    : size_(width, height, BoxSize::Refusal::Silent), text_(std::move(text)), fontFamily_(std::move(fontFamily)),
      fontSize_(sanitiseSize(fontSize)), color_(color & 0xFFFFFF), bold_(bold)
{}

void TextField::setContentScaleFactor(float scale)
{
    if (!std::isfinite(scale) || scale <= 0.0f) {
        DebugConsole::line("TextField: refused content scale " + std::to_string(scale));
        return;
    }
    if (scale != offStageScale_) {
        offStageScale_ = scale;
        formatChanged();
    }
}

float TextField::contentScaleFactor() const
{
    return stage() != nullptr ? stage()->contentScaleFactor() : offStageScale_;
}

void TextField::formatChanged()
{
    layoutValid_ = false;
    rasterValid_ = false;
    setRequiresRedraw();
}

void TextField::setText(std::string text)
{
    if (text != text_) {
        text_ = std::move(text);
        formatChanged();
    }
}

void TextField::setFontFamily(std::string family)
{
    if (family != fontFamily_) {
        fontFamily_ = std::move(family);
        formatChanged();
    }
}

void TextField::setFontSize(float size)
{
    size = sanitiseSize(size);
    if (size != fontSize_) {
        fontSize_ = size;
        formatChanged();
    }
}

void TextField::setColor(std::uint32_t rgb)
{
    rgb &= 0xFFFFFF;
    if (rgb != color_) {
        color_ = rgb;
        setRequiresRedraw();
    }
}

void TextField::setBold(bool bold)
{
    if (bold != bold_) {
        bold_ = bold;
        formatChanged();
    }
}

void TextField::setHAlign(HAlign align)
{
    if (align != hAlign_) {
        hAlign_ = align;
        formatChanged();
    }
}

void TextField::setVAlign(VAlign align)
{
    if (align != vAlign_) {
        vAlign_ = align;
        formatChanged();
    }
}

void TextField::setWordWrap(bool wrap)
{
    if (wrap != wordWrap_) {
        wordWrap_ = wrap;
        formatChanged();
    }
}

void TextField::setLeading(float points)
{
    if (std::isfinite(points) && points != leading_) {
        leading_ = points;
        formatChanged();
    }
}

void TextField::setWidth(float value)
{
    if (size_.setWidth(value)) {
        formatChanged();
    }
}

void TextField::setHeight(float value)
{
    if (size_.setHeight(value)) {
        formatChanged();
    }
}

void TextField::setSize(float width, float height)
{
    if (size_.set(width, height)) {
        formatChanged();
    }
}

void TextField::layout(float scale)
{
    if (layoutValid_ && layoutScale_ == scale) {
        return;
    }
    layoutValid_ = true;
    layoutScale_ = scale;
    lines_.clear();
    lineHeight_ = 0;
    const float gutter = kGutter * scale;
    const float boxW = size_.width() * scale;
    const float boxH = size_.height() * scale;
    boundsPx_ = Rectangle{gutter, gutter, 0, 0};
    if (fontSize_ <= 0.0f) {
        return;
    }
    const auto face = FontRegistry::open(fontFamily_, bold_, static_cast<int>(std::lround(fontSize_ * scale)));
    if (face.font == nullptr) {
        return;
    }
    TTF_Font* font = face.font;
    lineHeight_ = TTF_FontLineSkip(font);
    const int maxWidth = std::max(1, static_cast<int>(std::floor(boxW - 2.0f * gutter)));

    std::vector<std::string> texts;
    for (const auto& p : paragraphs(text_)) {
        if (!wordWrap_ || measure(font, p) <= maxWidth) {
            texts.push_back(rtrim(p));
            continue;
        }
        std::string line;
        for (const auto& word : words(p)) {
            const std::string candidate = line + word;
            if (measure(font, rtrim(candidate)) <= maxWidth) {
                line = candidate;
                continue;
            }
            if (!rtrim(line).empty()) {
                texts.push_back(rtrim(line));
                line.clear();
            }
            if (measure(font, rtrim(word)) <= maxWidth) {
                line = word;
                continue;
            }
            // A word wider than the box is broken between characters.
            for (const auto& cp : codePoints(word)) {
                if (!line.empty() && measure(font, rtrim(line + cp)) > maxWidth) {
                    texts.push_back(rtrim(line));
                    line.clear();
                }
                line += cp;
            }
        }
        texts.push_back(rtrim(line));
    }

    const int leadingPx = static_cast<int>(std::lround(leading_ * scale));
    const int n = static_cast<int>(texts.size());
    const int total = n * lineHeight_ + std::max(0, n - 1) * leadingPx;
    float top = gutter;
    if (vAlign_ == VAlign::Center) {
        top = (boxH - static_cast<float>(total)) / 2.0f;
    } else if (vAlign_ == VAlign::Bottom) {
        top = boxH - gutter - static_cast<float>(total);
    }
    bool any = false;
    Rectangle bounds;
    for (int i = 0; i < n; ++i) {
        Line line;
        line.text = texts[static_cast<std::size_t>(i)];
        line.width = measure(font, line.text);
        float left = gutter;
        if (hAlign_ == HAlign::Center) {
            left = (boxW - static_cast<float>(line.width)) / 2.0f;
        } else if (hAlign_ == HAlign::Right) {
            left = boxW - gutter - static_cast<float>(line.width);
        }
        line.x = static_cast<int>(std::floor(left));
        line.y = static_cast<int>(std::floor(top)) + i * (lineHeight_ + leadingPx);
        if (line.width > 0) {
            const Rectangle r{static_cast<float>(line.x), static_cast<float>(line.y), static_cast<float>(line.width),
                              static_cast<float>(lineHeight_)};
            bounds = any ? bounds.united(r) : r;
            any = true;
        }
        lines_.push_back(std::move(line));
    }
    if (any) {
        boundsPx_ = bounds;
    } else {
        boundsPx_ = Rectangle{std::floor(hAlign_ == HAlign::Left     ? gutter
                                         : hAlign_ == HAlign::Center ? boxW / 2.0f
                                                                     : boxW - gutter),
                              std::floor(top), 0, 0};
    }
}

Rectangle TextField::textBounds()
{
    const float s = contentScaleFactor();
    layout(s);
    return {boundsPx_.x / s, boundsPx_.y / s, boundsPx_.width / s, boundsPx_.height / s};
}

std::vector<std::string> TextField::lines()
{
    layout(contentScaleFactor());
    std::vector<std::string> out;
    for (const auto& l : lines_) {
        out.push_back(l.text);
    }
    return out;
}

void TextField::rasterise(float scale)
{
    layout(scale);
    rasterValid_ = true;
    rasterScale_ = scale;
    texture_.reset();
    const Rectangle box{0, 0, std::ceil(size_.width() * scale), std::ceil(size_.height() * scale)};
    const Rectangle area = boundsPx_.intersection(box);
    if (area.isEmpty() || lines_.empty()) {
        return;
    }
    const auto face = FontRegistry::open(fontFamily_, bold_, static_cast<int>(std::lround(fontSize_ * scale)));
    if (face.font == nullptr) {
        return;
    }
    const int ox = static_cast<int>(std::floor(area.x));
    const int oy = static_cast<int>(std::floor(area.y));
    const int bw = static_cast<int>(std::ceil(area.right())) - ox;
    const int bh = static_cast<int>(std::ceil(area.bottom())) - oy;
    // White glyphs, tinted by the quad colour when drawn.
    Bitmap bitmap(bw, bh, true, 0x00FFFFFF);
    if (bitmap.isEmpty()) {
        return;
    }
    for (const auto& line : lines_) {
        if (line.text.empty()) {
            continue;
        }
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(face.font, line.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (rendered == nullptr) {
            DebugConsole::line(std::string("TextField: cannot render a line: ") + TTF_GetError());
            continue;
        }
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (argb == nullptr) {
            continue;
        }
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h; ++y) {
            const int by = line.y - oy + y;
            if (by < 0 || by >= bh) {
                continue;
            }
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                     static_cast<std::ptrdiff_t>(y) * argb->pitch);
            for (int x = 0; x < argb->w; ++x) {
                const int bx = line.x - ox + x;
                if (bx < 0 || bx >= bw) {
                    continue;
                }
                const std::uint32_t a = row[x] >> 24;
                const std::uint32_t old = bitmap.getPixel32(bx, by) >> 24;
                if (a > old) {
                    bitmap.setPixel32(bx, by, (a << 24) | 0xFFFFFF);
                }
            }
        }
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
    }
    texture_ = Texture::fromBitmap(bitmap, scale);
    textureRect_ = Rectangle{static_cast<float>(ox) / scale, static_cast<float>(oy) / scale,
                             static_cast<float>(bw) / scale, static_cast<float>(bh) / scale};
    ++rasterisations_;
}

void TextField::render(RenderSupport& support)
{
    const float s = contentScaleFactor();
    if (!rasterValid_ || rasterScale_ != s) {
        rasterise(s);
    }
    if (texture_) {
        support.drawQuad(texture_.get(), textureRect_, Rectangle{0, 0, texture_->width(), texture_->height()}, color_,
                         1.0f);
    }
}

void TextField::dispose()
{
    texture_.reset();
    lines_.clear();
    DisplayObject::dispose();
}

} // namespace kwibo::platform
