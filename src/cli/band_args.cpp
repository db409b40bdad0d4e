/*
 * Reads the band and step options that `optimize` and `bound` share. TakeBandOption records any
 * bad value on the CliArgs, so the first problem ends the caller's loop. MissingBandOption then
 * reports what is still absent after every word was read.
 */
#include "band_args.h"

#include <cmath>
#include <limits>

#include "cli_support.h"

namespace vantorel {

std::optional<FrequencyBand> ReadBand(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::optional<double> low = ReadRealNumber(text.substr(0, colon));
    const std::optional<double> high = ReadRealNumber(text.substr(colon + 1));
    // Infinite and NaN edges are refused here; their order and sign are checked by TakeBandOption.
    if (!low || !high || !std::isfinite(*low) || !std::isfinite(*high)) return std::nullopt;
    return FrequencyBand{*low, *high};
}

bool TakeBandOption(CliArgs& args, BandCommandOptions& o) {
    std::string value;
    if (args.Value("--step", value)) {
        // A missing value is already a problem; returning true keeps the word taken and leaves
        // `step` unchanged.
        if (args.Problem()) return true;
        o.step = ReadWholeNumber(value, 0, std::numeric_limits<int>::max());
        if (!o.step) args.Fail("--step needs a step number of 0 or more, not '" + value + "'");
        return true;
    }
    if (!args.Value("--band", value)) return false;
    if (args.Problem()) return true;
    const std::optional<FrequencyBand> band = ReadBand(value);
    if (!band) {
        args.Fail("--band needs LOW:HIGH in MHz, not '" + value + "'");
    } else if (!(band->lowMHz < band->highMHz)) {
        args.Fail("--band " + value + ": the low edge must be below the high edge");
    } else if (!(band->lowMHz > 0)) {
        args.Fail("--band " + value + ": the band must lie above 0 MHz");
    } else {
        // Each good --band is added, so repeated options build up a list of bands.
        o.bands.push_back(*band);
    }
    return true;
}

std::optional<std::string> MissingBandOption(const BandCommandOptions& o) {
    if (o.file.empty()) return std::string("FILE is missing");
    if (o.bands.empty()) return std::string("--band LOW:HIGH is missing");
    return std::nullopt;
}

}  // namespace vantorel
