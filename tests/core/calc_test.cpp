/*
 * Checks the core reflection and network arithmetic with Google Test: the reflection magnitude and
 * SWR of an impedance against Z0, the impedance and admittance reciprocals, the names and row
 * texts of the transformation codes, the lumped series and shunt elements, and the line, stub and
 * series-line transforms. Most expectations compare against worked figures at 10, 14, 21 or 30
 * MHz, and many feed zero, negative, infinite or NaN inputs to pin down the IEEE results the
 * functions give. The line step is checked against a closed formula and, bit for bit, against
 * TLineXfrm's lossless result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "calc/constants.h"
#include "calc/impedance.h"
#include "calc/lumped.h"
#include "calc/tline.h"
#include "calc/transformation_type.h"

namespace vantorel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The tolerance is relative to the expected value, plus 1e-12 so an expected zero still has a
// window; for 62.83 with the default 1e-9 it allows about 6.3e-8.
void ExpectNear(double actual, double expected, double rel = 1e-9) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * rel + 1e-12);
}

TEST(Reflection, PublishedDigitsComeOutBitForBit) {
    // 100 on 50 gives |Gamma| = 50/150 = 1/3, and (1 + 1/3) / (1 - 1/3) rounds to
    // 1.9999999999999998, not 2; 25 ohms has the same magnitude.
    EXPECT_EQ(ComputeGamma(100, 0, 50), 0.3333333333333333);
    EXPECT_EQ(ComputeSWR(100, 0, 50), 1.9999999999999998);
    EXPECT_EQ(ComputeGamma(25, 0, 50), 0.3333333333333333);
    EXPECT_EQ(ComputeSWR(25, 0, 50), 1.9999999999999998);
    EXPECT_EQ(ComputeGamma(50, 0, 50), 0.0);
    EXPECT_EQ(ComputeSWR(50, 0, 50), 1.0);
}

TEST(Reflection, DegenerateInputsFollowIeeeArithmetic) {
    // A pure reactance lies on the outer circle, so |Gamma| is 1 and the SWR divides by zero into
    // infinity; the pole Z = -Z0 gives NaN.
    EXPECT_EQ(ComputeGamma(0, 50, 50), 1.0);
    EXPECT_EQ(ComputeSWR(0, 50, 50), kInf);
    EXPECT_TRUE(std::isnan(ComputeGamma(-50, 0, 50)));
    EXPECT_TRUE(std::isnan(ComputeSWR(-50, 0, 50)));
    // -20 on 50: |-70 / 30| = 7/3, so the SWR is (10/3) / (-4/3) = -2.5.
    ExpectNear(ComputeGamma(-20, 0, 50), 7.0 / 3);
    ExpectNear(ComputeSWR(-20, 0, 50), -2.5);
    EXPECT_TRUE(std::isnan(ComputeSWR(std::nan(""), 0, 50)));
    // An open circuit lies on the outer circle as a short does.
    EXPECT_EQ(ComputeSWR(kInf, 0, 50), kInf);
    EXPECT_EQ(ComputeSWR(kInf, -3, 75), kInf);
}

// On the outer circle |Gamma| is 1 and the SWR infinite; the rounding of
// the reflection arithmetic must not turn that into 18014398509481984.
TEST(Reflection, TheOuterCircleHasAnInfiniteSwr) {
    // Both signed zeros of the resistance must give exactly infinity for every reactance and Z0.
    for (double z0 : {50.0, 75.0, 1.0, 0.3, 600.0}) {
        for (double x : {-99.25, -98.0, -28.75, -0.001, 0.14353519831795705, 21.0, 50.0, 1e6}) {
            EXPECT_EQ(ComputeSWR(0, x, z0), kInf) << x << " at " << z0;
            EXPECT_EQ(ComputeSWR(-0.0, x, z0), kInf) << x << " at " << z0;
        }
    }
    // |Gamma| within eight units of 2^-53 of 1, from either side.
    EXPECT_EQ(ComputeSWR(1e-15, 0, 50), kInf);
    EXPECT_EQ(ComputeSWR(-1e-15, 0, 50), kInf);
    // Beyond the rounding the SWR is finite, however large.
    EXPECT_NEAR(ComputeSWR(1e-9, 0, 50), 5e10, 1e-3 * 5e10);
    EXPECT_NEAR(ComputeSWR(-1e-9, 0, 50), -5e10, 1e-3 * 5e10);
    // Not a number stays one.
    EXPECT_TRUE(std::isnan(ComputeSWR(0, 50, std::nan(""))));
    EXPECT_TRUE(std::isnan(ComputeSWR(0, std::nan(""), 50)));
}

TEST(Conversion, ReciprocalBothWays) {
    double g, b;
    // b is -x / (r² + x²), so x = 0 yields negative zero, which the signbit check pins down.
    ConvertImpedanceToAdmittance(50, 0, g, b);
    EXPECT_EQ(g, 0.02);
    EXPECT_EQ(b, 0.0);
    EXPECT_TRUE(std::signbit(b));
    ConvertImpedanceToAdmittance(0, 50, g, b);
    EXPECT_EQ(g, 0.0);
    EXPECT_EQ(b, -0.02);

    double r, x;
    ConvertImpedanceToAdmittance(37, -12.5, g, b);
    ConvertAdmittanceToImpedance(g, b, r, x);
    ExpectNear(r, 37, 1e-15);
    ExpectNear(x, -12.5, 1e-15);
    double r2, x2;
    // The conversion is its own inverse, so reading 37, -12.5 as an admittance yields the same
    // pair as reading it as an impedance.
    ConvertAdmittanceToImpedance(37, -12.5, r2, x2);
    EXPECT_EQ(r2, g);
    EXPECT_EQ(x2, b);

    // A zero impedance is 0/0 in both parts; an infinite susceptance gives zero resistance and a
    // NaN reactance.
    ConvertImpedanceToAdmittance(0, 0, g, b);
    EXPECT_TRUE(std::isnan(g) && std::isnan(b));
    ConvertAdmittanceToImpedance(0.02, kInf, r, x);
    EXPECT_EQ(r, 0.0);
    EXPECT_TRUE(std::isnan(x));
}

TEST(TransformationType, NamesAndRowTexts) {
    // Codes outside the table, on either side, name as "UNKNOWN"; line kinds append a length in
    // metres, and the transformer shows a ratio.
    EXPECT_EQ(TransformationName(0), "Series Capacitor");
    EXPECT_EQ(TransformationName(8), "Shorted Series Transmission Line");
    EXPECT_EQ(TransformationName(9), "Series Resistor");
    EXPECT_EQ(TransformationName(11), "Ideal Transformer");
    EXPECT_EQ(TransformationName(99), "UNKNOWN");
    EXPECT_EQ(TransformationName(-1), "UNKNOWN");
    EXPECT_EQ(TransformationUnit(TransformationType::kShuntCapacitor), "pF");
    EXPECT_EQ(TransformationUnit(TransformationType::kShuntInductor), "uH");
    EXPECT_EQ(TransformationUnit(TransformationType::kShortedStub), "ohms");
    EXPECT_EQ(TransformationRowText(0, 100, 7), "Series Capacitor 100 pF");
    EXPECT_EQ(TransformationRowText(3, 1.5, 0), "Shunt Inductor 1.5 uH");
    EXPECT_EQ(TransformationRowText(4, 50, 0.25), "Transmission Line 50 ohms, 0.25 m");
    EXPECT_EQ(TransformationRowText(7, 75, 1), "Open Series Transmission Line 75 ohms, 1 m");
    EXPECT_EQ(TransformationRowText(11, 9, 0), "Ideal Transformer 9:1");
    EXPECT_EQ(TransformationRowText(12, 1, 1), "UNKNOWN");
}

TEST(Lumped, WorkedFiguresAt10MHz) {
    double r, x;
    // Values are in MHz, pF and uH: 100 pF at 10 MHz is -1 / (2π · 1e7 · 1e-10) = -159.15 ohms,
    // and 1 uH is +62.83 ohms.
    SeriesCapacitor(50, 0, 10, 100, r, x);
    EXPECT_EQ(r, 50);
    ExpectNear(x, -1 / (100 * 2 * kPi * 1e7 * 1e-12));
    ExpectNear(x, -159.15494309189535);
    SeriesInductor(50, 0, 10, 1, r, x);
    EXPECT_EQ(r, 50);
    ExpectNear(x, 62.83185307179586);
    // The shunt element adds its susceptance to the load's 0.02 S, then inverts back to an
    // impedance.
    ShuntCapacitor(50, 0, 10, 100, r, x);
    // G = 0.02 S, B = 0.0062832 S
    const double b = 100 * 2 * kPi * 1e7 * 1e-12;
    ExpectNear(r, 0.02 / (0.02 * 0.02 + b * b));
    ExpectNear(x, -b / (0.02 * 0.02 + b * b));
    EXPECT_NEAR(r, 45.51, 0.01);
    EXPECT_NEAR(x, -14.30, 0.01);
    ShuntInductor(50, 0, 10, 1, r, x);
    const double bl = -1 / (2 * kPi * 1e7 * 1e-6);
    ExpectNear(r, 0.02 / (0.02 * 0.02 + bl * bl));
    ExpectNear(x, -bl / (0.02 * 0.02 + bl * bl));
}

TEST(Lumped, DegenerateValues) {
    double r, x;
    // Zero capacitance or zero frequency gives an infinite negative reactance; a zero-valued shunt
    // inductor is a short; a negative inductance flips the reactance's sign.
    SeriesCapacitor(50, 0, 10, 0, r, x);
    EXPECT_EQ(x, -kInf);
    SeriesCapacitor(50, 0, 0, 100, r, x);
    EXPECT_EQ(x, -kInf);
    ShuntInductor(50, 0, 10, 0, r, x);
    EXPECT_EQ(r, 0.0);
    EXPECT_TRUE(std::isnan(x));
    SeriesInductor(50, 5, 0, 1, r, x);
    EXPECT_EQ(x, 5);
    ShuntCapacitor(0, 0, 10, 100, r, x);
    EXPECT_TRUE(std::isnan(r) && std::isnan(x));
    SeriesInductor(50, 0, 10, -1, r, x);
    ExpectNear(x, -62.83185307179586);
}

TEST(TransmissionLine, QuarterAndHalfWave) {
    double r, x;
    // 2.5 m at 30 MHz is a quarter wave, so 100 ohms on a 50 ohm line turns into 50² / 100 = 25; a
    // half wave returns the load, and a matched load stays 50 at any length.
    const double quarter = ElectricalLength(2.5, 30);
    ExpectNear(quarter, kPi / 2, 1e-15);
    CalcImpedanceChangeOnTransmissionLine(50, 100, 0, quarter, 30, r, x);
    EXPECT_NEAR(r, 25, 1e-9);
    EXPECT_NEAR(x, 0, 1e-9);
    CalcImpedanceChangeOnTransmissionLine(50, 100, 0, ElectricalLength(5, 30), 30, r, x);
    EXPECT_NEAR(r, 100, 1e-9);
    EXPECT_NEAR(x, 0, 1e-9);
    for (double len : {0.3, 1.7, 4.2}) {
        CalcImpedanceChangeOnTransmissionLine(50, 50, 0, ElectricalLength(len, 14), 14, r, x);
        EXPECT_NEAR(r, 50, 1e-9);
        EXPECT_NEAR(x, 0, 1e-9);
    }
}

TEST(TransmissionLine, AgreesWithTheClosedFormula) {
    // Zin = Zl (Z + j Zl t) / (Zl + j Z t)
    const double zl = 75, rl = 30, xl = -40, f = 21;
    const double theta = ElectricalLength(1.3, f), t = std::tan(theta);
    const double nr = rl, ni = xl + zl * t;      // Z + j Zl t
    const double dr = zl - xl * t, di = rl * t;  // Zl + j Z t
    const double den = dr * dr + di * di;
    double r, x;
    CalcImpedanceChangeOnTransmissionLine(zl, rl, xl, theta, f, r, x);
    ExpectNear(r, zl * (nr * dr + ni * di) / den);
    ExpectNear(x, zl * (ni * dr - nr * di) / den);
}

// The line step is TLineXfrm's lossless result to the bit, whatever the
// numbers: ordinary, zero, negative and non-finite loads, lengths and
// frequencies.
TEST(TransmissionLine, IsTheLosslessLineTransformToTheBit) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[][5] = {
        // z0, r, x, theta (radians), f (MHz)
        {50, 25, -10, 0.7, 14.2}, {75, 0, 0, 0.3, 1},     {50, 1e-300, 1e300, 1.2, 3},
        {50, -5, 20, kPi / 2, 7}, {50, inf, 0, 0.4, 10},  {50, 30, nan, 0.4, 10},
        {50, 30, 10, 0, 10},      {50, 30, 10, -0.0, 10}, {50, 30, 10, 0.4, 1e-310},
        {50, 30, 10, 0.4, 1e300}, {-50, 30, 10, 0.4, 10}, {0, 30, 10, 0.4, 10},
    };
    for (const auto& v : values) {
        SCOPED_TRACE(testing::Message()
                     << v[0] << " " << v[1] << " " << v[2] << " " << v[3] << " " << v[4]);
        double r = 0, x = 0;
        CalcImpedanceChangeOnTransmissionLine(v[0], v[1], v[2], v[3], v[4], r, x);
        double rRef = 0, xRef = 0, s1 = 0, s2 = 0, g1 = 0, g2 = 0;
        // TLineXfrm takes the angle in degrees, then the loss and six outputs, SWR first, then r
        // and x, then the two |Gamma|; memcmp compares bits, so NaNs and signed zeros must agree
        // too, where EXPECT_EQ would fail on NaN.
        TLineXfrm(v[0], v[1], v[2], v[4], 0, kDegreesPerRadianOutward * v[3], s1, s2, rRef, xRef,
                  g1, g2, -1);
        EXPECT_EQ(std::memcmp(&r, &rRef, sizeof r), 0) << r << " vs " << rRef;
        EXPECT_EQ(std::memcmp(&x, &xRef, sizeof x), 0) << x << " vs " << xRef;
    }
}

TEST(TransmissionLine, ZeroOrNegativeFrequencyKeepsTheClosedFormula) {
    double r, x;
    // At zero frequency the angle is zero and the load comes through unchanged.
    CalcImpedanceChangeOnTransmissionLine(50, 30, 20, ElectricalLength(2, 0), 0, r, x);
    EXPECT_EQ(r, 30);
    EXPECT_EQ(x, 20);
    // f < 0: TLineXfrm writes nothing, the closed formula (negative theta) stands
    const double theta = ElectricalLength(1, -30);
    const double t = std::tan(theta);
    const double a = 1 - (20 * t) / 50, b = (30 * t) / 50;
    CalcImpedanceChangeOnTransmissionLine(50, 30, 20, theta, -30, r, x);
    EXPECT_EQ(r, (30 * (1 + t * t)) / (a * a + b * b));
}

TEST(TransmissionLine, TLineXfrmWritesAllSixResults) {
    double swrOut = -1, swrRot = -1, r = -1, x = -1, gOut = -1, gRot = -1;
    // A 90 degree line turns 100 into 25 ohms with |Gamma| 1/3 at both ends and SWR 2.
    TLineXfrm(50, 100, 0, 30, 0, 90, swrOut, swrRot, r, x, gOut, gRot, -1);
    EXPECT_NEAR(r, 25, 1e-6);
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(gOut, 1.0 / 3, 1e-9);
    EXPECT_NEAR(gRot, 1.0 / 3, 1e-9);
    EXPECT_NEAR(swrOut, 2, 1e-9);
    EXPECT_NEAR(swrRot, 2, 1e-9);
    // 3 dB of loss pulls the point towards the centre
    TLineXfrm(50, 100, 0, 30, 3, 90, swrOut, swrRot, r, x, gOut, gRot, -1);
    EXPECT_LT(gOut, gRot);
    EXPECT_NEAR(gOut, 1.0 / 3 * std::pow(10, -6.0 / 20), 1e-9);
    double untouched = 123;
    // A zero frequency (the fourth argument) leaves all six outputs untouched.
    TLineXfrm(50, 100, 0, 0, 0, 90, untouched, untouched, untouched, untouched, untouched,
              untouched, -1);
    EXPECT_EQ(untouched, 123);
}

TEST(StubsAndSeriesLines, EighthWaveAt30MHz) {
    // 1.25 m at 30 MHz is an eighth wave, so tan is 1: a 50 ohm shorted stub adds -j0.02 S to 0.02
    // S, giving 25 + j25, and the open stub gives 25 - j25.
    const double t = std::tan(ElectricalLength(1.25, 30));
    double r, x;
    ShortedStub(50, 0, 50, t, r, x);
    EXPECT_NEAR(r, 25, 1e-9);
    EXPECT_NEAR(x, 25, 1e-9);
    OpenSeriesLine(50, 0, 50, t, r, x);
    EXPECT_EQ(r, 50);
    EXPECT_NEAR(x, -50, 1e-9);
    ShortedSeriesLine(50, 0, 50, t, r, x);
    EXPECT_NEAR(x, 50, 1e-9);
    OpenStub(50, 0, 50, t, r, x);
    EXPECT_NEAR(r, 25, 1e-9);
    EXPECT_NEAR(x, -25, 1e-9);
}

TEST(StubsAndSeriesLines, ZeroLengthOrFrequency) {
    // With tan 0 the open stub changes nothing, the shorted stub is a short, the open series line
    // is an open, and the shorted series line adds nothing.
    const double t = std::tan(ElectricalLength(1, 0));
    EXPECT_EQ(t, 0);
    double r, x;
    OpenStub(50, 10, 50, t, r, x);
    EXPECT_NEAR(r, 50, 1e-12);
    EXPECT_NEAR(x, 10, 1e-12);
    ShortedStub(50, 10, 50, t, r, x);
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(std::isnan(x));
    OpenSeriesLine(50, 10, 50, t, r, x);
    EXPECT_EQ(x, -kInf);
    ShortedSeriesLine(50, 10, 50, t, r, x);
    EXPECT_EQ(x, 10);
}

}  // namespace
}  // namespace vantorel
