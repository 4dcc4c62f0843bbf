#pragma once

#include "demo/AvatarPainter.h"
#include "demo/DemoFamily.h"
#include "demo/DemoOptions.h"
#include "loopback/LoopbackServer.h"
#include "loopback/RecordedRequest.h"
#include "loopback/ServerReply.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace kwibo::demo {

class CouponLog;

// The web API's seven calls for a demo family, with the avatars, the
// lost-password page and a read-out of the coupons received, on one
// loopback HTTPS server under one base path:
//
//   POST login, logoff, ordavel/version, ordavel/children/list,
//        ordavel/children/<id>/details,
//        ordavel/children/<id>/gamecategory/<category>/details,
//        ordavel/children/<id>/reward
//   GET  avatar/<id>/<pixels>   a PNG of that size; 404 for another child
//   GET  lostpassword           the form (POST answers it)
//   GET  demo/coupons           every coupon accepted, as a JSON array
//
// A login with the parent's user name (any case) and password opens a
// session: a fresh random value of the cookie "kwibo_live". Every other
// call refuses a request without a live session with a 403 envelope of
// statusCode 2; logoff ends the session. A wrong login, an unknown child or
// category and a malformed coupon get statusCode 1 and a message the app
// shows. Handlers run on the server's threads; the server is this object's
// own and stops before anything its handlers use goes.
class DemoWebApi {
public:
    static constexpr const char* SESSION_COOKIE = "kwibo_live";
    static constexpr const char* WRONG_LOGIN = "The user name or the password is not right. Please try again.";
    static constexpr const char* UPDATE_MESSAGE =
        "This version of Kwibo is out of date. Please install the new version to go on.";
    // The longest message a coupon may carry, in UTF-16 code units (the
    // app's counter counts the same way).
    static constexpr std::size_t MAX_MESSAGE = 150;
    // Sessions kept at once; the oldest goes first.
    static constexpr std::size_t MAX_SESSIONS = 256;

    struct Settings {
        // The version check tells every app to update, with this link.
        bool forceUpdate = false;
        std::string updateUrl = DemoOptions::DEFAULT_UPDATE_URL;
        // Given one line per request ("POST /login -> 403"); never a body,
        // a cookie or a password.
        std::function<void(const std::string&)> log;
    };

    // Serves with the PEM certificate and key on 127.0.0.1:`port` (0: any
    // free port); throws when it cannot. `coupons` must outlive this.
    DemoWebApi(const std::string& certFile, const std::string& keyFile, int port, DemoFamily family, CouponLog& coupons,
               Settings settings);
    DemoWebApi(const DemoWebApi&) = delete;
    DemoWebApi& operator=(const DemoWebApi&) = delete;

    const DemoFamily& family() const { return family_; }
    loopback::LoopbackServer& server() { return *server_; }
    const loopback::LoopbackServer& server() const { return *server_; }

private:
    using Handler = std::function<loopback::ServerReply(const loopback::RecordedRequest&)>;

    void route(const std::string& method, const std::string& path, Handler handler);
    void routePrefix(const std::string& method, const std::string& prefix, Handler handler);
    Handler logged(Handler handler) const;
    // Runs `handler` for a live session, else the statusCode 2 refusal.
    loopback::ServerReply withSession(const loopback::RecordedRequest& request, const Handler& handler);

    loopback::ServerReply login(const loopback::RecordedRequest& request);
    loopback::ServerReply logoff(const loopback::RecordedRequest& request);
    loopback::ServerReply version(const loopback::RecordedRequest& request) const;
    loopback::ServerReply childrenList() const;
    loopback::ServerReply childCall(const loopback::RecordedRequest& request);
    loopback::ServerReply details(const DemoFamily::Child& child) const;
    loopback::ServerReply results(const DemoFamily::Child& child, int categoryId) const;
    loopback::ServerReply reward(const loopback::RecordedRequest& request, const DemoFamily::Child& child);
    loopback::ServerReply avatar(const loopback::RecordedRequest& request);
    loopback::ServerReply lostPassword(const loopback::RecordedRequest& request) const;
    loopback::ServerReply couponList() const;

    bool isLive(const loopback::RecordedRequest& request) const;

    const DemoFamily family_;
    CouponLog& coupons_;
    const Settings settings_;
    AvatarPainter avatars_;
    mutable std::mutex mutex_;
    std::deque<std::string> sessions_;
    // Last, so it is the first to go: its threads are joined before the
    // members above are destroyed.
    std::unique_ptr<loopback::LoopbackServer> server_;
};

} // namespace kwibo::demo
