#pragma once

#include <cstdint>

namespace kwibo {

// The app's palette: 24-bit RGB, except the two marked as 32-bit ARGB words.
class ColorConstants {
public:
    static constexpr std::uint32_t COLOR_GRAY = 0xE2E0D3;
    static constexpr std::uint32_t COLOR_LIGHT_GRAY = 0xE9E9E9;
    static constexpr std::uint32_t COLOR_DARK_GRAY = 0x6E6E6E;
    // ARGB: alpha 0x6E over 0x6E6E55, the press highlight of tappable cells.
    static constexpr std::uint32_t COLOR_DARK_GRAY_TRANS = 0x6E6E6E55;
    static constexpr std::uint32_t COLOR_EXTRA_LIGHT_BLUE = 0x8DE0E6;
    static constexpr std::uint32_t COLOR_LIGHT_BLUE = 0x70CBD2;
    static constexpr std::uint32_t COLOR_LIGHT_GREEN = 0x56CBB2;
    static constexpr std::uint32_t COLOR_EXTRA_LIGHT_GREEN = 0x74DBC5;
    static constexpr std::uint32_t COLOR_BLUE = 0x78BDC2;
    static constexpr std::uint32_t COLOR_DARK_BLUE = 0x3C686B;
    static constexpr std::uint32_t COLOR_DARK_GREEN = 0x173032;
    static constexpr std::uint32_t COLOR_GREEN = 0x4FB8A2;
    // ARGB: fully transparent, for invisible touch areas.
    static constexpr std::uint32_t COLOR_TRANS = 0;
    static constexpr std::uint32_t COLOR_CATEGORIE_BLUE = 0x18C2CF;
    static constexpr std::uint32_t COLOR_CATEGORIE_GREEN = 0x03C198;
    static constexpr std::uint32_t COLOR_CATEGORIE_GRAY = 0xB4B2AF;
    static constexpr std::uint32_t COLOR_CATEGORIE_DARK_GRAY = 0xA0A09F;
    static constexpr std::uint32_t COLOR_ANTHRACITE = 0x193335;
};

} // namespace kwibo
