#include "calc/part_loss.h"

#include <cmath>
#include <cstring>

#include "calc/lumped.h"

namespace vantorel {

namespace {

bool IsKnownLaw(QLaw law) {
    const int code = static_cast<int>(law);
    return code >= 0 && code < kQLawCount;
}

// (f / SRF)^2: omega Ls against 1 / (omega C), and omega Cp against
// 1 / (omega L), the same ratio for both kinds.
double ResonanceRatio(const PartLoss& loss, double fMHz) {
    if (!loss.HasSrf()) return 0;
    const double ratio = fMHz / loss.srfMHz;
    return ratio * ratio;
}

}  // namespace

bool IsValidPartLoss(const PartLoss& loss) {
    if (!IsKnownLaw(loss.law)) return false;
    if (!(std::isfinite(loss.srfMHz) && loss.srfMHz >= 0)) return false;
    if (!(std::isfinite(loss.q) && loss.q >= 0)) return false;
    if (!(std::isfinite(loss.qMHz) && loss.qMHz >= 0)) return false;
    if (!loss.HasQ()) return loss.qMHz == 0 && loss.law == QLaw::kConstant;
    return loss.law == QLaw::kConstant || loss.qMHz > 0;
}

const char* QLawName(QLaw law) {
    switch (law) {
        case QLaw::kConstant:
            return "constant";
        case QLaw::kSqrt:
            return "sqrt";
        case QLaw::kLinear:
            return "linear";
    }
    return "";
}

bool QLawFromName(const char* name, QLaw& law) {
    for (int code = 0; code < kQLawCount; ++code) {
        if (std::strcmp(name, QLawName(static_cast<QLaw>(code))) == 0) {
            law = static_cast<QLaw>(code);
            return true;
        }
    }
    return false;
}

double QualityAt(const PartLoss& loss, double fMHz) {
    switch (loss.law) {
        case QLaw::kSqrt:
            return loss.q * std::sqrt(std::fabs(fMHz) / loss.qMHz);
        case QLaw::kLinear:
            return loss.q * (std::fabs(fMHz) / loss.qMHz);
        case QLaw::kConstant:
            break;
    }
    return loss.q;
}

std::complex<double> LossyCapacitorImpedance(double fMHz, double pF, const PartLoss& loss) {
    // With xc = -1 / (omega C): omega Ls = (f / SRF)^2 (-xc).
    const double xc = SeriesCapacitorReactance(fMHz, pF);
    const double r = loss.HasQ() ? -xc / QualityAt(loss, fMHz) : 0.0;
    return {r, xc - ResonanceRatio(loss, fMHz) * xc};
}

std::complex<double> LossyInductorImpedance(double fMHz, double uH, const PartLoss& loss) {
    const double xl = SeriesInductorReactance(fMHz, uH);
    const std::complex<double> coil(loss.HasQ() ? xl / QualityAt(loss, fMHz) : 0.0, xl);
    if (!loss.HasSrf()) return coil;
    // omega Cp = (f / SRF)^2 / (omega L).
    const std::complex<double> parallel(0, ResonanceRatio(loss, fMHz) / xl);
    return 1.0 / (1.0 / coil + parallel);
}

}  // namespace vantorel
