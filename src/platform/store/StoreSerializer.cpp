/*
 * Turns the settings map into length-prefixed bytes and back. serialize relies on the map's own
 * ordering for ascending keys, and deserialize walks the bytes with a Reader cursor, giving up
 * with no map at the first violation, so a partial map never gets out.
 */
#include "platform/store/StoreSerializer.h"

namespace kwibo::platform {
namespace {

void putU32(std::vector<std::uint8_t>& out, std::size_t v)
{
    // Lowest byte first: 258 is written as 02 01 00 00.
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
    }
}

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool u32(std::uint32_t& v)
    {
        // pos_ never passes the size, so this subtraction cannot wrap, whereas adding a large
        // length to pos_ could.
        if (bytes_.size() - pos_ < 4) {
            return false;
        }
        v = 0;
        for (int i = 0; i < 4; ++i) {
            v |= static_cast<std::uint32_t>(bytes_[pos_ + static_cast<std::size_t>(i)]) << (8 * i);
        }
        pos_ += 4;
        return true;
    }
    bool take(std::uint32_t n, std::span<const std::uint8_t>& out)
    {
        if (bytes_.size() - pos_ < n) {
            return false;
        }
        // The result is a view into the caller's bytes; deserialize copies it into the map.
        out = bytes_.subspan(pos_, n);
        pos_ += n;
        return true;
    }
    bool atEnd() const { return pos_ == bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

} // namespace

std::vector<std::uint8_t> StoreSerializer::serialize(const Map& map)
{
    // Four bytes for the count, then eight per entry for its two lengths.
    std::size_t size = 4;
    for (const auto& [key, value] : map) {
        size += 8 + key.size() + value.size();
    }
    std::vector<std::uint8_t> out;
    out.reserve(size);
    putU32(out, map.size());
    for (const auto& [key, value] : map) {
        putU32(out, key.size());
        out.insert(out.end(), key.begin(), key.end());
        putU32(out, value.size());
        out.insert(out.end(), value.begin(), value.end());
    }
    return out;
}

std::optional<StoreSerializer::Map> StoreSerializer::deserialize(std::span<const std::uint8_t> bytes)
{
    Reader in(bytes);
    std::uint32_t count = 0;
    if (!in.u32(count)) {
        return std::nullopt;
    }
    Map map;
    const std::string* previous = nullptr;
    // Nothing is reserved from count, so an inflated value simply fails at the first missing
    // entry.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t keySize = 0;
        std::uint32_t valueSize = 0;
        std::span<const std::uint8_t> key;
        std::span<const std::uint8_t> value;
        if (!in.u32(keySize) || !in.take(keySize, key) || !in.u32(valueSize) || !in.take(valueSize, value)) {
            return std::nullopt;
        }
        std::string k(key.begin(), key.end());
        // Strictly less is required, so an equal key is refused as well.
        if (previous != nullptr && !(*previous < k)) {
            return std::nullopt;
        }
        auto it = map.emplace_hint(map.end(), std::move(k), std::vector<std::uint8_t>(value.begin(), value.end()));
        // Map nodes stay put on insertion, so this pointer remains valid in the next round.
        previous = &it->first;
    }
    if (!in.atEnd()) {
        return std::nullopt;
    }
    return map;
}

} // namespace kwibo::platform
