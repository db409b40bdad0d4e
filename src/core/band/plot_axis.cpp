#include "band/plot_axis.h"

#include <charconv>
#include <cmath>

namespace vantorel {

namespace {

// Slack for values that land on a multiple of the step only up to rounding.
constexpr double kOnStep = 1e-9;

struct StepRange {
    double step = 0;
    double first = 0;  // index of the first and last multiple
    double last = -1;
};

StepRange Choose(double lo, double hi, int maxTicks) {
    StepRange r;
    if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return r;
    if (maxTicks < 2) maxTicks = 2;
    const double rough = (hi - lo) / maxTicks;
    double decade = std::pow(10.0, std::floor(std::log10(rough)));
    // From the decade below the rough step upwards, the first 1-2-5 step
    // that fits; a few decades always suffice.
    for (int i = 0; i < 12; ++i) {
        for (double m : {1.0, 2.0, 5.0}) {
            const double step = m * decade;
            const double first = std::ceil(lo / step - kOnStep);
            const double last = std::floor(hi / step + kOnStep);
            if (last - first + 1 <= maxTicks) return {step, first, last};
        }
        decade *= 10;
    }
    return r;
}

int DecimalsFor(double step) {
    const int d = -static_cast<int>(std::floor(std::log10(step) + kOnStep));
    return d > 0 ? d : 0;
}

}  // namespace

std::string FixedText(double value, int decimals) {
    char buffer[64];
    const double shown = std::fabs(value) < 0.5 * std::pow(10.0, -decimals) ? 0.0 : value;
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, shown, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return {};
    return std::string(buffer, end);
}

double NiceStep(double lo, double hi, int maxTicks) {
    return Choose(lo, hi, maxTicks).step;
}

std::vector<AxisTick> NiceTicks(double lo, double hi, int maxTicks) {
    std::vector<AxisTick> ticks;
    const StepRange r = Choose(lo, hi, maxTicks);
    if (r.step <= 0) return ticks;
    const int decimals = DecimalsFor(r.step);
    for (double k = r.first; k <= r.last; ++k) {
        const double value = k * r.step;
        ticks.push_back({value, FixedText(value, decimals)});
    }
    return ticks;
}

}  // namespace vantorel
