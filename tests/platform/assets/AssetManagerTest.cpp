/*
 * Checks asset loading against real files: a fixture writes small PNG, WAV and atlas files into a
 * temporary application directory, and an AssetManager loads them while the tests advance a frame
 * clock by hand. Folders are enqueued first, then handed over by loadQueue, and nothing is
 * reported until the clock moves. The tests watch the reported ratios, the lookups by name and the
 * captured debug lines. Later ones interrupt that path by purging, disposing or destroying the
 * manager, and one resets the renderer's device.
 */
#include "platform/assets/AssetManager.h"

#include "platform/debug/DebugCapture.h"
#include "platform/display/Bitmap.h"
#include "platform/display/RenderContext.h"
#include "platform/display/TextureSource.h"
#include "platform/files/Directories.h"
#include "platform/files/FileSystem.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundPlayer.h"
#include "platform/time/FrameClock.h"

#include "loopback/TempDirectory.h"
#include "support/ProcessStateGuard.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

namespace kwibo::platform {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Encodes a single-colour image through a memory stream, so expected sizes and pixels follow
// directly from the arguments. The colour is 0xAARRGGBB.
std::vector<std::uint8_t> pngOf(int w, int h, std::uint32_t argb)
{
    Bitmap bitmap(w, h, true, argb);
    // Raw pixel size plus 4096 bytes for the PNG's own overhead: a memory stream cannot grow, so
    // the buffer must be large enough before saving. A 6 x 3 image gets 72 + 4096 bytes.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(w * h) * 4 + 4096);
    SDL_Surface* surface = bitmap.toSurface();
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The 0 leaves the stream open after saving; its position is still needed to cut the buffer
    // down to the bytes written.
    IMG_SavePNG_RW(surface, rw, 0);
    buffer.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    return buffer;
}

// Builds the WAV by hand: a 44-byte header, then 110250 samples of two bytes. Five seconds is long
// enough for a sound to be still playing some frames after it was started, which the purge test
// relies on.
std::vector<std::uint8_t> shortWav()
{
    // 16-bit mono, 22050 Hz, 5 s of a ramp.
    const std::uint32_t samples = 110250;
    std::vector<std::uint8_t> b;
    // Appends the lowest bytes of v, low byte first, whatever the byte order of the machine:
    // put(22050, 2) would give 0x22, 0x56.
    auto put = [&b](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    auto tag = [&b](const char* t) {
        for (int i = 0; i < 4; ++i) {
            b.push_back(static_cast<std::uint8_t>(t[i]));
        }
    };
    tag("RIFF");
    // Counts what follows this field: 36 more header bytes and the samples, here 36 + 220500 =
    // 220536.
    put(36 + samples * 2, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(22050, 4);
    // Bytes a second: 22050 samples of 2 bytes. It has to agree with the sample rate above and the
    // block size below.
    put(44100, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // The ramp restarts every 64 samples and peaks at 63 * 500 = 31500, which still fits a
        // signed 16-bit sample.
        put((i % 64) * 500, 2);
    }
    return b;
}

class AssetManagerTest : public ::testing::Test {
protected:
    // Lays out the same tree for each test: a good folder in two scales, a sound folder and a
    // folder of broken files. A fatal failure in here keeps the test body from running.
    void SetUp() override
    {
        Directories::setApplicationDirectory(root_);
        // 6 pixels at scale 1.5 make 4 points; the 2x needle below has 8 pixels and so the same 4
        // points. The tests compare widths in points.
        write("assets/meter/1.5x/needle.png", pngOf(6, 3, 0xFF00FF00));
        write("assets/meter/1.5x/dial.png", pngOf(30, 15, 0xFFFF0000));
        write("assets/meter/1.5x/sheet.png", pngOf(12, 6, 0xFF0000FF));
        // The star region is 3 pixels wide, so 2 points at this scale.
        write("assets/meter/1.5x/sheet.atlas.json",
              R"({"image": "sheet.png", "regions": {"star": {"x": 0, "y": 0, "w": 3, "h": 3}}})");
        write("assets/meter/1.5x/notes.txt", "not an asset");
        for (const char* name : {"button", "glow", "shadow"}) {
            write(std::string("assets/meter/1.5x/") + name + ".png", pngOf(3, 3, 0xFF808080));
        }
        write("assets/meter/2x/needle.png", pngOf(8, 4, 0xFF00FF00));
        write("assets/sounds/meter/build.wav", shortWav());
        write("assets/sounds/meter/score_0.wav", shortWav());
        write("assets/broken/1x/good.png", pngOf(2, 2, 0xFFFFFFFF));
        // The PNG signature is intact and only the rest is garbage, so the file looks like a PNG
        // until it is decoded.
        write("assets/broken/1x/corrupt.png", "\x89PNG\r\n\x1a\n garbage");
        write("assets/broken/1x/huge.png", hugePngHeader());
        // The region is 99 pixels wide while bad.png has 4. The atlas names no image, yet bad.png
        // beside it is expected not to turn up as a texture of its own.
        write("assets/broken/1x/bad.atlas.json", R"({"regions": {"x": {"x": 0, "y": 0, "w": 99, "h": 1}}})");
        write("assets/broken/1x/bad.png", pngOf(4, 4, 0xFF000000));
        write("assets/broken/1x/lost.atlas.json", R"({"image": "nowhere.png", "regions": {}})");
        // The path leads to a file that exists, so the refusal must come from leaving the folder
        // and not from a missing image.
        write("assets/broken/1x/sneaky.atlas.json", R"({"image": "../1x/good.png", "regions": {}})");
        write("assets/broken/1x/fake.wav", "RIFF");
    }

    // Takes a valid 1 x 1 PNG and patches its width, which IHDR keeps in bytes 16 to 19 with the
    // highest byte first: 00 01 00 01 is 65537. The file stays tiny while claiming a huge image.
    static std::vector<std::uint8_t> hugePngHeader()
    {
        auto b = pngOf(1, 1, 0);
        b[16] = 0x00;
        b[17] = 0x01; // width 65536 + 1
        return b;
    }

    // ASSERT macros need a void function and leave only this helper; the calls after it in SetUp
    // still run.
    void write(const std::string& relative, const std::vector<std::uint8_t>& bytes)
    {
        ASSERT_TRUE(FileSystem::createDirectories((root_ / relative).parent_path()).ok());
        ASSERT_TRUE(FileSystem::writeBytes(root_ / relative, bytes).ok());
    }
    void write(const std::string& relative, std::string_view text)
    {
        // The explicit vector selects the byte overload; passing text on would call this one
        // again.
        write(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    // Frames until the progress reports 1 (or a limit); the ratios heard.
    std::vector<double> loadAll(AssetManager& manager, int maxFrames = 100)
    {
        // The handler writes into this local list, and the loop reads its last entry to know when
        // to stop. With the frame limit a stuck load ends as a failed expectation in the caller
        // instead of a hang.
        std::vector<double> ratios;
        manager.loadQueue([&ratios](double r) { ratios.push_back(r); });
        EXPECT_TRUE(ratios.empty()) << "never inside loadQueue";
        for (int i = 0; i < maxFrames && (ratios.empty() || ratios.back() < 1.0); ++i) {
            clock_.advanceTime(kFrame);
        }
        return ratios;
    }

    // Order matters in these members: root_ is initialised from temp_, so temp_ must be declared
    // first. Destruction runs the other way, with the clock going first and processState_ last.
    kwibo::testing::ProcessStateGuard processState_;
    const kwibo::loopback::TempDirectory temp_;
    const std::filesystem::path root_ = temp_.path();
    FrameClock clock_;
};

// Whole scales must come out without decimals, "1x" and not "1.0x", or the folder would not be
// found. A path without a scale placeholder passes through unchanged.
TEST_F(AssetManagerTest, ResolvesFolderPatternsWithTheFormattedScale)
{
    struct Case {
        float scale;
        const char* expected;
    };
    for (const auto& c :
         {Case{1.0f, "assets/meter/1x"}, Case{1.5f, "assets/meter/1.5x"}, Case{2.0f, "assets/meter/2x"}}) {
        AssetManager manager(c.scale, clock_);
        EXPECT_EQ(manager.resolve(AssetManager::scaledFolder("meter")), c.expected);
        EXPECT_EQ(manager.resolve("assets/sounds/meter"), "assets/sounds/meter");
    }
}

TEST_F(AssetManagerTest, LoadsFoldersOverSeveralFramesAndFindsByName)
{
    SoundPlayer player("dummy");
    AssetManager manager(1.5f, clock_, &player);
    manager.enqueueFolder(AssetManager::scaledFolder("meter"));
    manager.enqueueFolder("assets/sounds/meter");
    // Has to exist before the load starts, since the line about notes.txt is written while the
    // folder is processed.
    DebugCapture capture;
    const auto ratios = loadAll(manager);

    ASSERT_FALSE(ratios.empty());
    EXPECT_EQ(ratios.back(), 1.0);
    // Consumers take 1.0 as the end of the load, so it must come exactly once. The ratios before
    // it may repeat but not fall, which is what is_sorted checks.
    EXPECT_EQ(std::count(ratios.begin(), ratios.end(), 1.0), 1);
    EXPECT_GE(ratios.size(), 3u) << "a few files per frame";
    EXPECT_TRUE(std::is_sorted(ratios.begin(), ratios.end()));
    EXPECT_FALSE(manager.isLoading());
    EXPECT_FALSE(clock_.hasFrameListeners()) << "idle managers leave the clock alone";

    // The list is in name order and holds plain textures only: neither the atlas image "sheet" nor
    // the region "star" appears, although getTexture finds "star" below.
    EXPECT_EQ(manager.textureNames(), (std::vector<std::string>{"button", "dial", "glow", "needle", "shadow"}));
    auto needle = manager.getTexture("needle");
    ASSERT_NE(needle, nullptr);
    EXPECT_FLOAT_EQ(needle->scale(), 1.5f);
    EXPECT_FLOAT_EQ(needle->width(), 4.0f);
    EXPECT_EQ(manager.getTexture("sheet"), nullptr) << "an atlas image is not also a texture";
    ASSERT_NE(manager.getAtlas("sheet"), nullptr);
    auto star = manager.getTexture("star");
    ASSERT_NE(star, nullptr) << "atlas regions are found by name too";
    EXPECT_FLOAT_EQ(star->width(), 2.0f);
    EXPECT_NE(manager.getSound("build"), nullptr);
    EXPECT_NE(manager.getSound("score_0"), nullptr);
    // Textures and sounds are looked up separately, so a texture's name finds no sound.
    EXPECT_EQ(manager.getSound("needle"), nullptr);
    EXPECT_TRUE(capture.contains("notes.txt"));
}

TEST_F(AssetManagerTest, AFileFilterLeavesOutTexturesAndAtlasesWithTheirImages)
{
    AssetManager manager(1.5f, clock_);
    // Returns true for files to keep. rfind with position 0 can match only at the start, so it
    // works as a prefix test that drops both sheet.png and sheet.atlas.json; the needle is dropped
    // by its full name.
    manager.setFileFilter([](const std::string& name) { return name != "needle.png" && name.rfind("sheet", 0) != 0; });
    manager.enqueueFolder(AssetManager::scaledFolder("meter"));
    const auto ratios = loadAll(manager);
    ASSERT_FALSE(ratios.empty());
    EXPECT_EQ(ratios.back(), 1.0);
    EXPECT_EQ(manager.textureNames(), (std::vector<std::string>{"button", "dial", "glow", "shadow"}));
    EXPECT_EQ(manager.getAtlas("sheet"), nullptr);
    EXPECT_EQ(manager.getTexture("sheet"), nullptr) << "a left-out atlas's image does not load on its own";
    EXPECT_EQ(manager.getTexture("star"), nullptr);
}

// A broken file or folder counts as processed: the ratio still reaches 1, the good file is
// available, and each failure leaves one debug line. The total at the end also catches a failure
// reported twice.
TEST_F(AssetManagerTest, FailuresStillReachOneWithOneLineEach)
{
    // Made without a sound player, which is why fake.wav is reported for that reason.
    AssetManager manager(1.0f, clock_);
    manager.enqueueFolder(AssetManager::scaledFolder("broken"));
    manager.enqueueFolder(AssetManager::scaledFolder("missing"));
    DebugCapture capture;
    const auto ratios = loadAll(manager);
    ASSERT_FALSE(ratios.empty());
    EXPECT_EQ(ratios.back(), 1.0);

    EXPECT_NE(manager.getTexture("good"), nullptr);
    for (const char* name : {"corrupt", "huge", "bad", "fake"}) {
        EXPECT_EQ(manager.getTexture(name), nullptr) << name;
    }
    EXPECT_EQ(manager.numAtlases(), 0u);
    EXPECT_EQ(manager.numSounds(), 0u);
    for (const char* fragment : {"cannot list folder", "corrupt.png", "refused png", "bad.atlas.json", "nowhere.png",
                                 "outside its folder", "no sound player"}) {
        EXPECT_TRUE(capture.contains(fragment)) << fragment;
    }
    // missing folder, corrupt, huge, bad atlas, lost atlas, sneaky atlas, fake.wav
    EXPECT_EQ(capture.lines().size(), 7u);
}

TEST_F(AssetManagerTest, EmptyQueueReportsOneOnTheNextFrameAndLoadsRunInTurn)
{
    AssetManager manager(2.0f, clock_);
    std::vector<std::string> heard;
    // Takes the queue as it stands now, which is empty. The folder enqueued afterwards belongs to
    // the second loadQueue.
    manager.loadQueue([&](double r) { heard.push_back("empty " + std::to_string(r)); });
    manager.enqueueFolder(AssetManager::scaledFolder("meter"));
    manager.loadQueue([&](double r) {
        if (r == 1.0) {
            heard.push_back("meter done");
        }
    });
    EXPECT_TRUE(heard.empty());
    clock_.advanceTime(kFrame);
    // The second load has not finished by this frame, so loads do not overtake each other.
    // std::to_string writes six decimals.
    EXPECT_EQ(heard, (std::vector<std::string>{"empty 1.000000"}));
    for (int i = 0; i < 10; ++i) {
        clock_.advanceTime(kFrame);
    }
    EXPECT_EQ(heard.back(), "meter done");
    EXPECT_NE(manager.getTexture("needle"), nullptr);
    EXPECT_FLOAT_EQ(manager.getTexture("needle")->width(), 4.0f);
}

TEST_F(AssetManagerTest, PurgeFreesEverythingButPlayingSoundsGoOn)
{
    // Declared before the manager, which holds a pointer to it, so it is destroyed after the
    // manager.
    SoundPlayer player("dummy");
    ASSERT_TRUE(player.openDevice());
    player.attach(clock_);
    AssetManager manager(1.5f, clock_, &player);
    manager.enqueueFolder(AssetManager::scaledFolder("meter"));
    manager.enqueueFolder("assets/sounds/meter");
    loadAll(manager);
    // Keeping these pointers across the purge lets the test ask the texture objects themselves
    // whether they were disposed; the manager no longer finds them by then.
    auto needle = manager.getTexture("needle");
    auto star = manager.getTexture("star");
    ASSERT_TRUE(needle && star);
    ASSERT_TRUE(manager.getSound("build")->play());

    manager.purge();
    EXPECT_TRUE(needle->disposed());
    EXPECT_TRUE(star->disposed());
    EXPECT_EQ(manager.getTexture("needle"), nullptr);
    EXPECT_EQ(manager.getAtlas("sheet"), nullptr);
    EXPECT_EQ(manager.getSound("build"), nullptr);
    clock_.advanceTime(kFrame);
    EXPECT_EQ(player.numPlaying(), 1) << "the play survives the purge";
    // Stops every mixer channel. The player's count is read after one more frame, when it has had
    // a chance to notice the end.
    Mix_HaltChannel(-1);
    clock_.advanceTime(kFrame);
    EXPECT_EQ(player.numPlaying(), 0);
}

// Stops a load halfway, after some files are in and before the last report. Textures already
// handed out are disposed, the frame listener goes and the handler is not called again.
TEST_F(AssetManagerTest, DisposalWhileLoadingAbandonsTheLoad)
{
    int calls = 0;
    TexturePtr early;
    {
        AssetManager manager(1.5f, clock_);
        manager.enqueueFolder(AssetManager::scaledFolder("meter"));
        manager.loadQueue([&](double) { ++calls; });
        clock_.advanceTime(kFrame); // listed
        clock_.advanceTime(kFrame); // first files
        ASSERT_TRUE(manager.isLoading());
        early = manager.getTexture("dial");
        ASSERT_NE(early, nullptr);
        const int before = calls;
        manager.dispose();
        // A second dispose must do no harm.
        manager.dispose();
        EXPECT_TRUE(early->disposed());
        EXPECT_FALSE(clock_.hasFrameListeners());
        for (int i = 0; i < 10; ++i) {
            clock_.advanceTime(kFrame);
        }
        EXPECT_EQ(calls, before);
        DebugCapture capture;
        // On a disposed manager the two calls below load nothing and call no handler; together
        // they leave two debug lines.
        manager.enqueueFolder("assets/sounds/meter");
        manager.loadQueue([&](double) { ++calls; });
        clock_.advanceTime(kFrame);
        EXPECT_EQ(calls, before);
        EXPECT_EQ(capture.lines().size(), 2u);
    }
}

// Covers two ways to lose the manager: destruction between frames, and destruction by its own
// progress handler while the clock is still calling it.
TEST_F(AssetManagerTest, DestructionWhileLoadingAndInsideTheHandlerIsSafe)
{
    int calls = 0;
    {
        AssetManager manager(1.5f, clock_);
        manager.enqueueFolder(AssetManager::scaledFolder("meter"));
        manager.loadQueue([&](double) { ++calls; });
        clock_.advanceTime(kFrame);
    }
    const int afterDestroy = calls;
    for (int i = 0; i < 5; ++i) {
        clock_.advanceTime(kFrame);
    }
    EXPECT_EQ(calls, afterDestroy);

    auto manager = std::make_unique<AssetManager>(1.5f, clock_);
    manager->enqueueFolder(AssetManager::scaledFolder("meter"));
    manager->loadQueue([&](double) {
        // Counting comes before the reset, because the handler may be destroyed together with the
        // manager and its captures must not be used afterwards.
        ++calls;
        manager.reset();
    });
    manager->loadQueue([&](double) { ++calls; });
    for (int i = 0; i < 5; ++i) {
        clock_.advanceTime(kFrame);
    }
    EXPECT_EQ(manager, nullptr);
    // Only the first handler's single call is added; the load queued behind it dies with the
    // manager.
    EXPECT_EQ(calls, afterDestroy + 1);
}

TEST_F(AssetManagerTest, FinishThenPurgeForAnOwnerThatLeftEarly)
{
    // An owner disposed during the load lets it end, then purges.
    bool ownerDisposed = false;
    AssetManager manager(2.0f, clock_);
    manager.enqueueFolder(AssetManager::scaledFolder("meter"));
    manager.loadQueue([&](double r) {
        if (r == 1.0 && ownerDisposed) {
            // Purges from inside the final report, so the manager must cope with being emptied
            // while it is still calling the handler.
            manager.purge();
        }
    });
    clock_.advanceTime(kFrame);
    ownerDisposed = true;
    for (int i = 0; i < 5; ++i) {
        clock_.advanceTime(kFrame);
    }
    EXPECT_FALSE(manager.isLoading());
    EXPECT_EQ(manager.numTextures(), 0u);
}

// Two managers share one clock and both hold a "needle", each from its own scale folder. Loading
// and purging one must not affect the other.
TEST_F(AssetManagerTest, SeveralManagersAtOnce)
{
    AssetManager shared(1.5f, clock_);
    AssetManager screen(2.0f, clock_);
    shared.enqueueFolder(AssetManager::scaledFolder("meter"));
    screen.enqueueFolder(AssetManager::scaledFolder("meter"));
    double sharedRatio = 0;
    double screenRatio = 0;
    shared.loadQueue([&](double r) { sharedRatio = r; });
    screen.loadQueue([&](double r) { screenRatio = r; });
    for (int i = 0; i < 10; ++i) {
        clock_.advanceTime(kFrame);
    }
    EXPECT_EQ(sharedRatio, 1.0);
    EXPECT_EQ(screenRatio, 1.0);
    EXPECT_EQ(shared.numTextures(), 5u);
    EXPECT_EQ(screen.numTextures(), 1u);
    screen.purge();
    EXPECT_FALSE(shared.getTexture("needle")->disposed());
}

// A renderer that loses its device (played here by a software renderer
// told so): the kit's textures hold no copy of their own beside the
// renderer's and come back from their files, atlases too.
TEST_F(AssetManagerTest, TexturesComeBackFromTheirFilesAfterALostDevice)
{
    AssetManager manager(1.5f, clock_);
    manager.enqueueFolder(AssetManager::scaledFolder("meter"));
    ASSERT_EQ(loadAll(manager).back(), 1.0);
    // ARGB8888 matches the colour layout given to pngOf, so a drawn pixel can be compared with
    // those numbers directly.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    {
        // The inner block ends the context before the surface is freed, as the software renderer
        // draws into that surface.
        RenderContext context(SDL_CreateSoftwareRenderer(target));
        context.setCanLoseDevice(true);
        // Stretches the texture over the whole target and returns the top left pixel. The target
        // is first cleared to opaque black, so 0xFF000000 would mean nothing was drawn, while 0
        // means there was no handle.
        const auto drawn = [&](const TexturePtr& texture) -> std::uint32_t {
            SDL_SetRenderDrawColor(context.renderer(), 0, 0, 0, 255);
            SDL_RenderClear(context.renderer());
            SDL_Texture* handle = texture->source()->handle(context);
            if (handle == nullptr) {
                return 0;
            }
            SDL_RenderCopy(context.renderer(), handle, nullptr, nullptr);
            // SDL may batch render commands, so they must be flushed before the pixels are read
            // from the surface.
            SDL_RenderFlush(context.renderer());
            return static_cast<const std::uint32_t*>(target->pixels)[0];
        };
        const auto dial = manager.getTexture("dial");
        const auto star = manager.getTexture("star");
        for (const auto& t : {dial, star}) {
            EXPECT_NE(drawn(t), 0xFF000000u);
            EXPECT_EQ(t->source()->heldBytes(), 0u) << "nothing kept beside the renderer's copy";
        }
        // From here the renderer's copies are gone and nothing was held beside them, so the right
        // colours prove a reload: red from dial.png, blue from the sheet behind the star.
        context.deviceReset();
        EXPECT_EQ(drawn(dial), 0xFFFF0000u);
        EXPECT_EQ(drawn(star), 0xFF0000FFu);
        EXPECT_EQ(dial->source()->pixels(), std::vector<std::uint32_t>(std::size_t{30} * 15, 0xFFFF0000u));

        // The file gone by then: that texture draws nothing, with a line; no crash.
        std::filesystem::remove(root_ / "assets/meter/1.5x/dial.png");
        context.deviceReset();
        DebugCapture capture;
        EXPECT_EQ(drawn(dial), 0u);
        EXPECT_TRUE(dial->disposed());
        EXPECT_TRUE(capture.contains("dial.png"));
        // The star depends on sheet.png, which is still there, so one lost file does not affect
        // other textures.
        EXPECT_EQ(drawn(star), 0xFF0000FFu);
    }
    SDL_FreeSurface(target);
}

} // namespace
} // namespace kwibo::platform
