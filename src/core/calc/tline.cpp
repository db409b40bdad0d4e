#include "calc/tline.h"

#include <cmath>
#include <string>

#include "calc/constants.h"
#include "calc/debug_log.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

// The lossless turn along the line, normalised to zl: rA + jxA.
void TurnAlongLine(double zl, double r, double x, double fMHz, double thetaDeg, double d,
                   double& rA, double& xA) {
    const double betaL = (d * ((thetaDeg / fMHz) / kDegreesPerRadianInward)) * fMHz;
    const double rn = r / zl;
    const double xn = x / zl;
    const double t = std::tan(betaL);
    const double dd = (2 * xn + xn * xn * t) + rn * rn * t;
    const double den1 = 1 + dd * t;
    rA = (rn * (1 + t * t)) / den1;
    const double q = ((rn * rn + xn * xn) - xn * t) - 1;
    xA = (xn + q * t) / den1;
}

// The loss term h = tanh(alpha L) applied to the turned point: rB + jxB.
void ApplyLineLoss(double rA, double xA, double h, double& rB, double& xB) {
    const double p = ((rA * h - rA * rA) - xA * xA) - 1;
    const double den2 = (1 - (2 * rA) * h) + h * h * (rA * rA + xA * xA);
    rB = (rA + h * p) / den2;
    xB = (xA * (1 - h * h)) / den2;
}

}  // namespace

void TLineXfrm(double zl, double r, double x, double fMHz, double lossDb, double thetaDeg,
               double& swrOut, double& swrRot, double& rOut, double& xOut, double& gammaOut,
               double& gammaRot, int direction) {
    if (fMHz <= 0) return;
    const double d = direction;
    const double alphaL = (d * ((lossDb / std::sqrt(fMHz)) / kDbPerNeper)) * std::sqrt(fMHz);
    double rA = 0, xA = 0;
    TurnAlongLine(zl, r, x, fMHz, thetaDeg, d, rA, xA);
    const double ep = std::exp(alphaL);
    const double em = std::exp(-alphaL);
    const double h = (ep - em) / (ep + em);
    double rB = 0, xB = 0;
    ApplyLineLoss(rA, xA, h, rB, xB);
    const double gRot =
        std::sqrt((rA - 1) * (rA - 1) + xA * xA) / std::sqrt((rA + 1) * (rA + 1) + xA * xA);
    const double gOut =
        std::sqrt((rB - 1) * (rB - 1) + xB * xB) / std::sqrt((rB + 1) * (rB + 1) + xB * xB);
    swrOut = (1 + gOut) / (1 - gOut);
    swrRot = (1 + gRot) / (1 - gRot);
    rOut = rB * zl;
    xOut = xB * zl;
    gammaOut = gOut;
    gammaRot = gRot;
}

namespace {

void AppendLine(std::string& text, const char* label, double value) {
    text += label;
    text += GeneralNumberText(value);
    text += '\n';
}

void LogLoadDiagnostics(double zl, double r, double x, double theta, double& swrLoad) {
    const double zLoad = std::sqrt(r * r + x * x);
    const double a = std::sqrt((r + zl) * (r + zl) + x * x);
    const double b = std::sqrt((r - zl) * (r - zl) + x * x);
    swrLoad = (a + b) / (a - b);
    std::string text;
    AppendLine(text, "electricalLength:", theta);
    AppendLine(text, "z0:", zl);
    AppendLine(text, "rLoad:", r);
    AppendLine(text, "xLoad:", x);
    AppendLine(text, "zLoad:", zLoad);
    AppendLine(text, "a:", a);
    AppendLine(text, "b:", b);
    AppendLine(text, "swrLoad:", swrLoad);
    DebugLogWrite(text);
}

void LogInputDiagnostics(double zl, double r, double x, double rxDen, double rNum, double xNum,
                         double rIn, double xIn, double swrLoad) {
    const double rn = rIn / zl;
    const double xn = xIn / zl;
    const double s = rn + (1 + xn * xn) / rn;
    if (swrLoad < 1) swrLoad = swrLoad > 0 ? 1 / swrLoad : 1;
    std::string text;
    AppendLine(text, "RXden:", rxDen);
    AppendLine(text, "rNum:", rNum);
    AppendLine(text, "xNum:", xNum);
    AppendLine(text, "rInput:", rIn);
    AppendLine(text, "xInput:", xIn);
    AppendLine(text, "zInput:", std::sqrt(rIn * rIn + xIn * xIn));
    AppendLine(text, "zLoad:", std::sqrt(r * r + x * x));
    AppendLine(text, "swrInput:", (s + std::sqrt(s * s - 4)) / 2);
    AppendLine(text, "swrLoad:", swrLoad);
    DebugLogWrite(text);
}

}  // namespace

namespace {

// TLineXfrm's rOut and xOut for a lossless line at a finite positive
// frequency, with the same operations: there the loss term h is exactly 0
// (exp(-0) and exp(0) are 1), so the exponentials, and the reflection and
// SWR figures nobody asks for here, can be left out without changing a bit
// of the result.
void LosslessLineXfrm(double zl, double r, double x, double fMHz, double thetaDeg, double d,
                      double& rOut, double& xOut) {
    double rA = 0, xA = 0;
    TurnAlongLine(zl, r, x, fMHz, thetaDeg, d, rA, xA);
    double rB = 0, xB = 0;
    ApplyLineLoss(rA, xA, 0.0, rB, xB);
    rOut = rB * zl;
    xOut = xB * zl;
}

}  // namespace

void CalcImpedanceChangeOnTransmissionLine(double zl, double r, double x, double theta, double fMHz,
                                           double& outR, double& outX) {
    if (DebugLogEnabled()) {
        // The direct formula, only for the diagnostics: the result is
        // TLineXfrm's below.
        const double t = std::tan(theta);
        const double a = 1 - (x * t) / zl;
        const double b = (r * t) / zl;
        const double rxDen = a * a + b * b;
        const double rNum = r * (1 + t * t);
        const double xNum = x * (1 - t * t) + (zl - (r * r + x * x) / zl) * t;
        outR = rNum / rxDen;
        outX = xNum / rxDen;
        double swrLoad = 0;
        LogLoadDiagnostics(zl, r, x, theta, swrLoad);
        LogInputDiagnostics(zl, r, x, rxDen, rNum, xNum, outR, outX, swrLoad);
    }
    const double thetaDeg = kDegreesPerRadianOutward * theta;
    if (fMHz > 0 && std::isfinite(fMHz)) {
        LosslessLineXfrm(zl, r, x, fMHz, thetaDeg, -1, outR, outX);
        return;
    }
    // Elsewhere TLineXfrm leaves the outputs as they are (f <= 0) or runs
    // into NaN: the direct formula's values stay, as they always did.
    const double t = std::tan(theta);
    const double a = 1 - (x * t) / zl;
    const double b = (r * t) / zl;
    const double rxDen = a * a + b * b;
    outR = (r * (1 + t * t)) / rxDen;
    outX = (x * (1 - t * t) + (zl - (r * r + x * x) / zl) * t) / rxDen;
    double swrOut = 0, swrRot = 0, gammaOut = 0, gammaRot = 0;
    TLineXfrm(zl, r, x, fMHz, 0, thetaDeg, swrOut, swrRot, outR, outX, gammaOut, gammaRot, -1);
}

}  // namespace vantorel
