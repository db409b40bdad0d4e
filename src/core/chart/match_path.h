#pragma once

#include <complex>
#include <vector>

#include "calc/element.h"

namespace vantorel {

// The way one element of the chain moves the impedance at one frequency:
// the normalised impedances it passes through as the element grows from
// nothing to its full value, the first the point before it, the last the
// point after it.
struct PathArc {
    int element = 0;  // index in the chain
    std::vector<std::complex<double>> z;
};

// The path of the match at fMHz from the normalised load impedance `load`
// through `chain` (characteristic impedance z0): per element an arc of
// `segments` + 1 points. A series element adds its impedance a part at a
// time (a lossless L or C runs along a circle of constant resistance), a
// shunt element its admittance (constant conductance), a line in the
// signal path grows in length (around the centre at constant |Gamma| when
// lossless, spiralling inwards with loss). Stubs and series lines move the
// point as the impedance or admittance they amount to, resistors likewise;
// a transformer's ratio grows from 1 to its value. Codes that name no
// kind leave the point where it is.
std::vector<PathArc> ComputeMatchPath(const std::vector<Element>& chain, double z0, double fMHz,
                                      std::complex<double> load, int segments = 64);

// The index of the frequency nearest fMHz among freqs[0..count-1] (the
// first of equally near ones), or -1 when there is none to compare.
int NearestPoint(const double* freqs, int count, double fMHz);

}  // namespace vantorel
