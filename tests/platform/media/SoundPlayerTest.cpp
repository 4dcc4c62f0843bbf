/*
 * Drives a SoundPlayer over SDL's dummy audio driver and checks when the device opens, what a load
 * gives with and without one, how plays are counted and how long they last. Each test gets a fresh
 * folder with one playable WAV and one junk file, loads by path, then plays through the Sound it
 * got back. Finished channels are taken in only when the player is polled, directly or by the
 * FrameClock it was attached to. SDL's audio state is shared by the whole process, so each test's
 * players must be gone before the next test begins.
 */
#include "platform/media/SoundPlayer.h"

#include "platform/debug/DebugCapture.h"
#include "platform/files/FileSystem.h"
#include "platform/media/MixerLibrary.h"
#include "platform/media/Sound.h"
#include "platform/time/FrameClock.h"

#include "loopback/TempDirectory.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace kwibo::platform {
namespace {

// A mono 16-bit WAV of `samples` samples at 22050 Hz.
std::vector<std::uint8_t> wavBytes(std::uint32_t samples)
{
    std::vector<std::uint8_t> b;
    // WAV numbers are little-endian, so the low byte goes first: 22050 (0x5622) becomes 22 56 00
    // 00.
    auto put32 = [&b](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    auto put16 = [&b](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    // Copies exactly four characters and no terminator, which is why "fmt " carries a trailing
    // space.
    auto tag = [&b](const char* t) {
        for (int i = 0; i < 4; ++i) {
            b.push_back(static_cast<std::uint8_t>(t[i]));
        }
    };
    // Two bytes per mono sample: 220500 samples give 441000 bytes.
    const std::uint32_t dataSize = samples * 2;
    tag("RIFF");
    // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for
    // the data header, then the samples. For 441000 data bytes that is 441036.
    put32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    // The fmt body is 16 bytes: PCM, one channel, the rate, bytes per second, bytes per frame and
    // bits per sample. These depend on each other, so a new rate or width must be changed in all
    // of them.
    put32(16);
    put16(1);
    put16(1);
    put32(22050);
    put32(22050 * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(dataSize);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // A sawtooth from 0 to 49 * 600 = 29400, which fits a signed 16-bit sample. It repeats
        // every 50 samples, so it sounds at 441 Hz.
        put16(static_cast<std::uint16_t>((i % 50) * 600));
    }
    return b;
}

// If writing either file fails in SetUp, GoogleTest skips the test body, so no test runs against a
// half-filled folder.
class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Long enough to still play while the test runs (10 s).
        ASSERT_TRUE(FileSystem::writeBytes(dir_ / "build.wav", wavBytes(220500)).ok());
        // The name ends in .wav but the bytes have no RIFF header, so a load can refuse it only by
        // looking at the content.
        const std::vector<std::uint8_t> junk = {'n', 'o', 'p', 'e'};
        ASSERT_TRUE(FileSystem::writeBytes(dir_ / "broken.wav", junk).ok());
    }

    // Must stay declared before dir_, which is initialised from it.
    const kwibo::loopback::TempDirectory temp_;
    const std::filesystem::path dir_ = temp_.path();
};

// Opening the device starts the audio thread: a player made at start-up
// that loads nothing leaves the audio subsystem alone, and the first sound
// loaded opens it, before anything plays.
TEST_F(SoundPlayerTest, DeviceOpensWithTheFirstSoundLoaded)
{
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "nothing else holds the audio subsystem";
    DebugCapture capture;
    SoundPlayer player("dummy");
    FrameClock clock;
    player.attach(clock);
    // Lets a frame pass, so that whatever attach() hooked to the clock has run and still opened
    // nothing.
    clock.advanceTime(1.0 / 60.0);
    EXPECT_FALSE(player.hasDevice());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    std::string error;
    EXPECT_EQ(player.load(dir_ / "broken.wav", error), nullptr);
    EXPECT_FALSE(player.hasDevice()) << "a file that is no sound opens nothing";

    auto sound = player.load(dir_ / "build.wav", error);
    ASSERT_NE(sound, nullptr) << error;
    EXPECT_TRUE(player.hasDevice());
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_FALSE(sound->silent());
    EXPECT_TRUE(sound->play());
    EXPECT_TRUE(player.openDevice()) << "opened once, then kept";
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(SoundPlayerTest, WithoutTheMixerLibrarySoundsLoadSilentWithOneLine)
{
    // The library name is static state, so the destructor resets it even when an ASSERT leaves the
    // test early. Being declared first, it outlives the player.
    struct MissingMixer {
        MissingMixer() { MixerLibrary::setLibraryName("libkwibo-no-such-mixer.so.0"); }
        ~MissingMixer() { MixerLibrary::setLibraryName({}); }
    } missing;
    DebugCapture capture;
    SoundPlayer player("dummy");
    std::string error;
    auto sound = player.load(dir_ / "build.wav", error);
    // A good file still gives a Sound when nothing can play it; null is kept for files that cannot
    // be loaded.
    ASSERT_NE(sound, nullptr) << error;
    EXPECT_TRUE(sound->silent());
    EXPECT_FALSE(sound->play());
    EXPECT_FALSE(player.hasDevice());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "no mixer, no audio thread";
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines().front().find("SDL_mixer cannot be loaded"), std::string::npos) << capture.lines().front();
    EXPECT_NE(player.load(dir_ / "build.wav", error), nullptr);
    EXPECT_EQ(capture.lines().size(), 1u) << "said once";
}

TEST_F(SoundPlayerTest, PlaysOverlappingAndOutlivesItsHandle)
{
    SoundPlayer player("dummy");
    ASSERT_TRUE(player.openDevice()) << "the dummy audio driver opens a device";
    FrameClock clock;
    player.attach(clock);
    std::string error;
    auto sound = player.load(dir_ / "build.wav", error);
    ASSERT_NE(sound, nullptr) << error;
    EXPECT_EQ(sound->name(), "build");
    EXPECT_FALSE(sound->silent());

    EXPECT_EQ(sound->numPlays(), 0);
    EXPECT_TRUE(sound->play());
    EXPECT_TRUE(sound->play());
    // Each play of the same sound takes a channel of its own instead of restarting the first.
    EXPECT_EQ(player.numPlaying(), 2);
    EXPECT_EQ(sound->numPlays(), 2);

    // A purge drops the manager's handle; the plays hold their samples.
    sound->dispose();
    sound.reset();
    EXPECT_FALSE(sound);
    clock.advanceTime(1.0 / 60.0);
    EXPECT_EQ(player.numPlaying(), 2);

    // Halting reports the ends through the mixer's callback, as a natural end would.
    Mix_HaltChannel(-1);
    EXPECT_EQ(player.numPlaying(), 2) << "freed on the app thread, at the next poll";
    // This frame runs the attached player's poll, which takes in both halted channels: 2 playing
    // becomes 0.
    clock.advanceTime(1.0 / 60.0);
    EXPECT_EQ(player.numPlaying(), 0);
}

TEST_F(SoundPlayerTest, ManyPlaysGrowTheChannels)
{
    SoundPlayer player("dummy");
    ASSERT_TRUE(player.openDevice());
    std::string error;
    auto sound = player.load(dir_ / "build.wav", error);
    ASSERT_NE(sound, nullptr) << error;
    DebugCapture capture;
    int started = 0;
    // Asks for three plays more than there are channels. The WAV lasts ten seconds, so no channel
    // runs out during the loop, and exactly the last three plays must fail.
    for (int i = 0; i < SoundPlayer::kMaxChannels + 3; ++i) {
        started += sound->play() ? 1 : 0;
    }
    EXPECT_EQ(started, SoundPlayer::kMaxChannels);
    EXPECT_EQ(sound->numPlays(), started) << "a play without a channel does not count";
    EXPECT_TRUE(capture.contains("no free channel"));
}

TEST_F(SoundPlayerTest, BadFilesAreErrors)
{
    // Without a device a load must still examine the file: a bad one is an error, not a silent
    // sound.
    for (const bool withDevice : {true, false}) {
        SCOPED_TRACE(withDevice ? "device" : "no device");
        DebugCapture capture;
        SoundPlayer player(withDevice ? "dummy" : "no-such-driver");
        ASSERT_EQ(player.openDevice(), withDevice);
        for (const char* file : {"broken.wav", "missing.wav"}) {
            // Fresh for each file, so a message left by the first cannot satisfy the check for the
            // second.
            std::string error;
            EXPECT_EQ(player.load(dir_ / file, error), nullptr) << file;
            EXPECT_FALSE(error.empty()) << file;
        }
    }
}

TEST_F(SoundPlayerTest, NoDeviceIsSilenceWithOneDebugLine)
{
    DebugCapture capture;
    SoundPlayer player("no-such-driver");
    EXPECT_TRUE(capture.lines().empty()) << "nothing tried before a sound is loaded";
    std::string error;
    auto sound = player.load(dir_ / "build.wav", error);
    ASSERT_NE(sound, nullptr) << error;
    EXPECT_FALSE(player.hasDevice());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("silent"));
    EXPECT_NE(player.load(dir_ / "build.wav", error), nullptr) << "a second load is silent too, not retried";
    EXPECT_FALSE(player.openDevice());
    EXPECT_TRUE(sound->silent());
    EXPECT_FALSE(sound->play());
    EXPECT_EQ(sound->numPlays(), 0);
    player.poll();
    EXPECT_EQ(player.numPlaying(), 0);
    // The failed opening is remembered: the second load, openDevice(), play() and poll() have
    // added no line to the first.
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(SoundPlayerTest, SilentPlayerLeavesTheDeviceToAnotherOne)
{
    auto silent = SoundPlayer::silent();
    EXPECT_FALSE(silent->hasDevice());
    std::string error;
    auto sound = silent->load(dir_ / "build.wav", error);
    ASSERT_NE(sound, nullptr) << error;
    EXPECT_TRUE(sound->silent());
    EXPECT_FALSE(sound->play());
    // A silent() player refuses even an explicit request, so the real one can open the device
    // while this one is still alive.
    EXPECT_FALSE(silent->openDevice());
    SoundPlayer real("dummy");
    EXPECT_TRUE(real.openDevice());
}

TEST_F(SoundPlayerTest, SoundOutlivingItsPlayerDoesNothing)
{
    std::shared_ptr<Sound> sound;
    {
        SoundPlayer player("dummy");
        std::string error;
        sound = player.load(dir_ / "build.wav", error);
        ASSERT_NE(sound, nullptr);
        // Starts a play that is still under way when the player is destroyed; the handle must then
        // refuse to play instead of reaching for the player that is gone.
        sound->play();
    }
    EXPECT_FALSE(sound->play());
}

TEST_F(SoundPlayerTest, SecondPlayerIsSilent)
{
    SoundPlayer first("dummy");
    ASSERT_TRUE(first.openDevice());
    DebugCapture capture;
    SoundPlayer second("dummy");
    // Only opening fails, not construction, and the first player keeps its device.
    EXPECT_FALSE(second.openDevice());
    EXPECT_TRUE(first.hasDevice());
    EXPECT_TRUE(capture.contains("in use"));
}

} // namespace
} // namespace kwibo::platform
