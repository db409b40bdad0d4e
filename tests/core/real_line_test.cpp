#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <iterator>
#include <vector>

#include "calc/constants.h"
#include "calc/element.h"
#include "calc/evaluation.h"
#include "calc/impedance.h"
#include "calc/real_line.h"
#include "calc/tline.h"
#include "document/document.h"
#include "reference_cases.h"

namespace vantorel {
namespace {

using T = TransformationType;

constexpr T kLineKinds[] = {T::kTransmissionLine, T::kOpenStub, T::kShortedStub, T::kOpenSeriesLine,
                            T::kShortedSeriesLine};

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// One point through one chain step in ohms (Z0 = 1: the normalisation is
// exact).
std::complex<double> Step(T kind, double zl, double len, double fMHz, LineProperties line,
                          std::complex<double> z) {
    const Element element{CodeOf(kind), zl, len, line};
    const double r = z.real(), x = z.imag();
    double outR = 0, outX = 0;
    EvaluateStep(element, 1, &fMHz, &r, &x, &outR, &outX, 1);
    return {outR, outX};
}

// The free-space formulas as they stood before cables existed, called
// directly.
std::complex<double> FreeSpace(T kind, double zl, double len, double f, std::complex<double> z) {
    const double r = z.real(), x = z.imag();
    const double theta = ElectricalLength(len, f);
    const double t = std::tan(theta);
    double outR = 0, outX = 0;
    switch (kind) {
        case T::kTransmissionLine:
            CalcImpedanceChangeOnTransmissionLine(zl, r, x, theta, f, outR, outX);
            break;
        case T::kOpenStub:
            OpenStub(r, x, zl, t, outR, outX);
            break;
        case T::kShortedStub:
            ShortedStub(r, x, zl, t, outR, outX);
            break;
        case T::kOpenSeriesLine:
            OpenSeriesLine(r, x, zl, t, outR, outX);
            break;
        case T::kShortedSeriesLine:
            ShortedSeriesLine(r, x, zl, t, outR, outX);
            break;
        default:
            break;
    }
    return {outR, outX};
}

double Gamma(std::complex<double> z, double z0) {
    return std::abs((z - z0) / (z + z0));
}

struct Point {
    double len, f;
    std::complex<double> z;
};
constexpr Point kPoints[] = {
    {2.5, 30, {100, 0}},  {1.25, 30, {50, 0}}, {3.1, 14.2, {12, -40}}, {0.4, 144, {300, 75}},
    {7, 21, {0.5, 900}},  {1, 0, {50, 10}},    {0, 7.1, {20, 20}},     {5.3, -3.5, {75, -5}},
    {9.9, 1.8, {1e4, 0}}, {2.2, 28.4, {0, 0}},
};

// An element without cable data runs the free-space code: every kind, to the
// bit, also where the arithmetic gives infinities (f = 0, a short) or a
// negative frequency. A loss written as -0 is no loss.
TEST(RealLine, IdealCableGivesTheFreeSpaceBits) {
    for (const LineProperties ideal : {LineProperties{}, LineProperties{1, -0.0, -0.0}}) {
        for (const T kind : kLineKinds) {
            for (const Point& p : kPoints) {
                const auto want = FreeSpace(kind, 50, p.len, p.f, p.z);
                const auto got = Step(kind, 50, p.len, p.f, ideal, p.z);
                EXPECT_TRUE(SameBits(got.real(), want.real()) && SameBits(got.imag(), want.imag()))
                    << CodeOf(kind) << " " << p.len << " m at " << p.f << ": " << got << " vs "
                    << want;
            }
        }
    }
}

// A lossless line whose wave travels at v * c is electrically the free-space
// line of length len / v; the complex path meets the tangent formulas to
// rounding.
TEST(RealLine, LosslessVelocityFactorIsTheFreeSpaceLineOfLengthOverVf) {
    for (const double vf : {0.66, 0.78, 0.85, 0.95}) {
        for (const T kind : kLineKinds) {
            for (const Point& p : kPoints) {
                if (p.f <= 0 || p.len == 0 || p.z == 0.0) continue;
                const auto want = FreeSpace(kind, 50, p.len / vf, p.f, p.z);
                const auto got = Step(kind, 50, p.len, p.f, {vf, 0, 0}, p.z);
                const double tol = 1e-9 * (std::abs(want) + 1);
                EXPECT_NEAR(got.real(), want.real(), tol) << CodeOf(kind) << " vf " << vf;
                EXPECT_NEAR(got.imag(), want.imag(), tol) << CodeOf(kind) << " vf " << vf;
            }
        }
    }
    EXPECT_EQ(RealElectricalLength(3.3, 14.2, 0.66), ElectricalLength(3.3 / 0.66, 14.2));
}

// Half a wave (electrically) of lossy line of L dB, ended in a short or an
// open, reflects |Gamma| = 10^(-2L/20) against its own impedance: the wave
// goes and comes back. The shunt stubs are seen on an open point
// (admittance 0), the series lines on a short.
TEST(RealLine, HalfWaveOfLossyLineReflectsTwiceItsLoss) {
    const double f = 14.2, vf = 0.66, zl = 50;
    const double len = 0.5 * vf * kWavelengthTimesMHz / f;
    for (const double lossDb : {0.1, 1.5, 6.0}) {
        // k1 for lossDb over this length at f, k2 = 0.
        const LineProperties line{vf, lossDb / (len / 100) / std::sqrt(f), 0};
        ASSERT_NEAR(LineLossDb(line, len, f), lossDb, 1e-12);
        const double want = std::pow(10, -2 * lossDb / 20);
        const struct {
            T kind;
            std::complex<double> end;
        } cases[] = {
            {T::kTransmissionLine, 0},  {T::kOpenSeriesLine, 0},       {T::kShortedSeriesLine, 0},
            {T::kOpenStub, {1e300, 0}}, {T::kShortedStub, {1e300, 0}},
        };
        for (const auto& c : cases) {
            const auto z = Step(c.kind, zl, len, f, line, c.end);
            EXPECT_NEAR(Gamma(z, zl), want, 1e-12) << CodeOf(c.kind) << " " << lossDb << " dB";
        }
    }
}

// A matched line stays matched whatever its loss and length.
TEST(RealLine, MatchedLossyLineKeepsItsImpedance) {
    for (const double len : {0.3, 12.0, 250.0}) {
        for (const double f : {1.8, 29.7, 440.0}) {
            const auto z = Step(T::kTransmissionLine, 75, len, f, {0.82, 1.2, 0.01}, 75);
            EXPECT_NEAR(z.real(), 75, 1e-12 * 75) << len << " m at " << f;
            EXPECT_NEAR(z.imag(), 0, 1e-12 * 75) << len << " m at " << f;
        }
    }
}

// The general line-section transform, with its own phase-then-loss steps and
// its own dB-per-neper figure, gives the same lossy line as tanh(gamma len).
TEST(RealLine, AgreesWithTheGeneralLineTransform) {
    const LineProperties line{1, 1.6, 0.004};
    for (const Point& p : kPoints) {
        if (p.f <= 0 || p.z == 0.0) continue;
        const double lossDb = LineLossDb(line, p.len, p.f);
        const double thetaDeg = kDegreesPerRadianOutward * ElectricalLength(p.len, p.f);
        double swrOut = 0, swrRot = 0, r = 0, x = 0, gOut = 0, gRot = 0;
        TLineXfrm(50, p.z.real(), p.z.imag(), p.f, lossDb, thetaDeg, swrOut, swrRot, r, x, gOut,
                  gRot, -1);
        const auto got = Step(T::kTransmissionLine, 50, p.len, p.f, line, p.z);
        const double tol = 1e-8 * (std::abs(got) + 1);
        EXPECT_NEAR(got.real(), r, tol) << p.len << " m at " << p.f;
        EXPECT_NEAR(got.imag(), x, tol) << p.len << " m at " << p.f;
    }
}

// A lossy feed line lowers the SWR seen at the transmitter: |Gamma| falls by
// 10^(-2L/20) whatever the line's length.
TEST(RealLine, FeedLineLowersTheSwrByItsLoss) {
    const LineProperties line{0.66, 1.35, 0.0025};
    const std::complex<double> antenna{150, 0};  // SWR 3 on 50 ohms
    for (const double len : {10.0, 30.0, 47.3}) {
        const double f = 14.2;
        const auto tx = Step(T::kTransmissionLine, 50, len, f, line, antenna);
        const double want = Gamma(antenna, 50) * std::pow(10, -2 * LineLossDb(line, len, f) / 20);
        EXPECT_NEAR(Gamma(tx, 50), want, 1e-12) << len;
        EXPECT_LT(ComputeSWR(tx.real(), tx.imag(), 50), 3);
    }
}

// What the editor shows of a real stub or series line: the imaginary part of
// its own admittance or impedance; lossless with VF v, the free-space figure
// of len / v.
TEST(RealLine, ElementAloneOfARealLine) {
    const double f = 14.2, len = 2.1, zl = 50;
    for (const T kind :
         {T::kOpenStub, T::kShortedStub, T::kOpenSeriesLine, T::kShortedSeriesLine}) {
        const auto lossless = ElementAlone(kind, zl, len, f, {0.66, 0, 0});
        const auto free = ElementAlone(kind, zl, len / 0.66, f);
        ASSERT_TRUE(lossless && free);
        EXPECT_EQ(lossless->placement, free->placement);
        EXPECT_NEAR(lossless->reactance, free->reactance, 1e-9 * std::fabs(free->reactance));
        EXPECT_NEAR(lossless->susceptance, free->susceptance, 1e-9 * std::fabs(free->susceptance));
    }
    EXPECT_FALSE(ElementAlone(T::kTransmissionLine, zl, len, f, {0.66, 1, 0}).has_value());
    const LineProperties lossy{0.66, 1.5, 0.01};
    const std::complex<double> t = std::tanh(PropagationTimesLength(lossy, len, f));
    EXPECT_NEAR(ElementAlone(T::kShortedSeriesLine, zl, len, f, lossy)->reactance, (zl * t).imag(),
                1e-12);
    EXPECT_NEAR(ElementAlone(T::kOpenStub, zl, len, f, lossy)->susceptance, (t / zl).imag(), 1e-15);
}

// The editor's length readouts: a wavelength in free space at f is 300 / f
// metres and shrinks with the velocity factor; the loss is the matched loss
// of the length. The degrees are the angle the line formula turns by.
TEST(RealLine, LengthFiguresOfALine) {
    struct Case {
        double lengthM, fMHz;
        LineProperties line;
        double wavelengths, lossDb;
    };
    const Case cases[] = {
        {1, 300, {}, 1, 0},
        {2.5, 30, {}, 0.25, 0},
        {1, 300, {0.5, 0, 0}, 2, 0},
        {0.66 * 300 / 14.2 / 4, 14.2, {0.66, 0, 0}, 0.25, 0},
        {50, 100, {0.8, 1, 0}, 50 * 100 / (0.8 * 300), 5},
        {30,
         14.2,
         {0.66, 1.3, 0.02},
         30 * 14.2 / (0.66 * 300),
         0.3 * (1.3 * std::sqrt(14.2) + 0.02 * 14.2)},
    };
    for (const Case& c : cases) {
        const LineLengthFigures fig = LineAlone(c.lengthM, c.fMHz, c.line);
        EXPECT_NEAR(fig.wavelengths, c.wavelengths, 1e-12) << c.lengthM << " m at " << c.fMHz;
        EXPECT_NEAR(fig.degrees, 360 * c.wavelengths, 1e-9);
        EXPECT_NEAR(fig.lossDb, c.lossDb, 1e-12);
        const double theta = RealElectricalLength(c.lengthM, c.fMHz, c.line.vf);
        EXPECT_NEAR(std::sin(theta), std::sin(fig.degrees * kPi / 180), 1e-9);
        EXPECT_NEAR(std::cos(theta), std::cos(fig.degrees * kPi / 180), 1e-9);
    }
}

TEST(RealLine, LossAndValidity) {
    const LineProperties line{0.66, 1.2, 0.01};
    EXPECT_DOUBLE_EQ(LineLossDbPer100m(line, 100), 1.2 * 10 + 0.01 * 100);
    EXPECT_DOUBLE_EQ(LineLossDb(line, 30, 100), 0.3 * 13);
    EXPECT_DOUBLE_EQ(LineLossDbPer100m(line, -100), LineLossDbPer100m(line, 100));
    EXPECT_NEAR(std::real(PropagationTimesLength(line, 30, 100)), 0.3 * 13 * std::log(10) / 20,
                1e-15);

    EXPECT_TRUE(IsValidLineProperties({}));
    EXPECT_TRUE(IsValidLineProperties({0.01, 0, 5}));
    for (const LineProperties bad :
         {LineProperties{0, 0, 0}, LineProperties{-0.5, 0, 0}, LineProperties{1.01, 0, 0},
          LineProperties{NAN, 0, 0}, LineProperties{0.66, -1, 0}, LineProperties{0.66, 0, -1},
          LineProperties{0.66, INFINITY, 0}, LineProperties{0.66, 0, NAN}})
        EXPECT_FALSE(IsValidLineProperties(bad)) << bad.vf << " " << bad.k1 << " " << bad.k2;
}

// Fitting datasheet figures: two figures are met exactly, figures made by a
// known formula give its constants back, one figure gives k1 alone, and
// figures that would need a negative constant fall back to one term.
TEST(RealLine, FitsLossFigures) {
    double k1 = -1, k2 = -1;
    const LossFigure two[] = {{10, 4.6}, {100, 16.0}};
    ASSERT_TRUE(FitLossFigures(two, 2, k1, k2));
    for (const LossFigure& fig : two)
        EXPECT_NEAR(LineLossDbPer100m({1, k1, k2}, fig.fMHz), fig.dbPer100m, 1e-12);

    const LineProperties formula{1, 0.4012, 0.000853};
    LossFigure made[5];
    const double fs[] = {30, 150, 450, 900, 2500};
    for (int i = 0; i < 5; ++i) made[i] = {fs[i], LineLossDbPer100m(formula, fs[i])};
    ASSERT_TRUE(FitLossFigures(made, 5, k1, k2));
    EXPECT_NEAR(k1, formula.k1, 1e-12);
    EXPECT_NEAR(k2, formula.k2, 1e-12);

    const LossFigure one[] = {{14.2, 3.0}};
    ASSERT_TRUE(FitLossFigures(one, 1, k1, k2));
    EXPECT_NEAR(k1, K1FromOneFigure(one[0]), 1e-15);
    EXPECT_EQ(k2, 0);

    // Loss falling faster than sqrt(f) would need k2 < 0.
    const LossFigure odd[] = {{10, 5}, {1000, 10}};
    ASSERT_TRUE(FitLossFigures(odd, 2, k1, k2));
    EXPECT_GE(k1, 0);
    EXPECT_GE(k2, 0);

    const LossFigure none[] = {{0, 3}, {10, 0}};
    EXPECT_FALSE(FitLossFigures(none, 2, k1, k2));
}

// A row names the cable only when there is one, and only for line kinds.
TEST(RealLine, RowTextNamesTheCable) {
    const struct {
        Element element;
        const char* text;
    } rows[] = {
        {{4, 50, 30}, "Transmission Line 50 ohms, 30 m"},
        {{4, 50, 30, {0.66, 0, 0}}, "Transmission Line 50 ohms, 30 m, VF 0.66"},
        {{6, 50, 2.3, {0.66, 1.3855968, 0.0218454}},
         "Shorted Transmission Line Stub 50 ohms, 2.3 m, VF 0.66, loss 1.386 sqrt(f) + 0.02185 f "
         "dB/100 m"},
        {{7, 450, 12, {1, 0, 2e-5}},
         "Open Series Transmission Line 450 ohms, 12 m, VF 1, loss 2e-05 f dB/100 m"},
        {{8, 75, 1, {0.85, 0.7, 0}},
         "Shorted Series Transmission Line 75 ohms, 1 m, VF 0.85, loss 0.7 sqrt(f) dB/100 m"},
        {{0, 100, 0, {0.66, 1, 1}}, "Series Capacitor 100 pF"},
        {{42, 1, 1, {0.66, 1, 1}}, "UNKNOWN"},
    };
    for (const auto& row : rows) EXPECT_EQ(ElementRowText(row.element), row.text);
}

// As a result for a person: L and C, and line lengths, with an engineering
// prefix and four significant digits; the cable as in the list.
TEST(RealLine, ElementResultTexts) {
    const struct {
        Element element;
        const char* text;
    } rows[] = {
        {{2, 0.0024, 0}, "Series Inductor 2.400 nH"},
        {{3, 1.5, 0}, "Shunt Inductor 1.500 \u00b5H"},
        {{0, 100, 0}, "Series Capacitor 100.0 pF"},
        {{1, 22000, 0}, "Shunt Capacitor 22.00 nF"},
        {{4, 50, 0.03125}, "Transmission Line 50 ohms, 31.25 mm"},
        {{6, 50, 2.3, {0.66, 0, 0}}, "Shorted Transmission Line Stub 50 ohms, 2.300 m, VF 0.66"},
        {{42, 1, 1}, "UNKNOWN"},
    };
    for (const auto& row : rows) EXPECT_EQ(ElementResultText(row.element), row.text);
}

// The document keeps a line's cable when a caller that knows nothing of
// cables rewrites it, and stores other kinds with an ideal cable.
TEST(RealLine, DocumentKeepsTheCableOfALine) {
    Document doc;
    const LineProperties rg58{0.66, 1.4, 0.003};
    doc.UpdateTransformation(-1, Element{CodeOf(T::kShortedStub), 50, 2, rg58});
    doc.UpdateTransformation(-1, Element{CodeOf(T::kSeriesCapacitor), 100, 0, rg58});
    EXPECT_EQ(doc.Chain()[0].line, rg58);
    EXPECT_TRUE(doc.Chain()[1].line.IsIdeal());
    doc.UpdateTransformation(0, CodeOf(T::kShortedStub), 50, 2.5);
    EXPECT_EQ(doc.Chain()[0].line, rg58);
    EXPECT_EQ(doc.Chain()[0].value2, 2.5);
    doc.UpdateTransformation(0, CodeOf(T::kShuntCapacitor), 50, 2.5);
    EXPECT_TRUE(doc.Chain()[0].line.IsIdeal());
    doc.UpdateTransformation(0, Element{CodeOf(T::kOpenStub), 50, 2, {1.5, 0, 0}});
    EXPECT_TRUE(doc.Chain()[0].line.IsIdeal());
}

// The reference table of the manual's validation appendix: each line or
// stub on its load, through the document as the window evaluates it,
// against the general line equation and, where one exists, the shorter
// closed form (a quarter wave inverts, a half wave repeats).
TEST(LineClosedForms, TheReferenceTable) {
    for (const reference::LineCase& c : reference::kLineCases) {
        SCOPED_TRACE(c.what);
        Document doc;
        doc.SetCharacteristicImpedance(50);
        std::vector<double> f{c.fMHz}, r{c.loadR}, x{c.loadX};
        doc.UpdatePoints(f, r, x);
        doc.UpdateTransformation(-1, Element{c.kind, c.lineZ, c.lengthM, c.cable});
        const std::complex<double> got(doc.Store().Resistances(1)[0] * 50,
                                       doc.Store().Reactances(1)[0] * 50);
        const std::complex<double> general = reference::GeneralLineInput(c);
        const double tol = 1e-9 * (std::abs(general) + 1);
        EXPECT_NEAR(got.real(), general.real(), tol);
        EXPECT_NEAR(got.imag(), general.imag(), tol);
        if (c.hasExact) {
            EXPECT_NEAR(got.real(), c.exactR, tol);
            EXPECT_NEAR(got.imag(), c.exactX, tol);
        }
    }
}

}  // namespace
}  // namespace vantorel
