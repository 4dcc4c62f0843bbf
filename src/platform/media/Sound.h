#pragma once

#include <memory>
#include <string>

struct Mix_Chunk;

namespace kwibo::platform {

class SoundPlayer;

// A loaded sound, made by SoundPlayer::load. play() starts it once from the
// beginning; plays may overlap. A play keeps going after this handle is
// dropped or disposed (the player holds the samples until it ends). Without
// an audio device a sound is silent.
class Sound {
public:
    Sound(std::shared_ptr<Mix_Chunk> chunk, SoundPlayer* player, std::weak_ptr<void> playerLifetime, std::string name);
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    const std::string& name() const { return name_; }
    bool silent() const { return chunk_ == nullptr && !disposed_; }
    // False when nothing was started (silent, disposed, player gone, no channel).
    bool play();
    // Drops this handle's samples; plays already started go on.
    void dispose()
    {
        chunk_.reset();
        disposed_ = true;
    }
    bool isDisposed() const { return disposed_; }
    // Plays this handle has started (silent ones do not count).
    int numPlays() const { return plays_; }

private:
    std::shared_ptr<Mix_Chunk> chunk_;
    SoundPlayer* player_;
    std::weak_ptr<void> playerLifetime_;
    std::string name_;
    bool disposed_ = false;
    int plays_ = 0;
};

} // namespace kwibo::platform
