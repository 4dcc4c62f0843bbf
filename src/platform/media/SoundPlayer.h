#pragma once

#include "platform/signals/Connection.h"
#include "platform/signals/Trackable.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace kwibo::platform {

class FrameClock;
class MixerLibrary;
class Sound;

// The app's audio output (SDL_mixer). The library is opened and the audio
// device opens with the first sound loaded, not when the player is made:
// opening it starts the audio thread (and closing it joins that thread),
// which a start-up that plays nothing should not pay for. Loading, not
// playing, opens it, so that the first play is not late. When there is no
// device, or SDL_mixer cannot be loaded, the app stays silent (one debug
// line) and sounds still load as silent ones. The samples of a playing sound stay alive until the mixer
// reports the end of the play; that report comes on the audio thread, so it
// only raises a flag that poll() (each frame once attached) acts on.
// One player holds the device at a time; a second one is silent.
class SoundPlayer : public Trackable {
public:
    static constexpr int kMaxChannels = 64;

    // `audioDriver` names an SDL audio driver; empty lets SDL choose.
    // Nothing is opened yet.
    explicit SoundPlayer(const std::string& audioDriver = {});
    // A player that never opens the device: every sound is silent.
    static std::unique_ptr<SoundPlayer> silent();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;
    ~SoundPlayer() override;

    // Opens the audio device unless done already; false (with one debug
    // line, on the first try only) when there is none, or for a silent
    // player. load() calls it.
    [[nodiscard]] bool openDevice();
    // Whether the device is open (false before the first load).
    bool hasDevice() const { return device_; }

    // A WAV file; null with `error` set when it cannot be read.
    std::shared_ptr<Sound> load(const std::filesystem::path& path, std::string& error);

    // Frees the samples of plays that ended.
    void poll();
    // poll() on every frame of `clock` (which must outlive the attachment or the player).
    void attach(FrameClock& clock);
    void detach() { frame_.disconnect(); }

    // Plays under way (as of the last poll).
    int numPlaying() const;

private:
    struct Silent {};
    explicit SoundPlayer(Silent) : tried_(true) {}
    friend class Sound;
    bool play(const std::shared_ptr<Mix_Chunk>& chunk);

    std::string audioDriver_;
    const MixerLibrary* mixer_ = nullptr;
    // The device was asked for (once: a failed open is not retried).
    bool tried_ = false;
    bool device_ = false;
    bool subsystem_ = false;
    int channels_ = 0;
    std::array<std::shared_ptr<Mix_Chunk>, kMaxChannels> playing_;
    Connection frame_;
};

} // namespace kwibo::platform
