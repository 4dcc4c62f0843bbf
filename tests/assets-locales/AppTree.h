// Access to the application tree the build writes, for the shipped-file checks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace kwibo::test {

// Locates the build's app folder, loads a file from it whole and picks integers out of the loaded
// bytes. Callers join a path onto appTree(), pass it to readBytes, test the optional and hand the
// string to the little-endian or big-endian readers. Those readers check no bounds, so a caller
// first proves that the offset plus the width lies inside the string.
inline std::filesystem::path appTree()
{
    return std::filesystem::path(KWIBO_BINARY_DIR) / "app";
}

// The whole file, or nothing when it cannot be opened.
inline std::optional<std::string> readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::uint32_t le32(const std::string& bytes, std::size_t at)
{
    // The step through unsigned char keeps a byte such as 0xFF at 255; where char is signed, a
    // direct cast would give 0xFFFFFFFF and flood the higher bits.
    auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

inline std::uint16_t le16(const std::string& bytes, std::size_t at)
{
    auto b = [&](std::size_t i) { return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at + i])); };
    // The bytes 0x22 0x56 give 0x5622, which is 22050. The shift runs in int after promotion,
    // hence the cast back.
    return static_cast<std::uint16_t>(b(0) | b(1) << 8);
}

inline std::uint32_t be32(const std::string& bytes, std::size_t at)
{
    auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

inline std::uint16_t be16(const std::string& bytes, std::size_t at)
{
    auto b = [&](std::size_t i) { return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at + i])); };
    return static_cast<std::uint16_t>(b(0) << 8 | b(1));
}

} // namespace kwibo::test
