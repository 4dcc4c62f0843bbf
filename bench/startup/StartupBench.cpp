// Cold start of the app to its first presented frame, against the bare SDL
// program beside it, both under SDL's headless drivers and measured in one
// run: each program is started several times in turn and the medians of
// process start to exit are compared.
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
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: kwibo_startup_bench KWIBO BARE FONT IMAGE [RUNS]\n");
        return 2;
    }
    const int runs = argc > 5 ? std::max(1, std::atoi(argv[5])) : 9;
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
    for (int i = 0; i < runs; ++i) {
        appTimes.push_back(runOnce(app));
        bareTimes.push_back(runOnce(bare));
    }
    const double a = median(appTimes);
    const double b = median(bareTimes);
    std::printf(
        "start to first frame, 640x1136, median of %d: app %.1f ms, bare SDL %.1f ms, ratio %.2fx (goal 1.5x)\n", runs,
        a, b, a / b);
    return 0;
}
