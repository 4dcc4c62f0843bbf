#include "platform/media/MixerLibrary.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <utility>

namespace kwibo::platform {

namespace {

struct Loaded {
    std::unique_ptr<MixerLibrary> library;
    std::string error;
};

struct LoaderState {
    std::string name = MixerLibrary::kDefaultName;
    // One attempt per soname; nothing is unloaded (the mixer's decoders
    // register with SDL).
    std::map<std::string, Loaded> attempts;
    bool anyLoaded = false;
};

LoaderState& state()
{
    // Never destroyed: a client that lives until exit (a static one) still
    // cleans up through the library at its end, after every local static.
    static auto* s = new LoaderState;
    return *s;
}

template <typename Function> bool resolve(void* handle, const char* name, Function& slot, std::string& missing)
{
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) {
        missing = name;
        return false;
    }
    slot = reinterpret_cast<Function>(symbol);
    return true;
}

Loaded open(const std::string& soname)
{
    Loaded out;
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        out.error = "SDL_mixer cannot be loaded (" + std::string(why != nullptr ? why : soname) + ")";
        return out;
    }
    auto library = std::make_unique<MixerLibrary>();
    std::string missing;
    const bool ok = resolve(handle, "Mix_OpenAudio", library->openAudio, missing) &&
                    resolve(handle, "Mix_CloseAudio", library->closeAudio, missing) &&
                    resolve(handle, "Mix_AllocateChannels", library->allocateChannels, missing) &&
                    resolve(handle, "Mix_ChannelFinished", library->channelFinished, missing) &&
                    resolve(handle, "Mix_HaltChannel", library->haltChannel, missing) &&
                    resolve(handle, "Mix_PlayChannel", library->playChannel, missing) &&
                    resolve(handle, "Mix_LoadWAV_RW", library->loadWavRw, missing) &&
                    resolve(handle, "Mix_FreeChunk", library->freeChunk, missing);
    if (!ok) {
        out.error = soname + " has no " + missing;
        return out;
    }
    out.library = std::move(library);
    return out;
}

} // namespace

const MixerLibrary* MixerLibrary::load(std::string& error)
{
    auto& s = state();
    auto it = s.attempts.find(s.name);
    if (it == s.attempts.end()) {
        it = s.attempts.emplace(s.name, open(s.name)).first;
        s.anyLoaded = s.anyLoaded || it->second.library != nullptr;
    }
    error = it->second.error;
    return it->second.library.get();
}

bool MixerLibrary::isLoaded()
{
    return state().anyLoaded;
}

void MixerLibrary::setLibraryName(std::string soname)
{
    state().name = soname.empty() ? std::string(kDefaultName) : std::move(soname);
}

} // namespace kwibo::platform
