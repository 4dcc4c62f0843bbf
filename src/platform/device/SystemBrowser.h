#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kwibo::platform {

// Opens web links in the desktop's browser.
//
// Links reach here from the server (the forced-update link) as well as from
// the build, so only plain web links go out: an "http://" or "https://"
// scheme in any case, a host, printable ASCII only (no spaces or control
// characters; anything else must be percent-encoded). Everything else is
// refused with a debug line, and the link itself is not printed.
//
// The default launcher starts xdg-open with the link as its one argument,
// without a shell, its output discarded; finished children are reaped on
// later calls without waiting.
class SystemBrowser {
public:
    // Returns whether the link was handed over.
    using Launcher = std::function<bool(const std::string& url)>;

    static constexpr std::size_t kMaxUrlLength = 8192;

    [[nodiscard]] static bool open(const std::string& url);

    // Why a link would be refused, or empty when it would be opened.
    static std::string refusalReason(std::string_view url);
    static bool isOpenable(std::string_view url) { return refusalReason(url).empty(); }

    // Tests replace the launcher so nothing is opened; an empty one restores
    // xdg-open.
    static void setLauncher(Launcher launcher);

private:
    static bool launchXdgOpen(const std::string& url);
    static void reapFinished();
};

} // namespace kwibo::platform
