#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "band/tolerance.h"

// The yield of a 5-part chain over 4,501 loads of a short HF vertical, all
// in the band: 10,000 draws within 5 % (goal: under 2 s), on one thread and
// on every core.
namespace {

using namespace vantorel;

constexpr size_t kLoads = 4501;

DataSet Vertical() {
    DataSet d;
    for (size_t i = 0; i < kLoads; ++i) {
        const double f = 6.9 + 0.5 * static_cast<double>(i) / static_cast<double>(kLoads - 1);
        d.freqs.push_back(f);
        d.resistances.push_back(6 + 0.8 * (f - 7) + 0.3 * std::sin(40 * f));
        d.reactances.push_back(-330 + 60 * (f - 7));
    }
    return d;
}

void BM_Tolerance(benchmark::State& state) {
    ToleranceRequest q;
    // Series L, shunt C, series L, shunt C, series C: a low-pass match with
    // a DC block, the loading coil first.
    q.chain = {{2, 7.6, 0}, {1, 800, 0}, {2, 0.5, 0}, {1, 150, 0}, {0, 2000, 0}};
    q.steps = 5;
    q.loads = Vertical();
    q.z0 = 50;
    q.bandLowMHz = 6.9;
    q.bandHighMHz = 7.4;
    q.tolPercent = 5;
    q.samples = 10000;
    q.limitSwr = 2;
    q.threads = static_cast<int>(state.range(0));
    double yield = 0;
    for (auto _ : state) {
        const ToleranceResult r = RunTolerance(q);
        yield = r.yield;
        benchmark::DoNotOptimize(yield);
    }
    state.counters["yield"] = yield;
    state.counters["loads_per_s"] = benchmark::Counter(
        static_cast<double>(kLoads) * q.samples * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Tolerance)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
