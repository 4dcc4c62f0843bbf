#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Just enough PNG for the art checks: the size from IHDR, and the pixels of
// the 8-bit RGBA files our rasteriser writes.
namespace kwibo::test {

struct PngSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The size from the IHDR chunk; nothing when the file is missing or no PNG.
std::optional<PngSize> readPngSize(const std::filesystem::path& path);

struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels; // 4 bytes a pixel, rows top to bottom

    std::uint8_t alpha(std::uint32_t x, std::uint32_t y) const { return pixels[(std::size_t{y} * width + x) * 4 + 3]; }
};

// Decodes a non-interlaced 8-bit RGBA PNG; on anything else sets error.
std::optional<RgbaImage> readRgbaPng(const std::filesystem::path& path, std::string& error);

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path);

} // namespace kwibo::test
