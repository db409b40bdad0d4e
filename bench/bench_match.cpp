#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "calc/cable_list.h"
#include "document/document.h"
#include "match/match_assistant.h"

// The matching assistant over a document with the most loads a file can
// hold: every family, every L-network also snapped to E24, each network
// re-checked at every load.
namespace {

using namespace vantorel;

// An antenna-like sweep: resistance and reactance wander with frequency.
DataSet Sweep(size_t n) {
    DataSet d;
    for (size_t i = 0; i < n; ++i) {
        const double f = 1 + 29.0 * static_cast<double>(i) / static_cast<double>(n);
        d.freqs.push_back(f);
        d.resistances.push_back(20 + 15 * std::sin(f / 3));
        d.reactances.push_back(-60 + 8 * f);
    }
    return d;
}

// Every family, lines and stubs cut from `cable` (the ideal line: the
// free-space lengths).
void RunMatch(benchmark::State& state, const LineProperties& cable) {
    const size_t n = static_cast<size_t>(state.range(0));
    Document doc;
    doc.LoadFromFile(50, 2, Sweep(n), {});
    MatchRequest q;
    q.store = &doc.Store();
    q.startStep = 0;
    q.designPoint = MiddleDesignPoint(doc.Store().Freqs(0), n);
    q.z0 = 50;
    q.swrCircle = 2;
    q.series = {ESeries::E24};
    q.cable = cable;
    size_t solutions = 0;
    for (auto _ : state) {
        const MatchResult result = Match(q);
        solutions = result.solutions.size();
        benchmark::DoNotOptimize(result.solutions.data());
    }
    state.counters["solutions"] = static_cast<double>(solutions);
}
void BM_MatchAllFamiliesE24(benchmark::State& state) {
    RunMatch(state, {});
}
BENCHMARK(BM_MatchAllFamiliesE24)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

// The same on RG-58: each line and stub evaluated with loss, and the two
// lengths of every line-and-stub network tuned again.
void BM_MatchAllFamiliesE24OnRg58(benchmark::State& state) {
    RunMatch(state, CableLine(BuiltInCables()[static_cast<size_t>(FindCable("RG-58"))]));
}
BENCHMARK(BM_MatchAllFamiliesE24OnRg58)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
