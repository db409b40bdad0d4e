#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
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
    // The best 4-part ladder `optimize` finds for the whole band (worst
    // SWR 4.45: the vertical's Q allows no better) and a DC block.
    q.chain = {
        {2, 7.14527, 0}, {3, 0.0582835, 0}, {2, 0.0212679, 0}, {1, 6264.98, 0}, {0, 100000, 0}};
    q.steps = 5;
    q.loads = Vertical();
    q.z0 = 50;
    q.bandLowMHz = 6.9;
    q.bandHighMHz = 7.4;
    q.tolPercent = 5;
    q.samples = 10000;
    q.limitSwr = 5;
    q.threads = static_cast<int>(state.range(0));
    double yield = 0;
    for (auto _ : state) {
        const ToleranceResult r = RunTolerance(q);
        benchmark::DoNotOptimize(r.worstSwr.data());
        yield = r.yield;
    }
    state.SetLabel("yield " + std::to_string(yield));
    state.counters["loads_per_s"] = benchmark::Counter(
        static_cast<double>(kLoads) * q.samples * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Tolerance)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
