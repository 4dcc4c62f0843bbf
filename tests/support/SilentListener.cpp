/*
 * Binds TCP sockets to a loopback port the kernel picks and reads that port back. The constructor
 * keeps its socket listening until destruction, while closedPort closes its own at once and hands
 * out only the number.
 */
#include "support/SilentListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace kwibo::testing {

namespace {

// A socket bound to an ephemeral loopback port; its port in `port`.
int boundSocket(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        throw std::runtime_error("silent listener: no socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel for a free port; the real one is known only after bind, so
    // getsockname must follow it.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("silent listener: cannot bind");
    }
    port = ntohs(address.sin_port);
    return fd;
}

} // namespace

SilentListener::SilentListener()
{
    fd_ = boundSocket(port_);
    // Connections nobody accepts wait in this queue, requested 16 long.
    if (::listen(fd_, 16) != 0) {
        ::close(fd_);
        throw std::runtime_error("silent listener: cannot listen");
    }
}

SilentListener::~SilentListener()
{
    ::close(fd_);
}

int SilentListener::closedPort()
{
    int port = -1;
    ::close(boundSocket(port));
    return port;
}

} // namespace kwibo::testing
