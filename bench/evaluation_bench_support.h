#pragma once

// The chain and loads the evaluation and band benchmarks share.
#include <cstddef>
#include <vector>

#include "document/document.h"

namespace evaluation_bench {

// 20 elements, every kind at least twice.
inline std::vector<vantorel::Element> MixedChain() {
    const vantorel::Element kinds[] = {{0, 120, 0},   {1, 33, 0},    {2, 0.47, 0},
                                       {3, 1.2, 0},   {4, 50, 0.31}, {5, 75, 0.9},
                                       {6, 60, 1.25}, {7, 50, 0.7},  {8, 93, 2.1}};
    std::vector<vantorel::Element> chain;
    for (int i = 0; i < 20; ++i) chain.push_back(kinds[i % 9]);
    return chain;
}

// n loads from 1 to 30 MHz, resistances 10 to 106 ohms, reactances -50 to
// 50 ohms, repeating at different periods.
inline vantorel::DataSet Loads(size_t n) {
    vantorel::DataSet d;
    for (size_t i = 0; i < n; ++i) {
        d.freqs.push_back(1 + 29.0 * static_cast<double>(i) / static_cast<double>(n));
        d.resistances.push_back(10 + static_cast<double>(i % 97));
        d.reactances.push_back(-50 + static_cast<double>(i % 101));
    }
    return d;
}

}  // namespace evaluation_bench
