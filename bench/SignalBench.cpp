/*
 * Times one signal dispatch to ten listeners that add to a shared sum, which is kept observable to
 * the end.
 */
#include "platform/signals/Signal.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SignalDispatchTenListeners(benchmark::State& state)
{
    kwibo::platform::Signal<int> signal;
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        signal.add([&sum](int v) { sum += v; });
    }
    for (auto _ : state) {
        signal.dispatch(1);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SignalDispatchTenListeners);

} // namespace
