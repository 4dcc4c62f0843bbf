#pragma once

#include "platform/http/CurlLibrary.h"

#include <memory>

namespace kwibo::platform {

// Owns one curl handle and frees it with its own cleanup function of the
// loaded library: CurlHandle<&CurlLibrary::easyCleanup> and the like (curl's
// handle types are all void, so the function picks the kind).
template <auto Cleanup> struct CurlCleanup {
    const CurlLibrary* curl = nullptr;
    void operator()(void* handle) const { (void)(curl->*Cleanup)(handle); }
};
template <auto Cleanup> using CurlHandle = std::unique_ptr<void, CurlCleanup<Cleanup>>;

using CurlEasy = CurlHandle<&CurlLibrary::easyCleanup>;
using CurlMulti = CurlHandle<&CurlLibrary::multiCleanup>;
using CurlShare = CurlHandle<&CurlLibrary::shareCleanup>;

} // namespace kwibo::platform
