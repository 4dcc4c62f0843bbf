/*
 * Scripts a small web API as POST routes on a LoopbackServer. The constructor installs them
 * through routeAll(); the login route hands out a constant cookie, and session() wraps the other
 * handlers so that they run only when hasSession() finds that cookie. No login state is kept, so
 * the cookie still counts after /logoff. The handlers do not refer to this object, only to
 * constants and the request.
 */
#include "loopback/FakeWebApi.h"

#include "loopback/ApiEnvelope.h"

#include <utility>

namespace kwibo::loopback {

ServerReply FakeWebApi::json(std::string body, int status, std::vector<std::pair<std::string, std::string>> headers)
{
    return ApiEnvelope::json(std::move(body), status, std::move(headers));
}

bool FakeWebApi::hasSession(const RecordedRequest& request)
{
    // A substring search, so the session cookie may stand among others in the header.
    return request.header("Cookie").find(SESSION) != std::string::npos;
}

// The new route takes the place of the old one, session check included: the fixed reply goes out
// with or without the cookie.
void FakeWebApi::set(const std::string& path, ServerReply reply)
{
    server_.reply("POST", path, std::move(reply));
}

void FakeWebApi::routeAll()
{
    server_.handle("POST", "/login", [](const RecordedRequest& request) {
        const auto fields = request.formFields();
        // The whole list is compared, so order counts and an extra field makes the login fail.
        const bool ok =
            fields == std::vector<std::pair<std::string, std::string>>{{"username", "ouder"}, {"password", "geheim"}};
        if (!ok) {
            return json(R"({"statusCode":1,"statusMessage":"Wrong user name or password"})", 403);
        }
        auto reply = json(R"({"statusCode":0,"statusMessage":"OK","userId":42})");
        reply.headers.push_back({"Set-Cookie", std::string(SESSION) + "; Path=/; HttpOnly"});
        return reply;
    });
    session("/logoff", [](const RecordedRequest&) { return json(R"({"statusCode":0})"); });
    session("/ordavel/version", [](const RecordedRequest& request) {
        const auto fields = request.formFields();
        // Checks the field names and their order, not the values. A mismatch is reported in the
        // envelope's statusCode, still with HTTP status 200.
        const bool known = fields.size() == 2 && fields[0].first == "version" && fields[1].first == "platform";
        return json(known ? R"({"statusCode":0,"forceUpdate":false,"message":"","url":""})"
                          : R"({"statusCode":1,"statusMessage":"bad version request"})");
    });
    session("/ordavel/children/list", [](const RecordedRequest&) {
        // The three data replies carry different max-age values (600, 300 and 120 seconds), so a
        // client's caching can be told apart by call.
        return json(CHILDREN_REPLY, 200, {{"Cache-Control", "private, max-age=600"}});
    });
    session("/ordavel/children/7/details", [](const RecordedRequest&) {
        return json(CATEGORIES_REPLY, 200, {{"Cache-Control", "max-age=300"}});
    });
    session("/ordavel/children/7/gamecategory/3/details", [](const RecordedRequest&) {
        return json(RESULTS_REPLY, 200, {{"Cache-Control", "max-age=120"}});
    });
    session("/ordavel/children/7/reward", [](const RecordedRequest& request) {
        const auto fields = request.formFields();
        const bool known = fields.size() == 3 && fields[0].first == "themeId" && fields[1].first == "message" &&
                           fields[2].first == "reward";
        return json(known ? R"({"statusCode":0})" : R"({"statusCode":1,"statusMessage":"bad coupon"})");
    });
}

void FakeWebApi::session(const std::string& path, LoopbackServer::Handler handler)
{
    // The wrapper owns the handler, since it is called long after session() has returned.
    server_.handle("POST", path, [handler = std::move(handler)](const RecordedRequest& request) {
        if (!hasSession(request)) {
            return ApiEnvelope::loginAgain();
        }
        return handler(request);
    });
}

} // namespace kwibo::loopback
