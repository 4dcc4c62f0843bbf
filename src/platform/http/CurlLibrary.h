#pragma once

#include <curl/curl.h>

#include <string>

namespace kwibo::platform {

// libcurl, opened with dlopen the first time a request needs it, and the
// few of its functions the client calls. The app is not linked against it:
// linked, its tree of dependencies (TLS, Kerberos, LDAP, SSH, RTMP, ...)
// costs every start-up its relocations before main(), long before any
// request is made. Compiled against curl's headers only.
class CurlLibrary {
public:
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_free) free = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_easy_nextheader) easyNextheader = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_timeout) multiTimeout = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_share_init) shareInit = nullptr;
    decltype(&curl_share_setopt) shareSetopt = nullptr;
    decltype(&curl_share_cleanup) shareCleanup = nullptr;
    decltype(&curl_url) urlInit = nullptr;
    decltype(&curl_url_cleanup) urlCleanup = nullptr;
    decltype(&curl_url_set) urlSet = nullptr;
    decltype(&curl_url_get) urlGet = nullptr;

    // The soname of the curl the headers come from (Debian's OpenSSL flavour).
    static constexpr const char* kDefaultName = "libcurl.so.4";

    // The library, loaded and globally initialised on the first call and
    // kept for the process's life; null, with `error` set on every call
    // and one debug line on the first, when it cannot be loaded, lacks a
    // function or does not initialise.
    static const CurlLibrary* load(std::string& error);
    // Whether some call has loaded it (a start-up check: nothing before the
    // first request should).
    static bool isLoaded();

    // Test hook: the soname the next load() opens (empty: the default).
    // A library loaded before stays loaded for whoever holds it.
    static void setLibraryName(std::string soname);
};

} // namespace kwibo::platform
