#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match/bode_fano.h"

namespace vantorel {

// "LOW:HIGH" in MHz, both finite with 0 < LOW < HIGH; none otherwise.
std::optional<FrequencyBand> ReadBand(std::string_view text);

// The options `optimize` and `bound` share: the document, its step and the
// bands. TakeBandOption consumes args[i] (and its value) when it is one of
// them and returns true; `problem` then says what was wrong, if anything.
struct BandCommandOptions {
    std::string file;
    std::optional<int> step;
    std::vector<FrequencyBand> bands;
};
bool TakeBandOption(const std::vector<std::string>& args, size_t& i, BandCommandOptions& o,
                    std::string& problem);

}  // namespace vantorel
