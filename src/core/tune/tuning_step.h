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
// is: there is no share of it to step by.
double TunedValue(double value, int notches, double scale, const TuningRule& rule);

}  // namespace vantorel
