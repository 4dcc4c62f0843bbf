#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace kwibo::loopback {

// A plain TCP server on 127.0.0.1 that answers every connection with the
// same bytes, exactly as given (a status line, headers and body, or anything
// that is not HTTP at all): it reads the request head, writes the bytes and
// closes the connection, so every reply ends there however its framing
// reads. One connection at a time, on a thread of its own.
class RawReplyServer {
public:
    RawReplyServer();
    RawReplyServer(const RawReplyServer&) = delete;
    RawReplyServer& operator=(const RawReplyServer&) = delete;
    // Stops the thread; a connection being answered is finished first.
    ~RawReplyServer();

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + path.
    std::string url(std::string_view path) const;

    // The bytes for the next connections.
    void setReply(std::string bytes);

private:
    void serve();
    void answer(int connection);

    int listener_ = -1;
    int port_ = -1;
    std::mutex mutex_;
    std::string reply_;
    std::thread thread_;
};

} // namespace kwibo::loopback
