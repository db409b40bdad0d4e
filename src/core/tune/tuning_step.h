#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calc/e_series.h"

namespace vantorel {

// How one tuning step moves an element value: by a share of the value, or
// to the neighbouring member of an E-series (capacitors and inductors).
struct TuningRule {
    double percent = 1.0;
    std::optional<ESeries> series;
};

// The tuning steps a user can choose: "1 %" (the default), "E12", "E24",
// "E96".
std::string TuningRuleName(const TuningRule& rule);
TuningRule ParseTuningRule(std::string_view name);

// `value` moved by `notches` steps (negative: down), each `scale` times the
// rule's step (10: larger, 0.1: finer). A share multiplies by
// 1 + percent * scale / 100 per step up and divides by it per step down, so
// steps up and down come back to the value. A series step goes to the next
// member up or down; a larger scale goes ten members at a time, and none is
// finer than one member. A value that is not positive and finite stays as it
// is: there is no share of it to step by. The result is rounded as
// RoundTuned says.
double TunedValue(double value, int notches, double scale, const TuningRule& rule);

// Significant digits a tuned value keeps: a few 1 % steps would otherwise
// leave "0.5254535100000001" where a person reads 0.525454, and no
// component is known to better than six digits.
inline constexpr int kTunedDigits = 6;

// `value` rounded to `digits` significant digits, as the double nearest to
// that decimal, so its shortest text has at most `digits` digits; a series
// member (two or three digits) comes back unchanged. Values that are zero or
// not finite are returned as they are.
double RoundToDigits(double value, int digits);

// A value tuned from `from` to `tuned`, rounded to kTunedDigits significant
// digits at the scale of the larger of the two: a step down across a decade
// keeps the digits of the decade it came from, so steps down and back up
// return to the value (0.001 three 1 % steps down and up is 0.001 again).
double RoundTuned(double tuned, double from);

}  // namespace vantorel
