#include "tune/tuning_step.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "text/number_text.h"

namespace vantorel {

std::string TuningRuleName(const TuningRule& rule) {
    if (rule.series) return std::string(ESeriesName(*rule.series));
    return GeneralNumberText(rule.percent) + " %";
}

TuningRule ParseTuningRule(std::string_view name) {
    TuningRule rule;
    rule.series = ParseESeries(name);
    return rule;
}

double TunedValue(double value, int notches, double scale, const TuningRule& rule) {
    if (!(value > 0) || !std::isfinite(value) || notches == 0) return value;
    if (rule.series) {
        const bool up = notches > 0;
        const int members = std::abs(notches) * (scale > 1 ? 10 : 1);
        double v = value;
        for (int i = 0; i < members; ++i) v = NeighbourInSeries(v, *rule.series, up);
        return RoundTuned(v, value);
    }
    const double factor = 1 + rule.percent * scale / 100;
    double v = value;
    for (int i = 0; i < std::abs(notches); ++i) v = notches > 0 ? v * factor : v / factor;
    return RoundTuned(v, value);
}

double RoundTuned(double tuned, double from) {
    if (!(tuned > 0) || !std::isfinite(tuned)) return tuned;
    const double larger = std::isfinite(from) && from > tuned ? from : tuned;
    // Decades the step went down: a digit fewer for each, so that a step
    // back up lands on the same digits (1 down three steps and up again is
    // 1, not 0.999999).
    const int lost = static_cast<int>(std::floor(std::log10(larger))) -
                     static_cast<int>(std::floor(std::log10(tuned)));
    return RoundToDigits(tuned, std::max(1, kTunedDigits - lost));
}

double RoundToDigits(double value, int digits) {
    if (value == 0 || !std::isfinite(value) || digits < 1) return value;
    // Through decimal text: the rounding is the decimal one a person reads,
    // and reading the text back gives the double nearest to it.
    char text[40];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits - 1);
    if (written.ec != std::errc()) return value;
    double rounded = value;
    std::from_chars(text, written.ptr, rounded);
    return rounded;
}

}  // namespace vantorel
