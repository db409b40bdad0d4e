#pragma once

#include <span>
#include <string_view>

#include "calc/real_line.h"

// The built-in list of common cables, from public datasheet figures: the
// nominal impedance, the velocity factor and the matched loss at two or more
// frequencies, fitted to k1 and k2 once.
namespace vantorel {

struct CableType {
    std::string_view name;
    // Nominal characteristic impedance; 0 for the ideal line, which keeps
    // whatever impedance the line has.
    double impedanceOhms = 0;
    double vf = 1;
    // Datasheet loss figures, dB per 100 m.
    std::span<const LossFigure> figures;
};

// "Ideal" first, then the cables.
std::span<const CableType> BuiltInCables();

// The cable's velocity factor and fitted loss constants (computed on the
// first call, the same bits every time).
LineProperties CableLine(const CableType& cable);

// Index into BuiltInCables() of the cable named `name` (case-insensitive), -1
// when none.
int FindCable(std::string_view name);

// Index of the cable whose impedance and line properties are exactly these
// (the ideal line for any impedance), -1 when the values were typed.
int MatchingCable(double impedanceOhms, const LineProperties& line);

}  // namespace vantorel
