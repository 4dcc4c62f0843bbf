/*
 * Opens curl by name at run time and fills one table of its function pointers, so callers reach
 * curl only through that table. The public functions all go to a single LibraryLoader, which is
 * given open() as the function that does the opening. open() hands back either a complete,
 * globally initialised table or an error text, so a caller that gets a non-null library can use
 * each pointer without checking it.
 */
#include "platform/http/CurlLibrary.h"

#include "platform/debug/DebugConsole.h"
#include "platform/library/SharedLibrary.h"

#include <memory>
#include <string>
#include <utility>

namespace kwibo::platform {

namespace {

using Loader = LibraryLoader<CurlLibrary>;

// Declared ahead because loader() takes its address before the definition.
Loader::Loaded open(const std::string& soname);

// Built on the first call rather than at start-up. The name set by setLibraryName() and the result
// of load() live in this one object.
Loader& loader()
{
    // Never destroyed: see LibraryLoader.
    static auto* instance = new Loader(CurlLibrary::kDefaultName, &open);
    return *instance;
}

Loader::Loaded open(const std::string& soname)
{
    Loader::Loaded out;
    std::string why;
    void* handle = SharedLibrary::open(soname, why);
    if (handle == nullptr) {
        out.error = "libcurl cannot be loaded (" + why + ")";
        return out;
    }
    // Owned here until the end, so an early return frees the half-filled table while the library
    // handle itself stays open.
    auto library = std::make_unique<CurlLibrary>();
    std::string missing;
    // The chain stops at the first function that does not resolve, so the error names that one and
    // the later pointers stay null. A new pointer in the class needs its own line here, or it
    // stays null in a table that counts as complete.
    const bool ok = SharedLibrary::resolve(handle, "curl_global_init", library->globalInit, missing) &&
                    SharedLibrary::resolve(handle, "curl_free", library->free, missing) &&
                    SharedLibrary::resolve(handle, "curl_easy_init", library->easyInit, missing) &&
                    SharedLibrary::resolve(handle, "curl_easy_cleanup", library->easyCleanup, missing) &&
                    SharedLibrary::resolve(handle, "curl_easy_setopt", library->easySetopt, missing) &&
                    SharedLibrary::resolve(handle, "curl_easy_getinfo", library->easyGetinfo, missing) &&
                    SharedLibrary::resolve(handle, "curl_easy_strerror", library->easyStrerror, missing) &&
                    SharedLibrary::resolve(handle, "curl_easy_nextheader", library->easyNextheader, missing) &&
                    SharedLibrary::resolve(handle, "curl_multi_init", library->multiInit, missing) &&
                    SharedLibrary::resolve(handle, "curl_multi_cleanup", library->multiCleanup, missing) &&
                    SharedLibrary::resolve(handle, "curl_multi_add_handle", library->multiAddHandle, missing) &&
                    SharedLibrary::resolve(handle, "curl_multi_remove_handle", library->multiRemoveHandle, missing) &&
                    SharedLibrary::resolve(handle, "curl_multi_perform", library->multiPerform, missing) &&
                    SharedLibrary::resolve(handle, "curl_multi_info_read", library->multiInfoRead, missing) &&
                    SharedLibrary::resolve(handle, "curl_multi_timeout", library->multiTimeout, missing) &&
                    SharedLibrary::resolve(handle, "curl_multi_poll", library->multiPoll, missing) &&
                    SharedLibrary::resolve(handle, "curl_share_init", library->shareInit, missing) &&
                    SharedLibrary::resolve(handle, "curl_share_setopt", library->shareSetopt, missing) &&
                    SharedLibrary::resolve(handle, "curl_share_cleanup", library->shareCleanup, missing) &&
                    SharedLibrary::resolve(handle, "curl_url", library->urlInit, missing) &&
                    SharedLibrary::resolve(handle, "curl_url_cleanup", library->urlCleanup, missing) &&
                    SharedLibrary::resolve(handle, "curl_url_set", library->urlSet, missing) &&
                    SharedLibrary::resolve(handle, "curl_url_get", library->urlGet, missing);
    if (!ok) {
        // Too old a curl: kept open, since nothing unloads cleanly.
        out.error = soname + " has no " + missing;
        return out;
    }
    // Must succeed before the other curl functions are used, so it runs before the table is handed
    // out.
    if (library->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        out.error = soname + " does not initialise";
        return out;
    }
    // The only place the table is set: the returns above carry just an error.
    out.table = std::move(library);
    return out;
}

} // namespace

const CurlLibrary* CurlLibrary::load(std::string& error)
{
    bool first = false;
    const CurlLibrary* library = loader().load(error, &first);
    // Every failing call gets the error text, but the console line is written only when the loader
    // marks this call as the first.
    if (library == nullptr && first) {
        DebugConsole::line("HttpClient: " + error + "; every request fails");
    }
    return library;
}

bool CurlLibrary::isLoaded()
{
    return loader().isLoaded();
}

void CurlLibrary::setLibraryName(std::string soname)
{
    loader().setName(std::move(soname));
}

} // namespace kwibo::platform
