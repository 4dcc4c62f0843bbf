#pragma once

namespace kwibo::testing {

// A TCP socket on 127.0.0.1 that listens and never accepts: connections
// complete in the kernel and then hear nothing, not even a TLS handshake.
class SilentListener {
public:
    SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    ~SilentListener();

    int port() const { return port_; }

    // A port on 127.0.0.1 that nothing listens on right now.
    static int closedPort();

private:
    int fd_ = -1;
    int port_ = -1;
};

} // namespace kwibo::testing
