#pragma once

#include <cstdint>
#include <vector>

namespace kwibo::testing {

// A valid RGBA PNG file of one colour (0xAARRGGBB) at any size, up to the
// largest a decoder accepts, written row by row: its pixels are never held
// in memory, so that a test can hand a decoder a 4096 x 4096 picture in a
// few kilobytes.
std::vector<std::uint8_t> flatPng(std::uint32_t width, std::uint32_t height, std::uint32_t argb,
                                  bool interlaced = false);

} // namespace kwibo::testing
