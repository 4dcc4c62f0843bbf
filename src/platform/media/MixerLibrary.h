#pragma once

#include <SDL_mixer.h>

#include <string>

namespace kwibo::platform {

// SDL_mixer, opened with dlopen when the first sound is loaded, and the
// few of its functions the sound player calls. The app is not linked
// against it: linked, its codecs and their dependencies (FluidSynth, JACK,
// PulseAudio, ...) cost every start-up their relocations before main().
// Compiled against SDL_mixer's header only; its errors are SDL's
// (SDL_GetError).
class MixerLibrary {
public:
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_ChannelFinished) channelFinished = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_PlayChannel) playChannel = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWavRw = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;

    static constexpr const char* kDefaultName = "libSDL2_mixer-2.0.so.0";

    // The library, loaded on the first call and kept for the process's
    // life; null, with `error` set, when it cannot be loaded or lacks a
    // function.
    static const MixerLibrary* load(std::string& error);
    static bool isLoaded();

    // Test hook: the soname the next load() opens (empty: the default).
    static void setLibraryName(std::string soname);
};

} // namespace kwibo::platform
