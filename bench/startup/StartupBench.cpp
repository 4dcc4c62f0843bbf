// Cold start of the app to its first presented frame, against the bare SDL
// program beside it, both under SDL's headless drivers and measured in one
// run: the two are started in turn, pair after pair, and each pair gives
// one ratio (app over bare), so that a slow stretch of the machine weighs
// on both sides of the same ratio. The median and the range of the ratios
// are reported, with each program's median time.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kMinPairs = 30;
constexpr double kGoal = 1.3;

double runOnce(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const auto& part : command) {
        argv.push_back(const_cast<char*>(part.c_str()));
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "startup bench: cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "startup bench: %s failed (status %d)\n", argv[0], status);
        std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: kwibo_startup_bench KWIBO BARE FONT IMAGE [PAIRS (at least %d)]\n", kMinPairs);
        return 2;
    }
    const int pairs = argc > 5 ? std::max(kMinPairs, std::atoi(argv[5])) : kMinPairs;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    const std::vector<std::string> app{argv[1], "--size", "640x1136", "--quit-after-frames", "1"};
    const std::vector<std::string> bare{argv[2], "640", "1136", argv[3], argv[4]};
    // One warm-up each, so both find the same file caches.
    runOnce(app);
    runOnce(bare);
    std::vector<double> appTimes;
    std::vector<double> bareTimes;
    std::vector<double> ratios;
    for (int i = 0; i < pairs; ++i) {
        // Alternating which goes first keeps any after-effect of one run
        // on the next off one side.
        double a = 0.0;
        double b = 0.0;
        if (i % 2 == 0) {
            a = runOnce(app);
            b = runOnce(bare);
        } else {
            b = runOnce(bare);
            a = runOnce(app);
        }
        appTimes.push_back(a);
        bareTimes.push_back(b);
        ratios.push_back(a / b);
    }
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("start to first frame, 640x1136, %d pairs: app median %.1f ms, bare SDL median %.1f ms; "
                "per-pair ratio median %.2fx, range %.2fx to %.2fx (goal at most %.1fx)\n",
                pairs, median(appTimes), median(bareTimes), median(ratios), *low, *high, kGoal);
    return 0;
}
