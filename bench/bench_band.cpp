// The band summaries of every step, as each evaluation computes them, and
// the plot's layout and drawing through the recording painter (no toolkit).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "band/band_summary.h"
#include "band/response_plot.h"
#include "chart/recording_painter.h"
#include "document/document.h"
#include "document/response_source.h"
#include "evaluation_bench_support.h"

namespace {

using namespace vantorel;

using evaluation_bench::Loads;
using evaluation_bench::MixedChain;

Document MixedDocument(size_t loads) {
    Document doc;
    doc.LoadFromFile(50, 2, Loads(loads), MixedChain());
    return doc;
}

// Goal: under 5 ms for 21 steps (the loads and 20 elements) of 32,767 loads.
void BM_BandSummaries20x32767(benchmark::State& state) {
    const Document doc = MixedDocument(32767);
    for (auto _ : state) {
        std::vector<BandSummary> s = ComputeBandSummaries(doc.Store(), 50, doc.SwrCircle());
        benchmark::DoNotOptimize(s.data());
    }
    state.counters["steps"] = static_cast<double>(doc.Store().SetCount());
}
BENCHMARK(BM_BandSummaries20x32767)->Unit(benchmark::kMillisecond);

void BM_ResponsePlotRecorded32767WithPrevious(benchmark::State& state) {
    const Document doc = MixedDocument(32767);
    ResponsePlot plot;
    plot.selectedSet = 20;
    plot.displayPreviousStep = true;
    std::vector<PaintOp> ops;
    for (auto _ : state) {
        ops.clear();
        RecordingPainter g(ResponsePlot::kDefaultWidth, ResponsePlot::kDefaultHeight, &ops);
        plot.Draw(g, ResponseSourceOf(doc));
        benchmark::DoNotOptimize(ops.data());
    }
}
BENCHMARK(BM_ResponsePlotRecorded32767WithPrevious)->Unit(benchmark::kMillisecond);

}  // namespace
