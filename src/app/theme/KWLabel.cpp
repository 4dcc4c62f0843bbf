/*
 * Stores the label's text properties for KWTheme to read.
 */
#include "app/theme/KWLabel.h"

namespace kwibo {

// The colour is masked as in setColor: 0xFF112233 is kept as 0x112233.
KWLabel::KWLabel(int size, std::string textFormatAlign, std::uint32_t color, double leading, bool html)
    : _size(size), _textFormatAlign(std::move(textFormatAlign)), _color(color & 0xFFFFFF), _leading(leading),
      _html(html)
{}

KWLabel::~KWLabel() = default;

} // namespace kwibo
