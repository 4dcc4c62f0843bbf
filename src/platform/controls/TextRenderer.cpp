/*
 * Lays out one text in a child TextField, shrinks it when asked, and sets its own size from what
 * the field measured. Setters that change the look only store and invalidate; draw() does the
 * work: it copies the format to the field, lets fitText() try sizes on that same field, then sets
 * the chosen size and wrap, measures, and gives the field its final box. Factories fall back in
 * order, from a control's own to the shared default to a plain renderer.
 */
#include "platform/controls/TextRenderer.h"

#include "platform/debug/DebugConsole.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/TextField.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kwibo::platform {

namespace {

// Wide enough for any line; only laid out, never rasterised at this size.
constexpr float kUnboundedWidth = 100000.0f;

TextRendererFactory& defaultFactorySlot()
{
    static TextRendererFactory factory;
    return factory;
}

} // namespace

TextRenderer::TextRenderer() = default;

TextRenderer::~TextRenderer() = default;

void TextRenderer::setText(std::string text)
{
    if (text != text_) {
        text_ = std::move(text);
        invalidate(kInvalidateData | kInvalidateSize);
    }
}

void TextRenderer::setTextFormat(const TextFormat& format)
{
    if (!(format == format_)) {
        format_ = format;
        invalidate(kInvalidateStyles | kInvalidateSize);
    }
}

void TextRenderer::setWordWrap(bool wrap)
{
    if (wrap != wordWrap_) {
        wordWrap_ = wrap;
        invalidate(kInvalidateStyles | kInvalidateSize);
    }
}

void TextRenderer::setEmbedFonts(bool embed)
{
    if (embed != embedFonts_) {
        embedFonts_ = embed;
        invalidate(kInvalidateStyles | kInvalidateSize);
    }
}

void TextRenderer::setMinFontSize(float size)
{
    // 0 passes and turns fitting off; a NaN, infinite or negative floor is refused and the old one
    // stays.
    if (!std::isfinite(size) || size < 0.0f) {
        DebugConsole::line("TextRenderer: refused minFontSize " + std::to_string(size));
        return;
    }
    if (size != minFontSize_) {
        minFontSize_ = size;
        invalidate(kInvalidateStyles | kInvalidateSize);
    }
}

void TextRenderer::setMaxLines(int lines)
{
    lines = std::max(1, lines);
    if (lines != maxLines_) {
        maxLines_ = lines;
        invalidate(kInvalidateStyles | kInvalidateSize);
    }
}

void TextRenderer::setIsHtml(bool html)
{
    // Reported only as the flag goes from off to on: Label::draw() sets it on each pass and would
    // repeat the line. Nothing is invalidated, as drawing doesn't read the flag.
    if (html && !html_) {
        DebugConsole::line("TextRenderer: markup is not interpreted; the text shows as plain text");
    }
    html_ = html;
}

std::vector<std::string> TextRenderer::lines()
{
    validate();
    return field_ != nullptr ? field_->lines() : std::vector<std::string>{};
}

void TextRenderer::setDefaultFactory(TextRendererFactory factory)
{
    defaultFactorySlot() = std::move(factory);
}

TextRendererFactory TextRenderer::defaultFactory()
{
    return defaultFactorySlot();
}

std::unique_ptr<TextRenderer> TextRenderer::createDefault()
{
    if (const auto& factory = defaultFactorySlot()) {
        if (auto renderer = factory()) {
            return renderer;
        }
        DebugConsole::line("TextRenderer: the default factory made nothing; using a plain renderer");
    }
    return std::make_unique<TextRenderer>();
}

std::unique_ptr<TextRenderer> TextRenderer::create(const TextRendererFactory& factory)
{
    // A missing factory and one that returns null both end in createDefault(), which never returns
    // null, so addChild() gets a real object.
    if (factory) {
        if (auto renderer = factory()) {
            return renderer;
        }
        DebugConsole::line("TextRenderer: a control's factory made nothing; using the default");
    }
    return createDefault();
}

void TextRenderer::initialize()
{
    field_ = addChild(std::make_unique<TextField>(0.0f, 0.0f));
    field_->setTouchable(false);
    // draw() takes the height from text.y plus the text height, in a box that may be 100000 tall;
    // text set lower in that box would measure far too tall.
    field_->setVAlign(VAlign::Top);
}

std::string TextRenderer::familyToUse() const
{
    if (embedFonts_) {
        return format_.font;
    }
    // The device's own sans face stands for a system font.
    if (!FontRegistry::isRegistered(kDeviceFontFamily, false)) {
        // Only the regular face is looked up above, so both are registered together; a bold format
        // then finds its own face.
        FontRegistry::registerFont(kDeviceFontFamily, false, FontRegistry::kFallbackPath);
        FontRegistry::registerFont(kDeviceFontFamily, true, FontRegistry::kFallbackBoldPath);
    }
    return kDeviceFontFamily;
}

void TextRenderer::applyFormat()
{
    field_->setText(text_);
    field_->setFontFamily(familyToUse());
    field_->setFontSize(format_.size);
    field_->setColor(format_.color);
    field_->setBold(format_.bold);
    field_->setLeading(format_.leading);
    field_->setHAlign(format_.align);
    field_->setWordWrap(wordWrap_);
}

namespace {

// The words of a text with single blanks between them.
std::string collapsed(const std::vector<std::string>& pieces)
{
    std::string out;
    for (const std::string& piece : pieces) {
        std::size_t i = 0;
        while (i < piece.size()) {
            const std::size_t start = piece.find_first_not_of(" \t\r\n", i);
            if (start == std::string::npos) {
                break;
            }
            // find_first_of gives npos for a last word with no blank after it; the min turns that
            // into the end of the piece.
            const std::size_t end = std::min(piece.find_first_of(" \t\r\n", start), piece.size());
            if (!out.empty()) {
                out += ' ';
            }
            out.append(piece, start, end - start);
            i = end;
        }
    }
    return out;
}

} // namespace

void TextRenderer::fitText(float& size, bool& wrap)
{
    const float margins = std::max(0.0f, format_.leftMargin) + std::max(0.0f, format_.rightMargin);
    float limit = std::numeric_limits<float>::infinity();
    if (!std::isnan(explicitWidth())) {
        limit = explicitWidth() - margins;
    } else if (std::isfinite(maxWidth())) {
        limit = maxWidth() - margins;
    }
    // Fitting needs a floor above 0 and below the size, a finite width and some text; otherwise
    // size and wrap stay as the caller passed them.
    if (minFontSize_ <= 0.0f || minFontSize_ >= size || !std::isfinite(limit) || text_.empty()) {
        return;
    }
    const float gutters = 2.0f * TextField::kGutter;
    const std::string words = collapsed({text_});
    const auto fits = [&](float candidate, bool wrapped) {
        field_->setFontSize(candidate);
        field_->setWordWrap(wrapped);
        field_->setSize(std::max(0.0f, limit), kUnboundedWidth);
        const Rectangle bounds = field_->textBounds();
        if (!wrapped) {
            // The field lays out only what its box shows: a line that goes
            // on past the edge is cut, not measured whole.
            const TextField::Clip clip = field_->clip();
            return !clip.wide && !clip.cut && bounds.width + gutters <= limit + 0.01f;
        }
        const std::vector<std::string> lines = field_->lines();
        const float height = bounds.y + bounds.height + TextField::kGutter;
        // Joining the lines must give the words back: "hello" split into "hel" and "lo" joins as
        // "hel lo" and fails, and so does a layout that lost a word.
        return static_cast<int>(lines.size()) <= maxLines_ && collapsed(lines) == words &&
               (!std::isfinite(maxHeight()) || height <= maxHeight() + 0.01f);
    };
    // Half points down to the floor: one line first, then the lines allowed.
    constexpr float kStep = 0.5f;
    for (const bool wrapped : {false, true}) {
        if (wrapped && maxLines_ < 2) {
            break;
        }
        // A size of 12 with a floor of 10 tries 12, 11.5, 11, 10.5 and 10. The whole run is done
        // on one line before any size is tried wrapped, so a text may end up smaller on one line
        // than it would be on two. The small slack keeps the floor itself in the run.
        for (float candidate = size; candidate >= minFontSize_ - 0.001f; candidate -= kStep) {
            if (fits(candidate, wrapped)) {
                size = candidate;
                wrap = wrapped;
                return;
            }
        }
    }
    // Nothing fitted. The floor is used even when the steps missed it: from 12 with a floor of
    // 10.2 they stop at 10.5.
    size = minFontSize_;
    wrap = maxLines_ > 1;
}

void TextRenderer::draw()
{
    if (field_ == nullptr) {
        return;
    }
    applyFormat();
    float size = format_.size;
    bool wrap = wordWrap_;
    fitText(size, wrap);
    fittedSize_ = size;
    // The trials in fitText() leave the field at the last size and wrap tried, so the chosen ones
    // are set again.
    field_->setFontSize(size);
    field_->setWordWrap(wrap);
    const float margins = std::max(0.0f, format_.leftMargin) + std::max(0.0f, format_.rightMargin);
    const float gutters = 2.0f * TextField::kGutter;

    float boxWidth = kUnboundedWidth;
    if (!std::isnan(explicitWidth())) {
        boxWidth = explicitWidth() - margins;
    } else if (wrap && std::isfinite(maxWidth())) {
        boxWidth = maxWidth() - margins;
    }
    // Lines past a set or largest height are never shown: no need to lay
    // them out.
    float boxHeight = kUnboundedWidth;
    if (!std::isnan(explicitHeight())) {
        boxHeight = explicitHeight();
    } else if (std::isfinite(maxHeight())) {
        boxHeight = maxHeight();
    }
    field_->setSize(std::max(0.0f, boxWidth), std::max(0.0f, boxHeight));
    const Rectangle text = field_->textBounds();
    float measuredWidth = 0.0f;
    float measuredHeight = 0.0f;
    if (!text_.empty() && text.width > 0.0f) {
        // Rounded up so that a fraction of a point isn't cut: text and gutters of 84.3 with
        // margins of 10 give 85 + 10 = 95.
        measuredWidth = std::ceil(text.width + gutters) + margins;
        measuredHeight = std::ceil(text.y + text.height + TextField::kGutter);
        // A line shrunk to fit stands as tall as one at the full size, so
        // rows of a list keep one height whichever of them shrank.
        if (size < format_.size && !wrap) {
            field_->setFontSize(format_.size);
            const Rectangle full = field_->textBounds();
            measuredHeight = std::max(measuredHeight, std::ceil(full.y + full.height + TextField::kGutter));
            field_->setFontSize(size);
        }
    }
    setActualSize(measuredWidth, measuredHeight);
    field_->setPosition(std::max(0.0f, format_.leftMargin), 0.0f);
    // The layout box may have been 100000 wide; the field now takes the settled size, less the
    // margins.
    field_->setSize(std::max(0.0f, actualWidth() - margins), actualHeight());
}

} // namespace kwibo::platform
