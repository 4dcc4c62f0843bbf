#pragma once

#include "app/model/constants/ColorConstants.h"
#include "platform/scrolling/ListItemRenderer.h"

#include <array>
#include <cstdint>
#include <string>

namespace kwibo {

class KWLabel;
class SolidColorImage;

// One row of the results list: a subject's name and its three values
// (questions, percentage correct, minutes) in white over the row's colour,
// which alternates with the row's position, under a strip of the list's
// colour type. A row the list reuses takes the texts and colours of its new
// record, by that record's own position. A tap selects the row, which
// changes nothing on screen.
class ResultsItemRenderer : public platform::ListItemRenderer {
public:
    static constexpr const char* COLOR_BLUE = "COLOR_BLUE";
    static constexpr const char* COLOR_GREEN = "COLOR_GREEN";
    // Design points, scaled by height (the title's x by width).
    static constexpr int ROW_HEIGHT = 100;
    static constexpr int STRIP_HEIGHT = 21;
    static constexpr int TITLE_X = 18;
    static constexpr int VALUE_Y = 35;
    static constexpr int TITLE_FONT_SIZE = 16;
    static constexpr int VALUE_FONT_SIZE = 36;
    static constexpr std::uint32_t LINE_COLOR = ColorConstants::COLOR_DARK_GREEN;
    static constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;

    ResultsItemRenderer();
    ~ResultsItemRenderer() override;

    // The colour type's colour for a row at an even or odd position, and
    // its strip colour; any type but "COLOR_GREEN" is blue.
    static std::uint32_t backgroundColor(const std::string& colorType, int position);
    static std::uint32_t stripColor(const std::string& colorType);

    // Null before the row is first drawn.
    KWLabel* titleLabel() const { return _title; }
    // Questions, percentage, minutes.
    const std::array<KWLabel*, 3>& valueLabels() const { return _values; }
    SolidColorImage* background() const { return _background; }
    SolidColorImage* strip() const { return _strip; }

protected:
    void initialize() override;
    void draw() override;

private:
    void layoutRow();

    KWLabel* _title = nullptr;
    std::array<KWLabel*, 3> _values{};
    SolidColorImage* _background = nullptr;
    SolidColorImage* _strip = nullptr;
    // The record's position, which picks the colour.
    int _position = 0;
};

} // namespace kwibo
