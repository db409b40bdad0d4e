/*
 * Turns the loads of one step into limits on how well any lossless network could match them over a
 * set of bands. ComputeBandBound collects the finite, positive-frequency loads that lie in the
 * bands as angular-frequency samples. Fit fits each one-reactance model to them by least squares,
 * and BodeFanoGamma computes each surviving fit's bound over the joined bands. The fits are then
 * ordered by relative error, and TrustedFit hands out the first one only when that error is small
 * enough to be believed.
 */
#include "match/bode_fano.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "calc/constants.h"
#include "calc/lumped.h"

namespace vantorel {

// Sorting by low edge, then high edge, means each band only has to be checked against the last
// joined one. For example, {3,5}, {1,2}, {2,4} sorts to {1,2}, {2,4}, {3,5}; since 2 <= 2 this
// joins to {1,4}, then 3 <= 4 gives {1,5}.
std::vector<FrequencyBand> JoinBands(std::vector<FrequencyBand> bands) {
    std::sort(bands.begin(), bands.end(), [](const FrequencyBand& a, const FrequencyBand& b) {
        return a.lowMHz < b.lowMHz || (a.lowMHz == b.lowMHz && a.highMHz < b.highMHz);
    });
    std::vector<FrequencyBand> joined;
    for (const FrequencyBand& b : bands) {
        // The comparison is <=, so bands that only touch at an edge are joined as well.
        if (!joined.empty() && b.lowMHz <= joined.back().highMHz) {
            joined.back().highMHz = std::max(joined.back().highMHz, b.highMHz);
        } else {
            joined.push_back(b);
        }
    }
    return joined;
}

// The bands need not be joined or sorted for this scan; an empty list matches no frequency.
bool InBands(double fMHz, const std::vector<FrequencyBand>& bands) {
    for (const FrequencyBand& b : bands) {
        if (fMHz >= b.lowMHz && fMHz <= b.highMHz) return true;
    }
    return false;
}

std::string_view OneReactanceModelKey(OneReactanceModel model) {
    switch (model) {
        case OneReactanceModel::kSeriesRC:
            return "series_rc";
        case OneReactanceModel::kSeriesRL:
            return "series_rl";
        case OneReactanceModel::kParallelRC:
            return "parallel_rc";
        case OneReactanceModel::kParallelRL:
            return "parallel_rl";
        case OneReactanceModel::kResistor:
            return "resistor";
    }
    // This is reached only for a value outside the listed enumerators.
    return "resistor";
}

double BodeFanoGamma(OneReactanceModel model, double rOhm, double lUh, double cPf,
                     const std::vector<FrequencyBand>& bandsMHz) {
    // The two measures of the bands: sum (w2 - w1) and sum (1/w1 - 1/w2).
    double width = 0;
    double inverseWidth = 0;
    // The bands are joined first so that overlaps are not counted twice. Bands of 1 to 2 MHz and
    // 1.5 to 3 MHz are measured as one band of 1 to 3 MHz.
    for (const FrequencyBand& b : JoinBands(bandsMHz)) {
        const double w1 = AngularFrequency(b.lowMHz);
        const double w2 = AngularFrequency(b.highMHz);
        width += w2 - w1;
        inverseWidth += 1 / w1 - 1 / w2;
    }
    const double c = cPf * kFaradsPerPicofarad;
    const double l = lUh * kHenriesPerMicrohenry;
    switch (model) {
        case OneReactanceModel::kParallelRC:
            // A larger R C or a wider band drives the exponent toward 0, so the bound on |Gamma|
            // rises toward 1.
            return std::exp(-kPi / (rOhm * c * width));
        case OneReactanceModel::kSeriesRL:
            return std::exp(-kPi * rOhm / (l * width));
        case OneReactanceModel::kSeriesRC:
            return std::exp(-kPi * rOhm * c / inverseWidth);
        case OneReactanceModel::kParallelRL:
            return std::exp(-kPi * l / rOhm / inverseWidth);
        case OneReactanceModel::kResistor:
            // A pure resistance has no reactance to limit it, so the bound is a perfect match.
            return 0;
    }
    return 0;
}

namespace {

using Complex = std::complex<double>;

struct Sample {
    double w;  // rad/s
    Complex z;
};

// The model's impedance at w.
Complex ModelImpedance(const OneReactanceFit& m, double w) {
    const double c = m.cPf * kFaradsPerPicofarad;
    const double l = m.lUh * kHenriesPerMicrohenry;
    switch (m.model) {
        case OneReactanceModel::kSeriesRC:
            return {m.rOhm, -1 / (w * c)};
        case OneReactanceModel::kSeriesRL:
            return {m.rOhm, w * l};
        case OneReactanceModel::kParallelRC:
            return 1.0 / Complex(1 / m.rOhm, w * c);
        case OneReactanceModel::kParallelRL:
            return 1.0 / Complex(1 / m.rOhm, -1 / (w * l));
        case OneReactanceModel::kResistor:
            return {m.rOhm, 0};
    }
    return {m.rOhm, 0};
}

// Least squares in the model's own plane: the resistance (or conductance)
// is the mean, the reactance (or susceptance) k * w^p the best k.
bool Fit(OneReactanceFit& m, const std::vector<Sample>& samples) {
    const bool parallel =
        m.model == OneReactanceModel::kParallelRC || m.model == OneReactanceModel::kParallelRL;
    double re = 0;
    double kNum = 0;
    double kDen = 0;
    const bool grows =
        m.model == OneReactanceModel::kSeriesRL || m.model == OneReactanceModel::kParallelRC;
    for (const Sample& s : samples) {
        const Complex v = parallel ? 1.0 / s.z : s.z;
        re += v.real();
        const double basis = grows ? s.w : -1 / s.w;
        kNum += v.imag() * basis;
        kDen += basis * basis;
    }
    // This step needs at least one sample; ComputeBandBound returns before calling Fit when there
    // are none.
    re /= static_cast<double>(samples.size());
    const double k = kNum / kDen;
    // A mean resistance (or conductance) that is zero, negative or NaN makes the model unusable.
    if (!(re > 0) || !std::isfinite(re)) return false;
    m.rOhm = parallel ? 1 / re : re;
    // The field that the model does not use stays NaN, as the header describes.
    m.lUh = NAN;
    m.cPf = NAN;
    switch (m.model) {
        case OneReactanceModel::kSeriesRC:    // X = -1 / (w C)
        case OneReactanceModel::kParallelRL:  // B = -1 / (w L)
            // A k that is not positive means the loads' reactance has the wrong sign for this
            // model, for example capacitive loads fitted as series RL, so the fit is rejected.
            if (!(k > 0) || !std::isfinite(k)) return false;
            if (m.model == OneReactanceModel::kSeriesRC) {
                m.cPf = 1 / k / kFaradsPerPicofarad;
            } else {
                m.lUh = 1 / k / kHenriesPerMicrohenry;
            }
            break;
        case OneReactanceModel::kSeriesRL:    // X = w L
        case OneReactanceModel::kParallelRC:  // B = w C
            if (!(k > 0) || !std::isfinite(k)) return false;
            if (m.model == OneReactanceModel::kSeriesRL) {
                m.lUh = k / kHenriesPerMicrohenry;
            } else {
                m.cPf = k / kFaradsPerPicofarad;
            }
            break;
        case OneReactanceModel::kResistor:
            break;
    }
    // The error is the relative RMS distance between each sample and the fitted model, in ohms.
    double err = 0;
    double norm = 0;
    for (const Sample& s : samples) {
        err += std::norm(s.z - ModelImpedance(m, s.w));
        norm += std::norm(s.z);
    }
    m.fitError = std::sqrt(err / norm);
    return std::isfinite(m.fitError);
}

}  // namespace

const OneReactanceFit* TrustedFit(const BandBound& bound) {
    // Because the fits are sorted, the front one has the least error.
    if (!bound.error.empty() || bound.fits.empty()) return nullptr;
    const OneReactanceFit& best = bound.fits.front();
    return best.fitError <= kMaxTrustedFitError ? &best : nullptr;
}

BandBound ComputeBandBound(const DataSetStore& store, int step, double z0,
                           const std::vector<FrequencyBand>& bands) {
    BandBound result;
    if (step < 0 || step > store.HighestSet()) {
        result.error = "there is no step " + std::to_string(step);
        return result;
    }
    std::vector<Sample> samples;
    const double* f = store.Freqs(step);
    const double* r = store.Resistances(step);
    const double* x = store.Reactances(step);
    for (size_t i = 0; i < store.PointCount(); ++i) {
        // The store holds values normalised to z0, so they are scaled back to ohms here.
        const Complex z(r[i] * z0, x[i] * z0);
        // A non-positive frequency is dropped because Fit divides by w.
        if (!(f[i] > 0) || !InBands(f[i], bands) || !std::isfinite(z.real()) ||
            !std::isfinite(z.imag()))
            continue;
        samples.push_back({AngularFrequency(f[i]), z});
    }
    if (samples.empty()) {
        result.error = "no loads in the band";
        return result;
    }
    for (OneReactanceModel model : kAllOneReactanceModels) {
        OneReactanceFit m;
        m.model = model;
        if (!Fit(m, samples)) continue;
        m.boundGamma = BodeFanoGamma(model, m.rOhm, m.lUh, m.cPf, bands);
        // A bound of gamma 0 gives SWR 1.
        m.boundSwr = (1 + m.boundGamma) / (1 - m.boundGamma);
        result.fits.push_back(m);
    }
    if (result.fits.empty()) {
        result.error = "the loads in the band have no positive resistance";
        return result;
    }
    // A stable sort keeps models with equal error in the order of kAllOneReactanceModels.
    std::stable_sort(
        result.fits.begin(), result.fits.end(),
        [](const OneReactanceFit& a, const OneReactanceFit& b) { return a.fitError < b.fitError; });
    return result;
}

}  // namespace vantorel
