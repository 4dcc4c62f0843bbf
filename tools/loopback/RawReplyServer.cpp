/*
 * Accepts TCP connections on a loopback port one after another and sends each the same stored
 * bytes once a request head has arrived. The constructor binds, learns its port and only then
 * starts the thread, which loops in serve until the destructor shuts the listener down. The reply
 * is the state shared between threads: setReply replaces it and answer copies it, both under the
 * mutex.
 */
#include "loopback/RawReplyServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace kwibo::loopback {

RawReplyServer::RawReplyServer()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) {
        throw std::runtime_error("raw reply server: no socket");
    }
    // The port left at zero asks the kernel for any free one; getsockname then writes the chosen
    // port back into address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener_);
        throw std::runtime_error("raw reply server: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

RawReplyServer::~RawReplyServer()
{
    // Wakes the accept below with an error, which ends the loop.
    ::shutdown(listener_, SHUT_RDWR);
    // Joining before the close keeps the thread from calling accept4 on a descriptor number that
    // was already given up.
    thread_.join();
    ::close(listener_);
}

std::string RawReplyServer::url(std::string_view path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void RawReplyServer::setReply(std::string bytes)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    reply_ = std::move(bytes);
}

void RawReplyServer::serve()
{
    for (;;) {
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return;
        }
        answer(connection);
        ::close(connection);
    }
}

void RawReplyServer::answer(int connection)
{
    // The whole head is read before answering: closing with unread request
    // bytes would reset the connection and lose the reply on its way.
    const timeval wait{2, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string head;
    char buffer[4096];
    // The search covers all bytes so far, so a blank line split between two reads is still found.
    while (head.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        // Zero means the client closed; a negative result includes the two-second timeout, which
        // starts anew with each recv. Either way no reply is sent.
        if (n <= 0) {
            return;
        }
        head.append(buffer, static_cast<std::size_t>(n));
    }
    std::string reply;
    {
        // Copied out so that a slow client cannot hold the lock and block setReply.
        const std::lock_guard<std::mutex> lock(mutex_);
        reply = reply_;
    }
    std::size_t sent = 0;
    while (sent < reply.size()) {
        // send may take only part of the bytes, hence the loop; MSG_NOSIGNAL turns a vanished
        // client into an error instead of a SIGPIPE.
        const ssize_t n = ::send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}

} // namespace kwibo::loopback
