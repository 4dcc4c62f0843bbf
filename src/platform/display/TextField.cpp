/*
 * Turns a string into placed lines and then into one texture of white glyphs, both on demand.
 * Setters that alter the shape of the text only mark the layout and raster stale and ask for a
 * redraw; the next query or render() rebuilds what it needs. layout() works in pixels and keeps
 * the lines, their bounds and the clip flags, while rasterise() runs it first and paints those
 * lines into a bitmap that covers just their visible part. Both results are remembered with the
 * scale they were made at, so a field that meets another scale rebuilds without being told.
 */
#include "platform/display/TextField.h"

#include "platform/debug/DebugConsole.h"
#include "platform/display/Bitmap.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/Stage.h"
#include "platform/text/Ellipsis.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace kwibo::platform {

namespace {

// Lines laid out at most, whatever the box (negative leading stacks lines
// without end).
constexpr std::size_t kMaxLines = 100000;

float sanitiseSize(float v)
{
    // Zero stands for "no text": layout() stops before opening a font when it sees it. NaN,
    // infinity and negative sizes all end up there.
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

std::string_view rtrim(std::string_view s)
{
    // Only spaces and tabs go, the same two characters isBlank() accepts, so trimming and word
    // breaking agree on where a word ends.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Bytes of the code point at `pos` (a bad sequence counts byte by byte).
std::size_t codePointLength(std::string_view s, std::size_t pos)
{
    // Plain char may be signed, and then bytes from 0x80 up would be negative and fail every
    // comparison below. A lead byte of 0xE2 gives 3; a stray continuation byte such as 0x82 falls
    // through and gives 1.
    const auto c = static_cast<unsigned char>(s[pos]);
    std::size_t n = 1;
    if (c >= 0xF0) {
        n = 4;
    } else if (c >= 0xE0) {
        n = 3;
    } else if (c >= 0xC0) {
        n = 2;
    }
    // A sequence cut off by the end of the string counts as one byte, so callers never step past
    // the end.
    return pos + n > s.size() ? 1 : n;
}

// Bytes of the longest start of `s`, in whole code points, at most maxWidth
// pixels wide and at most maxCodePoints long. Lengths double until one is
// too wide, then a binary search: the text past twice the answer is never
// measured.
std::size_t fittingPrefix(TTF_Font* font, std::string_view s, int maxWidth, std::size_t maxCodePoints)
{
    // ends[i] is the byte offset just after code point i + 1, so a prefix of `count` code points
    // has ends[count - 1] bytes. It grows only as far as the search asks.
    std::vector<std::size_t> ends;
    std::size_t scanned = 0;
    const auto reach = [&](std::size_t count) {
        while (ends.size() < count && scanned < s.size()) {
            scanned += codePointLength(s, scanned);
            ends.push_back(scanned);
        }
        return std::min(count, ends.size());
    };
    const auto fitsIn = [&](std::size_t count) {
        return measure(font, std::string(s.substr(0, ends[count - 1]))) <= maxWidth;
    };
    std::size_t lo = 0;
    std::size_t hi = 0;
    // If 5 code points fit, the counts 1, 2 and 4 pass and 8 fails, leaving lo = 4 and hi = 8; the
    // search below then tries 6 (too wide) and 5 (fits) and ends with lo = 5.
    for (std::size_t count = 1; hi == 0; count *= 2) {
        const std::size_t have = reach(std::min(count, maxCodePoints));
        if (have == 0) {
            return 0;
        }
        if (!fitsIn(have)) {
            hi = have;
        } else {
            lo = have;
            // Getting fewer code points than asked for means the text ran out, and reaching the
            // cap ends the growth too. In both cases the longest start allowed already fits, so no
            // search is needed.
            if (have < count || have >= maxCodePoints) {
                return ends[have - 1];
            }
        }
    }
    // lo is a count that fits, or 0, and hi is one that does not. They close in until they are
    // neighbours.
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        (fitsIn(mid) ? lo : hi) = mid;
    }
    // Zero means that not even the first character fits; wrapParagraph() then has to force one
    // through.
    return lo == 0 ? 0 : ends[lo - 1];
}

struct Wrapped {
    std::vector<std::string> lines;
    // Text left over past the last line, or a word broken inside.
    bool cut = false;
};

// The lines of one paragraph (no line breaks in it) appended to `out`, up
// to maxLines in all; false when the lines ran out with text left over.
bool wrapParagraph(TTF_Font* font, std::string_view p, bool wrap, int maxWidth, std::size_t maxLines,
                   std::size_t maxCodePoints, Wrapped& out)
{
    // An empty paragraph still takes up a line, so blank lines in the text keep their height. This
    // path does not look at maxLines; layout() checks the count after each line break.
    if (p.empty()) {
        out.lines.emplace_back();
        return true;
    }
    while (!p.empty()) {
        if (out.lines.size() >= maxLines) {
            out.cut = true;
            return false;
        }
        const std::size_t fit = fittingPrefix(font, p, maxWidth, maxCodePoints);
        // Blanks at the end may hang past the box.
        if (fit >= rtrim(p).size()) {
            out.lines.emplace_back(rtrim(p));
            return true;
        }
        // Keeping the one character that crosses the edge makes the line reach up to the edge when
        // drawn, instead of stopping short of it. That character exists, because `fit` is smaller
        // than the trimmed length here.
        if (!wrap) {
            // One line, kept only a character past the box's edge.
            const std::size_t shown = fit + codePointLength(p, fit);
            out.lines.emplace_back(rtrim(p.substr(0, shown)));
            out.cut = out.cut || shown < p.size();
            return true;
        }
        // The last word that ends inside the fitting start.
        std::size_t end = 0;
        // Looks backwards for a blank that follows a non-blank. With "hello world" and fit = 8 it
        // stops at 5 and yields "hello"; with fit = 5 it finds the same place, so a word that fits
        // exactly stays whole. Leading blanks never match, which avoids an empty line.
        for (std::size_t j = fit; j > 0; --j) {
            if (isBlank(p[j]) && !isBlank(p[j - 1])) {
                end = j;
                break;
            }
        }
        if (end > 0) {
            out.lines.emplace_back(rtrim(p.substr(0, end)));
            // The blanks at the break are swallowed, so the next line starts with its word.
            while (end < p.size() && isBlank(p[end])) {
                ++end;
            }
        } else {
            // A word wider than the box is broken between characters.
            end = fit > 0 ? fit : codePointLength(p, 0);
            // `end` is at least one byte even when nothing fits, so each pass shortens the
            // paragraph and the loop ends in a box narrower than a single character.
            out.lines.emplace_back(p.substr(0, end));
            out.cut = out.cut || (end < p.size() && !isBlank(p[end]));
        }
        p.remove_prefix(end);
    }
    return true;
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
    // The value is kept even while a stage supplies the scale, and counts again once the field is
    // off the stage.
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
    // Nothing is laid out here, so several setters in a row cost one layout at the next query or
    // frame.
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
    // Cleaned before the comparison: NaN differs from everything, itself included, so comparing it
    // raw would mark the field stale on each call.
    size = sanitiseSize(size);
    if (size != fontSize_) {
        fontSize_ = size;
        formatChanged();
    }
}

void TextField::setColor(std::uint32_t rgb)
{
    // Bits above the low 24 are dropped, so two values that differ only there count as the same
    // colour. Layout and raster stay valid because the glyphs are white and get this colour in
    // render().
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
    // Negative leading is accepted and pulls lines together; NaN and infinity are ignored without
    // a message.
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
    // Marked valid before the early returns below, so a field with no size or no font is not tried
    // again on each call. Such a field has no lines and clear clip flags, and therefore counts as
    // fitting.
    layoutValid_ = true;
    layoutScale_ = scale;
    ++layouts_;
    lines_.clear();
    lineHeight_ = 0;
    clip_ = Clip{};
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
    // At least one pixel, so a box narrower than its two gutters still wraps, one character at a
    // time if need be.
    const int maxWidth = std::max(1, static_cast<int>(std::floor(boxW - 2.0f * gutter)));

    const int leadingPx = static_cast<int>(std::lround(leading_ * scale));
    // The lines the box can show, and one more to tell that the text goes
    // on; a line holds no more characters than two a pixel (no glyph that
    // shows is narrower), so zero-width runs cannot make a line endless.
    const int step = lineHeight_ + leadingPx;
    // n lines need n * step - leading pixels, hence the leading added to the box height. A 56
    // pixel box with 16 pixel lines and 4 of leading gives floor(60 / 20) + 1 = 4 lines. A step of
    // zero or less gives no such bound, so the fixed limit applies.
    std::size_t maxLines = kMaxLines;
    if (step > 0) {
        maxLines = static_cast<std::size_t>(
                       std::max(0.0f, std::floor((boxH + static_cast<float>(leadingPx)) / static_cast<float>(step)))) +
                   1;
        maxLines = std::min(maxLines, kMaxLines);
    }
    const std::size_t maxCodePoints = 2 * static_cast<std::size_t>(maxWidth) + 16;

    Wrapped wrapped;
    const std::string_view all = text_;
    // Splits at "\n", "\r" or the pair "\r\n", which counts as one break. A text ending in a break
    // gets a last empty paragraph and so a last empty line.
    for (std::size_t pos = 0;;) {
        const std::size_t br = all.find_first_of("\r\n", pos);
        const std::string_view p = all.substr(pos, br == std::string_view::npos ? std::string_view::npos : br - pos);
        if (!wrapParagraph(font, p, wordWrap_, maxWidth, maxLines, maxCodePoints, wrapped)) {
            break;
        }
        if (br == std::string_view::npos) {
            break;
        }
        pos = br + (all[br] == '\r' && br + 1 < all.size() && all[br + 1] == '\n' ? 2 : 1);
        // A break was just passed, so more text follows, if only an empty line. With the lines
        // used up this has to be recorded as cut here, since wrapParagraph() is not called again.
        if (wrapped.lines.size() >= maxLines) {
            wrapped.cut = true;
            break;
        }
    }
    const std::vector<std::string>& texts = wrapped.lines;
    linesLaidOut_ += texts.size();

    const int n = static_cast<int>(texts.size());
    // Leading lies between lines, not after the last: three lines of 20 with 4 of leading make 68,
    // and centred in a box of 100 they start at 16, 40 and 64.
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
        // `top` is rounded once and whole steps are added to it, so the spacing stays even. It can
        // be negative when centred or bottom-aligned text is taller than the box.
        line.y = static_cast<int>(std::floor(top)) + i * (lineHeight_ + leadingPx);
        // Lines without width still hold their place but add nothing to the bounds; a field of
        // blank lines ends up with an empty rectangle at the aligned origin.
        if (line.width > 0) {
            const Rectangle r{static_cast<float>(line.x), static_cast<float>(line.y), static_cast<float>(line.width),
                              static_cast<float>(lineHeight_)};
            bounds = any ? bounds.united(r) : r;
            any = true;
        }
        lines_.push_back(std::move(line));
    }
    clip_.cut = wrapped.cut;
    if (any) {
        boundsPx_ = bounds;
        for (const auto& line : lines_) {
            clip_.wide = clip_.wide || line.width > maxWidth;
        }
        // The box height is rounded up as in rasterise(), so text that ends within the last
        // partial pixel row is not called tall.
        clip_.tall = bounds.y < 0.0f || bounds.bottom() > std::ceil(boxH);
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
    // The layout is in pixels; dividing by the scale gives points, so a left edge at 10 pixels is
    // reported as 5 at scale 2.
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

TextField::Clip TextField::clip()
{
    layout(contentScaleFactor());
    return clip_;
}

std::string TextField::ellipsize(std::string_view text)
{
    // The candidates replace text_, which `text` may view.
    const std::string source(text);
    std::string kept = text_;
    // Each candidate becomes the field's own text, so it is judged by the very layout that would
    // draw it. The old text is put back afterwards, which leaves the layout stale for the next
    // query.
    std::string out = Ellipsis::fit(source, [this](const std::string& candidate) {
        setText(candidate);
        return fits();
    });
    setText(std::move(kept));
    return out;
}

void TextField::rasterise(float scale)
{
    layout(scale);
    // Set before the early returns, so a field with nothing to show is not rasterised again every
    // frame. The old texture goes at the same point, or render() would keep drawing the previous
    // text.
    rasterValid_ = true;
    rasterScale_ = scale;
    texture_.reset();
    const Rectangle box{0, 0, std::ceil(size_.width() * scale), std::ceil(size_.height() * scale)};
    // Cuts the text to the box. Overhanging glyphs never reach the bitmap, and its size is bounded
    // by the box however wide a line is.
    const Rectangle area = boundsPx_.intersection(box);
    if (area.isEmpty() || lines_.empty()) {
        return;
    }
    // Family, weight and rounded size must match those in layout(), or the glyphs would not fit
    // the positions and widths measured there.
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
        // Skips lines wholly above or below the bitmap before paying for their rendering.
        if (line.text.empty() || line.y >= oy + bh || line.y + lineHeight_ <= oy) {
            continue;
        }
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(face.font, line.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (rendered == nullptr) {
            DebugConsole::line(std::string("TextField: cannot render a line: ") + TTF_GetError());
            continue;
        }
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        // The first surface is finished with whether or not the conversion worked, so it is freed
        // before the result is checked.
        SDL_FreeSurface(rendered);
        if (argb == nullptr) {
            continue;
        }
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h; ++y) {
            // Maps a surface row to a bitmap row. For a line at y = -5 with oy = 0, the first five
            // rows fall above the bitmap and are skipped.
            const int by = line.y - oy + y;
            if (by < 0 || by >= bh) {
                continue;
            }
            // The pitch is in bytes and may exceed width * 4, so rows are stepped as bytes and
            // only then read as pixels.
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                     static_cast<std::ptrdiff_t>(y) * argb->pitch);
            for (int x = 0; x < argb->w; ++x) {
                const int bx = line.x - ox + x;
                if (bx < 0 || bx >= bw) {
                    continue;
                }
                const std::uint32_t a = row[x] >> 24;
                const std::uint32_t old = bitmap.getPixel32(bx, by) >> 24;
                // Lines can overlap under negative leading. Keeping the stronger alpha lets both
                // show, where plain copying would let the transparent parts of the later line
                // erase the earlier one.
                if (a > old) {
                    bitmap.setPixel32(bx, by, (a << 24) | 0xFFFFFF);
                }
            }
        }
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
    }
    texture_ = Texture::fromBitmap(bitmap, scale);
    // The quad is placed in points while the bitmap is in pixels: ox = 10 and bw = 60 at scale 2
    // become x = 5 and width 30.
    textureRect_ = Rectangle{static_cast<float>(ox) / scale, static_cast<float>(oy) / scale,
                             static_cast<float>(bw) / scale, static_cast<float>(bh) / scale};
    ++rasterisations_;
}

void TextField::render(RenderSupport& support)
{
    const float s = contentScaleFactor();
    // The scale is compared each frame because the stage can change it without calling any setter
    // here.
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
