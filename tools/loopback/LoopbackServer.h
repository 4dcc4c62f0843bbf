#pragma once

#include "loopback/RecordedRequest.h"
#include "loopback/ServerReply.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace kwibo::loopback {

// A real HTTP or HTTPS server on 127.0.0.1 and an ephemeral port, serving
// routes a test sets, on threads of its own. It records every request it
// receives (routed or not) unless told not to. Unrouted paths answer 404.
// The destructor releases every waiting route and stops the server within a
// few seconds.
class LoopbackServer {
public:
    using Handler = std::function<ServerReply(const RecordedRequest&)>;

    // HTTPS with a PEM certificate and key (see TestCertificates), on `port`
    // (0: any free port). Throws when the port cannot be bound.
    LoopbackServer(const std::string& certFile, const std::string& keyFile, int port = 0);
    // Plain HTTP.
    LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    ~LoopbackServer();

    int port() const { return port_; }
    bool secure() const { return secure_; }
    // "https://127.0.0.1:<port>" + path.
    std::string url(std::string_view path) const;

    // Routes by method ("GET", "POST", ...; "*" for any) and exact path.
    void reply(const std::string& method, const std::string& path, ServerReply reply);
    void handle(const std::string& method, const std::string& path, Handler handler);
    // Every path that starts with `prefix` and has no exact route; the
    // longest matching prefix wins.
    void handlePrefix(const std::string& method, const std::string& prefix, Handler handler);
    // Reads the request and never answers (until the server stops).
    void neverAnswer(const std::string& method, const std::string& path);
    // Sends the status line, the headers and half of the body, then closes
    // the connection.
    void dropConnection(const std::string& method, const std::string& path, std::string body);
    // Sends the status line and the headers at once, then the body one byte
    // per `interval`, until it is all sent, the client hangs up or the
    // server stops.
    void trickle(const std::string& method, const std::string& path, std::string body,
                 std::chrono::milliseconds interval);

    // Off: requests are served but not kept (a long-running server).
    void setRecording(bool on);

    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;
    // How often a client's "Expect: 100-continue" was granted.
    std::size_t continuesSent() const;
    // Waits until at least `count` requests arrived.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    enum class Kind { Reply, NeverAnswer, Drop, Trickle };
    struct Route {
        Kind kind = Kind::Reply;
        Handler handler;
        std::string body;
        std::chrono::milliseconds interval{0};
    };

    void start(int port);
    // The route for a request; false when none matches.
    bool findRoute(const std::string& method, const std::string& path, Route& route) const;
    void serve(const httplib::Request& request, httplib::Response& response);
    // Sleeps up to `duration`, less when the server stops; false if stopped.
    bool pause(std::chrono::milliseconds duration);

    bool secure_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = -1;
    std::thread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::pair<std::string, std::string>, Route> routes_;
    std::map<std::pair<std::string, std::string>, Route> prefixRoutes_;
    bool recording_ = true;
    std::vector<RecordedRequest> requests_;
    std::size_t continues_ = 0;
    bool stopping_ = false;
};

} // namespace kwibo::loopback
