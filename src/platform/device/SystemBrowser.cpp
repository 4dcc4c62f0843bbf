/*
 * Tests a web link against fixed rules and passes an accepted one to a launcher, by default a
 * spawned xdg-open process. open() tests first and launches second, so an injected launcher also
 * receives only links that passed. The tests keep no state: each returns a reason as text, and an
 * empty string stands for acceptance. Process ids of started children wait in children_ until
 * reapFinished() collects them, which open() and the destructor both call.
 */
#include "platform/device/SystemBrowser.h"

#include "platform/text/TextUtils.h"

#include "platform/debug/DebugConsole.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <utility>
#include <vector>

extern char** environ; // NOLINT: POSIX gives it no header

namespace kwibo::platform {
namespace {

// Plain ASCII ranges instead of std::isalnum, so the answer does not depend on the locale.
bool isAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Empty when the host (with an optional port) is well formed.
std::string checkHostAndPort(std::string_view hostPort)
{
    std::string_view host;
    std::string_view rest;
    // Brackets keep the colons of an address apart from the port's colon: "[::1]:8080" gives host
    // "::1" and rest ":8080".
    if (!hostPort.empty() && hostPort.front() == '[') {
        const auto close = hostPort.find(']');
        if (close == std::string_view::npos) {
            return "its IPv6 host is not closed";
        }
        host = hostPort.substr(1, close - 1);
        rest = hostPort.substr(close + 1);
        if (host.empty() ||
            !std::all_of(host.begin(), host.end(), [](char c) { return isHex(c) || c == ':' || c == '.'; })) {
            return "its IPv6 host is malformed";
        }
    } else {
        const auto colon = hostPort.find(':');
        host = hostPort.substr(0, colon);
        // substr() throws when its start is past the end, so a missing colon needs its own case.
        // "a.test:80" gives host "a.test" and rest ":80".
        rest = colon == std::string_view::npos ? std::string_view{} : hostPort.substr(colon);
        if (host.empty()) {
            return "it has no host";
        }
        if (!std::all_of(host.begin(), host.end(), [](char c) {
                return isAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '%';
            })) {
            return "its host holds characters a host cannot have";
        }
    }
    if (rest.empty()) {
        return {};
    }
    const std::string_view port = rest.substr(1);
    // The digit and length tests must come before std::stoi: with one to five digits it can
    // neither throw nor overflow. "99999" converts and is then refused for its value. After a
    // bracketed host, rest may start with something other than a colon, as in "[::1]x", which the
    // first test refuses.
    if (rest.front() != ':' || port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        std::stoi(std::string(port)) > 65535) {
        return "its port is malformed";
    }
    return {};
}

} // namespace

// The first rule that fails supplies the reason. The reasons are fixed texts without any part of
// the link, which lets open() print them.
std::string SystemBrowser::refusalReason(std::string_view url)
{
    if (url.empty()) {
        return "the link is empty";
    }
    if (url.size() > kMaxUrlLength) {
        return "the link is too long";
    }
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // 0x7F is the DEL control character; the bytes above it are outside ASCII.
        if (byte <= 0x20 || byte >= 0x7F) {
            return "the link holds a space, a control character or a non-ASCII byte";
        }
    }
    std::string_view rest;
    if (TextUtils::startsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else if (TextUtils::startsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else {
        return "only http and https links are opened";
    }
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // "https://trusted.example@elsewhere.test" goes to elsewhere: refused.
    if (authority.find('@') != std::string_view::npos) {
        return "links with user information are not opened";
    }
    return checkHostAndPort(authority);
}

SystemBrowser::SystemBrowser(Launcher launcher) : launcher_(std::move(launcher)) {}

SystemBrowser::~SystemBrowser()
{
    // One still running becomes a zombie once done, until the app exits.
    reapFinished();
}

bool SystemBrowser::open(const std::string& url)
{
    reapFinished();
    if (const auto reason = refusalReason(url); !reason.empty()) {
        DebugConsole::line("SystemBrowser: link refused: " + reason);
        return false;
    }
    // With xdg-open, true means only that the process was started; its exit status is not looked
    // at.
    return launcher_ ? launcher_(url) : launchXdgOpen(url);
}

void SystemBrowser::setLauncher(Launcher launcher)
{
    launcher_ = std::move(launcher);
}

bool SystemBrowser::launchXdgOpen(const std::string& url)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);

    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // File actions run in the order they were added, so descriptor 1 already points to /dev/null
    // when 2 is made a copy of it.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Sockets and files of the app stay out of the browser.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif

    // A clean signal state, and a process group of its own so a Ctrl-C
    // meant for the app leaves the browser alone.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Signals ignored by the parent stay ignored across exec unless they are reset here.
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setpgroup(&attributes, 0);
    // posix_spawn ignores the mask, the defaults and the group set above unless their flags are
    // given.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::string program = "xdg-open";
    // argv takes writable char pointers, so local copies supply them and live until the spawn call
    // has returned.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error code is the return value, not errno, hence strerror(error) below.
    const int error = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);

    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);

    if (error != 0) {
        DebugConsole::line(std::string("SystemBrowser: xdg-open could not be started: ") + std::strerror(error));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void SystemBrowser::reapFinished()
{
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        // WNOHANG returns 0 for a child that is still running, so its id stays in the list for a
        // later call. An interrupted call keeps it too.
        const pid_t result = waitpid(pid, &status, WNOHANG);
        // Gone (or already reaped elsewhere, e.g. SIGCHLD ignored): forget it.
        return result == pid || (result < 0 && errno != EINTR);
    });
}

} // namespace kwibo::platform
