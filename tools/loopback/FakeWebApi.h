#pragma once

#include "loopback/LoopbackServer.h"
#include "loopback/RecordedRequest.h"
#include "loopback/ServerReply.h"

#include <string>
#include <utility>
#include <vector>

namespace kwibo::loopback {

// The seven calls of the web API on a loopback server, with one parent
// (user 42, "ouder" / "geheim") and two children (7 and 8). The login sets
// the session cookie; every other call refuses a request without it, as
// the real API does, with a 403 envelope of statusCode 2.
class FakeWebApi {
public:
    static constexpr const char* SESSION = "kwibo_live=s3ss10n";

    explicit FakeWebApi(LoopbackServer& server) : server_(server) { routeAll(); }

    static constexpr const char* CHILDREN_REPLY =
        R"({"statusCode":0,"statusMessage":"OK","children":[)"
        R"({"id":7,"username":"sam7","firstname":"Sam","daysPlayedThisWeek":4,"tip":"Play together"},)"
        R"({"id":8,"username":"lot8","firstname":"Lotte","daysPlayedThisWeek":1}]})";
    static constexpr const char* CATEGORIES_REPLY =
        R"({"statusCode":0,"child":{"userId":7,"results":[)"
        R"({"gameCategoryId":3,"gameCategory":"Alone","correctCount":97,"incorrectCount":0,"playTime":12},)"
        R"({"gameCategoryId":2,"gameCategory":"Together","correctCount":1,"incorrectCount":2,"playTime":3}]}})";
    static constexpr const char* RESULTS_REPLY =
        R"({"statusCode":0,"child":{"userId":7,"results":[)"
        R"({"trainerGroupId":11,"trainerGroup":"Rekenen","correctCount":5,"incorrectCount":5,"playTime":6}]}})";

    static ServerReply json(std::string body, int status = 200,
                            std::vector<std::pair<std::string, std::string>> headers = {});
    static bool hasSession(const RecordedRequest& request);

    // Replaces one call's route with a fixed reply.
    void set(const std::string& path, ServerReply reply);

private:
    void routeAll();
    void session(const std::string& path, LoopbackServer::Handler handler);

    LoopbackServer& server_;
};

} // namespace kwibo::loopback
