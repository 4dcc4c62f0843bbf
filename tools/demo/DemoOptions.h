#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kwibo::demo {

// The demo server's command line.
class DemoOptions {
public:
    static constexpr const char* DEFAULT_UPDATE_URL = "https://www.kwibo.example/app/update";

    // 0: any free port.
    int port = 0;
    std::filesystem::path stateDir = defaultStateDir();
    std::optional<std::filesystem::path> couponLog;
    bool forceUpdate = false;
    std::string updateUrl = DEFAULT_UPDATE_URL;
    // Stop when standard input reaches its end, as well as on a signal.
    bool untilStdinCloses = false;
    bool verbose = false;
    bool help = false;

    // The options, or nothing with `error` saying what is wrong.
    static std::optional<DemoOptions> parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();
    // <build tree>/demo.
    static std::filesystem::path defaultStateDir();
};

} // namespace kwibo::demo
