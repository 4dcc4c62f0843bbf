// Drawing cost of the display list against plain SDL calls for the same quads.
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/Image.h"
#include "platform/display/NineSliceImage.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderContext.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureSource.h"
#include "platform/display/TiledImage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kwibo::platform {
namespace {

// Pixels to a stage unit: the 320 x 480 stage fills a 640 x 960 viewport. The same value sizes the
// bitmaps, is passed with their textures and goes to RenderSupport, so it has to change together
// with the stage setup below.
constexpr float kScale = 2.0f;

TexturePtr pattern(int w, int h, std::uint32_t a, std::uint32_t b)
{
    // Sizes come in stage units and the bitmap is made in pixels, so a 20 x 20 pattern gets 40 x
    // 40 pixels.
    Bitmap bmp(static_cast<int>(w * kScale), static_cast<int>(h * kScale), true, 0);
    for (int y = 0; y < bmp.height(); ++y) {
        for (int x = 0; x < bmp.width(); ++x) {
            // Checks of 6 pixels: (7, 0) gives 1 + 0, odd, so colour a; (7, 7) gives 1 + 1, even,
            // so colour b.
            bmp.setPixel32(x, y, ((x / 6 + y / 6) % 2) ? a : b);
        }
    }
    return Texture::fromBitmap(bmp, kScale);
}

// A phone screen of about 200 objects: a background, rows of nine-slice
// cells with icons and labels, and a turned, scaled group.
struct Scene {
    std::unique_ptr<DisplayFramework> framework;
    // Counted by hand beside the calls that add children, so a new child needs its own increment.
    // The total is 1 background + 12 rows of 1 + 9 + 1 turned group + 78 icons = 200; the stage
    // itself is left out.
    int objects = 0;

    Scene()
    {
        DisplayFrameworkOptions o;
        o.width = 640;
        o.height = 960;
        o.headless = true;
        framework = std::move(DisplayFramework::create(o).value());
        if (!framework) {
            throw std::runtime_error("the headless display cannot start");
        }
        framework->configureStage(320, 480, Rectangle{0, 0, 640, 960});
        Stage& stage = framework->stage();
        FontRegistry::registerFont(FontRegistry::kAppFamily, false,
                                   "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf");
        auto cell = pattern(20, 20, 0xFF78BDC2, 0xFF70CBD2);
        auto icon = pattern(16, 16, 0xFFFFAA00, 0x80FFFFFF);
        stage.emplaceChild<TiledImage>(Texture::fromColor(8, 8, 0xFFE2E0D3, false), 320, 480);
        ++objects;
        for (int row = 0; row < 12; ++row) {
            auto* r = stage.emplaceChild<DisplayObjectContainer>();
            // Rows are 38 apart and cells 34 high, so the last row spans 418 to 452 and stays on
            // the 480 high stage.
            r->setY(static_cast<float>(row * 38));
            ++objects;
            for (int col = 0; col < 3; ++col) {
                auto* bg = r->emplaceChild<NineSliceImage>(cell, Rectangle{6, 6, 8, 8});
                bg->setSize(100, 34);
                bg->setX(static_cast<float>(col * 106 + 4));
                auto* img = r->emplaceChild<Image>(icon);
                img->setPosition(static_cast<float>(col * 106 + 8), 9);
                auto* label = r->emplaceChild<TextField>(70, 30, "Wynik " + std::to_string(row * 3 + col),
                                                         FontRegistry::kAppFamily, 12, 0x173032);
                label->setPosition(static_cast<float>(col * 106 + 30), 2);
                objects += 3;
            }
        }
        auto* turned = stage.emplaceChild<DisplayObjectContainer>();
        turned->setPosition(160, 240);
        turned->setRotation(20);
        turned->setScale(1.3f);
        ++objects;
        for (int i = 0; i < 78; ++i) {
            auto* q = turned->emplaceChild<Image>(icon);
            // Ten icons to a row, 12 apart, around the group's origin: i = 77 lands at x = 7 * 12
            // - 60 = 24, y = 7 * 12 - 36 = 48.
            q->setPosition(static_cast<float>((i % 10) * 12 - 60), static_cast<float>((i / 10) * 12 - 36));
            q->setRotation(static_cast<float>(i * 6));
            ++objects;
        }
        // This first draw happens in the constructor, so its one-off costs stay out of the timed
        // loops.
        drawScene(nullptr); // rasterise text, upload textures
    }

    // Draws one frame of the stage. An empty recorder, which nullptr gives, leaves recording off,
    // so the timed loops don't pay for it.
    void drawScene(RenderSupport::QuadRecorder recorder)
    {
        RenderContext& ctx = framework->renderContext();
        {
            // The inner scope destroys the RenderSupport before the flush below, so drawing that
            // its destructor still issues falls inside the measured frame.
            RenderSupport support(ctx, kScale);
            if (recorder) {
                support.setRecorder(std::move(recorder));
            }
            framework->stage().renderFrame(support);
        }
        // SDL may queue render commands; without the flush a timing could cover just the queueing
        // and leave the drawing to a later call.
        SDL_RenderFlush(ctx.renderer());
    }

    // One quad for the replay. The corners are copied, so they outlive the callback that delivers
    // them; the texture is a borrowed pointer and must still exist when drawRaw runs.
    struct Recorded {
        SDL_Texture* texture;
        SDL_Vertex v[4];
    };

    std::vector<Recorded> record()
    {
        std::vector<Recorded> quads;
        // Capturing the local vector by reference works because drawScene moves the recorder into
        // a RenderSupport that is gone before drawScene returns.
        drawScene([&quads](SDL_Texture* t, const SDL_Vertex* v) {
            Recorded r{t, {v[0], v[1], v[2], v[3]}};
            quads.push_back(r);
        });
        return quads;
    }

    void drawRaw(const std::vector<Recorded>& quads)
    {
        SDL_Renderer* r = framework->renderContext().renderer();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        // Two triangles sharing the diagonal from corner 0 to corner 2, which relies on the
        // corners being stored in order around the quad.
        static const int indices[6] = {0, 1, 2, 0, 2, 3};
        for (const auto& q : quads) {
            // One call for each quad, with no merging of neighbours that share a texture.
            SDL_RenderGeometry(r, q.texture, q.v, 4, indices, 6);
        }
        SDL_RenderFlush(r);
    }
};

Scene& scene()
{
    // Built on the first call and then shared by the benchmarks that call scene(), so a benchmark
    // that changes the stage has to undo the change before it returns.
    static Scene s;
    return s;
}

void BM_DisplayListScene(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state) {
        s.drawScene(nullptr);
    }
    state.counters["objects"] = s.objects;
}
BENCHMARK(BM_DisplayListScene)->Unit(benchmark::kMicrosecond);

void BM_RawSdlSameQuads(benchmark::State& state)
{
    Scene& s = scene();
    // Recorded before the loop, so the cost of recording isn't timed.
    const auto quads = s.record();
    for (auto _ : state) {
        s.drawRaw(quads);
    }
    state.counters["quads"] = static_cast<double>(quads.size());
}
BENCHMARK(BM_RawSdlSameQuads)->Unit(benchmark::kMicrosecond);

// Both in one loop, alternating, so that the ratio sees the same conditions.
void BM_SceneOverRawRatio(benchmark::State& state)
{
    Scene& s = scene();
    const auto quads = s.record();
    using Clock = std::chrono::steady_clock;
    double ours = 0;
    double raw = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        s.drawScene(nullptr);
        auto t1 = Clock::now();
        s.drawRaw(quads);
        auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        raw += std::chrono::duration<double>(t2 - t1).count();
    }
    // Total time over total time: 3 ms of ours against 2 ms raw gives 1.5. The time the library
    // reports for this benchmark covers both draws together, so the counter is the figure to read.
    state.counters["ratio"] = raw > 0 ? ours / raw : 0;
}
BENCHMARK(BM_SceneOverRawRatio)->Unit(benchmark::kMicrosecond);

// A static text drawn again and again is never rasterised again.
void BM_StaticTextFrame(benchmark::State& state)
{
    Scene& s = scene();
    auto* t = s.framework->stage().emplaceChild<TextField>(200, 40, "Zażółć gęślą jaźń", FontRegistry::kAppFamily, 16);
    // Draws the new text once before the count is read, so its first rasterisation isn't charged
    // to the loop.
    s.drawScene(nullptr);
    const int before = t->rasterisations();
    for (auto _ : state) {
        s.drawScene(nullptr);
    }
    state.counters["rasterisations"] = t->rasterisations() - before;
    // The library may call this function several times while it looks for an iteration count, and
    // the scene is shared: a text left behind would pile up and slow the other benchmarks.
    t->removeFromParentAndDispose();
}
BENCHMARK(BM_StaticTextFrame)->Unit(benchmark::kMicrosecond);

// The display list's own cost: 2000 images of 8 x 8 pixels in nested
// containers, one of them moving each frame, through the frame step (frame
// listeners, then drawing) on the software renderer, against the same 2000
// images drawn with plain SDL_RenderCopyF calls. Alternating pairs of
// samples; the median ratio of the pairs and their range (goal at most 1.2).
struct ManyImages {
    static constexpr int kImages = 2000;
    static constexpr int kColumns = 50;
    static constexpr int kGroups = 10;
    // 200 images to a group, which at 20 to a subgroup makes 10 subgroups.
    static constexpr int kPerGroup = kImages / kGroups;
    static constexpr int kPerSubgroup = 20;

    std::unique_ptr<DisplayFramework> framework;
    std::vector<TexturePtr> textures;
    // Non-owning pointers into the display tree, in creation order; they hold as long as no image
    // is removed.
    std::vector<Image*> images;
    // What a plain SDL program needs for one image: a borrowed texture handle and a destination in
    // pixels.
    struct Copy {
        SDL_Texture* texture;
        SDL_FRect dest;
    };
    std::vector<Copy> copies;
    int frame = 0;

    explicit ManyImages(int textureCount)
    {
        DisplayFrameworkOptions o;
        o.width = 640;
        o.height = 960;
        o.headless = true;
        auto created = DisplayFramework::create(o);
        if (!created) {
            throw std::runtime_error("the headless display cannot start: " + created.error());
        }
        framework = std::move(created).value();
        framework->configureStage(640, 960, Rectangle{0, 0, 640, 960});
        for (int t = 0; t < textureCount; ++t) {
            // The factor t + 1 gives the textures different opaque colours: 0x1F3F5F for t = 0,
            // 0x3E7EBE for t = 1.
            Bitmap bmp(8, 8, true, 0xFF000000u | static_cast<std::uint32_t>(0x1F3F5F * (t + 1) & 0xFFFFFF));
            // One pixel with alpha 0x80 keeps the bitmap from being wholly opaque.
            bmp.setPixel32(0, 0, 0x80FFFFFF);
            textures.push_back(Texture::fromBitmap(bmp));
        }
        Stage& stage = framework->stage();
        int index = 0;
        for (int g = 0; g < kGroups; ++g) {
            auto* group = stage.emplaceChild<DisplayObjectContainer>();
            group->setPosition(0, static_cast<float>(g * 4 * 24));
            for (int sgi = 0; sgi < kPerGroup / kPerSubgroup; ++sgi) {
                auto* sub = group->emplaceChild<DisplayObjectContainer>();
                sub->setPosition(static_cast<float>((sgi % 2) * 320), static_cast<float>((sgi / 2) * 19));
                for (int i = 0; i < kPerSubgroup; ++i, ++index) {
                    // The index runs on across the subgroups, so with 8 textures neighbours in
                    // drawing order differ, while with 1 they all share it. The modulo needs at
                    // least one texture.
                    auto* img = sub->emplaceChild<Image>(textures[static_cast<std::size_t>(index) % textures.size()]);
                    img->setPosition(static_cast<float>((i % 25) * 12 + 4), static_cast<float>((i / 25) * 12 + 4));
                    images.push_back(img);
                }
            }
        }
        framework->start();
        framework->renderStep(1.0 / 60.0); // uploads the textures
        RenderContext& ctx = framework->renderContext();
        for (auto* img : images) {
            // Flattens the nesting into a stage position. Image 25 is number 5 of subgroup 1, so x
            // = 320 + 5 * 12 + 4 = 384 and y = 4. The stage and viewport are both 640 x 960, so
            // these units are also pixels.
            const Point p = img->localToGlobal(Point{0, 0});
            copies.push_back({img->texture()->source()->handle(ctx), SDL_FRect{p.x, p.y, 8, 8}});
        }
    }

    void ours()
    {
        Image* moving = images[static_cast<std::size_t>(frame % kImages)];
        // Moves one image a frame, right on even passes through the list and left on odd ones:
        // frame 2003 moves image 3 back by 1. Positions therefore repeat after 4000 frames instead
        // of drifting off the stage.
        moving->setX(moving->x() + ((frame / kImages) % 2 == 0 ? 1.0f : -1.0f));
        ++frame;
        framework->renderStep(1.0 / 60.0);
    }

    void raw()
    {
        Copy& moving = copies[static_cast<std::size_t>(frame % kImages)];
        moving.dest.x += (frame / kImages) % 2 == 0 ? 1.0f : -1.0f;
        SDL_Renderer* r = framework->renderContext().renderer();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const auto& c : copies) {
            SDL_RenderCopyF(r, c.texture, nullptr, &c.dest);
        }
        // Presenting also carries out the commands SDL has queued, so the copies are drawn within
        // the timed call.
        SDL_RenderPresent(r);
    }
};

void BM_ManyImagesOverRawCopies(benchmark::State& state)
{
    ManyImages scene(static_cast<int>(state.range(0)));
    // An odd count gives the median a true middle: v[20], with 20 values on either side.
    constexpr int kPairs = 41;
    constexpr int kFramesPerSample = 10;
    using Clock = std::chrono::steady_clock;
    // Runs a sample of ten frames and returns the average seconds per frame, which evens out the
    // jitter of single frames.
    const auto time = [](auto&& draw) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kFramesPerSample; ++i) {
            draw();
        }
        return std::chrono::duration<double>(Clock::now() - t0).count() / kFramesPerSample;
    };
    std::vector<double> ratios;
    std::vector<double> oursTimes;
    std::vector<double> rawTimes;
    for (auto _ : state) {
        ratios.clear();
        for (int pair = 0; pair < kPairs; ++pair) {
            double o = 0;
            double r = 0;
            // Alternate which goes first, so neither always inherits a warm cache.
            if (pair % 2 == 0) {
                o = time([&] { scene.ours(); });
                r = time([&] { scene.raw(); });
            } else {
                r = time([&] { scene.raw(); });
                o = time([&] { scene.ours(); });
            }
            // Both samples of a pair are taken back to back, so a slow spell of the machine tends
            // to hit both and largely cancels in the ratio.
            ratios.push_back(o / r);
            oursTimes.push_back(o);
            rawTimes.push_back(r);
        }
    }
    // Takes its vector by value, so sorting leaves the caller's samples in order. It must not be
    // empty.
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double m = median(ratios);
    const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
    state.counters["ratio_median"] = m;
    state.counters["ratio_min"] = *lo;
    state.counters["ratio_max"] = *hi;
    state.counters["ours_us"] = median(oursTimes) * 1e6;
    state.counters["raw_us"] = median(rawTimes) * 1e6;
    std::printf("display list, %d images of 8x8 in nested containers, %lld texture(s), one moving a frame: "
                "frame step + render %.1f us against %d SDL_RenderCopyF %.1f us: %.2fx median of %d pairs "
                "(range %.2fx to %.2fx); goal at most 1.2x: %s\n",
                ManyImages::kImages, static_cast<long long>(state.range(0)), median(oursTimes) * 1e6,
                ManyImages::kImages, median(rawTimes) * 1e6, m, kPairs, *lo, *hi, m <= 1.2 ? "met" : "missed");
}
// The arguments are the texture counts. One iteration is enough, since it already draws 41 pairs
// of 10 + 10 frames, 820 in all.
BENCHMARK(BM_ManyImagesOverRawCopies)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kwibo::platform
