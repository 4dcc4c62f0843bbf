/*
 * Builds JSON replies: status() serialises the envelope and json() wraps any body as
 * application/json.
 */
#include "loopback/ApiEnvelope.h"

#include <nlohmann/json.hpp>

namespace kwibo::loopback {

ServerReply ApiEnvelope::json(std::string body, int status, std::vector<std::pair<std::string, std::string>> headers)
{
    return ServerReply{status, std::move(headers), std::move(body), "application/json"};
}

ServerReply ApiEnvelope::status(int statusCode, const std::string& message, int httpStatus)
{
    // ordered_json keeps statusCode before statusMessage; dump() escapes quotes in the message.
    const nlohmann::ordered_json body = {{"statusCode", statusCode}, {"statusMessage", message}};
    return json(body.dump(), httpStatus);
}

} // namespace kwibo::loopback
