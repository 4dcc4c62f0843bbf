/*
 * Turns a child id and a size into a picture, taken from the file cache or else downloaded, and
 * stores what was downloaded. Each load lives in _loads under a number, and the event handlers
 * capture that number instead of a pointer, so an event for a load that has ended finds nothing
 * and stops. Control runs from load() to decode(), by way of startDownload() on a miss, then to
 * decoded(), which hands the picture over. A cached picture ends there; a downloaded one goes on
 * through the encoder to encoded() and the cache write.
 */
#include "app/view/sidemenu/AvatarLoader.h"

#include "app/model/constants/Constants.h"
#include "app/model/service/FileCache.h"
#include "app/model/service/WebserviceConstants.h"
#include "platform/debug/DebugConsole.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Texture.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpCompleteEvent.h"
#include "platform/http/HttpErrorEvent.h"
#include "platform/media/BitmapDecoder.h"
#include "platform/media/MediaEventType.h"
#include "platform/media/PngEncoder.h"
#include "platform/text/Formatter.h"
#include "platform/text/TextUtils.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kwibo {

using platform::DebugConsole;

// What one load owns while it runs. The request, the decode job and the encode job follow one
// another: each is let go before the next one starts.
struct AvatarLoader::Load {
    int childID = 0;
    int size = 0;
    std::string key;
    bool fromCache = false;
    Deliver deliver;
    // The caller's side of the connection; inactive once it disconnected.
    std::shared_ptr<platform::ConnectionState> listener = std::make_shared<platform::ConnectionState>();
    std::shared_ptr<platform::HttpRequest> request;
    std::shared_ptr<platform::BitmapDecodeJob> decodeJob;
    std::shared_ptr<platform::PngEncodeJob> encodeJob;

    ~Load()
    {
        // The encoder keeps queued jobs: one nobody will write must not
        // cost it any more frames.
        if (encodeJob) {
            encodeJob->cancel();
        }
    }

    // Also false once the picture has been handed over, since decoded() empties `deliver` at that
    // point.
    bool wanted() const { return listener->active && deliver != nullptr; }
};

AvatarLoader::AvatarLoader(platform::HttpClient& httpClient, platform::BitmapDecoder& decoder,
                           platform::PngEncoder& encoder, platform::EncryptedStore& store, FileCache& cache,
                           URLTemplate urlTemplate)
    : _httpClient(httpClient), _decoder(decoder), _encoder(encoder), _store(store), _cache(cache),
      _urlTemplate(std::move(urlTemplate))
{}

// Defined here, where Load is a complete type, as destroying the map of unique_ptr<Load> requires.
// Each Load that goes with the map cancels its own encoding.
AvatarLoader::~AvatarLoader() = default;

std::string AvatarLoader::cacheKey(int childID, int size)
{
    return std::to_string(childID) + "-" + std::to_string(size);
}

std::string AvatarLoader::avatarURL(const std::string& urlTemplate, int childID, int size)
{
    return platform::Formatter::format(urlTemplate, childID, size * Constants::contentScaleFactor());
}

int AvatarLoader::slotPixels(int size)
{
    // The small subtraction keeps rounding noise from costing a pixel: 50 points at factor 1.5
    // give 75, and a product that came out a hair above 75 would otherwise round up to 76.
    return static_cast<int>(std::ceil(size * Constants::contentScaleFactor() - 1e-9));
}

platform::Connection AvatarLoader::load(int childID, int size, Deliver deliver)
{
    // Numbers only count up, so a late event cannot reach a newer load by mistake.
    const std::uint64_t id = _nextID++;
    auto load = std::make_unique<Load>();
    load->childID = childID;
    load->size = size;
    load->key = cacheKey(childID, size);
    load->deliver = std::move(deliver);
    platform::Connection connection(load->listener);
    // Copied out because `load` is null once it has moved into the map.
    const std::string key = load->key;
    _loads.emplace(id, std::move(load));

    auto cached = _cache.readBytesFromCache(key, FileCache::JPEG_EXTENSION);
    // An empty entry counts as a miss.
    if (cached && !cached->empty()) {
        // Set before decoding: it is what lets a failed decode fall back to a download.
        find(id)->fromCache = true;
        decode(id, std::move(*cached));
    } else {
        startDownload(id);
    }
    return connection;
}

AvatarLoader::Load* AvatarLoader::find(std::uint64_t id)
{
    auto it = _loads.find(id);
    return it == _loads.end() ? nullptr : it->second.get();
}

void AvatarLoader::startDownload(std::uint64_t id)
{
    // Not checked for null: the id must belong to a running load. load() has just inserted it, and
    // the decode error handler has just found it.
    Load* load = find(id);
    // Cleared so that a second decode failure ends the load instead of downloading again, and so
    // that decoded() encodes and caches the new picture.
    load->fromCache = false;
    const std::string urlTemplate = _urlTemplate ? _urlTemplate() : WebserviceConstants::getAvatarURL(_store);
    const std::string url = avatarURL(urlTemplate, load->childID, load->size);
    // Children's pictures travel over TLS only, whoever set the template.
    if (!platform::TextUtils::startsWithNoCase(url, "https://")) {
        // fail() destroys the load, so `load` must not be touched after it.
        fail(id, "refused an avatar address that is not https");
        return;
    }
    load->request = _httpClient.get(url);
    load->request->addEventListener(platform::HttpCompleteEvent::COMPLETE, *this, [this, id](platform::Event& e) {
        const auto* complete = dynamic_cast<platform::HttpCompleteEvent*>(&e);
        // A completed request can still carry an error status; only 200 to 299 goes on to
        // decoding.
        if (complete == nullptr || complete->status() < 200 || complete->status() > 299) {
            fail(id, "HTTP status " + std::to_string(complete != nullptr ? complete->status() : 0));
            return;
        }
        const auto bytes = complete->bytes();
        decode(id, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    });
    for (const char* type : {platform::HttpErrorEvent::IO_ERROR, platform::HttpErrorEvent::SECURITY_ERROR}) {
        load->request->addEventListener(type, *this, [this, id](platform::Event& e) {
            const auto* error = dynamic_cast<platform::HttpErrorEvent*>(&e);
            fail(id, error != nullptr ? error->message() : e.type());
        });
    }
}

void AvatarLoader::decode(std::uint64_t id, std::vector<std::uint8_t> bytes)
{
    Load* load = find(id);
    if (load == nullptr) {
        return;
    }
    load->request.reset();
    platform::DecodeLimits limits;
    limits.maxSide = MAX_SOURCE_PIXELS;
    // A 50-point row at content scale factor 2 asks for 100 pixels.
    limits.fitSide = slotPixels(load->size);
    load->decodeJob = _decoder.decode(std::move(bytes), limits);
    load->decodeJob->addEventListener(platform::MediaEventType::Complete, *this,
                                      [this, id](platform::Event&) { decoded(id); });
    load->decodeJob->addEventListener(platform::MediaEventType::IoError, *this, [this, id](platform::Event&) {
        Load* failed = find(id);
        if (failed != nullptr && failed->fromCache) {
            // Bytes cut short on disk read as a miss: fetch the picture
            // afresh, and its write replaces the bad entry.
            DebugConsole::line("AvatarLoader: cached avatar " + failed->key + " is unreadable; downloading it");
            failed->decodeJob.reset();
            startDownload(id);
            return;
        }
        fail(id, "cannot decode the picture");
    });
}

void AvatarLoader::decoded(std::uint64_t id)
{
    Load* load = find(id);
    if (load == nullptr) {
        return;
    }
    platform::Bitmap bitmap = load->decodeJob->takeBitmap();
    load->decodeJob.reset();
    // Read now because the deliver callback below may destroy the load.
    const bool fromCache = load->fromCache;
    // Does not depend on wanted(): a caller that has disconnected still gets its download cached
    // for the next load.
    if (!fromCache) {
        _encoder.setCompression(platform::PngCompression::Fast);
        load->encodeJob = _encoder.encode(bitmap, ENCODE_FRAME_RATE);
        load->encodeJob->addEventListener(platform::MediaEventType::Complete, *this,
                                          [this, id](platform::Event&) { encoded(id); });
        load->encodeJob->addEventListener(platform::MediaEventType::IoError, *this,
                                          [this, id](platform::Event&) { fail(id, "cannot encode the picture"); });
    }
    // Shown at once, without waiting for the encoding, at S points whatever
    // its pixels: an entry cached at another content scale, or a server
    // answering with another size, still fills the slot exactly.
    if (load->wanted()) {
        // Moved into a local so that the function outlives the load, should the callback end it
        // while running.
        Deliver deliver = std::exchange(load->deliver, nullptr);
        // The longer side sets the texture's scale: 100 pixels for a 50-point slot give 2.0, 80
        // pixels give 1.6, and both show 50 points across.
        const int pixels = std::max(bitmap.width(), bitmap.height());
        auto texture =
            platform::Texture::fromBitmap(bitmap, static_cast<float>(pixels) / static_cast<float>(load->size));
        bitmap.dispose();
        if (texture && texture->nativeWidth() > 0) {
            // The caller may start or end loads from here: `load` is not
            // used again.
            deliver(std::make_unique<AvatarImage>(std::move(texture), static_cast<float>(load->size)));
        }
    }
    // Goes by id, since `load` may be gone by now; ending an id that is no longer in the map does
    // nothing.
    if (fromCache) {
        end(id);
    }
}

void AvatarLoader::encoded(std::uint64_t id)
{
    Load* load = find(id);
    if (load == nullptr) {
        return;
    }
    const auto bytes = load->encodeJob->takeBytes();
    // Dropped before end(), so that ~Load does not cancel a job that has finished.
    load->encodeJob.reset();
    // A failed write costs only the cache entry: decoded() has already dealt with the caller's
    // picture.
    if (!_cache.writeBytesToCache(load->key, Constants::DEFAULT_CACHE_TIME, bytes, FileCache::JPEG_EXTENSION)) {
        DebugConsole::line("AvatarLoader: could not cache avatar " + load->key);
    }
    end(id);
}

void AvatarLoader::fail(std::uint64_t id, const std::string& why)
{
    Load* load = find(id);
    if (load == nullptr) {
        return;
    }
    // Logged before end(), which destroys the key along with the load.
    DebugConsole::line("AvatarLoader: no avatar " + load->key + ": " + why);
    end(id);
}

void AvatarLoader::end(std::uint64_t id)
{
    // Jobs and requests stay alive in their queues for the dispatch that is
    // running; dropping them here is safe.
    _loads.erase(id);
}

} // namespace kwibo
