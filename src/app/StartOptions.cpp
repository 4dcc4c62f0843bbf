/*
 * Turns the command line into a StartOptions value and that value into the runtime's options.
 * Parsing goes left to right and stops at the first problem or help request, returning a result
 * whose exitCode is set; a caller must check it before using the rest. Text that is no known
 * option and does not begin with two dashes is collected as a launch argument. When an option is
 * repeated, the last value wins.
 */
#include "app/StartOptions.h"

#include "app/model/constants/ScreenMetrics.h"

#include <charconv>
#include <filesystem>

namespace kwibo {

namespace {

// Accepts plain digits only and requires the whole text to be used: "640" is read, while "640px",
// "+640", an empty text and a number too large for int are refused. A refused text may still have
// changed out, so check the result first.
bool readInt(std::string_view text, int& out)
{
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// Starts from a fresh StartOptions, so values parsed before the error are dropped and the caller
// sees defaults plus the exit code and message.
StartOptions fail(std::string message)
{
    StartOptions parsed;
    parsed.exitCode = 2;
    parsed.message = "kwibo: " + std::move(message) + "\n" + StartOptions::usage();
    return parsed;
}

} // namespace

const char* StartOptions::usage()
{
    return "usage: kwibo [--size WIDTHxHEIGHT] [--api-url URL] [--ca-file PATH] [--quit-after-frames N] [LAUNCH_LINK]\n"
           "  --size               the phone's full screen in pixels (default 640x1136, width at least 320)\n"
           "  --api-url            an https web API base URL to use instead of the market's\n"
           "  --ca-file            a PEM file of the certificate authorities to trust for it\n"
           "  --quit-after-frames  end after that many drawn frames\n"
           "  LAUNCH_LINK          a kwibo:// link, as a notification would open the app with\n";
}

StartOptions StartOptions::parse(int argc, const char* const* argv)
{
    std::vector<std::string> arguments;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return parse(arguments);
}

StartOptions StartOptions::parse(const std::vector<std::string>& arguments)
{
    StartOptions parsed;
    StartOptions& o = parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option of its own. At the end of the list it returns false and leaves i alone.
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) {
                return false;
            }
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            parsed.exitCode = 0;
            parsed.message = usage();
            return parsed;
        }
        if (arg == "--size") {
            if (!value(text)) {
                return fail("--size needs WIDTHxHEIGHT");
            }
            // Splits at the first x, so "640x1136" gives 640 and 1136. In "640x1136x2" the height
            // part is "1136x2", which readInt refuses.
            const auto x = text.find('x');
            int w = 0;
            int h = 0;
            if (x == std::string::npos || !readInt(std::string_view(text).substr(0, x), w) ||
                !readInt(std::string_view(text).substr(x + 1), h)) {
                return fail("--size takes WIDTHxHEIGHT in pixels, such as 640x1136 (got \"" + text + "\")");
            }
            // Width has its own check for a clearer message, so the range test below needs no
            // lower limit for it.
            if (w < kMinWidth) {
                return fail("a screen " + std::to_string(w) + " pixels wide is too narrow: the layout needs at least " +
                            std::to_string(kMinWidth) + " pixels");
            }
            if (h < kMinHeight || w > kMaxSide || h > kMaxSide) {
                return fail("--size " + text + " is outside " + std::to_string(kMinWidth) + "x" +
                            std::to_string(kMinHeight) + " to " + std::to_string(kMaxSide) + "x" +
                            std::to_string(kMaxSide));
            }
            o.width = w;
            o.height = h;
        } else if (arg == "--api-url") {
            // The scheme is 8 characters long, so a longer text is needed for anything to follow
            // it.
            if (!value(text) || text.rfind("https://", 0) != 0 || text.size() <= 8) {
                return fail("--api-url needs an https:// address");
            }
            // Paths are appended directly to this base, so it must end in a slash.
            if (text.back() != '/') {
                text += '/';
            }
            o.apiUrl = text;
        } else if (arg == "--ca-file") {
            if (!value(text) || text.empty()) {
                return fail("--ca-file needs a path");
            }
            std::error_code error;
            // Passing an error code keeps a bad path from throwing; it simply counts as no regular
            // file.
            if (!std::filesystem::is_regular_file(text, error)) {
                return fail("--ca-file " + text + " is not a readable file");
            }
            o.caFile = text;
        } else if (arg == "--quit-after-frames") {
            int frames = 0;
            if (!value(text) || !readInt(text, frames) || frames < 1) {
                return fail("--quit-after-frames needs a whole number of at least 1");
            }
            o.quitAfterFrames = frames;
        } else if (arg.rfind("--", 0) == 0) {
            // Tested after the known options, so only unknown ones land here. A single dash does
            // not match, and such text becomes a launch argument.
            return fail("unknown option " + arg);
        } else {
            o.launchArguments.push_back(arg);
        }
    }
    return parsed;
}

platform::RuntimeOptions StartOptions::runtimeOptions() const
{
    platform::RuntimeOptions options;
    options.pixelWidth = width;
    options.pixelHeight = height;
    // When the metrics cannot be computed for this size, both scales keep the defaults of
    // RuntimeOptions.
    if (const auto metrics = ScreenMetrics::compute(width, height)) {
        options.stageScale = static_cast<float>(metrics->stageScaleFactor);
        options.assetScale = static_cast<float>(metrics->contentScaleFactor);
    }
    options.apiUrl = apiUrl;
    options.caFile = caFile;
    options.launchArguments = launchArguments;
    return options;
}

} // namespace kwibo
