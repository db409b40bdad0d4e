#include "match/synthesis.h"

#include <cmath>

#include "calc/constants.h"
#include "calc/evaluation.h"
#include "calc/lumped.h"
#include "calc/transformation_type.h"

namespace vantorel {

namespace {

using Complex = std::complex<double>;

using namespace element_code;

// A normalised reactance or susceptance this small is rounding left over
// from a value that is exactly zero (the load already on the circle the
// element would bring it to); leaving it out moves the SWR by less than
// 1e-10.
constexpr double kZeroElement = 1e-10;
// Element values from farads and henries: pF and uH.
constexpr double kPicofaradsPerFarad = 1e12;
constexpr double kMicrohenriesPerHenry = 1e6;
// Electrical lengths (radians) this close to zero or to half a wavelength
// are a line of no length.
constexpr double kZeroAngle = 1e-12;
// |Gamma| at or below this is a start impedance already at z0.
constexpr double kMatchedGamma = 1e-10;

// A reactance (ohms) in series: an inductor for a positive one, else a
// capacitor, valued so the element formulas give the reactance back.
Element SeriesReactance(double ohms, double omega) {
    if (ohms > 0) return {kSeriesInductor, ohms * kMicrohenriesPerHenry / omega, 0};
    return {kSeriesCapacitor, -kPicofaradsPerFarad / (ohms * omega), 0};
}

// A susceptance (siemens) in shunt: a capacitor for a positive one, else an
// inductor.
Element ShuntSusceptance(double siemens, double omega) {
    if (siemens > 0) return {kShuntCapacitor, siemens * kPicofaradsPerFarad / omega, 0};
    return {kShuntInductor, -kMicrohenriesPerHenry / (siemens * omega), 0};
}

// The angle brought into [0, 2 pi); a hair below 2 pi counts as 0.
double Wrap(double angle, double twoPi) {
    double a = std::fmod(angle, twoPi);
    if (a < 0) a += twoPi;
    if (a >= twoPi - kZeroAngle) a = 0;
    return a;
}

bool SameElement(const Element& a, const Element& b) {
    return a.type == b.type &&
           std::fabs(a.value - b.value) <=
               1e-9 * std::max(std::fabs(a.value), std::fabs(b.value)) &&
           std::fabs(a.value2 - b.value2) <=
               1e-9 * std::max(std::fabs(a.value2), std::fabs(b.value2));
}

bool SameNetwork(const Network& a, const Network& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!SameElement(a[i], b[i])) return false;
    }
    return true;
}

void AddOnce(std::vector<Network>& networks, Network&& network) {
    if (network.empty()) return;
    for (const Network& known : networks) {
        if (SameNetwork(known, network)) return;
    }
    networks.push_back(std::move(network));
}

Complex Reflection(Complex z, double z0) {
    return (z - z0) / (z + z0);
}

Synthesis Refused(std::string reason) {
    Synthesis s;
    s.reason = std::move(reason);
    return s;
}

}  // namespace

std::string MatchImpossibleReason(Complex z, double z0, double fMHz) {
    if (!(fMHz > 0) || !std::isfinite(fMHz))
        return "the design frequency is not a positive finite number";
    if (!(z0 > 0) || !std::isfinite(z0)) return "Z0 is not a positive finite number";
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag()))
        return "the start impedance at the design frequency is not finite";
    if (!(z.real() > 0))
        return "the start resistance at the design frequency is not positive: no lossless "
               "network can match it";
    if (std::abs(Reflection(z, z0)) <= kMatchedGamma)
        return "the start impedance is already Z0 at the design frequency";
    return {};
}

Synthesis LNetworks(Complex z, double z0, double fMHz) {
    if (std::string reason = MatchImpossibleReason(z, z0, fMHz); !reason.empty())
        return Refused(std::move(reason));
    const double omega = AngularFrequency(fMHz);
    const double r = z.real() / z0;
    const double x = z.imag() / z0;
    const Complex y = 1.0 / (z / z0);
    const double g = y.real();
    const double b = y.imag();

    Synthesis s;
    // Series first: r + j(x + xs) must lie on the g = 1 circle,
    // (x + xs)^2 = r (1 - r); the shunt element then cancels
    // b = -(x + xs) / r.
    if (r <= 1) {
        const double root = std::sqrt(r * (1 - r));
        for (double sign : {1.0, -1.0}) {
            const double xs = -x + sign * root;
            const double bs = (x + xs) / r;
            Network n;
            if (std::fabs(xs) > kZeroElement) n.push_back(SeriesReactance(xs * z0, omega));
            if (std::fabs(bs) > kZeroElement) n.push_back(ShuntSusceptance(bs / z0, omega));
            AddOnce(s.networks, std::move(n));
        }
    }
    // Shunt first: g + j(b + bs) must lie on the r = 1 circle,
    // (b + bs)^2 = g (1 - g); the series element then cancels
    // x = -(b + bs) / g.
    if (g <= 1) {
        const double root = std::sqrt(g * (1 - g));
        for (double sign : {1.0, -1.0}) {
            const double bs = -b + sign * root;
            const double xs = (b + bs) / g;
            Network n;
            if (std::fabs(bs) > kZeroElement) n.push_back(ShuntSusceptance(bs / z0, omega));
            if (std::fabs(xs) > kZeroElement) n.push_back(SeriesReactance(xs * z0, omega));
            AddOnce(s.networks, std::move(n));
        }
    }
    if (s.networks.empty()) s.reason = "no L-network matches the start impedance";
    return s;
}

Synthesis SingleStubs(Complex z, double z0, double fMHz, bool shorted) {
    if (std::string reason = MatchImpossibleReason(z, z0, fMHz); !reason.empty())
        return Refused(std::move(reason));
    const double pi = kPi;
    const double twoPi = 2 * pi;
    const double lambda = kWavelengthTimesMHz / fMHz;
    const Complex gamma = Reflection(z, z0);
    const double magnitude = std::abs(gamma);
    const double phase = std::arg(gamma);
    // Towards the generator Gamma turns by -2 theta. The g = 1 circle is
    // where Re Gamma = -|Gamma|^2, i.e. at the angles +-(pi - acos|Gamma|);
    // turning to either always takes less than half a wavelength, and the
    // angle covers the quarter-wave place that tan-based formulas lose
    // when r = 1.
    const double onCircle = pi - std::acos(magnitude);
    Synthesis s;
    for (double target : {onCircle, -onCircle}) {
        const double theta = Wrap(phase - target, twoPi) / 2;
        const Complex turned = std::polar(magnitude, target);
        const Complex y = (1.0 - turned) / (1.0 + turned);
        // The stub cancels the normalised susceptance there: an open stub
        // adds tan(theta_s), a shorted one -cot(theta_s), each taken in
        // (0, pi) for the shortest stub.
        const double needed = -y.imag();
        double stubAngle = 0;
        if (shorted) {
            stubAngle = pi / 2 + std::atan(needed);
        } else {
            stubAngle = std::atan(needed);
            if (stubAngle <= 0) stubAngle += pi;
        }
        Network n;
        if (theta > kZeroAngle) n.push_back({kTransmissionLine, z0, theta / twoPi * lambda});
        n.push_back({shorted ? kShortedStub : kOpenStub, z0, stubAngle / twoPi * lambda});
        AddOnce(s.networks, std::move(n));
    }
    return s;
}

Synthesis QuarterWaveTransformers(Complex z, double z0, double fMHz) {
    if (std::string reason = MatchImpossibleReason(z, z0, fMHz); !reason.empty())
        return Refused(std::move(reason));
    const double pi = kPi;
    const double lambda = kWavelengthTimesMHz / fMHz;
    const Complex gamma = Reflection(z, z0);
    const double magnitude = std::abs(gamma);
    const double phase = std::arg(gamma);
    // At a voltage maximum Gamma is real and positive (R = z0 S), at a
    // minimum real and negative (R = z0 / S).
    const double swr = (1 + magnitude) / (1 - magnitude);
    Synthesis s;
    for (const auto& [target, resistance] : {std::pair{0.0, z0 * swr}, std::pair{pi, z0 / swr}}) {
        const double theta = Wrap(phase - target, 2 * pi) / 2;
        Network n;
        if (theta > kZeroAngle) n.push_back({kTransmissionLine, z0, theta / (2 * pi) * lambda});
        n.push_back({kTransmissionLine, std::sqrt(z0 * resistance), lambda / 4});
        AddOnce(s.networks, std::move(n));
    }
    return s;
}

namespace {

// The reflection at fMHz after `network`, from z (ohms), through the chain's
// own evaluation.
Complex ReflectionAfter(const Network& network, Complex z, double z0, double fMHz) {
    double r = z.real() / z0;
    double x = z.imag() / z0;
    for (const Element& e : network) {
        double outR = 0, outX = 0;
        EvaluateStep(e, z0, &fMHz, &r, &x, &outR, &outX, 1);
        r = outR;
        x = outX;
    }
    return Reflection(Complex(r, x) * z0, z0);
}

// Newton's method on the two lengths of a line and the stub after it,
// with a difference quotient for the derivatives. False, `network`
// untouched, when it does not reach a match with both lengths positive.
bool TuneLineAndStub(Network& network, Complex z, double z0, double fMHz) {
    constexpr int kMaxSteps = 30;
    constexpr double kMatched = 1e-12;
    const double lambda = kWavelengthTimesMHz / fMHz;
    const double h = 1e-7 * lambda;
    Network trial = network;
    for (int step = 0; step < kMaxSteps; ++step) {
        const Complex g = ReflectionAfter(trial, z, z0, fMHz);
        if (std::abs(g) <= kMatched) {
            network = trial;
            return true;
        }
        Complex d[2];
        for (int k = 0; k < 2; ++k) {
            Network moved = trial;
            moved[static_cast<size_t>(k)].value2 += h;
            d[k] = (ReflectionAfter(moved, z, z0, fMHz) - g) / h;
        }
        // Solve [Re d0 Re d1; Im d0 Im d1] (dl, ds) = -(Re g, Im g).
        const double det = d[0].real() * d[1].imag() - d[1].real() * d[0].imag();
        if (!std::isfinite(det) || det == 0) return false;
        const double dl = (-g.real() * d[1].imag() + g.imag() * d[1].real()) / det;
        const double ds = (-g.imag() * d[0].real() + g.real() * d[0].imag()) / det;
        trial[0].value2 += dl;
        trial[1].value2 += ds;
        if (!(trial[0].value2 > 0 && trial[1].value2 > 0) || !std::isfinite(trial[0].value2) ||
            !std::isfinite(trial[1].value2))
            return false;
    }
    return false;
}

}  // namespace

Network CutFromCable(const Network& network, const LineProperties& cable, Complex z, double z0,
                     double fMHz) {
    if (cable.IsIdeal()) return network;
    Network cut = network;
    for (Element& e : cut) {
        const std::optional<TransformationType> kind = e.Kind();
        if (!kind || !IsLineTransformationType(*kind)) continue;
        e.value2 *= cable.vf;
        e.line = cable;
    }
    const bool lossy = cable.k1 > 0 || cable.k2 > 0;
    if (lossy && cut.size() == 2 && cut[0].type == kTransmissionLine &&
        (cut[1].type == kOpenStub || cut[1].type == kShortedStub))
        TuneLineAndStub(cut, z, z0, fMHz);
    return cut;
}

}  // namespace vantorel
