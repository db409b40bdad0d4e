#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_args.h"
#include "match/bode_fano.h"

namespace vantorel {

// "LOW:HIGH" in MHz, both finite with 0 < LOW < HIGH; none otherwise.
std::optional<FrequencyBand> ReadBand(std::string_view text);

// The options `optimize` and `bound` share: the document, its step and the
// bands. TakeBandOption takes the word `args` stands at (and its value)
// when it is --band or --step; a wrong value is the reader's problem. The
// document's name is any other word that is no option.
struct BandCommandOptions {
    std::string file;
    std::optional<int> step;
    std::vector<FrequencyBand> bands;
};
bool TakeBandOption(CliArgs& args, BandCommandOptions& o);

// What is missing once every word was read, if anything.
std::optional<std::string> MissingBandOption(const BandCommandOptions& o);

}  // namespace vantorel
