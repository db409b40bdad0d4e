#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "document/document.h"
#include "evaluation_bench_support.h"

// Undo and redo on a document of 32,767 loads through a 10-element chain:
// each iteration takes one change back and makes it again (two
// re-evaluations), so half an iteration is one undo or redo.
namespace {

using namespace vantorel;

Document TenElementDocument(size_t loads) {
    std::vector<Element> chain = evaluation_bench::MixedChain();
    chain.resize(10);
    Document doc;
    doc.LoadFromFile(50, 2, evaluation_bench::Loads(loads), chain);
    return doc;
}

void UndoRedo(benchmark::State& state, const std::function<void(Document&)>& change) {
    Document doc = TenElementDocument(static_cast<size_t>(state.range(0)));
    change(doc);
    for (auto _ : state) {
        doc.Undo();
        doc.Redo();
        benchmark::DoNotOptimize(doc.Store().Reactances(doc.Store().HighestSet()));
    }
    // CPU time of one undo or one redo.
    state.counters["per_change"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 2,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_UndoRedoTuneFirstElement(benchmark::State& state) {
    UndoRedo(state, [](Document& d) { d.TuneTransformation(0, 0, 130, 0); });
}
void BM_UndoRedoDeleteFirstElement(benchmark::State& state) {
    UndoRedo(state, [](Document& d) { d.DeleteTransformation(1); });
}
void BM_UndoRedoClearAllTransformations(benchmark::State& state) {
    UndoRedo(state, [](Document& d) { d.ClearAllTransformations(); });
}
void BM_UndoRedoClearAllFrequencies(benchmark::State& state) {
    UndoRedo(state, [](Document& d) { d.ClearAllFrequencies(); });
}
void BM_UndoRedoZ0(benchmark::State& state) {
    UndoRedo(state, [](Document& d) { d.SetCharacteristicImpedance(75); });
}

BENCHMARK(BM_UndoRedoTuneFirstElement)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedoDeleteFirstElement)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedoClearAllTransformations)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedoClearAllFrequencies)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedoZ0)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
