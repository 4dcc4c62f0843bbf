/*
 * Opens SDL_mixer at run time and fills a MixerLibrary with its function pointers. The static
 * methods share one loader, which calls open() once per soname and keeps the result, failures
 * included, so a failed soname is not tried again.
 */
#include "platform/media/MixerLibrary.h"

#include "platform/library/SharedLibrary.h"

#include <memory>
#include <string>
#include <utility>

namespace kwibo::platform {

namespace {

using Loader = LibraryLoader<MixerLibrary>;

// Declared ahead because loader() takes its address.
Loader::Loaded open(const std::string& soname);

Loader& loader()
{
    // Never destroyed: see LibraryLoader.
    static auto* instance = new Loader(MixerLibrary::kDefaultName, &open);
    return *instance;
}

Loader::Loaded open(const std::string& soname)
{
    Loader::Loaded out;
    std::string why;
    void* handle = SharedLibrary::open(soname, why);
    if (handle == nullptr) {
        out.error = "SDL_mixer cannot be loaded (" + why + ")";
        return out;
    }
    auto library = std::make_unique<MixerLibrary>();
    std::string missing;
    // The chain stops at the first function not found, so `missing` names that one. The table is
    // handed over only when every lookup succeeded, so a caller given a table finds none of its
    // pointers null.
    const bool ok = SharedLibrary::resolve(handle, "Mix_OpenAudio", library->openAudio, missing) &&
                    SharedLibrary::resolve(handle, "Mix_CloseAudio", library->closeAudio, missing) &&
                    SharedLibrary::resolve(handle, "Mix_AllocateChannels", library->allocateChannels, missing) &&
                    SharedLibrary::resolve(handle, "Mix_ChannelFinished", library->channelFinished, missing) &&
                    SharedLibrary::resolve(handle, "Mix_HaltChannel", library->haltChannel, missing) &&
                    SharedLibrary::resolve(handle, "Mix_PlayChannel", library->playChannel, missing) &&
                    SharedLibrary::resolve(handle, "Mix_LoadWAV_RW", library->loadWavRw, missing) &&
                    SharedLibrary::resolve(handle, "Mix_FreeChunk", library->freeChunk, missing);
    if (!ok) {
        out.error = soname + " has no " + missing;
        return out;
    }
    out.table = std::move(library);
    return out;
}

} // namespace

const MixerLibrary* MixerLibrary::load(std::string& error)
{
    return loader().load(error);
}

// True once any soname has loaded, even if setLibraryName() has since chosen another; asking does
// not open the library.
bool MixerLibrary::isLoaded()
{
    return loader().isLoaded();
}

void MixerLibrary::setLibraryName(std::string soname)
{
    loader().setName(std::move(soname));
}

} // namespace kwibo::platform
