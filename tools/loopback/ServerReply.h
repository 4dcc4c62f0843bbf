#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace kwibo::loopback {

// What a loopback route answers. Headers go out as given, duplicates
// included; headers of the same name keep their order (headers of different
// names go out grouped by name, the server's own order).
struct ServerReply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Sent as Content-Type unless empty.
    std::string contentType = "text/plain";
    // Waited before answering; the server's shutdown cuts it short.
    std::chrono::milliseconds delay{0};
};

} // namespace kwibo::loopback
