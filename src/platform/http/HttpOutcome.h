#pragma once

#include "platform/http/HttpHeaders.h"

#include <string>

namespace kwibo::platform {

// What one finished request has to report, gathered before any listener
// runs so that listeners may change the client freely.
struct HttpOutcome {
    enum class End { Complete, IoError, SecurityError };

    End end = End::IoError;
    // Network requests report their status first; local reads do not.
    bool network = true;
    // A final response's status line and headers arrived.
    bool hasResponse = false;
    int status = 0;
    HttpHeaders headers;
    std::string responseUrl;
    std::string body;
    std::string message;

    static HttpOutcome failure(End end, std::string message, bool network = true)
    {
        HttpOutcome outcome;
        outcome.end = end;
        outcome.network = network;
        outcome.message = std::move(message);
        return outcome;
    }
};

} // namespace kwibo::platform
