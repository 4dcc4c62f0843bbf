#pragma once

// An avatar host on a loopback HTTPS server, a fresh file cache, and an
// AvatarLoader over a real HTTP client, decoder and PNG encoder driven by a
// frame clock of the test's own, as the frame loop drives them in the app.

#include "app/AppStateGuard.h"
#include "app/model/constants/Constants.h"
#include "app/model/service/FileCache.h"
#include "app/view/sidemenu/AvatarLoader.h"
#include "harness/HarnessOptions.h"
#include "loopback/LoopbackServer.h"
#include "loopback/TempDirectory.h"
#include "loopback/TestCertificates.h"
#include "platform/display/Bitmap.h"
#include "platform/files/Directories.h"
#include "platform/files/FileSystem.h"
#include "platform/http/HttpClient.h"
#include "platform/media/BitmapDecoder.h"
#include "platform/media/PngEncoder.h"
#include "platform/store/EncryptedStore.h"
#include "platform/time/FrameClock.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kwibo::testing {

using loopback::LoopbackServer;
using loopback::TempDirectory;
using loopback::TestCertificates;

// The bytes of a w x h image file of one opaque colour (0xRRGGBB).
inline std::vector<std::uint8_t> imageFile(int width, int height, std::uint32_t rgb, bool jpeg = false)
{
    platform::Bitmap bitmap(width, height, false, 0xFF000000u | rgb);
    SDL_Surface* surface = bitmap.toSurface();
    std::vector<std::uint8_t> bytes(1 << 20);
    SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    const int failed = jpeg ? IMG_SaveJPG_RW(surface, out, 0, 95) : IMG_SavePNG_RW(surface, out, 0);
    const auto size = static_cast<std::size_t>(SDL_RWtell(out));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    if (failed != 0) {
        throw std::runtime_error("cannot write the test image");
    }
    bytes.resize(size);
    return bytes;
}

inline bool isPng(const std::vector<std::uint8_t>& bytes)
{
    static const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() > sizeof signature && std::equal(std::begin(signature), std::end(signature), bytes.begin());
}

class AvatarLoaderFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { certs_ = std::make_unique<TestCertificates>(); }
    static void TearDownTestSuite() { certs_.reset(); }

    void SetUp() override { platform::Directories::setStorageDirectory(storage_.path()); }

    static platform::HttpClientConfig fastConfig() { return HarnessOptions::quickClient(certs_->caFile()); }

    // Serves a picture of `pixels` x `pixels` for a child at that many pixels.
    std::vector<std::uint8_t> serveAvatar(int childID, int pixels, std::uint32_t rgb, bool jpeg = false)
    {
        auto bytes = imageFile(pixels, pixels, rgb, jpeg);
        server_.reply("GET", avatarPath(childID, pixels),
                      {200, {}, std::string(bytes.begin(), bytes.end()), jpeg ? "image/jpeg" : "image/png", {}});
        return bytes;
    }
    static std::string avatarPath(int childID, int pixels)
    {
        return "/avatar/" + std::to_string(childID) + "/" + std::to_string(pixels);
    }
    std::size_t requestsFor(const std::string& path) const
    {
        std::size_t n = 0;
        for (const auto& request : server_.requests()) {
            n += request.path == path ? 1 : 0;
        }
        return n;
    }

    // The cache file of an avatar entry, as the app writes it.
    std::filesystem::path cacheFile(int childID, int size) const
    {
        return storage_.path() / "cache" / AvatarLoader::cacheKey(childID, size) /
               (std::to_string(Constants::DEFAULT_CACHE_TIME) + FileCache::JPEG_EXTENSION);
    }
    std::optional<std::vector<std::uint8_t>> cached(int childID, int size)
    {
        return cache_.readBytesFromCache(AvatarLoader::cacheKey(childID, size), FileCache::JPEG_EXTENSION);
    }

    // One frame as the loop runs it: network poll, then the frame clock
    // (decoding, encoding slices).
    void frame()
    {
        client_.waitForActivity(std::chrono::milliseconds(client_.hasPending() ? 5 : 0));
        client_.poll();
        clock_.advanceTime(1.0 / 60.0);
    }
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            frame();
        }
        return true;
    }
    // Runs frames until every load has ended (cache writes included).
    bool settle()
    {
        return pumpUntil([this] { return loader_.pendingCount() == 0; });
    }

    static inline std::unique_ptr<TestCertificates> certs_;
    // Puts back the content scale the tests set and the storage directory.
    AppStateGuard appState_;
    TempDirectory storage_;
    LoopbackServer server_{certs_->serverCertFile(), certs_->serverKeyFile()};
    platform::HttpClient client_{fastConfig()};
    platform::FrameClock clock_;
    platform::BitmapDecoder decoder_{clock_};
    platform::PngEncoder encoder_{clock_};
    std::unique_ptr<platform::EncryptedStore> store_ = platform::EncryptedStore::inMemory();
    // Finds its folder on first use, in the storage directory SetUp gives.
    FileCache cache_;
    AvatarLoader loader_{client_, decoder_, encoder_,
                         *store_, cache_,   [this] { return server_.url("/avatar/{0}/{1}"); }};
};

} // namespace kwibo::testing
