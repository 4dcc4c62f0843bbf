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
#include "platform/display/TiledImage.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kwibo::platform {
namespace {

constexpr float kScale = 2.0f;

TexturePtr pattern(int w, int h, std::uint32_t a, std::uint32_t b)
{
    Bitmap bmp(static_cast<int>(w * kScale), static_cast<int>(h * kScale), true, 0);
    for (int y = 0; y < bmp.height(); ++y) {
        for (int x = 0; x < bmp.width(); ++x) {
            bmp.setPixel32(x, y, ((x / 6 + y / 6) % 2) ? a : b);
        }
    }
    return Texture::fromBitmap(bmp, kScale);
}

// A phone screen of about 200 objects: a background, rows of nine-slice
// cells with icons and labels, and a turned, scaled group.
struct Scene {
    std::unique_ptr<DisplayFramework> framework;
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
            q->setPosition(static_cast<float>((i % 10) * 12 - 60), static_cast<float>((i / 10) * 12 - 36));
            q->setRotation(static_cast<float>(i * 6));
            ++objects;
        }
        drawScene(nullptr); // rasterise text, upload textures
    }

    void drawScene(RenderSupport::QuadRecorder recorder)
    {
        RenderContext& ctx = framework->renderContext();
        {
            RenderSupport support(ctx, kScale);
            if (recorder) {
                support.setRecorder(std::move(recorder));
            }
            framework->stage().renderFrame(support);
        }
        SDL_RenderFlush(ctx.renderer());
    }

    struct Recorded {
        SDL_Texture* texture;
        SDL_Vertex v[4];
    };

    std::vector<Recorded> record()
    {
        std::vector<Recorded> quads;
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
        static const int indices[6] = {0, 1, 2, 0, 2, 3};
        for (const auto& q : quads) {
            SDL_RenderGeometry(r, q.texture, q.v, 4, indices, 6);
        }
        SDL_RenderFlush(r);
    }
};

Scene& scene()
{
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
    state.counters["ratio"] = raw > 0 ? ours / raw : 0;
}
BENCHMARK(BM_SceneOverRawRatio)->Unit(benchmark::kMicrosecond);

// A static text drawn again and again is never rasterised again.
void BM_StaticTextFrame(benchmark::State& state)
{
    Scene& s = scene();
    auto* t = s.framework->stage().emplaceChild<TextField>(200, 40, "Zażółć gęślą jaźń", FontRegistry::kAppFamily, 16);
    s.drawScene(nullptr);
    const int before = t->rasterisations();
    for (auto _ : state) {
        s.drawScene(nullptr);
    }
    state.counters["rasterisations"] = t->rasterisations() - before;
    t->removeFromParentAndDispose();
}
BENCHMARK(BM_StaticTextFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kwibo::platform
