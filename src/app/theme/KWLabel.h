#pragma once

#include "platform/controls/Label.h"

#include <cstdint>
#include <string>

namespace kwibo {

// The app's label: the theme gives it the embedded font, word wrap and a
// text format from these properties, read when the label first enters the
// display list (set them before adding it; the text itself may change at
// any time). The size is in stage points and used as it is: owners pass
// scaleHeight of a design size, mostly one of the constants below.
class KWLabel : public platform::Label {
public:
    static constexpr int SMALLEST_FONT_SIZE = 12;
    static constexpr int SMALLER_FONT_SIZE = 14;
    static constexpr int SMALL_FONT_SIZE = 16;
    static constexpr int MEDIUM_FONT_SIZE = 18;
    static constexpr int DEFAULT_FONT_SIZE = 20;
    static constexpr int LARGE_FONT_SIZE = 36;
    static constexpr int BIG_FONT_SIZE = 50;
    static constexpr int HUGE_FONT_SIZE = 160;

    // textFormatAlign: "left", "center" or "right"; color: 24-bit RGB.
    explicit KWLabel(int size = DEFAULT_FONT_SIZE, std::string textFormatAlign = "left", std::uint32_t color = 0,
                     double leading = 6, bool html = false);
    ~KWLabel() override;

    // The font size. The control's own two-argument setSize stays available.
    using platform::Label::setSize;
    int size() const { return _size; }
    void setSize(int size) { _size = size; }
    const std::string& textFormatAlign() const { return _textFormatAlign; }
    void setTextFormatAlign(std::string align) { _textFormatAlign = std::move(align); }
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t color) { _color = color & 0xFFFFFF; }
    double leading() const { return _leading; }
    void setLeading(double leading) { _leading = leading; }
    // Server texts reach labels, so markup is never interpreted even when
    // set (the kit's renderer shows it as plain text).
    bool html() const { return _html; }
    void setHtml(bool html) { _html = html; }

private:
    int _size;
    std::string _textFormatAlign;
    std::uint32_t _color;
    double _leading;
    bool _html;
};

} // namespace kwibo
