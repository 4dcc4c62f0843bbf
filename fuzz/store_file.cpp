// The settings store's file read. The first byte chooses what the rest is:
// odd, the file's bytes as they lie on disk (header, nonce, ciphertext);
// even, a plaintext sealed into a genuine file first, so the map reader runs
// behind a valid tag.
#include "FuzzCheck.h"

#include "platform/debug/DebugConsole.h"
#include "platform/store/EncryptedStore.h"
#include "platform/store/Sodium.h"
#include "platform/store/StoreSerializer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

using namespace kwibo::platform;
namespace fuzz = kwibo::fuzz;

namespace {

const SecretKey& key()
{
    static const SecretKey k = [] {
        SecretKey made;
        for (std::size_t i = 0; i < SecretKey::kSize; ++i) {
            made.data()[i] = static_cast<std::uint8_t>(i * 7 + 1);
        }
        return made;
    }();
    return k;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DebugConsole::setQuiet(true);
    fuzz::require(Sodium::ready(), "libsodium does not start");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    std::string why;
    if ((data[0] & 1) != 0) {
        const auto map = EncryptedStore::decodeFile(rest, key(), why);
        fuzz::require(map.has_value() || !why.empty(), "a refused file without a reason");
        return 0;
    }
    const auto file = EncryptedStore::encodeFile(rest, key());
    const auto map = EncryptedStore::decodeFile(file, key(), why);
    fuzz::require(map.has_value() == StoreSerializer::deserialize(rest).has_value(),
                  "the sealed file and its plaintext read differently");
    if (map) {
        // The format is strict, so a map read back writes the same bytes.
        const auto again = StoreSerializer::serialize(*map);
        fuzz::require(std::equal(again.begin(), again.end(), rest.begin(), rest.end()),
                      "a map read back does not write its own bytes");
    } else {
        fuzz::require(why == "malformed contents", "a sealed file is refused before its contents");
    }
    return 0;
}
