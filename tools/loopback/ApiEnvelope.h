#pragma once

#include "loopback/ServerReply.h"

#include <string>
#include <utility>
#include <vector>

namespace kwibo::loopback {

// Replies in the web API's wire form: a JSON body whose envelope carries
// statusCode and statusMessage. The fake web API of the tests and the demo
// server answer through these.
class ApiEnvelope {
public:
    // The message of the session rule (statusCode 2 sends the app back to
    // its login screen).
    static constexpr const char* LOGIN_AGAIN = "Please log in again";

    static ServerReply json(std::string body, int status = 200,
                            std::vector<std::pair<std::string, std::string>> headers = {});
    // {"statusCode":N,"statusMessage":"..."} alone.
    static ServerReply status(int statusCode, const std::string& message, int httpStatus = 200);
    // A call without a live session: 403 with statusCode 2.
    static ServerReply loginAgain() { return status(2, LOGIN_AGAIN, 403); }
};

} // namespace kwibo::loopback
