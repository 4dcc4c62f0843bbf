#pragma once

#include "platform/http/HttpClient.h"

#include <chrono>
#include <functional>

namespace kwibo::testing {

// Drives the client like the frame loop does until `done` or the timeout.
inline bool pumpUntil(platform::HttpClient& client, const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        client.waitForActivity(std::chrono::milliseconds(20));
        client.poll();
    }
    return true;
}

} // namespace kwibo::testing
