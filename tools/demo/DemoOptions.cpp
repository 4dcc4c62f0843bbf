/*
 * Turns the server's command-line words into a DemoOptions and holds the help text that describes
 * them. parse starts from the defaults in the class, walks the arguments once from left to right
 * and overwrites a field for each option it knows. The first bad argument ends the walk with a
 * message in error and no options. An option given twice keeps its last value, and nothing here
 * acts on the options, not even on help.
 */
#include "demo/DemoOptions.h"

#include <charconv>

#ifndef KWIBO_DEMO_STATE_DIR
#error "KWIBO_DEMO_STATE_DIR comes from the build (tools/demo/CMakeLists.txt)"
#endif

namespace kwibo::demo {

namespace {

// The whole text has to be the number: from_chars stops at the first character it can't use, so
// "80a" leaves ptr short of end and is refused. It skips no blanks and takes no plus sign. Digits
// too many for an int come back as an error in ec, and 65536 parses but fails the range check.
std::optional<int> parsePort(const std::string& text)
{
    int value = -1;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < 0 || value > 65535) {
        return std::nullopt;
    }
    return value;
}

// An https link with a host and nothing a browser or a reply would trip on.
bool isHttpsUrl(const std::string& url)
{
    constexpr std::string_view scheme = "https://";
    if (!url.starts_with(scheme) || url.size() == scheme.size() || url[scheme.size()] == '/') {
        return false;
    }
    for (unsigned char c : url) {
        // Only printable ASCII passes: blanks and control characters end at 0x20, and DEL and
        // every byte of a non-ASCII character start at 0x7F. Such characters have to arrive
        // percent-encoded.
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '\\' || c == '<' || c == '>') {
            return false;
        }
    }
    return true;
}

} // namespace

// Also the initial value of stateDir, so a run without --state-dir and the help text name the same
// directory.
std::filesystem::path DemoOptions::defaultStateDir()
{
    return KWIBO_DEMO_STATE_DIR;
}

std::string DemoOptions::usage()
{
    return "usage: kwibo_demo_server [options]\n"
           "Serves the Kwibo web API with a demo family on https://127.0.0.1.\n"
           "  --port N              port to listen on (default 0: any free port)\n"
           "  --state-dir DIR       where the CA and the server certificate are kept\n"
           "                        (default " +
           defaultStateDir().string() +
           ")\n"
           "  --coupon-log FILE     append every coupon received to FILE, one JSON object a line\n"
           "  --force-update        the version check tells the app to update\n"
           "  --update-url URL      the https link of that update (default " +
           std::string(DEFAULT_UPDATE_URL) +
           ")\n"
           "  --until-stdin-closes  also stop when standard input closes\n"
           "  --verbose             one line per request on standard error\n"
           "  --help                this text\n"
           "It stops on SIGINT or SIGTERM. Standard output gets one key=value line each for\n"
           "port, api-url, ca-file, avatar-url, lostpassword-url, coupons-url and user, then \"ready\".\n";
}

std::optional<DemoOptions> DemoOptions::parse(const std::vector<std::string>& args, std::string& error)
{
    DemoOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        // Gives the text after the equals sign, or else uses up the next argument. Moving i on
        // keeps the loop from reading that value as an option, so a branch may call this only
        // once. The next argument is taken whatever it looks like. "--port=" counts as having a
        // value, an empty one, which the branch itself must refuse.
        auto takeValue = [&]() -> std::optional<std::string> {
            if (value) {
                return value;
            }
            if (i + 1 < args.size()) {
                return args[++i];
            }
            error = name + " needs a value";
            return std::nullopt;
        };
        const bool flag = name == "--force-update" || name == "--until-stdin-closes" || name == "--verbose" ||
                          name == "--help" || name == "-h";
        // Without this, "--verbose=no" would switch verbose on, as the branches below look at the
        // name alone.
        if (flag && value) {
            error = name + " takes no value";
            return std::nullopt;
        }
        if (name == "--port") {
            const auto text = takeValue();
            if (!text) {
                return std::nullopt;
            }
            const auto port = parsePort(*text);
            if (!port) {
                error = "--port wants a number from 0 to 65535, not \"" + *text + "\"";
                return std::nullopt;
            }
            options.port = *port;
        } else if (name == "--state-dir" || name == "--coupon-log") {
            const auto text = takeValue();
            if (!text) {
                return std::nullopt;
            }
            if (text->empty()) {
                error = name + " wants a path";
                return std::nullopt;
            }
            if (name == "--state-dir") {
                options.stateDir = *text;
            } else {
                options.couponLog = *text;
            }
        } else if (name == "--update-url") {
            const auto text = takeValue();
            if (!text) {
                return std::nullopt;
            }
            if (!isHttpsUrl(*text)) {
                error = "--update-url wants an https:// link, not \"" + *text + "\"";
                return std::nullopt;
            }
            options.updateUrl = *text;
        } else if (name == "--force-update") {
            options.forceUpdate = true;
        } else if (name == "--until-stdin-closes") {
            options.untilStdinCloses = true;
        } else if (name == "--verbose") {
            options.verbose = true;
        } else if (name == "--help" || name == "-h") {
            // Parsing goes on after --help, so a bad argument later in the line still makes the
            // whole parse fail.
            options.help = true;
        } else {
            // Quotes the argument as typed, with its "=value" part, which name has lost by now. No
            // branch has called takeValue here, so i still points at it.
            error = "unknown option \"" + args[i] + "\"";
            return std::nullopt;
        }
    }
    return options;
}

} // namespace kwibo::demo
