#pragma once

#include <curl/curl.h>

#include <memory>

namespace kwibo::platform {

// Owns one curl handle and frees it with its own cleanup function:
// CurlHandle<CURL, curl_easy_cleanup> and the like.
template <typename Handle, auto Cleanup> struct CurlCleanup {
    void operator()(Handle* handle) const { (void)Cleanup(handle); }
};
template <typename Handle, auto Cleanup> using CurlHandle = std::unique_ptr<Handle, CurlCleanup<Handle, Cleanup>>;

using CurlEasy = CurlHandle<CURL, curl_easy_cleanup>;
using CurlMulti = CurlHandle<CURLM, curl_multi_cleanup>;
using CurlShare = CurlHandle<CURLSH, curl_share_cleanup>;

} // namespace kwibo::platform
