/*
 * Starts a loaded sound through its player and counts the plays that began.
 */
#include "platform/media/Sound.h"

#include "platform/media/SoundPlayer.h"

namespace kwibo::platform {

Sound::Sound(std::shared_ptr<Mix_Chunk> chunk, SoundPlayer* player, std::weak_ptr<void> playerLifetime,
             std::string name)
    : chunk_(std::move(chunk)), player_(player), playerLifetime_(std::move(playerLifetime)), name_(std::move(name))
{}

bool Sound::play()
{
    // player_ is a raw pointer, usable only while the lifetime token has not expired.
    if (chunk_ == nullptr || playerLifetime_.expired()) {
        return false;
    }
    if (!player_->play(chunk_)) {
        return false;
    }
    ++plays_;
    return true;
}

} // namespace kwibo::platform
