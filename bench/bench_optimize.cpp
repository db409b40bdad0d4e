#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <stop_token>
#include <thread>
#include <vector>

#include "document/document.h"
#include "match/band_optimizer.h"
#include "match/ladder_kernel.h"

// The band optimiser over 4,501 loads of a short HF vertical, all in the
// band: every ladder up to four parts, exact and E24, on every core. Its
// inner loop (one ladder over every point) is measured beside the bare loop
// (|Gamma|^2 of the points with no parts at all) and beside the same ladder
// written plainly with std::complex, one point after the other.
namespace {

using namespace vantorel;

constexpr size_t kLoads = 4501;

// A short vertical over 6.9 to 7.4 MHz: a few ohms of radiation and loss
// resistance and a large capacitive reactance that shrinks with frequency.
DataSet Vertical(size_t n) {
    DataSet d;
    for (size_t i = 0; i < n; ++i) {
        const double f = 6.9 + 0.5 * static_cast<double>(i) / static_cast<double>(n - 1);
        d.freqs.push_back(f);
        d.resistances.push_back(6 + 0.8 * (f - 7) + 0.3 * std::sin(40 * f));
        d.reactances.push_back(-330 + 60 * (f - 7));
    }
    return d;
}

Document VerticalDocument() {
    Document doc;
    doc.LoadFromFile(50, 2, Vertical(kLoads), {});
    return doc;
}

// The search over the vertical's whole band, with the request's defaults.
BandOptimizeRequest WholeBand(const Document& doc) {
    BandOptimizeRequest q;
    q.store = &doc.Store();
    q.startStep = 0;
    q.z0 = 50;
    q.bands = {{6.9, 7.4}};
    return q;
}

void BM_OptimizeBand(benchmark::State& state) {
    const Document doc = VerticalDocument();
    BandOptimizeRequest q = WholeBand(doc);
    q.maxParts = static_cast<int>(state.range(0));
    q.series = {ESeries::E24};
    q.threads = static_cast<int>(state.range(1));
    double best = 0;
    for (auto _ : state) {
        const BandOptimizeResult r = OptimizeBand(q);
        best = r.solutions.front().worstSwr;
        benchmark::DoNotOptimize(r.solutions.data());
    }
    state.counters["best_swr"] = best;
}
BENCHMARK(BM_OptimizeBand)
    ->Args({4, 0})
    ->Args({4, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The same search with real parts (Q 40 coils, Q 1000 capacitors): the
// search weighs every part's loss and minimises the worst transducer loss.
void BM_OptimizeBandRealParts(benchmark::State& state) {
    const Document doc = VerticalDocument();
    BandOptimizeRequest q = WholeBand(doc);
    q.maxParts = static_cast<int>(state.range(0));
    q.series = {ESeries::E24};
    q.qInductors = 40;
    q.qCapacitors = 1000;
    double best = 0;
    for (auto _ : state) {
        const BandOptimizeResult r = OptimizeBand(q);
        best = r.solutions.front().worstLossDb;
        benchmark::DoNotOptimize(r.solutions.data());
    }
    state.counters["worst_loss_db"] = best;
}
BENCHMARK(BM_OptimizeBandRealParts)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The same search with the mean mismatch loss as objective: it scores 256
// points instead of 64, each with a logarithm.
void BM_OptimizeBandMeanLoss(benchmark::State& state) {
    const Document doc = VerticalDocument();
    BandOptimizeRequest q = WholeBand(doc);
    q.maxParts = static_cast<int>(state.range(0));
    q.series = {ESeries::E24};
    q.objective = BandObjective::kMeanMismatchLoss;
    double best = 0;
    for (auto _ : state) {
        const BandOptimizeResult r = OptimizeBand(q);
        best = r.solutions.front().meanMismatchLossDb;
        benchmark::DoNotOptimize(r.solutions.data());
    }
    state.counters["mean_loss_db"] = best;
}
BENCHMARK(BM_OptimizeBandMeanLoss)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// How long the search takes to return once its stop token fires, 20 ms
// into a run (goal: well under 100 ms).
void BM_OptimizeBandCancel(benchmark::State& state) {
    const Document doc = VerticalDocument();
    BandOptimizeRequest q = WholeBand(doc);
    q.maxParts = kMostBandParts;
    q.series = {ESeries::E24};
    double worstMs = 0;
    for (auto _ : state) {
        std::stop_source source;
        std::chrono::steady_clock::time_point fired;
        std::jthread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            fired = std::chrono::steady_clock::now();
            source.request_stop();
        });
        const BandOptimizeResult r = OptimizeBand(q, {}, source.get_token());
        const auto returned = std::chrono::steady_clock::now();
        stopper.join();
        const double ms = std::chrono::duration<double, std::milli>(returned - fired).count();
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000);
        benchmark::DoNotOptimize(r.cancelled);
    }
    state.counters["worst_ms"] = worstMs;
}
BENCHMARK(BM_OptimizeBandCancel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

LadderPoints Points() {
    const DataSet d = Vertical(kLoads);
    LadderPoints p;
    for (size_t i = 0; i < kLoads; ++i)
        p.Add(d.freqs[i] / 7.15, d.resistances[i] / 50, d.reactances[i] / 50);
    return p;
}

// Series L, shunt C, series L, shunt C (a low-pass ladder).
LadderCoefficients Ladder(int parts) {
    LadderCoefficients l;
    l.parts = parts;
    for (int k = 0; k < parts; ++k) l.grow[k] = 0.5 + 0.25 * k;
    return l;
}

void BM_LadderKernel(benchmark::State& state) {
    const LadderPoints p = Points();
    const LadderCoefficients l = Ladder(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ScoreLadder(p, l));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kLoads));
}
BENCHMARK(BM_LadderKernel)->Arg(0)->Arg(2)->Arg(4)->Arg(6);

// The same ladders of real parts (Q 40 and 1000 alternating): the power
// each part burns is carried along per point.
void BM_LossyLadderKernel(benchmark::State& state) {
    const LadderPoints p = Points();
    LadderCoefficients l = Ladder(static_cast<int>(state.range(0)));
    for (int k = 0; k < l.parts; ++k) SetPartLoss(l, k, k % 2 == 1, k % 2 == 0 ? 40 : 1000);
    for (auto _ : state) benchmark::DoNotOptimize(ScoreLadder(p, l));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kLoads));
}
BENCHMARK(BM_LossyLadderKernel)->Arg(2)->Arg(4)->Arg(6);

// The bare loop: read the points, |Gamma|^2 and the worst, no parts.
void BM_BareLoop(benchmark::State& state) {
    const LadderPoints p = Points();
    for (auto _ : state) {
        double worst = 0;
        for (size_t i = 0; i < kLoads; ++i) {
            const double a = p.zr[i] - 1, b = p.zr[i] + 1, x2 = p.zx[i] * p.zx[i];
            const double g = (a * a + x2) / (b * b + x2);
            worst = g > worst ? g : worst;
        }
        benchmark::DoNotOptimize(worst);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kLoads));
}
BENCHMARK(BM_BareLoop);

// The same four-part ladder written plainly: std::complex, point by point.
void BM_PlainComplexLadder(benchmark::State& state) {
    const LadderPoints p = Points();
    const int parts = static_cast<int>(state.range(0));
    const LadderCoefficients l = Ladder(parts);
    for (auto _ : state) {
        double worst = 0;
        for (size_t i = 0; i < kLoads; ++i) {
            std::complex<double> z(p.zr[i], p.zx[i]);
            for (int k = 0; k < parts; ++k) {
                const std::complex<double> jx(0, l.grow[k] * p.u[i] + l.fall[k] * p.invU[i]);
                z = (k % 2 == 0) ? z + jx : 1.0 / (1.0 / z + jx);
            }
            worst = std::max(worst, std::norm((z - 1.0) / (z + 1.0)));
        }
        benchmark::DoNotOptimize(worst);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kLoads));
}
BENCHMARK(BM_PlainComplexLadder)->Arg(4);

}  // namespace
