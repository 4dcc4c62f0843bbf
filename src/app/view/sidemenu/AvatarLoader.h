#pragma once

#include "app/view/sidemenu/AvatarImage.h"
#include "platform/signals/Connection.h"
#include "platform/signals/Trackable.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kwibo::platform {
class BitmapDecoder;
class EncryptedStore;
class HttpClient;
class PngEncoder;
} // namespace kwibo::platform

namespace kwibo {

class FileCache;

// Loads children's avatars for the side menu's rows (50 points) and the
// navigation bar (40 points).
//
// A load reads the file cache entry "<child id>-<size>" (".jpeg", PNG bytes
// inside); on a miss it downloads the avatar URL (the template's "{0}" the
// child id, "{1}" the size times the content scale factor, in pixels). The
// bytes are decoded on a later frame and the picture handed to the caller,
// as an image showing size x size points whatever its pixel size: the entry
// may have been written at another content scale, and a server may answer
// with another size. A larger picture is shrunk while it is decoded to the
// pixels the slot needs at this content scale; one more than
// MAX_SOURCE_PIXELS across is refused from its header, a miss like a failed
// download. A downloaded picture is also
// encoded as PNG in slices (fast level, 12 frames per second) and written to
// the cache for an hour, under the child the load was started for; a picture
// read from the cache is not written again.
//
// The caller keeps the connection load() returns: once it is disconnected
// (the row went, the bar moved to another child) the picture is not made,
// but a download still goes on to its cache write. A failed download or
// decoding shows nothing: no retry, no message, one debug line.
class AvatarLoader : public platform::Trackable {
public:
    // Gets the picture; the caller adds it where it belongs.
    using Deliver = std::function<void(std::unique_ptr<AvatarImage>)>;
    // The URL template ("{0}" child id, "{1}" pixels); none given:
    // WebserviceConstants::getAvatarURL of the store's market, read at each
    // load.
    using URLTemplate = std::function<std::string()>;

    static constexpr int ROW_AVATAR_SIZE = 50;
    static constexpr int BAR_AVATAR_SIZE = 40;
    static constexpr double ENCODE_FRAME_RATE = 12.0;
    // The widest picture decoded at all; beyond it decoding alone would cost
    // frames.
    static constexpr int MAX_SOURCE_PIXELS = 1024;

    // The runtime's services and the context's file cache; all must outlive
    // the loader.
    AvatarLoader(platform::HttpClient& httpClient, platform::BitmapDecoder& decoder, platform::PngEncoder& encoder,
                 platform::EncryptedStore& store, FileCache& cache, URLTemplate urlTemplate = {});
    AvatarLoader(const AvatarLoader&) = delete;
    AvatarLoader& operator=(const AvatarLoader&) = delete;
    // Drops every load still running: no picture, no cache write.
    ~AvatarLoader() override;

    // Starts the load of `childID`'s avatar at `size` points. The picture
    // comes on a later frame, never from inside this call.
    [[nodiscard]] platform::Connection load(int childID, int size, Deliver deliver);

    // Loads not ended yet (downloading, decoding, or encoding for the cache).
    std::size_t pendingCount() const { return _loads.size(); }

    // "7-50": the cache key of a child's avatar at a size.
    static std::string cacheKey(int childID, int size);
    // The template filled in for a child and a size in points.
    static std::string avatarURL(const std::string& urlTemplate, int childID, int size);
    // The pixels across a picture of `size` points needs at the content
    // scale factor (rounded up).
    static int slotPixels(int size);

private:
    struct Load;

    void startDownload(std::uint64_t id);
    void decode(std::uint64_t id, std::vector<std::uint8_t> bytes);
    void decoded(std::uint64_t id);
    void encoded(std::uint64_t id);
    // Ends a load without a picture (and without a cache write).
    void fail(std::uint64_t id, const std::string& why);
    void end(std::uint64_t id);
    Load* find(std::uint64_t id);

    platform::HttpClient& _httpClient;
    platform::BitmapDecoder& _decoder;
    platform::PngEncoder& _encoder;
    platform::EncryptedStore& _store;
    FileCache& _cache;
    URLTemplate _urlTemplate;
    std::map<std::uint64_t, std::unique_ptr<Load>> _loads;
    std::uint64_t _nextID = 1;
};

} // namespace kwibo
