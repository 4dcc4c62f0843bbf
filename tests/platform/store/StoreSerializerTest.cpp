/*
 * Pins the binary form of a map from strings to bytes: a little-endian 32-bit entry count, then
 * for each entry a length-prefixed key and a length-prefixed value. The expected bytes are put
 * together by hand, so the writer is checked without help from the reader. The reader must then
 * return an equal map, or no value at all for malformed input.
 */
#include "platform/store/StoreSerializer.h"

#include <gtest/gtest.h>

using namespace kwibo::platform;

namespace {

std::vector<std::uint8_t> u32(std::uint32_t v)
{
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
}

std::vector<std::uint8_t> cat(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

std::vector<std::uint8_t> b(std::string_view s)
{
    return {s.begin(), s.end()};
}

} // namespace

TEST(StoreSerializer, LayoutAndRoundTrip)
{
    StoreSerializer::Map map;
    map["B"] = {1};
    map["A"] = {};
    const auto bytes = StoreSerializer::serialize(map);
    EXPECT_EQ(bytes, cat({u32(2), u32(1), b("A"), u32(0), u32(1), b("B"), u32(1), {1}}));
    EXPECT_EQ(StoreSerializer::deserialize(bytes), map);
    EXPECT_EQ(StoreSerializer::deserialize(StoreSerializer::serialize({})), StoreSerializer::Map{});
}

TEST(StoreSerializer, MalformedInputIsRefused)
{
    // In order: no count, a cut count, a missing entry, a key shorter than its length, a value
    // length past the end, a trailing byte, keys out of order, a repeated key, and a count far
    // beyond the data.
    const std::vector<std::uint8_t> cases[] = {
        {},
        {1, 0, 0},
        cat({u32(1)}),
        cat({u32(1), u32(5), b("AB")}),
        cat({u32(1), u32(1), b("A"), u32(0xFFFFFFFF)}),
        cat({u32(0), {0}}),
        cat({u32(2), u32(1), b("B"), u32(0), u32(1), b("A"), u32(0)}),
        cat({u32(2), u32(1), b("A"), u32(0), u32(1), b("A"), u32(0)}),
        cat({u32(0xFFFFFFFF), u32(0), u32(0)}),
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_FALSE(StoreSerializer::deserialize(cases[i]).has_value()) << "case " << i;
    }
}
