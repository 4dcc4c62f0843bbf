// The Kwibo web API with a demo family on a loopback HTTPS port, its CA kept
// between runs under the state folder. Standard output gets the lines a
// script reads (key=value, then "ready"); notes go to standard error. Stops
// on SIGINT, SIGTERM or SIGHUP, and with --until-stdin-closes also when
// standard input ends (a parent holding the pipe can never leave it behind).
#include "demo/CouponLog.h"
#include "demo/DemoCertificates.h"
#include "demo/DemoFamily.h"
#include "demo/DemoOptions.h"
#include "demo/DemoWebApi.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace kwibo;

namespace {

// Waits for a stop signal, or for the end of standard input when asked.
void waitForStop(const sigset_t& signals, bool untilStdinCloses)
{
    const int signalFd = signalfd(-1, &signals, SFD_CLOEXEC);
    if (signalFd < 0) {
        throw std::runtime_error("signalfd failed");
    }
    std::vector<pollfd> fds{{signalFd, POLLIN, 0}};
    if (untilStdinCloses) {
        fds.push_back({STDIN_FILENO, POLLIN, 0});
    }
    while (true) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (fds[0].revents != 0) {
            signalfd_siginfo info{};
            if (read(signalFd, &info, sizeof info) > 0) {
                std::fprintf(stderr, "kwibo_demo_server: stopping (signal %u)\n", info.ssi_signo);
            }
            break;
        }
        if (fds.size() > 1 && fds[1].revents != 0) {
            char buffer[256];
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
                std::fprintf(stderr, "kwibo_demo_server: stopping (standard input closed)\n");
                break;
            }
        }
    }
    close(signalFd);
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    const auto options = demo::DemoOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "kwibo_demo_server: %s\n%s", error.c_str(), demo::DemoOptions::usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(demo::DemoOptions::usage().c_str(), stdout);
        return 0;
    }

    // Blocked before any thread starts, so every thread inherits the mask and
    // the signals reach only the wait below.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        const demo::DemoCertificates certificates(options->stateDir);
        if (certificates.madeCa()) {
            std::fprintf(stderr, "kwibo_demo_server: made a new CA in %s\n", certificates.caFile().c_str());
        } else if (certificates.madeServerCertificate()) {
            std::fprintf(stderr, "kwibo_demo_server: renewed the server certificate\n");
        }
        auto coupons = options->couponLog ? std::make_unique<demo::CouponLog>(*options->couponLog)
                                          : std::make_unique<demo::CouponLog>();

        demo::DemoWebApi::Settings settings;
        settings.forceUpdate = options->forceUpdate;
        settings.updateUrl = options->updateUrl;
        std::mutex logMutex;
        if (options->verbose) {
            settings.log = [&logMutex](const std::string& line) {
                std::lock_guard lock(logMutex);
                std::fprintf(stderr, "kwibo_demo_server: %s\n", line.c_str());
            };
        }
        demo::DemoWebApi api(certificates.serverCertFile(), certificates.serverKeyFile(), options->port,
                             demo::DemoFamily::standard(), *coupons, settings);
        // A demo may run for hours: nothing piles up per request.
        api.server().setRecording(false);

        const std::string base = api.server().url("/");
        std::printf("port=%d\n", api.server().port());
        std::printf("api-url=%s\n", base.c_str());
        std::printf("ca-file=%s\n", certificates.caFile().c_str());
        std::printf("avatar-url=%savatar/{0}/{1}\n", base.c_str());
        std::printf("lostpassword-url=%slostpassword\n", base.c_str());
        std::printf("coupons-url=%sdemo/coupons\n", base.c_str());
        if (options->couponLog) {
            std::printf("coupon-log=%s\n", std::filesystem::absolute(*options->couponLog).c_str());
        }
        std::printf("user=%s\n", api.family().parent().username.c_str());
        std::printf("ready\n");
        std::fflush(stdout);
        std::fprintf(stderr,
                     "kwibo_demo_server: the demo web API is on %s (parent \"%s\"; the password is in README.md)%s\n",
                     base.c_str(), api.family().parent().username.c_str(),
                     options->forceUpdate ? "; the version check forces an update" : "");

        waitForStop(signals, options->untilStdinCloses);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kwibo_demo_server: %s\n", e.what());
        return 1;
    }
    return 0;
}
