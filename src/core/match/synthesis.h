#pragma once

#include <complex>
#include <string>
#include <vector>

#include "calc/element.h"

// Closed-form matching networks for one impedance at one frequency, each
// written as the chain elements (kind, value, second value, in the editor's
// units) that follow the impedance towards the generator. The target is the
// real characteristic impedance z0; lines and stubs are of impedance z0 and
// measured in free-space metres (lambda = 300 / f) unless cut from a cable.
namespace vantorel {

using Network = std::vector<Element>;

// The networks a family offers, or the reason it offers none.
struct Synthesis {
    std::vector<Network> networks;
    std::string reason;  // empty when networks were found
};

// Why no network can match `z` (ohms) to z0 at fMHz, or empty when one can:
// a design frequency that is not positive and finite, a z0 that is not, a
// start impedance that is not finite or has no positive resistance, or one
// that already is z0.
std::string MatchImpossibleReason(std::complex<double> z, double z0, double fMHz);

// L-networks: a series element then a shunt one (possible for R <= z0) and a
// shunt element then a series one (possible for G <= 1 / z0), each with
// both signs of the square root. An element that comes out as zero is left
// out; networks that end up the same are listed once.
Synthesis LNetworks(std::complex<double> z, double z0, double fMHz);

// A z0 line from the impedance to one of the two places within the first
// half wavelength where the conductance is 1 / z0, then the shortest open
// (or shorted) z0 stub in shunt that cancels the susceptance there. The line
// is left out where its length is zero.
Synthesis SingleStubs(std::complex<double> z, double z0, double fMHz, bool shorted);

// A z0 line to the nearest voltage maximum (first) or minimum (second), then
// a quarter-wave section of impedance sqrt(z0 R), R being the real
// impedance there. The line is left out where its length is zero.
Synthesis QuarterWaveTransformers(std::complex<double> z, double z0, double fMHz);

// The network cut from a real cable: every line and stub keeps its
// impedance and its electrical length at fMHz, so its length in metres
// shrinks by the cable's velocity factor, and carries the cable. On a lossy
// cable the two lengths of a line followed by a stub are then tuned again
// so that `z` is still matched at fMHz in spite of the loss; where that
// finds no match the lengths stay those of the lossless cable. An ideal
// cable gives the network back unchanged.
Network CutFromCable(const Network& network, const LineProperties& cable, std::complex<double> z,
                     double z0, double fMHz);

}  // namespace vantorel
