#include "platform/http/CurlLibrary.h"

#include "platform/debug/DebugConsole.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <utility>

namespace kwibo::platform {

namespace {

struct Loaded {
    std::unique_ptr<CurlLibrary> library;
    std::string error;
};

struct LoaderState {
    std::string name = CurlLibrary::kDefaultName;
    // One attempt per soname; what loaded is never unloaded, since curl's
    // TLS back end cannot be torn down and brought back.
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
    // RTLD_LOCAL: curl's own dependencies stay out of the global namespace.
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        out.error = "libcurl cannot be loaded (" + std::string(why != nullptr ? why : soname) + ")";
        return out;
    }
    auto library = std::make_unique<CurlLibrary>();
    std::string missing;
    const bool ok = resolve(handle, "curl_global_init", library->globalInit, missing) &&
                    resolve(handle, "curl_free", library->free, missing) &&
                    resolve(handle, "curl_easy_init", library->easyInit, missing) &&
                    resolve(handle, "curl_easy_cleanup", library->easyCleanup, missing) &&
                    resolve(handle, "curl_easy_setopt", library->easySetopt, missing) &&
                    resolve(handle, "curl_easy_getinfo", library->easyGetinfo, missing) &&
                    resolve(handle, "curl_easy_strerror", library->easyStrerror, missing) &&
                    resolve(handle, "curl_easy_nextheader", library->easyNextheader, missing) &&
                    resolve(handle, "curl_multi_init", library->multiInit, missing) &&
                    resolve(handle, "curl_multi_cleanup", library->multiCleanup, missing) &&
                    resolve(handle, "curl_multi_add_handle", library->multiAddHandle, missing) &&
                    resolve(handle, "curl_multi_remove_handle", library->multiRemoveHandle, missing) &&
                    resolve(handle, "curl_multi_perform", library->multiPerform, missing) &&
                    resolve(handle, "curl_multi_info_read", library->multiInfoRead, missing) &&
                    resolve(handle, "curl_multi_timeout", library->multiTimeout, missing) &&
                    resolve(handle, "curl_multi_poll", library->multiPoll, missing) &&
                    resolve(handle, "curl_share_init", library->shareInit, missing) &&
                    resolve(handle, "curl_share_setopt", library->shareSetopt, missing) &&
                    resolve(handle, "curl_share_cleanup", library->shareCleanup, missing) &&
                    resolve(handle, "curl_url", library->urlInit, missing) &&
                    resolve(handle, "curl_url_cleanup", library->urlCleanup, missing) &&
                    resolve(handle, "curl_url_set", library->urlSet, missing) &&
                    resolve(handle, "curl_url_get", library->urlGet, missing);
    if (!ok) {
        // Too old a curl: kept open, since nothing unloads cleanly.
        out.error = soname + " has no " + missing;
        return out;
    }
    if (library->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        out.error = soname + " does not initialise";
        return out;
    }
    out.library = std::move(library);
    return out;
}

} // namespace

const CurlLibrary* CurlLibrary::load(std::string& error)
{
    auto& s = state();
    auto it = s.attempts.find(s.name);
    if (it == s.attempts.end()) {
        it = s.attempts.emplace(s.name, open(s.name)).first;
        if (it->second.library) {
            s.anyLoaded = true;
        } else {
            DebugConsole::line("HttpClient: " + it->second.error + "; every request fails");
        }
    }
    error = it->second.error;
    return it->second.library.get();
}

bool CurlLibrary::isLoaded()
{
    return state().anyLoaded;
}

void CurlLibrary::setLibraryName(std::string soname)
{
    state().name = soname.empty() ? std::string(kDefaultName) : std::move(soname);
}

} // namespace kwibo::platform
