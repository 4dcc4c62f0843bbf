// Memory of the real app along the tour: the peak resident size over one
// whole tour (goal under 60 MB), the texture pixels the renderer holds and
// what is held beside them (goal nothing: each texture once), and whether it keeps growing when the tour
// is repeated (goal flat): resident size and heap in use after each tour,
// with the live textures, display objects, listeners and screens at the
// tour's last step (the app still up) and once it is torn down.
//
//   kwibo_memory_bench [TOURS [WIDTHxHEIGHT]]   (default 1 tour, 640x1136)
#include "TourSteps.h"

#include "harness/HeadlessHarness.h"
#include "platform/controls/Screen.h"
#include "platform/debug/InstanceCounter.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/RenderContext.h"
#include "platform/display/TextureSource.h"
#include "platform/signals/Connection.h"
#include "tour/AppTour.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace kwibo;

constexpr double kPeakGoalMB = 60.0;

// A "Vm...:  1234 kB" line of /proc/self/status, in MB.
double statusMB(const std::string& field)
{
    // Opened anew on each call, so each reading is current.
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        // The added colon demands the whole field name, so a longer name with the same beginning
        // does not match.
        if (line.rfind(field + ":", 0) == 0) {
            // strtod skips the blanks after the colon and stops at the unit: "VmRSS:   51200 kB"
            // gives 51200 / 1024 = 50.0.
            return std::strtod(line.c_str() + field.size() + 1, nullptr) / 1024.0;
        }
    }
    // A field that is not found reads as 0, not as an error.
    return 0.0;
}

// Bytes the allocator handed out and not yet got back, mapped blocks included.
double heapMB()
{
    const auto m = mallinfo2();
    // uordblks leaves out the blocks obtained by mmap, which hblkhd counts, so the two are added.
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// A snapshot of the instance counters. Comparing the one taken before any tour with one taken
// after teardown shows what a tour left alive.
struct Live {
    std::int64_t textures = 0;
    std::int64_t objects = 0;
    std::int64_t listeners = 0;
    std::int64_t screens = 0;

    static Live now()
    {
        // The order must follow the fields above, since the values are matched by position.
        return {platform::InstanceCounter<platform::TextureSource>::live(),
                platform::InstanceCounter<platform::DisplayObject>::live(),
                platform::InstanceCounter<platform::ConnectionState>::live(),
                platform::InstanceCounter<platform::Screen>::live()};
    }
    std::string text() const
    {
        return std::to_string(textures) + " textures, " + std::to_string(objects) + " display objects, " +
               std::to_string(listeners) + " listeners, " + std::to_string(screens) + " screens";
    }
};

struct Tour {
    // Resident at the tour's last step: all, the heap and other private
    // memory, and pages of files (the libraries' code and data).
    double rssAtEnd;
    double anonAtEnd;
    double fileAtEnd;
    double heapAtEnd;
    // The most heap in use at a step, and that step.
    double heapPeak;
    std::string heapPeakStep;
    double rssPeak;
    std::string rssPeakStep;
    double rss;
    double heap;
    // Texture pixels: the most the renderer held at a step, and the most
    // held beside its copies.
    double uploadedPeak;
    double besidePeak;
    Live atEnd;
    Live after;
};

} // namespace

int main(int argc, char** argv)
{
    const int tours = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    int width = 640;
    int height = 1136;
    if (argc > 3 || (argc > 2 && !bench::TourSteps::readSize("memory bench", argv[2], width, height))) {
        std::fprintf(stderr, "usage: kwibo_memory_bench [TOURS [WIDTHxHEIGHT]]\n");
        return 2;
    }
    std::vector<std::string> errors;
    bench::TourSteps::collectErrors(errors);
    const Live before = Live::now();
    const double rssBefore = statusMB("VmRSS");
    const double anonBefore = statusMB("RssAnon");
    const double fileBefore = statusMB("RssFile");
    std::vector<Tour> done;
    double peakFirst = 0.0;
    int status = 0;
    for (int i = 0; i < tours && status == 0; ++i) {
        Tour t{};
        try {
            tour::AppTour* current = nullptr;
            tour::AppTour walk(width, height, [&t, &current](const std::string& step) {
                if (current != nullptr) {
                    const auto& context = current->harness().framework().renderContext();
                    t.uploadedPeak = std::max(t.uploadedPeak, static_cast<double>(context.uploadedBytes()) / 1048576.0);
                    t.besidePeak = std::max(t.besidePeak, static_cast<double>(context.heldBesideBytes()) / 1048576.0);
                }
                const double heap = heapMB();
                if (heap > t.heapPeak) {
                    t.heapPeak = heap;
                    t.heapPeakStep = step;
                }
                const double rss = statusMB("VmRSS");
                if (rss > t.rssPeak) {
                    t.rssPeak = rss;
                    t.rssPeakStep = step;
                }
                if (step == "17-logged-out") {
                    t.atEnd = Live::now();
                    t.rssAtEnd = statusMB("VmRSS");
                    t.anonAtEnd = statusMB("RssAnon");
                    t.fileAtEnd = statusMB("RssFile");
                    t.heapAtEnd = heapMB();
                }
            });
            current = &walk;
            walk.run();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "memory bench: tour %d failed: %s\n", i + 1, e.what());
            status = 1;
        }
        t.after = Live::now();
        t.rss = statusMB("VmRSS");
        t.heap = heapMB();
        if (i == 0) {
            peakFirst = std::max(statusMB("VmHWM"), t.rssAtEnd);
        }
        done.push_back(t);
        if (tours > 1) {
            std::printf("  after tour %2d: resident %6.1f MB, heap in use %6.1f MB; at its end %s\n", i + 1, t.rss,
                        t.heap, t.atEnd.text().c_str());
        }
    }
    bench::TourSteps::restoreConsole();
    for (const auto& line : errors) {
        std::fprintf(stderr, "memory bench: error line: %s\n", line.c_str());
    }
    std::printf("memory, %dx%d: peak resident %.1f MB over the first tour (goal under %.0f MB)\n", width, height,
                peakFirst, kPeakGoalMB);
    std::printf("  texture pixels at a step: the renderer's copies up to %.1f MB, held beside them up to %.1f MB "
                "(goal 0: each texture once)%s\n",
                done.front().uploadedPeak, done.front().besidePeak, done.front().besidePeak == 0.0 ? "" : " MISSED");
    std::printf("  peak goal %s\n", peakFirst < kPeakGoalMB ? "met" : "missed");
    std::printf("  at the end of tour 1: resident %.1f MB = %.1f MB private (heap in use %.1f MB) + %.1f MB of "
                "files (the libraries)\n",
                done.front().rssAtEnd, done.front().anonAtEnd, done.front().heapAtEnd, done.front().fileAtEnd);
    std::printf("  the most at a step: resident %.1f MB at %s; heap in use %.1f MB at %s\n", done.front().rssPeak,
                done.front().rssPeakStep.c_str(), done.front().heapPeak, done.front().heapPeakStep.c_str());
    std::printf("  before any tour (the libraries loaded, nothing started): resident %.1f MB = %.1f MB private + "
                "%.1f MB of files\n",
                rssBefore, anonBefore, fileBefore);
    {
        const auto m = mallinfo2();
        std::printf("  after the tours: the allocator holds %.1f MB (%.1f MB of it free, kept for reuse), in %zu "
                    "mapped blocks %.1f MB\n",
                    static_cast<double>(m.arena + m.hblkhd) / 1048576.0, static_cast<double>(m.fordblks) / 1048576.0,
                    m.hblks, static_cast<double>(m.hblkhd) / 1048576.0);
    }
    std::printf("  before any tour: %s\n", before.text().c_str());
    std::printf("  after tour 1 torn down: %s\n", done.front().after.text().c_str());
    if (done.size() >= 2) {
        const Tour& second = done[1];
        const Tour& last = done.back();
        std::printf("memory growth over %zu tours: resident %.1f MB after tour 2, %.1f MB after tour %zu (%+.1f MB); "
                    "heap in use %.1f MB, %.1f MB (%+.2f MB) (goal flat)\n",
                    done.size(), second.rss, last.rss, done.size(), last.rss - second.rss, second.heap, last.heap,
                    last.heap - second.heap);
        std::printf("  at the end of tour 2: %s\n  at the end of tour %zu: %s\n", second.atEnd.text().c_str(),
                    done.size(), last.atEnd.text().c_str());
        std::printf("  after tour %zu torn down: %s\n", done.size(), last.after.text().c_str());
    }
    return status;
}
