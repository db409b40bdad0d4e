#pragma once

// Independent truths the program is checked against: figures from textbooks,
// closed forms written here without the program's code, and the readers'
// fixtures with the impedances their files stand for. The core tests check
// every row; the manual's "Validation" appendix is generated from the same
// rows at build time, so the two can never tell different stories.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <vector>

#include "calc/element.h"
#include "calc/transformation_type.h"
#include "exchange/imported_loads.h"
#include "match/synthesis.h"

namespace vantorel::reference {

inline constexpr double kPiRef = 3.14159265358979323846;
inline constexpr double kInfRef = std::numeric_limits<double>::infinity();

// ------------------------------------------------------------- matching

// What a book figure measures on a proposed network: one element's value in
// a given unit, its reactance or susceptance at the design frequency, a
// line's length in wavelengths, or the normalised admittance just after the
// first element (where a stub goes).
enum class Quantity {
    kValue,            // element value times `scale` (pF, nH = uH * 1000, ohms)
    kReactance,        // ohms: X of a series element at f
    kSusceptance,      // siemens: B of a shunt element at f
    kWavelengths,      // a line's length over the free-space wavelength
    kAdmittanceReal,   // Re(Z0 / Z) after element 0
    kAdmittanceAbsIm,  // |Im(Z0 / Z)| after element 0
};

struct BookFigure {
    const char* name;
    Quantity quantity;
    int element;  // 0: the element at the load
    double scale;
    double book;
    double tolerance;
};

enum class Family { kLNetwork, kSingleOpenStub };

struct MatchExample {
    const char* source;
    const char* what;
    double loadR, loadX, z0, fMHz;
    Family family;
    size_t networks;  // how many the family offers for this load
    int firstKind;    // the kind codes of the network the figures are of
    int secondKind;
    int which;  // among networks of those kinds, by first element's length
    BookFigure figures[4];
    int figureCount;
};

using namespace element_code;
inline constexpr int kLine = kTransmissionLine;

inline const MatchExample kMatchExamples[] = {
    {"D. M. Pozar, Microwave Engineering, Example 5.1",
     "L-section, 200 - j100 ohms to 100 ohms at 500 MHz, shunt capacitor first",
     200,
     -100,
     100,
     500,
     Family::kLNetwork,
     2,
     kShuntCapacitor,
     kSeriesInductor,
     0,
     {{"B of the shunt capacitor (S)", Quantity::kSusceptance, 0, 1, 0.0029, 0.00005},
      {"C (pF)", Quantity::kValue, 0, 1, 0.92, 0.005},
      {"X of the series inductor (ohms)", Quantity::kReactance, 1, 1, 122.5, 0.05}},
     3},
    {"D. M. Pozar, Microwave Engineering, Example 5.1",
     "L-section, the second solution: shunt inductor first",
     200,
     -100,
     100,
     500,
     Family::kLNetwork,
     2,
     kShuntInductor,
     kSeriesCapacitor,
     0,
     {{"B of the shunt inductor (S)", Quantity::kSusceptance, 0, 1, -0.0069, 0.00005},
      {"L (nH)", Quantity::kValue, 0, 1000, 46.1, 0.05},
      {"X of the series capacitor (ohms)", Quantity::kReactance, 1, 1, -122.5, 0.05}},
     3},
    {"D. M. Pozar, Microwave Engineering, Example 5.2",
     "single open stub, 60 - j80 ohms on 50 ohms at 2 GHz, first solution",
     60,
     -80,
     50,
     2000,
     Family::kSingleOpenStub,
     2,
     kLine,
     kOpenStub,
     0,
     {{"line to the stub (wavelengths)", Quantity::kWavelengths, 0, 1, 0.110, 0.0005},
      {"stub length (wavelengths)", Quantity::kWavelengths, 1, 1, 0.345, 0.0005},
      {"y at the stub, real part", Quantity::kAdmittanceReal, 0, 1, 1.00, 0.005},
      {"y at the stub, |imaginary part|", Quantity::kAdmittanceAbsIm, 0, 1, 1.47, 0.005}},
     4},
    {"D. M. Pozar, Microwave Engineering, Example 5.2",
     "single open stub, second solution (the book reads d off the chart)",
     60,
     -80,
     50,
     2000,
     Family::kSingleOpenStub,
     2,
     kLine,
     kOpenStub,
     1,
     {{"line to the stub (wavelengths)", Quantity::kWavelengths, 0, 1, 0.260, 0.001},
      {"stub length (wavelengths)", Quantity::kWavelengths, 1, 1, 0.155, 0.0005},
      {"y at the stub, real part", Quantity::kAdmittanceReal, 0, 1, 1.00, 0.005},
      {"y at the stub, |imaginary part|", Quantity::kAdmittanceAbsIm, 0, 1, 1.47, 0.005}},
     4},
    {"\"How to design an L-network\", rfview (worked example)",
     "10 ohms to 50 ohms at 900 MHz, low-pass",
     10,
     0,
     50,
     900,
     Family::kLNetwork,
     0,
     kSeriesInductor,
     kShuntCapacitor,
     0,
     {{"series L (nH)", Quantity::kValue, 0, 1000, 3.54, 0.005},
      {"shunt C (pF)", Quantity::kValue, 1, 1, 7.07, 0.005}},
     2},
    {"\"How to design an L-network\", rfview (worked example)",
     "10 - j8 ohms to 50 ohms at 900 MHz, low-pass",
     10,
     -8,
     50,
     900,
     Family::kLNetwork,
     0,
     kSeriesInductor,
     kShuntCapacitor,
     0,
     {{"series L (nH)", Quantity::kValue, 0, 1000, 4.95, 0.005},
      {"shunt C (pF)", Quantity::kValue, 1, 1, 7.07, 0.005}},
     2},
};

// What the program proposes for the example's load.
inline Synthesis Propose(const MatchExample& example) {
    const std::complex<double> load(example.loadR, example.loadX);
    return example.family == Family::kLNetwork ? LNetworks(load, example.z0, example.fMHz)
                                               : SingleStubs(load, example.z0, example.fMHz, false);
}

// The proposed network the book's figures are of: the example's kinds, the
// `which`-th by the first element's length; null when there is none.
inline const Network* ChosenNetwork(const MatchExample& example, const Synthesis& synthesis) {
    std::vector<const Network*> candidates;
    for (const Network& n : synthesis.networks) {
        if (n.size() == 2 && n[0].type == example.firstKind && n[1].type == example.secondKind)
            candidates.push_back(&n);
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Network* a, const Network* b) { return (*a)[0].value2 < (*b)[0].value2; });
    if (static_cast<size_t>(example.which) >= candidates.size()) return nullptr;
    return candidates[static_cast<size_t>(example.which)];
}

// The quantity of `figure` on `network` (element values in the editor's
// units: pF, uH, ohms, metres), computed here from the textbook formulas.
inline double FigureOf(const BookFigure& figure, const std::vector<Element>& network, double z0,
                       double fMHz, std::complex<double> load) {
    const Element& e = network.at(static_cast<size_t>(figure.element));
    const double omega = 2 * kPiRef * fMHz * 1e6;
    switch (figure.quantity) {
        case Quantity::kValue:
            return e.value * figure.scale;
        case Quantity::kReactance:
            return e.type == kSeriesCapacitor ? -1 / (omega * e.value * 1e-12)
                                              : omega * e.value * 1e-6;
        case Quantity::kSusceptance:
            return e.type == kShuntCapacitor ? omega * e.value * 1e-12
                                             : -1 / (omega * e.value * 1e-6);
        case Quantity::kWavelengths:
            return e.value2 * fMHz / 300;  // lambda = 300 / f, in metres
        case Quantity::kAdmittanceReal:
        case Quantity::kAdmittanceAbsIm: {
            // Zin = Zc (ZL + j Zc t) / (Zc + j ZL t), t = tan(2 pi d / lambda)
            const double t = std::tan(2 * kPiRef * e.value2 * fMHz / 300.0);
            const std::complex<double> j(0, 1);
            const std::complex<double> zin =
                e.value * (load + j * e.value * t) / (e.value + j * load * t);
            const std::complex<double> y = z0 / zin;
            return figure.quantity == Quantity::kAdmittanceReal ? y.real() : std::fabs(y.imag());
        }
    }
    return std::numeric_limits<double>::quiet_NaN();
}

// ----------------------------------------------------- lines and cables

// One line element on one load, and its input impedance from the general
// line equation Zin = Zc (ZL + Zc tanh(gl)) / (Zc + ZL tanh(gl)), with
// gl = a l + j b l, a from the loss in dB (8.686 dB per neper), b = 2 pi f /
// (vf c) with the program's c = 300 m/us; a stub in shunt adds 1 / Zstub,
// Zstub = Zc coth(gl) (open) or Zc tanh(gl) (shorted). Where a shorter
// closed form exists (a quarter or half wave) it is given as `exact`.
struct LineCase {
    const char* what;
    int kind;
    double lineZ, lengthM, fMHz;
    double loadR, loadX;
    LineProperties cable;
    bool hasExact;
    double exactR, exactX;
};

inline const LineCase kLineCases[] = {
    {"quarter wave of 75 ohms on 25 ohms at 10 MHz: Z = 75^2 / 25",
     kLine,
     75,
     7.5,
     10,
     25,
     0,
     {},
     true,
     225,
     0},
    {"half wave of 50 ohms at 14.2 MHz repeats the load",
     kLine,
     50,
     300 / 14.2 / 2,
     14.2,
     12,
     -40,
     {},
     true,
     12,
     -40},
    {"1.3 m of 75 ohms at 21 MHz on 30 - j40 ohms", kLine, 75, 1.3, 21, 30, -40, {}, false, 0, 0},
    {"eighth wave of 50 ohms on a short: Z = j50",
     kLine,
     50,
     300 / 100.0 / 8,
     100,
     0,
     0,
     {},
     true,
     0,
     50},
    {"open stub of 50 ohms, 0.1 m at 144 MHz, on 50 ohms",
     kOpenStub,
     50,
     0.1,
     144,
     50,
     0,
     {},
     false,
     0,
     0},
    {"shorted stub of 50 ohms, 1 m at 30 MHz, on 100 ohms",
     kShortedStub,
     50,
     1,
     30,
     100,
     0,
     {},
     false,
     0,
     0},
    {"20 m of RG-58 (VF 0.66, 1.386 sqrt(f) + 0.02185 f dB/100 m) at 14.2 MHz on 150 ohms",
     kLine,
     50,
     20,
     14.2,
     150,
     0,
     {0.66, 1.386, 0.02185},
     false,
     0,
     0},
    {"12 m of a 75 ohm cable (VF 0.82, 1.2 sqrt(f) dB/100 m) at 144 MHz on 20 + j35 ohms",
     kLine,
     75,
     12,
     144,
     20,
     35,
     {0.82, 1.2, 0},
     false,
     0,
     0},
    {"open stub of lossy 50 ohm cable (VF 0.66, 2 sqrt(f)), 0.4 m at 50 MHz on 50 ohms",
     kOpenStub,
     50,
     0.4,
     50,
     50,
     0,
     {0.66, 2, 0},
     false,
     0,
     0},
};

inline std::complex<double> GeneralLineInput(const LineCase& c) {
    const double lossDb = (c.cable.k1 * std::sqrt(c.fMHz) + c.cable.k2 * c.fMHz) * c.lengthM / 100;
    const double alphaL = lossDb / (20 / std::log(10.0));
    const double betaL = 2 * kPiRef * c.fMHz * c.lengthM / (c.cable.vf * 300);
    const std::complex<double> t = std::tanh(std::complex<double>(alphaL, betaL));
    const std::complex<double> load(c.loadR, c.loadX);
    if (c.kind == kLine) return c.lineZ * (load + c.lineZ * t) / (c.lineZ + load * t);
    const std::complex<double> stub = c.kind == kOpenStub ? c.lineZ / t : c.lineZ * t;
    return 1.0 / (1.0 / load + 1.0 / stub);
}

// ------------------------------------------------------ Touchstone files

struct LoadPoint {
    double fMHz;
    double r;
    double x;
};

// Each fixture of tests/data/loadfiles shows one reading rule of the
// Touchstone standard (or of column text); the expected impedances are the
// closed forms Z = R (1 + S) / (1 - S), Z = R z (1.x), Z = R / y (1.x), Z and
// 1 / Y as given (2.0).
struct FixtureCase {
    const char* file;
    LoadFileKind kind;
    double reference;
    std::vector<LoadPoint> loads;
};

inline const FixtureCase kFixtures[] = {
    {"s_ma_r50.s1p",
     LoadFileKind::Touchstone1,
     50,
     {{1, 50, 0}, {2, 150, 0}, {3, 50.0 / 3, 0}, {4, 0, 50}, {5, kInfRef, 0}, {6, 0, 0}}},
    {"s_ri_lower_case.s1p",
     LoadFileKind::Touchstone1,
     50,
     {{1, 75, 0}, {2, 50 * 0.64 / 1.36, 50 * 1.2 / 1.36}}},
    {"s_db_ghz.s1p", LoadFileKind::Touchstone1, 50, {{1, 50 * 1.1 / 0.9, 0}, {2, 0, -50}}},
    {"UPPER_CASE.S1P", LoadFileKind::Touchstone1, 75, {{7, 112.5, 0}}},
    {"z_ri_r75.z1p", LoadFileKind::Touchstone1, 75, {{7, 75, 0}, {14, 37.5, -15}}},
    {"y_ri_r50.y1p", LoadFileKind::Touchstone1, 50, {{7, 25, 0}, {14, 25, -25}}},
    {"hz_tabs_comments.s1p", LoadFileKind::Touchstone1, 50, {{7, 75, 0}, {14, 50, 0}}},
    {"no_option_line.s1p", LoadFileKind::Touchstone1, 50, {{7, 150, 0}}},
    {"option_line_second_ignored.s1p", LoadFileKind::Touchstone1, 50, {{7, 75, 0}}},
    {"crlf_bom.s1p", LoadFileKind::Touchstone1, 50, {{7, 75, 0}, {14, 50, 0}}},
    {"cr_only.s1p", LoadFileKind::Touchstone1, 50, {{7, 75, 0}, {14, 50, 0}}},
    {"v2_reference.ts", LoadFileKind::Touchstone2, 75, {{7, 112.5, 0}, {14, 75, 0}}},
    {"v2_z_absolute.ts", LoadFileKind::Touchstone2, 75, {{7, 30, -5}, {14, 40, 10}}},
    {"v2_y_absolute.ts", LoadFileKind::Touchstone2, 75, {{7, 50, 0}}},
    {"columns_semicolon.csv", LoadFileKind::ColumnText, 0, {{7, 25.5, -10}, {14.2, 50, 0}}},
    {"columns_aligned.txt", LoadFileKind::ColumnText, 0, {{7, 25, -10}, {14.2, 50, 0}}},
    {"columns_comma_quoted.csv", LoadFileKind::ColumnText, 0, {{7, 25, -10}, {14.2, 50, 0}}},
    {"columns_utf16le.txt", LoadFileKind::ColumnText, 0, {{7, 25, -10}, {14.2, 50, 0}}},
    {"columns_utf16be.txt", LoadFileKind::ColumnText, 0, {{7, 25, -10}, {14.2, 50, 0}}},
};

}  // namespace vantorel::reference
