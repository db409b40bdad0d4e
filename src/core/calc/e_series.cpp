#include "calc/e_series.h"

#include <array>
#include <cctype>
#include <cmath>

namespace vantorel {

namespace {

// E24 as it has always been printed; E12 and E6 take every second and every
// fourth of its values. Eight of them (2.7 to 4.7 and 8.2) are not what
// rounding 10^(i/24) to two digits gives, so this table is not computed.
constexpr int kE24[] = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                        33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
constexpr int kE12[] = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
constexpr int kE6[] = {10, 15, 22, 33, 47, 68};

// E48 and E96 are 10^(i/n) rounded to three significant digits, as the
// published lists are.
template <size_t N>
constexpr std::array<int, N> ThreeDigitSeries() {
    std::array<int, N> values{};
    for (size_t i = 0; i < N; ++i) {
        // constexpr has no pow: exp(i ln10 / N) by its series, ample for
        // three digits. Rounded half up like the printed lists.
        const double x = 2.302585092994045684 * static_cast<double>(i) / static_cast<double>(N);
        double term = 1, sum = 1;
        for (int k = 1; k < 60; ++k) {
            term *= x / k;
            sum += term;
        }
        values[i] = static_cast<int>(sum * 100 + 0.5);
    }
    return values;
}

constexpr std::array<int, 48> kE48 = ThreeDigitSeries<48>();
constexpr std::array<int, 96> kE96 = ThreeDigitSeries<96>();

// 10^k exactly for the k a component value can need; division by an exact
// power keeps m / 10^k correctly rounded.
double ScaleByPowerOfTen(double m, int k) {
    return k >= 0 ? m * std::pow(10.0, k) : m / std::pow(10.0, -k);
}

}  // namespace

std::string_view ESeriesName(ESeries series) {
    switch (series) {
        case ESeries::E6:
            return "E6";
        case ESeries::E12:
            return "E12";
        case ESeries::E24:
            return "E24";
        case ESeries::E48:
            return "E48";
        case ESeries::E96:
            return "E96";
    }
    return "E24";
}

std::optional<ESeries> ParseESeries(std::string_view name) {
    for (ESeries s : kAllESeries) {
        const std::string_view known = ESeriesName(s);
        if (known.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size(); ++i) {
            same = same && std::toupper(static_cast<unsigned char>(name[i])) == known[i];
        }
        if (same) return s;
    }
    return std::nullopt;
}

std::span<const int> ESeriesMantissas(ESeries series) {
    switch (series) {
        case ESeries::E6:
            return kE6;
        case ESeries::E12:
            return kE12;
        case ESeries::E24:
            return kE24;
        case ESeries::E48:
            return kE48;
        case ESeries::E96:
            return kE96;
    }
    return kE24;
}

int ESeriesDigits(ESeries series) {
    return series == ESeries::E48 || series == ESeries::E96 ? 3 : 2;
}

double SnapToSeries(double value, ESeries series) {
    if (!(value > 0) || !std::isfinite(value)) return value;
    const std::span<const int> mantissas = ESeriesMantissas(series);
    const int digits = ESeriesDigits(series);
    const int decade = static_cast<int>(std::floor(std::log10(value)));
    const double logValue = std::log10(value);
    double best = value;
    double bestDistance = INFINITY;
    // The decade below and above as well: log10 may land a value just
    // beside its true decade, and 9.9 is nearer to the next decade's 1.0.
    for (int d = decade - 1; d <= decade + 1; ++d) {
        for (int m : mantissas) {
            const double candidate = ScaleByPowerOfTen(m, d - (digits - 1));
            const double distance = std::fabs(std::log10(candidate) - logValue);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = candidate;
            }
        }
    }
    return best;
}

bool IsSeriesValue(double value, ESeries series) {
    if (!(value > 0) || !std::isfinite(value)) return false;
    const int digits = ESeriesDigits(series);
    const int decade = static_cast<int>(std::floor(std::log10(value)));
    for (int d = decade - 1; d <= decade + 1; ++d) {
        for (int m : ESeriesMantissas(series)) {
            const double member = ScaleByPowerOfTen(m, d - (digits - 1));
            if (std::fabs(member - value) <= 4e-16 * member) return true;
        }
    }
    return false;
}

double NeighbourInSeries(double value, ESeries series, bool up) {
    if (!(value > 0) || !std::isfinite(value)) return value;
    const int digits = ESeriesDigits(series);
    const int decade = static_cast<int>(std::floor(std::log10(value)));
    // A member itself (to the last bits, as IsSeriesValue allows) is not its
    // own neighbour.
    const double below = value * (1 - 4e-16);
    const double above = value * (1 + 4e-16);
    double best = up ? INFINITY : 0;
    // One decade either side holds the neighbour of any member.
    for (int d = decade - 1; d <= decade + 1; ++d) {
        for (int m : ESeriesMantissas(series)) {
            const double member = ScaleByPowerOfTen(m, d - (digits - 1));
            if (up ? (member > above && member < best) : (member < below && member > best))
                best = member;
        }
    }
    return best;
}

}  // namespace vantorel
