// Frame time of the real app on each screen of the tour, against the same
// quads drawn with plain SDL calls: the software renderer, one phone size,
// measured in one run. At each screen the display list's frame is recorded
// once (texture, corners, colour and clip of every quad, in order), then
// frames of the app (a full draw of the stage, changed or not) and raw
// frames (a clear, the recorded quads through SDL_RenderCopyF/ExF and
// SDL_RenderFillRectF, in the same order) alternate, and their averages are
// compared.
//
//   kwibo_frame_bench [WIDTHxHEIGHT [FRAMES]]   (default 640x1136, 40)
#include "TourSteps.h"

#include "harness/HeadlessHarness.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/Stage.h"
#include "tour/AppTour.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace kwibo;
using Clock = std::chrono::steady_clock;

constexpr double kGoal = 1.3;

// One quad as a plain SDL program would hold it.
struct RawQuad {
    SDL_Texture* texture;
    SDL_Rect source;
    SDL_FRect dest;
    double angle;
    SDL_RendererFlip flip;
    SDL_Color color;
    bool clipped;
    SDL_Rect clip;
};

RawQuad toRaw(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* v)
{
    RawQuad q{};
    q.texture = texture;
    q.color = v[0].color;
    q.clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
    if (q.clipped) {
        SDL_RenderGetClipRect(renderer, &q.clip);
    }
    // The quad's own axes: corner 0 to 1 along x, 0 to 3 along y.
    const float ex = v[1].position.x - v[0].position.x;
    const float ey = v[1].position.y - v[0].position.y;
    const float fx = v[3].position.x - v[0].position.x;
    const float fy = v[3].position.y - v[0].position.y;
    const float w = std::hypot(ex, ey);
    const float h = std::hypot(fx, fy);
    const float cx = (v[0].position.x + v[2].position.x) / 2.0f;
    const float cy = (v[0].position.y + v[2].position.y) / 2.0f;
    q.dest = SDL_FRect{cx - w / 2.0f, cy - h / 2.0f, w, h};
    q.angle = std::atan2(ey, ex) * 180.0 / M_PI;
    int flip = (ex * fy - ey * fx) < 0.0f ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    if (texture != nullptr) {
        int tw = 0;
        int th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        const float u0 = v[0].tex_coord.x;
        const float u1 = v[2].tex_coord.x;
        const float v0 = v[0].tex_coord.y;
        const float v1 = v[2].tex_coord.y;
        flip ^= u1 < u0 ? SDL_FLIP_HORIZONTAL : 0;
        flip ^= v1 < v0 ? SDL_FLIP_VERTICAL : 0;
        const auto sx = static_cast<int>(std::lround(std::min(u0, u1) * static_cast<float>(tw)));
        const auto sy = static_cast<int>(std::lround(std::min(v0, v1) * static_cast<float>(th)));
        q.source = SDL_Rect{sx, sy, static_cast<int>(std::lround(std::max(u0, u1) * static_cast<float>(tw))) - sx,
                            static_cast<int>(std::lround(std::max(v0, v1) * static_cast<float>(th))) - sy};
    }
    q.flip = static_cast<SDL_RendererFlip>(flip);
    return q;
}

void drawRaw(SDL_Renderer* r, std::uint32_t background, const std::vector<RawQuad>& quads)
{
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, static_cast<Uint8>(background >> 16), static_cast<Uint8>(background >> 8),
                           static_cast<Uint8>(background), 255);
    SDL_RenderClear(r);
    const SDL_Rect* clip = nullptr;
    for (const RawQuad& q : quads) {
        const SDL_Rect* wanted = q.clipped ? &q.clip : nullptr;
        if (wanted != clip && (wanted == nullptr || clip == nullptr || !SDL_RectEquals(wanted, clip))) {
            SDL_RenderSetClipRect(r, wanted);
        }
        clip = wanted;
        if (q.texture == nullptr) {
            SDL_SetRenderDrawColor(r, q.color.r, q.color.g, q.color.b, q.color.a);
            SDL_RenderFillRectF(r, &q.dest);
            continue;
        }
        SDL_SetTextureColorMod(q.texture, q.color.r, q.color.g, q.color.b);
        SDL_SetTextureAlphaMod(q.texture, q.color.a);
        if (std::fabs(q.angle) < 1e-3 && q.flip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(r, q.texture, &q.source, &q.dest);
        } else {
            SDL_RenderCopyExF(r, q.texture, &q.source, &q.dest, q.angle, nullptr, q.flip);
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderPresent(r);
}

struct Result {
    std::string label;
    double app;
    double raw;
    std::size_t quads;
    std::size_t batches;
    // Pixels where the raw frame differs from the app's (a check of the replay).
    double differ;
};

// The share of pixels that differ by more than a rounding in any channel.
double differing(const platform::Bitmap& a, const platform::Bitmap& b)
{
    if (a.width() != b.width() || a.height() != b.height() || a.width() == 0) {
        return 1.0;
    }
    std::size_t n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const std::uint32_t p = a.getPixel32(x, y);
            const std::uint32_t q = b.getPixel32(x, y);
            for (int shift = 0; shift < 24; shift += 8) {
                if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) > 8) {
                    ++n;
                    break;
                }
            }
        }
    }
    return static_cast<double>(n) / (static_cast<double>(a.width()) * a.height());
}

class FrameBench {
public:
    FrameBench(int frames) : frames_(frames) {}

    void measure(platform::HeadlessHarness& harness, const bench::TourSteps::Screen& screen)
    {
        platform::DisplayFramework& framework = harness.framework();
        SDL_Renderer* r = framework.renderContext().renderer();
        // Text laid out, textures uploaded, filters cached: as in the frames that follow.
        for (int i = 0; i < 3; ++i) {
            harness.renderNow();
        }
        std::vector<RawQuad> quads;
        framework.setQuadRecorder(
            [&quads, r](SDL_Texture* texture, const SDL_Vertex* v) { quads.push_back(toRaw(r, texture, v)); });
        harness.renderNow();
        framework.setQuadRecorder({});
        std::size_t batches = 0;
        for (std::size_t i = 0; i < quads.size(); ++i) {
            batches += (i == 0 || quads[i].texture != quads[i - 1].texture) ? 1 : 0;
        }
        const std::uint32_t background = harness.stage().color();
        const platform::Bitmap ours = harness.lastFrame();
        drawRaw(r, background, quads);
        const double differ = differing(ours, harness.lastFrame());
        double app = 0.0;
        double raw = 0.0;
        for (int i = 0; i < frames_; ++i) {
            const auto t0 = Clock::now();
            harness.renderNow();
            const auto t1 = Clock::now();
            drawRaw(r, background, quads);
            const auto t2 = Clock::now();
            app += std::chrono::duration<double, std::milli>(t1 - t0).count();
            raw += std::chrono::duration<double, std::milli>(t2 - t1).count();
        }
        // The next step of the tour finds the app's own frame on screen.
        harness.renderNow();
        results_.push_back({screen.label, app / frames_, raw / frames_, quads.size(), batches, differ});
    }

    int report(int width, int height) const
    {
        std::printf("frame time per screen, %dx%d, software renderer, average of %d frames each:\n", width, height,
                    frames_);
        double worst = 0.0;
        for (const Result& r : results_) {
            const double ratio = r.raw > 0.0 ? r.app / r.raw : 0.0;
            worst = std::max(worst, ratio);
            std::printf("  %-24s app %6.2f ms  raw SDL %6.2f ms  ratio %.2fx  (%zu quads, %zu texture runs; "
                        "%.1f%% of pixels differ)\n",
                        r.label.c_str(), r.app, r.raw, ratio, r.quads, r.batches, r.differ * 100.0);
        }
        std::printf("frame time: worst ratio %.2fx over %zu screens (goal at most %.1fx)\n", worst, results_.size(),
                    kGoal);
        return 0;
    }

private:
    int frames_;
    std::vector<Result> results_;
};

} // namespace

int main(int argc, char** argv)
{
    int width = 640;
    int height = 1136;
    if (argc > 3 || (argc > 1 && !bench::TourSteps::readSize("frame bench", argv[1], width, height))) {
        std::fprintf(stderr, "usage: kwibo_frame_bench [WIDTHxHEIGHT [FRAMES]]\n");
        return 2;
    }
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 40;
    FrameBench bench(frames);
    const int status =
        bench::TourSteps::walk("frame bench", width, height, [&](auto& harness, const std::string& step) {
            if (const auto* screen = bench::TourSteps::find(step)) {
                bench.measure(harness, *screen);
            }
        });
    return bench.report(width, height) | status;
}
