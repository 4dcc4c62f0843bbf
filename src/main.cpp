/*
 * Turns the command line into options, builds the runtime and the app on top of it, and hands
 * control to the runtime's loop, whose result becomes the exit code.
 */
#include "app/KwiboOrdavel.h"
#include "app/StartOptions.h"
#include "platform/display/DisplayFramework.h"
#include "platform/runtime/Runtime.h"
#include "platform/signals/Connection.h"
#include "platform/time/FrameLoop.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const kwibo::StartOptions parsed = kwibo::StartOptions::parse(argc, argv);
    // A set exit code ends the program before any runtime exists; zero sends the message to
    // stdout, other codes to stderr.
    if (parsed.exitCode) {
        std::fputs(parsed.message.c_str(), *parsed.exitCode == 0 ? stdout : stderr);
        return *parsed.exitCode;
    }
    auto created = kwibo::platform::Runtime::create(parsed.runtimeOptions());
    if (!created) {
        std::fprintf(stderr, "kwibo: cannot start: %s\n", created.error().c_str());
        return 1;
    }
    kwibo::platform::Runtime& runtime = *created.value();
    kwibo::KwiboOrdavel app(runtime);
    // Declared after the app and the runtime so that it is destroyed before them: its handler
    // holds a reference to the runtime.
    kwibo::platform::ScopedConnection quitAfterFrames;
    if (const auto frames = parsed.quitAfterFrames) {
        quitAfterFrames = runtime.loop().onRender().add([&runtime, frames] {
            if (runtime.framework().framesDrawn() >= static_cast<std::uint64_t>(*frames)) {
                runtime.requestQuit();
            }
        });
    }
    return runtime.run();
}
