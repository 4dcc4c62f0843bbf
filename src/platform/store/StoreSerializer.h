#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kwibo::platform {

// The plaintext form of the settings map:
//
//   u32 entry count
//   per entry, in ascending byte order of the keys:
//     u32 key length, key bytes (UTF-8), u32 value length, value bytes
//
// All integers little-endian. Reading is strict: lengths must fit, keys must
// be ascending (so no duplicates) and nothing may follow the last entry.
class StoreSerializer {
public:
    using Map = std::map<std::string, std::vector<std::uint8_t>, std::less<>>;

    static std::vector<std::uint8_t> serialize(const Map& map);
    static std::optional<Map> deserialize(std::span<const std::uint8_t> bytes);
};

} // namespace kwibo::platform
