#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "calc/lumped.h"
#include "calc/tline.h"
#include "document/document.h"
#include "evaluation_bench_support.h"

// The chain evaluation of a document against a bare loop of the same element
// formulas over plain arrays in ohms (no store, no normalisation), both in
// ns per point and step.
namespace {

using namespace vantorel;

using evaluation_bench::Loads;
using evaluation_bench::MixedChain;

void SetPointStepCounter(benchmark::State& state, size_t points, size_t steps) {
    state.counters["per_point_step"] =
        benchmark::Counter(static_cast<double>(state.iterations() * points * steps),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The whole chain evaluated again over `state.range(0)` loads.
void EvaluateDocument(benchmark::State& state, const std::vector<Element>& chain) {
    const size_t n = static_cast<size_t>(state.range(0));
    Document doc;
    doc.LoadFromFile(50, 2, Loads(n), chain);
    for (auto _ : state) {
        doc.UpdateAllTransformations();
        benchmark::DoNotOptimize(doc.Store().Reactances(20));
        benchmark::ClobberMemory();
    }
    SetPointStepCounter(state, n, chain.size());
}

void BM_DocumentEvaluation(benchmark::State& state) {
    EvaluateDocument(state, MixedChain());
}

// The same chain with every line on a lossy cable (VF 0.66, RG-58-like
// loss): the complex tanh path instead of the free-space tangents.
void BM_DocumentEvaluationRealCables(benchmark::State& state) {
    std::vector<Element> chain = MixedChain();
    for (Element& e : chain)
        if (e.type >= 4) e.line = {0.66, 1.39, 0.022};
    EvaluateDocument(state, chain);
}

template <class Effect>
void Loop(const std::vector<double>& f, const std::vector<double>& r, const std::vector<double>& x,
          std::vector<double>& ro, std::vector<double>& xo, Effect effect) {
    for (size_t i = 0; i < f.size(); ++i) effect(f[i], r[i], x[i], ro[i], xo[i]);
}

void BareStep(const Element& e, const std::vector<double>& f, const std::vector<double>& r,
              const std::vector<double>& x, std::vector<double>& ro, std::vector<double>& xo) {
    const double v = e.value, w = e.value2;
    switch (e.type) {
        case 0:
            Loop(f, r, x, ro, xo, [&](double fq, double a, double b, double& c, double& d) {
                SeriesCapacitor(a, b, fq, v, c, d);
            });
            break;
        case 1:
            Loop(f, r, x, ro, xo, [&](double fq, double a, double b, double& c, double& d) {
                ShuntCapacitor(a, b, fq, v, c, d);
            });
            break;
        case 2:
            Loop(f, r, x, ro, xo, [&](double fq, double a, double b, double& c, double& d) {
                SeriesInductor(a, b, fq, v, c, d);
            });
            break;
        case 3:
            Loop(f, r, x, ro, xo, [&](double fq, double a, double b, double& c, double& d) {
                ShuntInductor(a, b, fq, v, c, d);
            });
            break;
        case 4:
            Loop(f, r, x, ro, xo, [&](double fq, double a, double b, double& c, double& d) {
                CalcImpedanceChangeOnTransmissionLine(v, a, b, ElectricalLength(w, fq), fq, c, d);
            });
            break;
        case 5:
            Loop(f, r, x, ro, xo, [&](double fq, double a, double b, double& c, double& d) {
                OpenStub(a, b, v, std::tan(ElectricalLength(w, fq)), c, d);
            });
            break;
        case 6:
            Loop(f, r, x, ro, xo, [&](double fq, double a, double b, double& c, double& d) {
                ShortedStub(a, b, v, std::tan(ElectricalLength(w, fq)), c, d);
            });
            break;
        case 7:
            Loop(f, r, x, ro, xo, [&](double fq, double a, double b, double& c, double& d) {
                OpenSeriesLine(a, b, v, std::tan(ElectricalLength(w, fq)), c, d);
            });
            break;
        case 8:
            Loop(f, r, x, ro, xo, [&](double fq, double a, double b, double& c, double& d) {
                ShortedSeriesLine(a, b, v, std::tan(ElectricalLength(w, fq)), c, d);
            });
            break;
        default:
            break;
    }
}

void BM_BareLoop(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    const std::vector<Element> chain = MixedChain();
    const DataSet loads = Loads(n);
    // One buffer pair per step, as the store keeps every step.
    std::vector<std::vector<double>> r(chain.size() + 1, std::vector<double>(n));
    std::vector<std::vector<double>> x(chain.size() + 1, std::vector<double>(n));
    r[0] = loads.resistances;
    x[0] = loads.reactances;
    for (auto _ : state) {
        for (size_t k = 0; k < chain.size(); ++k)
            BareStep(chain[k], loads.freqs, r[k], x[k], r[k + 1], x[k + 1]);
        benchmark::DoNotOptimize(x.back().data());
        benchmark::ClobberMemory();
    }
    SetPointStepCounter(state, n, chain.size());
}

// One tuning step of the first element of a document at the step budget:
// `state.range(0)` loads through as many elements of the mixed chain as the
// budget allows. The step reaches every step after the tuned element.
void BM_TuningAtTheStepBudget(benchmark::State& state) {
    const auto n = static_cast<uint64_t>(state.range(0));
    const uint64_t elements = kStepDataBudgetBytes / StepDataBytes(n, 0) - 1;
    std::vector<Element> chain;
    const std::vector<Element> mixed = MixedChain();
    for (uint64_t i = 0; i < elements; ++i) chain.push_back(mixed[i % mixed.size()]);
    Document doc;
    if (!doc.LoadFromFile(50, 2, Loads(n), chain)) state.SkipWithError("refused at the budget");
    int step = 0;
    for (auto _ : state) {
        Element tuned = chain[0];
        tuned.value *= (step++ % 2) == 0 ? 1.01 : 1.0;
        doc.TuneTransformation(0, tuned);
        benchmark::DoNotOptimize(doc.Store().Reactances(doc.Store().HighestSet()));
        benchmark::ClobberMemory();
    }
    state.counters["elements"] = static_cast<double>(elements);
}

}  // namespace

BENCHMARK(BM_TuningAtTheStepBudget)->Arg(32767)->Arg(1001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentEvaluation)->Arg(1000)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DocumentEvaluationRealCables)->Arg(1000)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLoop)->Arg(1000)->Arg(32767)->Unit(benchmark::kMicrosecond);
