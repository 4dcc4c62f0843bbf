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
    // Shrink to fit: with a floor above 0, a text wider than the renderer's
    // width (or maxWidth) is drawn at the largest size down to the floor
    // that keeps it on one line, else on up to maxLines lines (words kept
    // whole, no taller than maxHeight), else at the floor. 0: off.
    float minFontSize() const { return minFontSize_; }
    void setMinFontSize(float size);
    int maxLines() const { return maxLines_; }
    void setMaxLines(int lines);
    // The size the text is drawn at after fitting (the format's otherwise).
    float fittedFontSize() const { return fittedSize_; }

    // Kept for the owners that carry the flag; the text still shows as plain text.
    bool isHtml() const { return html_; }
    void setIsHtml(bool html);

    // The lines as laid out at the last validation (tests, measuring).
    std::vector<std::string> lines();
    TextField* textField() const { return field_; }

    static void setDefaultFactory(TextRendererFactory factory);
    // The factory set last (empty when none), so a test can put it back.
    static TextRendererFactory defaultFactory();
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
    // The size and wrap that fit the width, or the format's own.
    void fitText(float& size, bool& wrap);
    std::string familyToUse() const;

    std::string text_;
    TextFormat format_;
    bool wordWrap_ = false;
    bool embedFonts_ = false;
    bool html_ = false;
    float minFontSize_ = 0.0f;
    int maxLines_ = 1;
    float fittedSize_ = 0.0f;
    TextField* field_ = nullptr;
};

} // namespace kwibo::platform
