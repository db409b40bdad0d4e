#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "document/document_file.h"

// Opening the largest document: 32767 loads and a 20-element chain, read
// from disk, parsed and evaluated.
namespace {

using namespace vantorel;

std::string WriteLargestDocument() {
    DocumentFileData d;
    d.z0 = 50;
    d.swrCircle = 2;
    for (int i = 0; i < 32767; ++i) {
        d.loads.freqs.push_back(1 + 29.0 * i / 32767);
        d.loads.resistances.push_back(10 + i % 97);
        d.loads.reactances.push_back(-50 + i % 101);
    }
    const Element kinds[] = {{0, 120, 0},  {1, 33, 0},    {2, 0.47, 0}, {3, 1.2, 0}, {4, 50, 0.31},
                             {5, 75, 0.9}, {6, 60, 1.25}, {7, 50, 0.7}, {8, 93, 2.1}};
    for (int i = 0; i < 20; ++i) d.chain.push_back(kinds[i % 9]);
    const std::string path =
        (std::filesystem::temp_directory_path() / "vantorel-bench-largest.vtdc").string();
    if (!WriteDocumentFile(path, d).ok()) std::abort();
    return path;
}

void BM_ReadAndEvaluateLargestDocument(benchmark::State& state) {
    const std::string path = WriteLargestDocument();
    for (auto _ : state) {
        Document doc;
        const ReadResult r = ReadDataFile(doc, path);
        if (!r.ok()) state.SkipWithError(r.detail.c_str());
        benchmark::DoNotOptimize(doc.Store().Reactances(20));
    }
    std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_ReadAndEvaluateLargestDocument)->Unit(benchmark::kMillisecond);
