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
class Sound;

// The app's audio output (SDL_mixer). Opens the audio device when made; when
// there is none the app stays silent (one debug line) and sounds still load
// as silent ones. The samples of a playing sound stay alive until the mixer
// reports the end of the play; that report comes on the audio thread, so it
// only raises a flag that poll() (each frame once attached) acts on.
// One player holds the device at a time; a second one is silent.
class SoundPlayer : public Trackable {
public:
    static constexpr int kMaxChannels = 64;

    // `audioDriver` names an SDL audio driver; empty lets SDL choose.
    explicit SoundPlayer(const std::string& audioDriver = {});
    // A player that never opens the device: every sound is silent.
    static std::unique_ptr<SoundPlayer> silent();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;
    ~SoundPlayer() override;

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
    explicit SoundPlayer(Silent) {}
    friend class Sound;
    bool play(const std::shared_ptr<Mix_Chunk>& chunk);

    bool device_ = false;
    bool subsystem_ = false;
    int channels_ = 0;
    std::array<std::shared_ptr<Mix_Chunk>, kMaxChannels> playing_;
    Connection frame_;
};

} // namespace kwibo::platform
