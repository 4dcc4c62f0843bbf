#pragma once

#include "platform/controls/Control.h"
#include "platform/controls/TextFormat.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kwibo::platform {

class TextField;
class TextRenderer;

using TextRendererFactory = std::function<std::unique_ptr<TextRenderer>()>;

// Draws one text with the vector text engine (a TextField inside) and
// measures it. The text is always plain text: markup is never interpreted,
// whatever isHtml says (texts come from the server).
//
// Size: with an explicit width, the text wraps at it (word wrap on) or is cut
// (off); without one it is as wide as its longest line, up to maxWidth when
// wrapping. The height follows the lines unless set.
//
// embedFonts on draws with the format's registered family; off, with the
// device's sans font, as a system without embedded fonts would.
//
// The controls that show text make their renderer with the factory they
// are given, else with the default factory (a theme sets it).
class TextRenderer : public Control {
public:
    static constexpr const char* kDeviceFontFamily = "_deviceSans";

    TextRenderer();
    ~TextRenderer() override;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const TextFormat& textFormat() const { return format_; }
    void setTextFormat(const TextFormat& format);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap);
    bool embedFonts() const { return embedFonts_; }
    void setEmbedFonts(bool embed);
    // Kept for the owners that carry the flag; the text still shows as plain text.
    bool isHtml() const { return html_; }
    void setIsHtml(bool html);

    // The lines as laid out at the last validation (tests, measuring).
    std::vector<std::string> lines();
    TextField* textField() const { return field_; }

    static void setDefaultFactory(TextRendererFactory factory);
    // A renderer from the default factory (a plain TextRenderer when none is
    // set or it returns null).
    static std::unique_ptr<TextRenderer> createDefault();
    // From `factory` when set, else the default.
    static std::unique_ptr<TextRenderer> create(const TextRendererFactory& factory);

protected:
    void initialize() override;
    void draw() override;

private:
    void applyFormat();
    std::string familyToUse() const;

    std::string text_;
    TextFormat format_;
    bool wordWrap_ = false;
    bool embedFonts_ = false;
    bool html_ = false;
    TextField* field_ = nullptr;
};

} // namespace kwibo::platform
