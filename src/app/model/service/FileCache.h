#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kwibo {

// Data kept on disk for a lifetime the writer gives, in the private storage
// directory's "cache" folder: one folder per key, holding a file named by the
// lifetime in seconds (plus an extension for byte entries). An entry is valid
// while its lifetime exceeds its file's age; an expired one is deleted when
// read. Every failure reads as a miss or skips the write: callers then fetch
// afresh.
//
// Bounds: a lifetime beyond a day (written, or read from a file name) counts
// as a day, so one reply cannot be kept for years; an entry larger than a
// download may be is refused, deleted and read as a miss, so a damaged or
// planted file cannot fill memory; files are the owner's only.
//
// The app context owns the app's one cache and lends it to the web service
// and the avatar loader; a cache object only knows where its folder is and
// what time it is, so two over the same folder see the same entries.
class FileCache {
public:
    static constexpr const char* JPEG_EXTENSION = ".jpeg";
    static constexpr int MAX_LIFETIME = 24 * 60 * 60;

    using NowFunction = std::function<std::int64_t()>;

    // True when stored. A key must be one plain folder name.
    [[nodiscard]] bool writeToCache(const std::string& id, int maxAge, std::string_view data);
    std::optional<std::string> readFromCache(const std::string& id);

    [[nodiscard]] bool writeBytesToCache(const std::string& id, int maxAge, std::span<const std::uint8_t> data,
                                         const std::string& extension = "");
    std::optional<std::vector<std::uint8_t>> readBytesFromCache(const std::string& id,
                                                                const std::string& extension = "");

    // Deletes the key's folder and everything in it (an entry found
    // unusable); true when something was deleted.
    bool removeFromCache(const std::string& id);

    // The root: the storage directory's "cache" folder, worked out on this
    // cache's first use; none when the storage directory is unavailable.
    std::optional<std::filesystem::path> LOCATION();

    // The largest entry read: the HTTP client's cap on a reply.
    static std::size_t maxEntryBytes();

    // Replaces the present time in milliseconds since the epoch (empty
    // restores the wall clock), so tests age entries without waiting.
    void setNow(NowFunction now);

private:
    std::int64_t presentMs() const;
    // A failure line, with the key's folder shown as "<key>".
    void reportFailure(std::string_view what, std::string error, const std::string& id);
    // The valid entry's file, or none; deletes an expired first file.
    std::optional<std::filesystem::path> validEntry(const std::string& id, const std::string& extension);
    std::optional<std::filesystem::path> entryFile(const std::string& id, int maxAge, const std::string& extension);

    bool _located = false;
    std::optional<std::filesystem::path> _root;
    NowFunction _now;
};

} // namespace kwibo
