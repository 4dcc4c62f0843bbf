/*
 * Passes a label's text and style to one child renderer and sizes the label from what that child
 * measured. The text and style setters only store and invalidate; draw() later copies every value
 * across, so values set before initialize() are kept. A factory set after initialize() changes
 * nothing, since the renderer is made there.
 */
#include "platform/controls/Label.h"

#include <cmath>
#include <limits>

namespace kwibo::platform {

Label::Label() = default;

Label::~Label() = default;

void Label::setText(std::string text)
{
    if (text != text_) {
        text_ = std::move(text);
        invalidate(kInvalidateData | kInvalidateSize);
    }
}

void Label::setTextFormat(const TextFormat& format)
{
    if (!(format == format_)) {
        format_ = format;
        invalidate(kInvalidateStyles | kInvalidateSize);
    }
}

void Label::setWordWrap(bool wrap)
{
    if (wrap != wordWrap_) {
        wordWrap_ = wrap;
        invalidate(kInvalidateStyles | kInvalidateSize);
    }
}

void Label::setEmbedFonts(bool embed)
{
    if (embed != embedFonts_) {
        embedFonts_ = embed;
        invalidate(kInvalidateStyles | kInvalidateSize);
    }
}

void Label::setIsHtml(bool html)
{
    // Styles only: TextRenderer shows the same plain text either way, so the size can't change.
    html_ = html;
    invalidate(kInvalidateStyles);
}

void Label::setTextRendererFactory(TextRendererFactory factory)
{
    factory_ = std::move(factory);
}

void Label::initialize()
{
    renderer_ = addChild(TextRenderer::create(factory_));
}

void Label::draw()
{
    if (renderer_ == nullptr) {
        return;
    }
    const float padX = paddingLeft() + paddingRight();
    const float padY = paddingTop() + paddingBottom();
    renderer_->setText(text_);
    renderer_->setTextFormat(format_);
    renderer_->setWordWrap(wordWrap_);
    renderer_->setEmbedFonts(embedFonts_);
    renderer_->setIsHtml(html_);
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN means no set size and goes on as NaN, so the renderer measures that side. A width of 100
    // with paddings of 10 and 10 gives 80; paddings of 120 in all give 0, not -20.
    renderer_->setWidth(std::isnan(explicitWidth()) ? nan : std::max(0.0f, explicitWidth() - padX));
    renderer_->setHeight(std::isnan(explicitHeight()) ? nan : std::max(0.0f, explicitHeight() - padY));
    renderer_->setMaxWidth(std::isfinite(maxWidth()) ? std::max(0.0f, maxWidth() - padX)
                                                     : std::numeric_limits<float>::infinity());
    // Also bounds how far the renderer lays the text out.
    renderer_->setMaxHeight(std::isfinite(maxHeight()) ? std::max(0.0f, maxHeight() - padY)
                                                       : std::numeric_limits<float>::infinity());
    // Laid out now, because the actual size read below would otherwise be that of the last pass.
    renderer_->validate();
    renderer_->setPosition(paddingLeft(), paddingTop());
    setActualSize(renderer_->actualWidth() + padX, renderer_->actualHeight() + padY);
}

} // namespace kwibo::platform
