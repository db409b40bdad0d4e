#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/data_set_store.h"

// How well any lossless network could match a load over a band. The loads
// are fitted to a resistance with one reactance, and the Bode-Fano
// integral of that model bounds the smallest reflection that can be held
// constant over the band.
namespace vantorel {

// A band of load frequencies, inclusive.
struct FrequencyBand {
    double lowMHz = 0;
    double highMHz = 0;
};

// Bands sorted by their low edge, overlapping or touching ones joined.
std::vector<FrequencyBand> JoinBands(std::vector<FrequencyBand> bands);

// True when fMHz lies within one of the bands (edges included).
bool InBands(double fMHz, const std::vector<FrequencyBand>& bands);

enum class OneReactanceModel { kSeriesRC, kSeriesRL, kParallelRC, kParallelRL, kResistor };

inline constexpr OneReactanceModel kAllOneReactanceModels[] = {
    OneReactanceModel::kSeriesRC, OneReactanceModel::kSeriesRL, OneReactanceModel::kParallelRC,
    OneReactanceModel::kParallelRL, OneReactanceModel::kResistor};

// "series_rc", "series_rl", "parallel_rc", "parallel_rl", "resistor".
std::string_view OneReactanceModelKey(OneReactanceModel model);

// One model fitted to the loads, and its bound. A field that does not apply
// to the model (the inductance of an RC) is NaN.
struct OneReactanceFit {
    OneReactanceModel model = OneReactanceModel::kResistor;
    double rOhm = 0;
    double lUh = 0;
    double cPf = 0;
    // sqrt(sum |z - z_model|^2 / sum |z|^2) over the loads in the bands.
    double fitError = 0;
    // The smallest |Gamma| a lossless network can hold over all the bands,
    // and its SWR; a plain resistor can be matched exactly (0 and 1).
    double boundGamma = 0;
    double boundSwr = 1;
};

struct BandBound {
    // The models that fit with positive values, the best fit first (equal
    // errors in the order of kAllOneReactanceModels).
    std::vector<OneReactanceFit> fits;
    // Why there is no bound (no loads in the bands, no positive resistance).
    std::string error;
};

// The largest relative fit error at which a limit is drawn or compared
// with. Beyond it the loads are not of a one-reactance kind (an antenna
// across its resonance, say), and the limit of the best fit says nothing
// about them: a 50 % fit can claim SWR 1.000 where no network comes near.
inline constexpr double kMaxTrustedFitError = 0.2;

// The best fit when it is close enough to be shown as the loads' limit
// (fit error at most kMaxTrustedFitError); null otherwise.
const OneReactanceFit* TrustedFit(const BandBound& bound);

// The Bode-Fano limits, with band [w1, w2] (a sum over several bands):
//   parallel RC  int ln(1/|G|) dw       <= pi / (R C)
//   series RL    int ln(1/|G|) dw       <= pi R / L
//   series RC    int w^-2 ln(1/|G|) dw  <= pi R C
//   parallel RL  int w^-2 ln(1/|G|) dw  <= pi L / R
// for |G| held constant over the bands. Each is the |Gamma| of the model
// with these values over these bands.
double BodeFanoGamma(OneReactanceModel model, double rOhm, double lUh, double cPf,
                     const std::vector<FrequencyBand>& bands);

// Fits the loads of `step` (the store's points, normalised to z0) whose
// frequencies lie in the bands to each model and bounds each.
BandBound ComputeBandBound(const DataSetStore& store, int step, double z0,
                           const std::vector<FrequencyBand>& bands);

}  // namespace vantorel
