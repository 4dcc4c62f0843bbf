#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace kwibo::platform {

// Limits that keep a stalled or hostile server from holding a screen for
// ever. The defaults are the production values; tests shorten them.
struct HttpClientConfig {
    // PEM bundle of trusted roots; empty uses the build's KWIBO_CA_BUNDLE,
    // itself empty for curl's system default. Verification is always on.
    std::string caBundle;
    // Covers TCP connect and the TLS handshake.
    std::chrono::milliseconds connectTimeout{20000};
    // A transfer slower than lowSpeedLimit bytes per second for lowSpeedTime
    // ends as an I/O error (whole seconds; at least 1), so a server that
    // trickles its reply cannot hold a screen. A transfer with no byte
    // moving at all for lowSpeedTime (or the connect timeout, if longer)
    // ends at once, without waiting for curl's averaged speed to drop.
    long lowSpeedLimit = 100;
    std::chrono::seconds lowSpeedTime{20};
    // Every request ends within this, whatever the server does: connect,
    // request, reply and redirects together. Zero or less is the shortest
    // deadline, not none.
    std::chrono::milliseconds totalTimeout{60000};
    // Replies (headers and body) and local files above this end as I/O errors.
    std::size_t maxReplyBytes = std::size_t{8} << 20;
    long maxRedirects = 5;
};

} // namespace kwibo::platform
