/*
 * Drives AvatarLoader through the fixture's loopback server, decoder, encoder and file cache, and
 * checks what reaches the caller, what was requested and what is left on disk. Most tests take one
 * path: a picture is served or put into the cache, load() gets a callback that records the
 * delivery, frames are pumped until something arrives or the work settles, and only then are
 * picture, request count and cache entry compared. Pictures are never handed over inside load(),
 * so the pumping between the call and the checks is essential. Several loops take a new child id
 * for each case, because the cache is shared within a test and an entry left by one case would
 * answer the next.
 */
#include "app/view/sidemenu/AvatarLoader.h"

#include "app/AppStateGuard.h"
#include "app/model/constants/Constants.h"
#include "app/model/service/FileCache.h"
#include "app/view/sidemenu/AvatarImage.h"
#include "platform/debug/DebugCapture.h"
#include "platform/display/TextureSource.h"
#include "platform/files/FileSystem.h"
#include "platform/media/BitmapDecoder.h"
#include "support/FlatPng.h"
#include "support/HttpPump.h"

#include "app/view/sidemenu/AvatarTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace kwibo {
namespace {

using platform::FileSystem;

// Where a load's picture ends up, and when.
struct Shown {
    // Null until a delivery comes; a second delivery would replace the first, which is why the
    // calls are counted as well.
    std::unique_ptr<AvatarImage> picture;
    int calls = 0;

    // The callback holds a pointer to this object, so a Shown has to stay at the same address and
    // outlive the pumping that may call it.
    AvatarLoader::Deliver deliver()
    {
        return [this](std::unique_ptr<AvatarImage> image) {
            ++calls;
            picture = std::move(image);
        };
    }
    // Reads the top left pixel with alpha in the highest byte: a picture served as 0x3366CC gives
    // 0xFF3366CC. It dereferences the picture, so a delivery must have come first.
    std::uint32_t firstPixel() const { return picture->texture()->source()->pixels().front(); }
};

// A failed read gives an empty vector, so a missing file fails the comparison that follows instead
// of ending the test here.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path)
{
    auto bytes = FileSystem::readBytes(path);
    return bytes.ok() ? bytes.value() : std::vector<std::uint8_t>{};
}

using AvatarLoaderTest = testing::AvatarLoaderFixture;

TEST(AvatarLoaderAddressTest, KeyIsChildAndPointsAddressIsChildAndPixels)
{
    const testing::AppStateGuard appState;
    struct Case {
        int child;
        int size;
        double factor;
        const char* key;
        const char* url;
    };
    // The key keeps the points while the address multiplies them by the scale: 50 points at factor
    // 1.5 keep the key 7-50 but ask for 50 x 1.5 = 75 pixels.
    const Case cases[] = {
        {7, 50, 1.0, "7-50", "https://a.invalid/avatar/7/50"},
        {7, 40, 1.0, "7-40", "https://a.invalid/avatar/7/40"},
        {7, 50, 1.5, "7-50", "https://a.invalid/avatar/7/75"},
        {7, 40, 1.5, "7-40", "https://a.invalid/avatar/7/60"},
        {12, 50, 2.0, "12-50", "https://a.invalid/avatar/12/100"},
        {12, 40, 2.0, "12-40", "https://a.invalid/avatar/12/80"},
        // Not a size the app uses: the pixels stay a decimal number.
        {3, 41, 1.5, "3-41", "https://a.invalid/avatar/3/61.5"},
    };
    for (const auto& c : cases) {
        // Neither function takes the factor as an argument, so it has to be set before they are
        // called.
        Constants::setContentScaleFactor(c.factor);
        EXPECT_EQ(AvatarLoader::cacheKey(c.child, c.size), c.key);
        EXPECT_EQ(AvatarLoader::avatarURL("https://a.invalid/avatar/{0}/{1}", c.child, c.size), c.url);
    }
}

// Both sizes of one child at each content scale: the picture shows S points
// from S x factor pixels, is shown before its encoding has finished, and is
// written back as PNG under its own key.
TEST_F(AvatarLoaderTest, DownloadedAvatarIsShownAtItsPointsAndWrittenBackAsPng)
{
    // The pixel counts are 50 and 40 points times the factor, so 1.5 gives 75 and 60. The child
    // differs per factor because the key leaves the scale out: the same child would be found in
    // the cache in the second round and never requested.
    struct Case {
        double factor;
        int child;
        int rowPixels;
        int barPixels;
    };
    const Case cases[] = {{1.0, 21, 50, 40}, {1.5, 22, 75, 60}, {2.0, 23, 100, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE("factor " + std::to_string(c.factor));
        Constants::setContentScaleFactor(c.factor);
        serveAvatar(c.child, c.rowPixels, 0x3366CC);
        // This is the JPEG the checks below speak of, so its colour is compared with a tolerance,
        // while the row's first pixel is compared exactly.
        serveAvatar(c.child, c.barPixels, 0xCC6633, true);

        Shown row;
        Shown bar;
        // Starts as true so that the check below passes only if the callback really ran and found
        // no entry.
        bool writtenBeforeShown = true;
        // Looks into the cache at the very moment of delivery, then passes the picture on to the
        // recorder. Looking after the pumping would be too late to tell which came first.
        auto rowConnection =
            loader_.load(c.child, AvatarLoader::ROW_AVATAR_SIZE, [&](std::unique_ptr<AvatarImage> image) {
                writtenBeforeShown = cached(c.child, 50).has_value();
                row.deliver()(std::move(image));
            });
        auto barConnection = loader_.load(c.child, AvatarLoader::BAR_AVATAR_SIZE, bar.deliver());
        EXPECT_EQ(row.calls + bar.calls, 0) << "a picture never comes from inside load()";
        ASSERT_TRUE(pumpUntil([&] { return row.calls == 1 && bar.calls == 1; }));
        EXPECT_FALSE(writtenBeforeShown) << "shown without waiting for the encoding";

        // The tuples hold pointers because a Shown owns its picture through a unique_ptr and
        // cannot be copied.
        for (const auto& [shown, size, pixels] :
             {std::tuple{&row, 50, c.rowPixels}, std::tuple{&bar, 40, c.barPixels}}) {
            EXPECT_FLOAT_EQ(shown->picture->width(), static_cast<float>(size));
            EXPECT_FLOAT_EQ(shown->picture->height(), static_cast<float>(size));
            EXPECT_EQ(shown->picture->texture()->nativeWidth(), pixels);
            EXPECT_EQ(requestsFor(avatarPath(c.child, pixels)), 1u);
        }
        EXPECT_EQ(row.firstPixel(), 0xFF3366CCu);

        // The wait above ended with the deliveries; the entries can be examined only once the
        // encoding and writing have finished too.
        ASSERT_TRUE(settle());
        for (const auto& [size, pixels, rgb] :
             {std::tuple{50, c.rowPixels, 0x3366CCu}, std::tuple{40, c.barPixels, 0xCC6633u}}) {
            ASSERT_TRUE(FileSystem::exists(cacheFile(c.child, size))) << size;
            const auto bytes = cached(c.child, size);
            ASSERT_TRUE(bytes.has_value());
            EXPECT_TRUE(testing::isPng(*bytes)) << "the served JPEG is stored as PNG";
            std::string error;
            const auto bitmap = platform::BitmapDecoder::decodeNow(*bytes, error);
            ASSERT_EQ(bitmap.width(), pixels) << error;
            // JPEG is lossy: near the served colour, not equal to it.
            const std::uint32_t pixel = bitmap.getPixel32(pixels / 2, pixels / 2) & 0xFFFFFF;
            // Compares blue, green and red in turn, each within 8 levels: the blue of 0xCC6633 is
            // 0x33 = 51, so 43 to 59 is accepted.
            for (int shift : {0, 8, 16}) {
                EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF), static_cast<int>((rgb >> shift) & 0xFF), 8);
            }
        }
        // Counted again after settling, since finishing the write must not deliver the picture a
        // second time.
        EXPECT_EQ(row.calls, 1);
        EXPECT_EQ(bar.calls, 1);
    }
}

TEST_F(AvatarLoaderTest, CachedAvatarIsShownWithoutRequestAndNotEncodedOrWrittenAgain)
{
    // Green in the cache and red on the server, so the colour alone tells which of the two was
    // shown.
    const auto stored = testing::imageFile(50, 50, 0x00AA00);
    ASSERT_TRUE(cache_.writeBytesToCache("7-50", 3600, stored, FileCache::JPEG_EXTENSION));
    serveAvatar(7, 50, 0xAA0000);
    // Taken before the load, because a rewrite with identical bytes would pass the content
    // comparison and show only in the file's time.
    const auto modified = std::filesystem::last_write_time(cacheFile(7, 50));

    Shown shown;
    auto connection = loader_.load(7, 50, shown.deliver());
    ASSERT_TRUE(pumpUntil([&] { return shown.calls == 1; }));
    EXPECT_EQ(shown.firstPixel(), 0xFF00AA00u) << "the cached picture, not the server's";
    // Has to be checked before settle(): afterwards the queue would be empty even if an encoding
    // had been started.
    EXPECT_EQ(encoder_.numQueued(), 0u);
    EXPECT_EQ(loader_.pendingCount(), 0u) << "nothing left to write";
    ASSERT_TRUE(settle());
    EXPECT_EQ(server_.requestCount(), 0u);
    EXPECT_EQ(readFile(cacheFile(7, 50)), stored);
    EXPECT_EQ(std::filesystem::last_write_time(cacheFile(7, 50)), modified);
}

TEST_F(AvatarLoaderTest, ExpiredEntryIsDownloadedAndWrittenBackAfterAnEarlierCachedLoad)
{
    ASSERT_TRUE(
        cache_.writeBytesToCache("7-50", 3600, testing::imageFile(50, 50, 0x00AA00), FileCache::JPEG_EXTENSION));
    serveAvatar(7, 50, 0xAA0000);
    Shown first;
    // This load is answered by the green entry without a request, so the single request counted at
    // the end can only belong to the second load.
    auto c1 = loader_.load(7, 50, first.deliver());
    ASSERT_TRUE(settle());
    ASSERT_EQ(first.calls, 1);
    EXPECT_EQ(server_.requestCount(), 0u);

    // An hour on, the entry has expired: the next row downloads it again.
    const auto created = FileSystem::creationTimeMs(cacheFile(7, 50)).value();
    // The clock is set from the file's own creation time, not from the time of the test run. It
    // stands at exactly 3600 x 1000 = 3,600,000 ms after creation, so the entry must count as
    // expired on reaching its age, not just after passing it.
    cache_.setNow([created] { return created + std::int64_t{3600} * 1000; });
    Shown second;
    auto c2 = loader_.load(7, 50, second.deliver());
    ASSERT_TRUE(settle());
    cache_.setNow({});
    ASSERT_EQ(second.calls, 1);
    EXPECT_EQ(second.firstPixel(), 0xFFAA0000u);
    EXPECT_EQ(requestsFor("/avatar/7/50"), 1u);
    const auto written = readFile(cacheFile(7, 50));
    EXPECT_TRUE(testing::isPng(written));
    std::string error;
    EXPECT_EQ(platform::BitmapDecoder::decodeNow(written, error).getPixel32(0, 0), 0xFFAA0000u) << error;
}

TEST_F(AvatarLoaderTest, FailedDownloadShowsNothingWritesNothingAndIsNotRetried)
{
    struct Case {
        const char* name;
        int child;
        // A function rather than a stored reply, because a dropped connection is set up through a
        // different server call than an answer with a status.
        std::function<void(loopback::LoopbackServer&, const std::string&)> route;
    };
    const Case cases[] = {
        {"not found", 31,
         [](loopback::LoopbackServer& s, const std::string& path) {
             s.reply("GET", path, {404, {}, "<html>", "text/html", {}});
         }},
        {"server error", 32,
         [](loopback::LoopbackServer& s, const std::string& path) {
             s.reply("GET", path, {500, {}, "", "text/plain", {}});
         }},
        {"not an image", 33,
         [](loopback::LoopbackServer& s, const std::string& path) {
             // The status is 200, so the download itself succeeds and the load has to fail on the
             // bytes.
             s.reply("GET", path, {200, {}, "GIF89a?", "image/gif", {}});
         }},
        {"connection dropped", 34,
         [](loopback::LoopbackServer& s, const std::string& path) {
             s.dropConnection("GET", path, std::string(400, 'x'));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = avatarPath(c.child, 50);
        c.route(server_, path);
        // Must exist before load() so that it catches the line written while the load fails.
        platform::DebugCapture debug;

        Shown shown;
        auto connection = loader_.load(c.child, 50, shown.deliver());
        ASSERT_TRUE(settle());
        // A few more frames: a retry would show here.
        for (int i = 0; i < 30; ++i) {
            frame();
        }
        EXPECT_EQ(shown.calls, 0);
        EXPECT_EQ(requestsFor(path), 1u);
        // Asks for the directory, not just the file: a failed load must not even create the place
        // where its entry would go.
        EXPECT_FALSE(FileSystem::exists(cacheFile(c.child, 50).parent_path()));
        EXPECT_TRUE(debug.contains("no avatar " + AvatarLoader::cacheKey(c.child, 50)))
            << "one debug line, no message to the parent";
    }
}

TEST_F(AvatarLoaderTest, UnreachableOrPlainHttpHostShowsNothing)
{
    const char* templates[] = {
        // Nothing listens on port 1.
        "https://127.0.0.1:1/avatar/{0}/{1}",
        // Children's pictures only travel over TLS, whoever set the address.
        "http://127.0.0.1:1/avatar/{0}/{1}",
    };
    for (const char* address : templates) {
        SCOPED_TRACE(address);
        // A loader of its own, since the address is given at construction; it shares the fixture's
        // client, decoder, encoder and cache. Child 7 can serve both rounds because neither leaves
        // an entry behind.
        AvatarLoader loader(client_, decoder_, encoder_, *store_, cache_, [address] { return std::string(address); });
        Shown shown;
        auto connection = loader.load(7, 50, shown.deliver());
        // No picture will come to wait for, so the end of the load is read from this loader's own
        // pending count.
        ASSERT_TRUE(pumpUntil([&] { return loader.pendingCount() == 0; }));
        EXPECT_EQ(shown.calls, 0);
        EXPECT_FALSE(cached(7, 50).has_value());
    }
}

TEST_F(AvatarLoaderTest, UnreadableCachedEntryIsDownloadedAfreshAndReplaced)
{
    // Begins like a PNG and then breaks off, so the entry is found and read but cannot be decoded.
    const std::vector<std::uint8_t> cut = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0};
    ASSERT_TRUE(cache_.writeBytesToCache("7-50", 3600, cut, FileCache::JPEG_EXTENSION));
    serveAvatar(7, 50, 0x123456);
    Shown shown;
    auto connection = loader_.load(7, 50, shown.deliver());
    ASSERT_TRUE(settle());
    ASSERT_EQ(shown.calls, 1);
    EXPECT_EQ(shown.firstPixel(), 0xFF123456u);
    EXPECT_EQ(requestsFor("/avatar/7/50"), 1u);
    EXPECT_TRUE(testing::isPng(readFile(cacheFile(7, 50))));
    EXPECT_NE(readFile(cacheFile(7, 50)), cut);
}

// The row went (or the bar moved on) before the picture came.
TEST_F(AvatarLoaderTest, DisconnectedLoadBuildsNothingButStillWritesItsDownload)
{
    serveAvatar(7, 50, 0x3366CC);
    Shown downloaded;
    auto connection = loader_.load(7, 50, downloaded.deliver());
    // No frame has run since load(), so the callback is gone before the answer can be handled. The
    // download goes on regardless.
    connection.disconnect();
    ASSERT_TRUE(settle());
    EXPECT_EQ(downloaded.calls, 0);
    EXPECT_EQ(requestsFor("/avatar/7/50"), 1u);
    ASSERT_TRUE(cached(7, 50).has_value()) << "written under the child the load was for";

    // The second round takes the cached path: the entry written above answers it, so the request
    // count stays at 1.
    Shown fromCache;
    auto second = loader_.load(7, 50, fromCache.deliver());
    second.disconnect();
    ASSERT_TRUE(settle());
    EXPECT_EQ(fromCache.calls, 0);
    EXPECT_EQ(requestsFor("/avatar/7/50"), 1u);
}

TEST_F(AvatarLoaderTest, LoaderDestroyedMidLoadEndsQuietly)
{
    // Puts the two loads at different stages when the loader goes: 7 is still waiting for its
    // answer, while 8 has its bytes and waits to be decoded.
    server_.neverAnswer("GET", "/avatar/7/50");
    serveAvatar(8, 50, 0x3366CC);
    // Both recorders are declared outside the loader's scope, so a late callback would be counted
    // rather than write into a destroyed object.
    Shown waiting;
    Shown decoding;
    {
        AvatarLoader loader(client_, decoder_, encoder_, *store_, cache_,
                            [this] { return server_.url("/avatar/{0}/{1}"); });
        auto c1 = loader.load(7, 50, waiting.deliver());
        auto c2 = loader.load(8, 50, decoding.deliver());
        // Only the network moves: 8's picture waits for its decoding.
        ASSERT_TRUE(testing::pumpUntil(client_, [this] { return decoder_.numPending() > 0; }));
    }
    // The decoder belongs to the fixture and outlives the loader, so these frames give 8's pending
    // decoding the chance to finish with nobody left to receive it.
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_EQ(waiting.calls + decoding.calls, 0);
    EXPECT_FALSE(cached(8, 50).has_value());
}

// The cache key holds points only, so an entry written at another content
// scale, or a server answering with another size, brings other pixels: the
// picture still fills its 40-point slot exactly, from no more pixels than
// the slot needs at this scale.
TEST_F(AvatarLoaderTest, PictureFillsItsSlotWhateverItsPixels)
{
    struct Case {
        const char* name;
        double factor;
        bool cachedEntry;
        int pixels;
        // The smaller of the pixels available and 40 x factor: 200 pixels at scale 2 come down to
        // 80, while an 80-pixel entry at scale 2 stays as it is.
        int decodedPixels;
    };
    const Case cases[] = {
        {"80-pixel entry at scale 1", 1.0, true, 80, 40},
        {"80-pixel entry at scale 2", 2.0, true, 80, 80},
        {"200-pixel answer at scale 1", 1.0, false, 200, 40},
        {"200-pixel answer at scale 2", 2.0, false, 200, 80},
    };
    int child = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Constants::setContentScaleFactor(c.factor);
        // Gives the cases children 41 to 44, so that each has a key without an earlier entry.
        ++child;
        const auto picture = testing::imageFile(c.pixels, c.pixels, 0x3366CC);
        if (c.cachedEntry) {
            ASSERT_TRUE(
                cache_.writeBytesToCache(AvatarLoader::cacheKey(child, 40), 3600, picture, FileCache::JPEG_EXTENSION));
        } else {
            // The address carries the pixels the loader asks for, 80 at scale 2, while the body
            // holds a picture of c.pixels, here 200.
            server_.reply("GET", avatarPath(child, static_cast<int>(40 * c.factor)),
                          {200, {}, std::string(picture.begin(), picture.end()), "image/png", {}});
        }
        Shown shown;
        auto connection = loader_.load(child, AvatarLoader::BAR_AVATAR_SIZE, shown.deliver());
        ASSERT_TRUE(settle());
        ASSERT_EQ(shown.calls, 1);
        const auto bounds = shown.picture->bounds();
        EXPECT_EQ(bounds.width, 40.0f);
        EXPECT_EQ(bounds.height, 40.0f);
        EXPECT_EQ(shown.picture->texture()->nativeWidth(), c.decodedPixels) << "shrunk while decoded";
        EXPECT_EQ(shown.firstPixel(), 0xFF3366CCu);
        // Only downloads are looked at here, since a picture that came from the cache is not
        // written again.
        if (!c.cachedEntry) {
            std::string error;
            const auto written = platform::BitmapDecoder::decodeNow(*cached(child, 40), error);
            EXPECT_EQ(written.width(), c.decodedPixels) << "the cache keeps the shrunk picture" << error;
        }
    }
}

// Pictures far larger than any slot: up to MAX_SOURCE_PIXELS across they
// are shrunk while decoded; beyond it they are refused from their header,
// before anything is allocated, and show nothing, as a failed download.
TEST_F(AvatarLoaderTest, HugeAvatarIsShrunkOrRefusedFromItsHeader)
{
    struct Case {
        int child;
        std::uint32_t pixels;
        bool shown;
    };
    // 1024 and 1025 lie on either side of the limit, which is itself still accepted.
    const Case cases[] = {{51, 1024, true}, {52, 1025, false}, {53, 4096, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixels);
        const auto file = kwibo::testing::flatPng(c.pixels, c.pixels, 0xFFCC6633);
        server_.reply("GET", avatarPath(c.child, 50),
                      {200, {}, std::string(file.begin(), file.end()), "image/png", {}});
        platform::DebugCapture debug;
        Shown shown;
        auto connection = loader_.load(c.child, 50, shown.deliver());
        ASSERT_TRUE(settle());
        EXPECT_EQ(requestsFor(avatarPath(c.child, 50)), 1u);
        if (c.shown) {
            ASSERT_EQ(shown.calls, 1);
            EXPECT_EQ(shown.picture->bounds().width, 50.0f);
            // 50 points at a scale of 1 need 50 pixels, so the 1024 of the source are shrunk to
            // that.
            EXPECT_EQ(shown.picture->texture()->nativeWidth(), 50);
            EXPECT_EQ(shown.firstPixel(), 0xFFCC6633u);
        } else {
            EXPECT_EQ(shown.calls, 0);
            EXPECT_FALSE(cached(c.child, 50).has_value());
            const std::string size = std::to_string(c.pixels);
            // NOLINTNEXTLINE(performance-inefficient-string-concatenation): one message per case
            EXPECT_TRUE(debug.contains("refused png of " + size + " x " + size));
            EXPECT_TRUE(debug.contains("no avatar " + AvatarLoader::cacheKey(c.child, 50)));
        }
    }
}

// Twenty children whose cached pictures are each a megapixel: the rows get
// them one frame apiece, never all in one long frame.
TEST_F(AvatarLoaderTest, ManyLargeCachedAvatarsArriveOverSeveralFrames)
{
    const auto file = kwibo::testing::flatPng(1024, 1024, 0xFF3366CC);
    constexpr int kChildren = 20;
    // Sized once and never grown: each callback keeps the address of its element, which a
    // reallocation would move.
    std::vector<Shown> shown(kChildren);
    std::vector<platform::Connection> connections;
    // All twenty loads are started before the first frame runs, so they are all waiting at once
    // and could pile up in one frame if nothing spread them.
    for (int i = 0; i < kChildren; ++i) {
        ASSERT_TRUE(
            cache_.writeBytesToCache(AvatarLoader::cacheKey(60 + i, 50), 3600, file, FileCache::JPEG_EXTENSION));
        connections.push_back(loader_.load(60 + i, 50, shown[static_cast<std::size_t>(i)].deliver()));
    }
    int frames = 0;
    int mostInOneFrame = 0;
    int delivered = 0;
    // The limit of 100 frames lets a load that never arrives fail the count below instead of
    // hanging the test.
    while (delivered < kChildren && frames < 100) {
        frame();
        ++frames;
        int now = 0;
        for (const auto& s : shown) {
            now += s.calls;
        }
        // The total minus the total of the frame before gives this frame's deliveries: 3 before
        // and 4 now means 1.
        mostInOneFrame = std::max(mostInOneFrame, now - delivered);
        delivered = now;
    }
    EXPECT_EQ(delivered, kChildren);
    // A maximum of one per frame also means that twenty pictures need at least twenty frames,
    // which the next check states.
    EXPECT_EQ(mostInOneFrame, 1);
    EXPECT_GE(frames, kChildren);
    for (const auto& s : shown) {
        ASSERT_NE(s.picture, nullptr);
        EXPECT_EQ(s.picture->texture()->nativeWidth(), 50);
    }
    EXPECT_EQ(server_.requestCount(), 0u);
}

} // namespace
} // namespace kwibo
