/*
 * Sends each debug line to the one shared sink if set, else to stderr unless muted; the sink is
 * tested first, so muting never affects it.
 */
#include "platform/debug/DebugConsole.h"

#include <cstdio>
#include <utility>

namespace kwibo::platform {
namespace {

struct ConsoleState {
    DebugConsole::Sink sink;
    bool quiet = false;
};

ConsoleState& state()
{
    static ConsoleState s;
    return s;
}

} // namespace

void DebugConsole::line(std::string_view text)
{
    auto& s = state();
    if (s.sink) {
        s.sink(text);
        return;
    }
    if (!s.quiet) {
        // The length is passed along because a string_view need not end in a null character.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
}

DebugConsole::Sink DebugConsole::setSink(Sink sink)
{
    return std::exchange(state().sink, std::move(sink));
}

void DebugConsole::setQuiet(bool quiet)
{
    state().quiet = quiet;
}

bool DebugConsole::isQuiet()
{
    return state().quiet;
}

} // namespace kwibo::platform
