#include "band_args.h"

#include <cmath>
#include <limits>

#include "cli_commands.h"

namespace vantorel {

std::optional<FrequencyBand> ReadBand(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::optional<double> low = ReadRealNumber(text.substr(0, colon));
    const std::optional<double> high = ReadRealNumber(text.substr(colon + 1));
    if (!low || !high || !std::isfinite(*low) || !std::isfinite(*high)) return std::nullopt;
    return FrequencyBand{*low, *high};
}

bool TakeBandOption(const std::vector<std::string>& args, size_t& i, BandCommandOptions& o,
                    std::string& problem) {
    const std::string& a = args[i];
    if (a == "--band" || a == "--step") {
        if (i + 1 == args.size()) {
            problem = a + " needs a value";
            return true;
        }
        const std::string& value = args[++i];
        if (a == "--step") {
            o.step = ReadWholeNumber(value, 0, std::numeric_limits<int>::max());
            if (!o.step) problem = "--step needs a step number of 0 or more, not '" + value + "'";
            return true;
        }
        const std::optional<FrequencyBand> band = ReadBand(value);
        if (!band) {
            problem = "--band needs LOW:HIGH in MHz, not '" + value + "'";
        } else if (!(band->lowMHz < band->highMHz)) {
            problem = "--band " + value + ": the low edge must be below the high edge";
        } else if (!(band->lowMHz > 0)) {
            problem = "--band " + value + ": the band must lie above 0 MHz";
        } else {
            o.bands.push_back(*band);
        }
        return true;
    }
    if (a.size() > 1 && a[0] == '-') return false;
    if (o.file.empty()) {
        o.file = a;
    } else {
        problem = "one FILE only ('" + o.file + "' and '" + a + "' given)";
    }
    return true;
}

}  // namespace vantorel
