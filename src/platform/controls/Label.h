#pragma once

#include "platform/controls/Control.h"
#include "platform/controls/TextRenderer.h"

#include <string>

namespace kwibo::platform {

// A text that may change at any time. With an explicit width the text
// wraps at it (less the paddings) when wordWrap is on; the height follows
// the text unless set. The text renderer comes from the label's factory or
// the default one.
class Label : public Control {
public:
    Label();
    ~Label() override;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const TextFormat& textFormat() const { return format_; }
    void setTextFormat(const TextFormat& format);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap);
    bool embedFonts() const { return embedFonts_; }
    void setEmbedFonts(bool embed);
    // See TextRenderer: the text is never read as markup.
    bool isHtml() const { return html_; }
    void setIsHtml(bool html);

    // Used when the renderer is made (at initialisation).
    void setTextRendererFactory(TextRendererFactory factory);
    // Null before initialisation.
    TextRenderer* textRenderer() const { return renderer_; }

protected:
    void initialize() override;
    void draw() override;

private:
    std::string text_;
    TextFormat format_;
    bool wordWrap_ = false;
    bool embedFonts_ = false;
    bool html_ = false;
    TextRendererFactory factory_;
    TextRenderer* renderer_ = nullptr;
};

} // namespace kwibo::platform
