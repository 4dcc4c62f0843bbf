#pragma once

#include "platform/display/BoxSize.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kwibo::platform {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// A box of text: fixed width and height (setWidth/setHeight size the box),
// UTF-8 text (line breaks with "\n"), a registered font family, size in
// points, colour, bold, alignment, word wrap at the box width and extra
// leading between lines. Text keeps a gutter of 2 points from the box edges.
// Lines that do not fit are cut at the box edge.
//
// Layout never goes further than the box can show: wrapping stops one line
// past the box's height, and a line is measured only as far as it can reach
// across the box, so a text of megabytes costs what its box shows. Text too
// long for the box therefore shows its start, whatever the alignment.
//
// The text is rasterised at the stage's content scale (sharp at 1.5x and 2x)
// when text, format, size or scale change, never per frame; a colour change
// only retints.
class TextField : public DisplayObject {
public:
    static constexpr float kGutter = 2.0f;

    TextField(float width, float height, std::string text = "", std::string fontFamily = "Verdana",
              float fontSize = 12.0f, std::uint32_t color = 0x000000, bool bold = false);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& fontFamily() const { return fontFamily_; }
    void setFontFamily(std::string family);
    float fontSize() const { return fontSize_; }
    void setFontSize(float size);
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb);
    bool bold() const { return bold_; }
    void setBold(bool bold);
    HAlign hAlign() const { return hAlign_; }
    void setHAlign(HAlign align);
    VAlign vAlign() const { return vAlign_; }
    void setVAlign(VAlign align);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap);
    float leading() const { return leading_; }
    void setLeading(float points);

    void setWidth(float value) override;
    void setHeight(float value) override;
    void setSize(float width, float height);

    // Where the drawn text lies, in the field's own points (empty at the
    // aligned origin when there is no text).
    Rectangle textBounds();
    // The lines as laid out (for tests and measuring); lines past the box's
    // height are not laid out beyond the first.
    std::vector<std::string> lines();

    // How the laid-out text misses its box; all false when it fits.
    struct Clip {
        // A line is wider than the room between the gutters.
        bool wide = false;
        // The lines reach above or below the box.
        bool tall = false;
        // The text goes on past its last laid-out line, or a word wider
        // than the box was broken between characters.
        bool cut = false;

        bool fits() const { return !wide && !tall && !cut; }
        friend bool operator==(const Clip&, const Clip&) = default;
    };
    // From the current layout (laid out first when stale).
    Clip clip();
    bool fits() { return clip().fits(); }
    // The longest start of `text` that, ended with an ellipsis, fits this
    // box in this format (`text` itself when it fits whole); a few layouts,
    // logarithmic in the length kept. Leaves the field's text unchanged.
    std::string ellipsize(std::string_view text);

    void render(RenderSupport& support) override;
    void dispose() override;

    // How many times the text was rasterised and laid out, and how many
    // lines all the layouts made (tests, benchmarks).
    int rasterisations() const { return rasterisations_; }
    int layouts() const { return layouts_; }
    std::size_t linesLaidOut() const { return linesLaidOut_; }

    // Pixels per point the text is laid out and drawn at: the stage's while
    // on a stage, else the one set here (1 unless set; for measuring before
    // the field is added). Positive, finite values only.
    float contentScaleFactor() const;
    void setContentScaleFactor(float scale);

protected:
    Rectangle localBounds() const override { return size_.bounds(); }

private:
    struct Line {
        std::string text;
        int x = 0;
        int y = 0;
        int width = 0;
    };

    void formatChanged();
    void layout(float scale);

    void rasterise(float scale);

    float offStageScale_ = 1.0f;
    BoxSize size_;
    std::string text_;
    std::string fontFamily_;
    float fontSize_;
    std::uint32_t color_;
    bool bold_;
    HAlign hAlign_ = HAlign::Center;
    VAlign vAlign_ = VAlign::Center;
    bool wordWrap_ = true;
    float leading_ = 0.0f;

    bool layoutValid_ = false;
    float layoutScale_ = 0.0f;
    std::vector<Line> lines_;
    int lineHeight_ = 0;
    Rectangle boundsPx_;
    Clip clip_;

    bool rasterValid_ = false;
    float rasterScale_ = 0.0f;
    TexturePtr texture_;
    Rectangle textureRect_;
    int rasterisations_ = 0;
    int layouts_ = 0;
    std::size_t linesLaidOut_ = 0;
};

} // namespace kwibo::platform
