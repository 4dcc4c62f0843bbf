/*
 * Registers canned JSON replies on a loopback server as soon as it is constructed, so a client
 * under test can talk to it over HTTP. Login is routed directly because it hands out the cookie;
 * the other calls go through session(), which checks the Cookie header before it runs the call's
 * own handler. The session is one constant string and no login state is kept, so a request that
 * carries the cookie is accepted even after a logoff. A test that needs another answer replaces a
 * route with set() after construction.
 */
#pragma once

#include "support/LoopbackServer.h"
#include "support/RecordedRequest.h"
#include "support/ServerReply.h"

#include <string>
#include <utility>
#include <vector>

namespace kwibo::testing {

// The seven calls of the web API on a loopback server, with one parent
// (user 42, "ouder" / "geheim") and two children (7 and 8). The login sets
// the session cookie; every other call refuses a request without it, as
// the real API does, with a 403 envelope of statusCode 2.
class FakeWebApi {
public:
    // Holds name and value together, because login sends this text in Set-Cookie and hasSession()
    // looks for the same text in Cookie.
    static constexpr const char* SESSION = "kwibo_live=s3ss10n";

    // Only a reference is kept, so the server must outlive later calls to set(). The handlers do
    // not capture this object.
    explicit FakeWebApi(LoopbackServer& server) : _server(server) { routeAll(); }

    // The first child has a tip and the second has none, so a parser meets both a present and an
    // absent field.
    static constexpr const char* CHILDREN_REPLY =
        R"({"statusCode":0,"statusMessage":"OK","children":[)"
        R"({"id":7,"username":"sam7","firstname":"Sam","daysPlayedThisWeek":4,"tip":"Play together"},)"
        R"({"id":8,"username":"lot8","firstname":"Lotte","daysPlayedThisWeek":1}]})";
    // The results are not sorted by id: category 3 comes before 2. Category 3 is the one with its
    // own details route.
    static constexpr const char* CATEGORIES_REPLY =
        R"({"statusCode":0,"child":{"userId":7,"results":[)"
        R"({"gameCategoryId":3,"gameCategory":"Alone","correctCount":97,"incorrectCount":0,"playTime":12},)"
        R"({"gameCategoryId":2,"gameCategory":"Together","correctCount":1,"incorrectCount":2,"playTime":3}]}})";
    static constexpr const char* RESULTS_REPLY =
        R"({"statusCode":0,"child":{"userId":7,"results":[)"
        R"({"trainerGroupId":11,"trainerGroup":"Rekenen","correctCount":5,"incorrectCount":5,"playTime":6}]}})";

    static ServerReply json(std::string body, int status = 200,
                            std::vector<std::pair<std::string, std::string>> headers = {})
    {
        return ServerReply{status, std::move(headers), std::move(body), "application/json"};
    }

    // A substring search, so the session cookie may stand among others: "lang=nl;
    // kwibo_live=s3ss10n" passes. A request without a session cookie is refused.
    static bool hasSession(const RecordedRequest& request)
    {
        return request.header("Cookie").find(SESSION) != std::string::npos;
    }

    // Replaces one call's route with a fixed reply.
    void set(const std::string& path, ServerReply reply) { _server.reply("POST", path, std::move(reply)); }

private:
    void routeAll()
    {
        _server.handle("POST", "/login", [](const RecordedRequest& request) {
            const auto fields = request.formFields();
            // Compares names, values and order at once, so the same two fields with the password
            // first, or with an extra field, also get statusCode 1.
            const bool ok = fields == std::vector<std::pair<std::string, std::string>>{{"username", "ouder"},
                                                                                       {"password", "geheim"}};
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
            // The size is tested first, which keeps the two index accesses in range. Only names
            // and order count; the values are free.
            const bool known = fields.size() == 2 && fields[0].first == "version" && fields[1].first == "platform";
            // An unknown form still gets HTTP status 200, so the client must read statusCode in
            // the envelope to notice the refusal.
            return json(known ? R"({"statusCode":0,"forceUpdate":false,"message":"","url":""})"
                              : R"({"statusCode":1,"statusMessage":"bad version request"})");
        });
        session("/ordavel/children/list", [](const RecordedRequest&) {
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

    void session(const std::string& path, LoopbackServer::Handler handler)
    {
        // The wrapper owns the moved handler, so it stays valid after session() returns. A request
        // with neither cookie nor proper fields gets statusCode 2, since the handler is not
        // reached.
        _server.handle("POST", path, [handler = std::move(handler)](const RecordedRequest& request) {
            if (!hasSession(request)) {
                return json(R"({"statusCode":2,"statusMessage":"Please log in again"})", 403);
            }
            return handler(request);
        });
    }

    LoopbackServer& _server;
};

} // namespace kwibo::testing
