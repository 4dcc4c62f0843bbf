#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kwibo::platform {

// The system's plain debug lines. Nothing here ever receives a password, a
// cookie or a request body: callers pass only what is safe to show.
class DebugConsole {
public:
    using Sink = std::function<void(std::string_view)>;

    static void line(std::string_view text);

    // Replaces where lines go (tests read them); an empty sink restores stderr.
    // Gives back the sink it replaced, for whoever puts it back.
    static Sink setSink(Sink sink);

    // Mutes the default stderr sink; a custom sink still receives every line.
    static void setQuiet(bool quiet);
    static bool isQuiet();
};

} // namespace kwibo::platform
