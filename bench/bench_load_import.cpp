#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>

#include "document/document.h"
#include "document/document_file.h"
#include "exchange/load_file.h"

// A full sweep from a network analyser: a 32767-point one-port Touchstone
// file at full precision, read, converted and applied to a document with a
// 20-element chain (the whole chain evaluated over every point).
namespace {

using namespace vantorel;

std::string WriteSweep(const char* option, const char* name) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream out(path, std::ios::binary);
    out << "! a sweep\n" << option << '\n';
    char line[128];
    for (int i = 0; i < 32767; ++i) {
        const double fHz = 1e6 + 29e6 * i / 32767.0;
        const double magnitude = 0.1 + 0.8 * std::fabs(std::sin(i * 0.001));
        const double angle = std::fmod(i * 0.37, 360.0) - 180;
        std::snprintf(line, sizeof line, "%.17g %.17g %.17g\r\n", fHz, magnitude, angle);
        out << line;
    }
    return path;
}

void ApplyToChain(benchmark::State& state, const std::string& path) {
    Document doc;
    std::vector<Element> chain;
    const Element kinds[] = {{0, 120, 0},  {1, 33, 0},    {2, 0.47, 0}, {3, 1.2, 0}, {4, 50, 0.31},
                             {5, 75, 0.9}, {6, 60, 1.25}, {7, 50, 0.7}, {8, 93, 2.1}};
    for (int i = 0; i < 20; ++i) chain.push_back(kinds[i % 9]);
    doc.LoadFromFile(50, 2, DataSet{}, chain);
    for (auto _ : state) {
        ImportResult read = ReadLoadFile(path, ColumnOptions{});
        if (!read.ok || read.data.loads.size() != 32767) state.SkipWithError("not read");
        DataSet& loads = read.data.loads;
        doc.UpdatePoints(loads.freqs, loads.resistances, loads.reactances);
        benchmark::DoNotOptimize(doc.Store().Reactances(20));
    }
    state.SetItemsProcessed(state.iterations() * 32767);
}

void BM_ImportTouchstoneSweepIntoChainOf20(benchmark::State& state) {
    static const std::string path = WriteSweep("# Hz S MA R 50", "vantorel-bench-sweep.s1p");
    ApplyToChain(state, path);
}
BENCHMARK(BM_ImportTouchstoneSweepIntoChainOf20)->Unit(benchmark::kMillisecond);

void BM_ReadTouchstoneSweepOnly(benchmark::State& state) {
    static const std::string path = WriteSweep("# Hz S MA R 50", "vantorel-bench-sweep.s1p");
    for (auto _ : state) {
        ImportResult read = ReadLoadFile(path, ColumnOptions{});
        benchmark::DoNotOptimize(read.data.loads.reactances.data());
    }
}
BENCHMARK(BM_ReadTouchstoneSweepOnly)->Unit(benchmark::kMillisecond);

// A file of 200 MB, near the size limit, read as File > Import Loads and the
// command-line tool read it: thinned while it is read to what a document
// holds. The peak resident size of the process is reported (peak_rss_mb):
// the text once plus the kept points, never the whole file's points.
void BM_ReadLargeFileThinnedWhileReading(benchmark::State& state) {
    static const std::string path = [] {
        const std::string p =
            (std::filesystem::temp_directory_path() / "vantorel-bench-large.s1p").string();
        std::ofstream out(p, std::ios::binary);
        out << "# Hz S MA R 50\n";
        char line[128];
        // About 200 MB: 8 million points of 24-byte lines.
        for (int i = 0; i < 8'000'000; ++i) {
            std::snprintf(line, sizeof line, "%.10g %.6f %.3f\n", 1e6 + i * 10.0,
                          0.1 + 0.8 * std::fabs(std::sin(i * 1e-4)),
                          std::fmod(i * 0.37, 360.0) - 180);
            out << line;
        }
        return p;
    }();
    PointSelection keep;
    keep.every = EveryNeededFor(8'000'000, kMaxDocumentItems);
    for (auto _ : state) {
        ImportResult read = ReadLoadFile(path, ColumnOptions{}, keep, kMaxDocumentItems);
        if (!read.ok || read.data.pointCount != 8'000'000) state.SkipWithError("not read");
        benchmark::DoNotOptimize(read.data.loads.reactances.data());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ReadLargeFileThinnedWhileReading)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
