/*
 * Loads WAV files and plays them on mixer channels, keeping each play's samples alive while its
 * channel may still read them. load() checks the file, opens the device on first need and wraps
 * the chunk in a Sound; play() puts a reference to that chunk in playing_ under the channel's
 * index. When a channel ends, the mixer's callback raises the flag of the same index in gFinished,
 * and poll() later drops the reference on the app thread. The flags are shared by the whole
 * process, which is why one player at a time may own the device.
 */
#include "platform/media/SoundPlayer.h"

#include "platform/debug/DebugConsole.h"
#include "platform/files/FileSystem.h"
#include "platform/media/MixerLibrary.h"
#include "platform/media/Sound.h"
#include "platform/time/FrameClock.h"

#include <SDL.h>

#include <atomic>

namespace kwibo::platform {

namespace {

// Written by the mixer's callback on the audio thread, read on the app thread.
std::array<std::atomic<bool>, SoundPlayer::kMaxChannels> gFinished{};
// Set once a player has opened the device and cleared by that player's destructor, after which
// another may open it.
bool gDeviceTaken = false;

// Frees nothing itself: the release store pairs with the exchange in poll(), which drops the
// samples outside the audio thread.
void onChannelFinished(int channel)
{
    if (channel >= 0 && channel < SoundPlayer::kMaxChannels) {
        gFinished[static_cast<std::size_t>(channel)].store(true, std::memory_order_release);
    }
}

constexpr int kInitialChannels = 16;

// Bytes 0 to 3 must be RIFF and 8 to 11 WAVE; the four between hold a size and are not checked.
// The length test comes first because the comparisons read up to byte 11.
bool looksLikeWav(const std::vector<std::uint8_t>& b)
{
    return b.size() >= 12 && std::equal(b.begin(), b.begin() + 4, "RIFF") &&
           std::equal(b.begin() + 8, b.begin() + 12, "WAVE");
}

} // namespace

SoundPlayer::SoundPlayer(const std::string& audioDriver) : audioDriver_(audioDriver) {}

bool SoundPlayer::openDevice()
{
    if (tried_) {
        return device_;
    }
    // Set before any step that can fail, so each later call returns device_ without trying again.
    tried_ = true;
    const std::string& audioDriver = audioDriver_;
    if (gDeviceTaken) {
        DebugConsole::line("SoundPlayer: the audio device is in use by another player; this one is silent");
        return false;
    }
    std::string why;
    mixer_ = MixerLibrary::load(why);
    if (mixer_ == nullptr) {
        DebugConsole::line("SoundPlayer: " + why + "; sounds are silent");
        return false;
    }
    if (!audioDriver.empty()) {
        // Through the hint, so that the mixer sees the subsystem as ours; an
        // explicit driver wins over SDL_AUDIODRIVER in the environment.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, audioDriver.c_str(), SDL_HINT_OVERRIDE);
    }
    // Kept apart from device_: if openAudio fails below, the destructor must still quit the
    // subsystem.
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!audioDriver.empty()) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (!subsystem_) {
        DebugConsole::line(std::string("SoundPlayer: no audio (") + SDL_GetError() + "); sounds are silent");
        return false;
    }
    if (mixer_->openAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        DebugConsole::line(std::string("SoundPlayer: no audio device (") + SDL_GetError() + "); sounds are silent");
        return false;
    }
    device_ = true;
    gDeviceTaken = true;
    // Cleared before the callback is registered, so flags left by an earlier player cannot release
    // this one's samples.
    for (auto& flag : gFinished) {
        flag.store(false);
    }
    channels_ = mixer_->allocateChannels(kInitialChannels);
    mixer_->channelFinished(onChannelFinished);
    return true;
}

std::unique_ptr<SoundPlayer> SoundPlayer::silent()
{
    return std::unique_ptr<SoundPlayer>(new SoundPlayer(Silent{}));
}

SoundPlayer::~SoundPlayer()
{
    frame_.disconnect();
    if (device_) {
        // The callback goes first, so halting raises no flags; the channels are halted and the
        // device closed before the samples they read are released.
        mixer_->channelFinished(nullptr);
        mixer_->haltChannel(-1);
        mixer_->closeAudio();
        gDeviceTaken = false;
    }
    for (auto& chunk : playing_) {
        chunk.reset();
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::shared_ptr<Sound> SoundPlayer::load(const std::filesystem::path& path, std::string& error)
{
    const std::string name = path.stem().string();
    // Checked here before the mixer sees it: the mixer leaks on some bad files.
    auto bytes = FileSystem::readBytes(path);
    if (!bytes) {
        error = "SoundPlayer: " + bytes.error();
        return nullptr;
    }
    if (!looksLikeWav(bytes.value())) {
        error = "SoundPlayer: not a WAV file: " + path.string();
        return nullptr;
    }
    // Reached after the file checks, so a missing or non-WAV file is an error even for a silent
    // player and does not open the device.
    if (!openDevice()) {
        return std::make_shared<Sound>(nullptr, this, lifetimeToken(), name);
    }
    // Reads from `bytes` without copying, so the buffer must live until loadWavRw returns; the 1
    // makes the mixer close `rw` itself.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.value().data(), static_cast<int>(bytes.value().size()));
    Mix_Chunk* chunk = rw != nullptr ? mixer_->loadWavRw(rw, 1) : nullptr;
    if (chunk == nullptr) {
        error = "SoundPlayer: cannot load " + path.string() + ": " + SDL_GetError();
        return nullptr;
    }
    return std::make_shared<Sound>(std::shared_ptr<Mix_Chunk>(chunk, mixer_->freeChunk), this, lifetimeToken(), name);
}

bool SoundPlayer::play(const std::shared_ptr<Mix_Chunk>& chunk)
{
    if (!device_) {
        return false;
    }
    int channel = mixer_->playChannel(-1, chunk.get(), 0);
    // No channel is free: double them and try once more, 16 to 32 to 64, after which a play fails.
    if (channel < 0 && channels_ < kMaxChannels) {
        channels_ = mixer_->allocateChannels(std::min(kMaxChannels, channels_ * 2));
        channel = mixer_->playChannel(-1, chunk.get(), 0);
    }
    if (channel < 0 || channel >= kMaxChannels) {
        // A channel without a slot in playing_ could not keep its samples alive, so it is stopped.
        if (channel >= 0) {
            mixer_->haltChannel(channel);
        }
        DebugConsole::line(std::string("SoundPlayer: no free channel: ") + SDL_GetError());
        return false;
    }
    // The mixer reported the end of this channel's previous play before it
    // could hand the channel out again: that flag is stale now. (A play that
    // ends before this line leaves its samples held until the channel is
    // used again: a late free, never an early one.)
    gFinished[static_cast<std::size_t>(channel)].store(false, std::memory_order_release);
    // Also drops the slot's previous chunk if poll() had not reached it yet.
    playing_[static_cast<std::size_t>(channel)] = chunk;
    return true;
}

void SoundPlayer::poll()
{
    for (std::size_t i = 0; i < playing_.size(); ++i) {
        // Reads and clears in one step, so an end reported right afterwards waits for the next
        // poll.
        if (gFinished[i].exchange(false, std::memory_order_acq_rel)) {
            playing_[i].reset();
        }
    }
}

void SoundPlayer::attach(FrameClock& clock)
{
    frame_.disconnect();
    frame_ = clock.onFrame().add(*this, [this](double) { poll(); });
}

// Counts held chunks, so an ended play is included until poll() releases it.
int SoundPlayer::numPlaying() const
{
    int n = 0;
    for (const auto& chunk : playing_) {
        n += chunk != nullptr ? 1 : 0;
    }
    return n;
}

} // namespace kwibo::platform
