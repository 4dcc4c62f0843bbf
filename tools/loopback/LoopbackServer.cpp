#include "loopback/LoopbackServer.h"

#include <httplib.h>

#include <csignal>
#include <stdexcept>

namespace kwibo::loopback {

namespace {

// A handler left waiting is released at shutdown; this only bounds a bug.
constexpr std::chrono::seconds kLongestStall{30};

} // namespace

LoopbackServer::LoopbackServer(const std::string& certFile, const std::string& keyFile, int port) : secure_(true)
{
    server_ = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
    start(port);
}

LoopbackServer::LoopbackServer() : secure_(false)
{
    server_ = std::make_unique<httplib::Server>();
    start(0);
}

// The checks that throw come before thread_ is started: when a constructor throws, the destructor
// does not run, and destroying a joinable thread would end the process.
void LoopbackServer::start(int port)
{
    if (!server_->is_valid()) {
        throw std::runtime_error("loopback server: certificate or key not usable");
    }
    // Answers written after the client hung up must not kill the test run.
    std::signal(SIGPIPE, SIG_IGN);

    // Idle keep-alive connections hold a worker; keep that short so the
    // shutdown is quick whatever the client does.
    server_->set_keep_alive_timeout(1);
    // Headers and body go out in separate writes; without this, delayed ACKs
    // add 40 ms to every reply.
    server_->set_tcp_nodelay(true);
    // The library's default adds SO_REUSEPORT, which would let a second
    // server share a fixed port with the first and split its connections.
    server_->set_socket_options([](socket_t sock) {
        int yes = 1;
        // SO_REUSEADDR lets a fixed port be bound again while old connections on it linger in
        // TIME_WAIT.
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    // Bounds, in seconds, how long a silent or stuck client can hold a worker.
    server_->set_read_timeout(2);
    server_->set_write_timeout(2);
    auto serveAll = [this](const httplib::Request& request, httplib::Response& response) { serve(request, response); };
    // Called when a client sends "Expect: 100-continue" and waits before sending its body.
    // Returning 100 tells it to go on; the count lets a caller see that it asked.
    server_->set_expect_100_continue_handler([this](const httplib::Request&, httplib::Response&) {
        std::lock_guard lock(mutex_);
        ++continues_;
        return 100;
    });
    // One pattern takes any path for each method, so the choice of route is left to serve() and
    // can change while the server runs.
    server_->Get(".*", serveAll);
    server_->Post(".*", serveAll);
    server_->Put(".*", serveAll);
    server_->Patch(".*", serveAll);
    server_->Delete(".*", serveAll);
    server_->Options(".*", serveAll);

    if (port < 0 || port > 65535) {
        throw std::runtime_error("loopback server: no such port " + std::to_string(port));
    }
    if (port == 0) {
        // The system picks a free port, and the call returns its number, or a negative one on
        // failure.
        port_ = server_->bind_to_any_port("127.0.0.1");
    } else if (server_->bind_to_port("127.0.0.1", port)) {
        port_ = port;
    }
    if (port_ <= 0) {
        throw std::runtime_error(port == 0
                                     ? std::string("loopback server: cannot bind 127.0.0.1")
                                     : "loopback server: cannot bind 127.0.0.1:" + std::to_string(port) + " (in use?)");
    }
    // Bound and listening already: connections queue until the thread
    // accepts them.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() before the accept loop runs would be lost, so wait for it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The loop starts on the other thread, so this polls each millisecond and gives up waiting
    // after 5 seconds.
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackServer::~LoopbackServer()
{
    {
        // Set under the lock so that a waiter cannot miss it between testing the flag and going to
        // sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Wakes handlers inside pause() before the server stops; otherwise the join below would wait
    // out their delays. The join must finish before the members go, because the handlers use them
    // through `this`.
    changed_.notify_all();
    server_->stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::string LoopbackServer::url(std::string_view path) const
{
    return std::string(secure_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LoopbackServer::reply(const std::string& method, const std::string& path, ServerReply reply)
{
    // The handler keeps the reply and returns a copy each time, so the route can answer any number
    // of requests.
    handle(method, path, [reply = std::move(reply)](const RecordedRequest&) { return reply; });
}

void LoopbackServer::handle(const std::string& method, const std::string& path, Handler handler)
{
    std::lock_guard lock(mutex_);
    // A second call for the same method and path replaces the route, whatever its kind was.
    // Requests already past the lookup go on with their own copy.
    routes_[{method, path}] = Route{Kind::Reply, std::move(handler), {}, {}};
}

void LoopbackServer::handlePrefix(const std::string& method, const std::string& prefix, Handler handler)
{
    std::lock_guard lock(mutex_);
    prefixRoutes_[{method, prefix}] = Route{Kind::Reply, std::move(handler), {}, {}};
}

void LoopbackServer::setRecording(bool on)
{
    // Turning this off keeps earlier records and still serves requests, but requestCount() and
    // waitForRequests() no longer see new ones.
    std::lock_guard lock(mutex_);
    recording_ = on;
}

// The caller holds mutex_. An exact path wins over a prefix, and for an exact path the request's
// own method wins over "*". The route is copied out so that it can be used after the lock is
// released.
bool LoopbackServer::findRoute(const std::string& method, const std::string& path, Route& route) const
{
    for (const auto& key : {std::pair{method, path}, std::pair{std::string("*"), path}}) {
        if (auto it = routes_.find(key); it != routes_.end()) {
            route = it->second;
            return true;
        }
    }
    std::size_t longest = 0;
    bool found = false;
    for (const auto& [key, candidate] : prefixRoutes_) {
        const auto& [routeMethod, prefix] = key;
        // The longest matching prefix wins: with "/a/" and "/a/b/" registered, "/a/b/c" takes the
        // second. `found` is needed for an empty prefix, whose length 0 is not greater than the
        // initial `longest`.
        if ((routeMethod == method || routeMethod == "*") && path.starts_with(prefix) &&
            (!found || prefix.size() > longest)) {
            route = candidate;
            longest = prefix.size();
            found = true;
        }
    }
    return found;
}

void LoopbackServer::neverAnswer(const std::string& method, const std::string& path)
{
    std::lock_guard lock(mutex_);
    routes_[{method, path}] = Route{Kind::NeverAnswer, {}, {}, {}};
}

void LoopbackServer::dropConnection(const std::string& method, const std::string& path, std::string body)
{
    std::lock_guard lock(mutex_);
    routes_[{method, path}] = Route{Kind::Drop, {}, std::move(body), {}};
}

void LoopbackServer::trickle(const std::string& method, const std::string& path, std::string body,
                             std::chrono::milliseconds interval)
{
    std::lock_guard lock(mutex_);
    routes_[{method, path}] = Route{Kind::Trickle, {}, std::move(body), interval};
}

std::vector<RecordedRequest> LoopbackServer::requests() const
{
    std::lock_guard lock(mutex_);
    // Returns a copy, so the caller can read it while further requests arrive.
    return requests_;
}

std::size_t LoopbackServer::requestCount() const
{
    std::lock_guard lock(mutex_);
    return requests_.size();
}

std::size_t LoopbackServer::continuesSent() const
{
    std::lock_guard lock(mutex_);
    return continues_;
}

bool LoopbackServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // Counts all requests recorded so far, not just those after the call; false means the timeout
    // passed first.
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

// Sleeps for `duration` but returns false as soon as the server is stopping. A wake-up for a new
// request does not shorten it, since the predicate is tested again.
bool LoopbackServer::pause(std::chrono::milliseconds duration)
{
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, duration, [&] { return stopping_; });
    return !stopping_;
}

// Runs on the library's worker threads, possibly several at once, so shared members are touched
// only under the lock.
void LoopbackServer::serve(const httplib::Request& request, httplib::Response& response)
{
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.path = request.path;
    // The query is taken from the raw target, still percent-encoded, from the first question mark
    // on: "/a?x=1?y" gives "x=1?y".
    if (auto q = request.target.find('?'); q != std::string::npos) {
        recorded.query = request.target.substr(q + 1);
    }
    recorded.body = request.body;
    for (const auto& [name, value] : request.headers) {
        // The library adds the peer's address as pseudo headers.
        if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT") {
            recorded.headers.emplace_back(name, value);
        }
    }

    Route route;
    bool found = false;
    {
        // Recording and lookup share one lock. It is released before the handler runs, so a
        // handler may itself call handle() or requests() without a deadlock.
        std::lock_guard lock(mutex_);
        if (recording_) {
            requests_.push_back(recorded);
        }
        found = findRoute(request.method, request.path, route);
    }
    changed_.notify_all();

    if (!found) {
        response.status = 404;
        response.set_content("not found", "text/plain");
        return;
    }
    switch (route.kind) {
    case Kind::NeverAnswer:
        // Holds the worker until shutdown or the longest stall; a client that is still there then
        // gets a 503.
        pause(kLongestStall);
        response.status = 503;
        return;
    case Kind::Drop: {
        // The library calls the provider after serve() has returned and `route` is gone, so the
        // body lives in a shared pointer that the lambda holds.
        auto body = std::make_shared<std::string>(route.body);
        response.status = 200;
        response.set_content_provider(body->size(), "text/plain",
                                      [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          // The headers promise the full length but only half is
                                          // sent: of "abcdef", 6 bytes are announced and 3 arrive.
                                          // A body of one byte sends nothing.
                                          if (offset == 0 && body->size() > 1) {
                                              sink.write(body->data(), body->size() / 2);
                                          }
                                          return false; // closes the connection mid-body
                                      });
        return;
    }
    case Kind::Trickle: {
        auto body = std::make_shared<std::string>(route.body);
        response.status = 200;
        response.set_content_provider(
            body->size(), "text/plain",
            [this, body, interval = route.interval](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                // The first byte goes with the headers; each later one waits.
                if (offset > 0 && !pause(interval)) {
                    return false;
                }
                // One byte per call, with the library calling again at the next offset until the
                // length is reached. A body of 5 bytes at 100 ms takes about 400 ms, as the first
                // does not wait.
                return sink.write(body->data() + offset, 1);
            });
        return;
    }
    case Kind::Reply:
        break;
    }

    ServerReply reply = route.handler(recorded);
    // On shutdown the scripted reply is dropped and the handler returns at once, so the destructor
    // is not held up.
    if (reply.delay.count() > 0 && !pause(reply.delay)) {
        return;
    }
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) {
        // The header map allows repeated names, so two Set-Cookie entries both go out.
        response.headers.emplace(name, value);
    }
    response.body = std::move(reply.body);
    if (!reply.contentType.empty()) {
        response.set_header("Content-Type", reply.contentType);
    }
}

} // namespace kwibo::loopback
