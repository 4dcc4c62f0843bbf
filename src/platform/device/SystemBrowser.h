#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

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
// later calls without waiting, and when the browser goes.
//
// The app's one browser belongs to the Runtime (Runtime::browser()), so a
// launcher a test puts in goes with the runtime it was put into.
class SystemBrowser {
public:
    // Returns whether the link was handed over.
    using Launcher = std::function<bool(const std::string& url)>;

    static constexpr std::size_t kMaxUrlLength = 8192;

    // An empty launcher starts xdg-open.
    explicit SystemBrowser(Launcher launcher = {});
    SystemBrowser(const SystemBrowser&) = delete;
    SystemBrowser& operator=(const SystemBrowser&) = delete;
    ~SystemBrowser();

    [[nodiscard]] bool open(const std::string& url);

    // Why a link would be refused, or empty when it would be opened.
    static std::string refusalReason(std::string_view url);
    static bool isOpenable(std::string_view url) { return refusalReason(url).empty(); }

    // Tests replace the launcher so nothing is opened; an empty one restores
    // xdg-open.
    void setLauncher(Launcher launcher);

private:
    bool launchXdgOpen(const std::string& url);
    void reapFinished();

    Launcher launcher_;
    // Started and not yet reaped.
    std::vector<pid_t> children_;
};

} // namespace kwibo::platform
