/*
 * Times a tween engine advancing by a 60th of a second per iteration, with 1000 tweens that each
 * drive two properties of their own object through member pointers.
 */
#include "platform/signals/Trackable.h"
#include "platform/tween/TweenEngine.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using kwibo::platform::TweenEngine;
using kwibo::platform::TweenProperty;

struct Dot : kwibo::platform::Trackable {
    double x() const { return x_; }
    void setX(double v) { x_ = v; }
    double alpha() const { return alpha_; }
    void setAlpha(double v) { alpha_ = v; }
    double x_ = 0.0;
    double alpha_ = 1.0;
};

// One frame of a busy screen: 1000 running tweens of two properties each.
void BM_TweenEngineAdvance1000(benchmark::State& state)
{
    TweenEngine engine;
    // Sized in full before the first tween: the engine is handed references to the dots, and
    // growing the vector later would move them.
    std::vector<Dot> dots(1000);
    for (auto& dot : dots) {
        engine.to(dot, 1.0,
                  {TweenProperty::of(dot, "x", &Dot::x, &Dot::setX, 100.0),
                   TweenProperty::of(dot, "alpha", &Dot::alpha, &Dot::setAlpha, 0.0)},
                  {.repeatCount = 0, .yoyo = true});
    }
    engine.advanceTime(0.0);
    for (auto _ : state) {
        engine.advanceTime(1.0 / 60.0);
        benchmark::DoNotOptimize(dots.front().x_);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TweenEngineAdvance1000);

} // namespace
