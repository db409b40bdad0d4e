#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

#include "calc/cable_list.h"
#include "calc/constants.h"
#include "calc/evaluation.h"
#include "calc/impedance.h"

namespace vantorel {
namespace {

using T = TransformationType;

std::complex<double> Step(const Element& element, double fMHz, std::complex<double> z) {
    const double r = z.real(), x = z.imag();
    double outR = 0, outX = 0;
    EvaluateStep(element, 1, &fMHz, &r, &x, &outR, &outX, 1);
    return {outR, outX};
}

TEST(CableList, HoldsTheCommonCablesWithUsableData) {
    const auto cables = BuiltInCables();
    ASSERT_EQ(cables.size(), 10u);
    EXPECT_EQ(cables[0].name, "Ideal");
    EXPECT_TRUE(CableLine(cables[0]).IsIdeal());
    for (const char* name : {"RG-58", "RG-8X", "RG-213", "RG-174", "LMR-400", "RG-6", "RG-59",
                             "300 ohm twin-lead", "450 ohm window line"}) {
        const int i = FindCable(name);
        ASSERT_GT(i, 0) << name;
        const CableType& cable = cables[static_cast<size_t>(i)];
        const LineProperties line = CableLine(cable);
        EXPECT_TRUE(IsValidLineProperties(line)) << name;
        EXPECT_FALSE(line.IsIdeal()) << name;
        EXPECT_GE(cable.figures.size(), 2u) << name;
        EXPECT_GE(cable.vf, 0.6) << name;
        EXPECT_GT(line.k1 + line.k2, 0) << name;
        // The fitted curve stays within 10 % of every datasheet figure.
        for (const LossFigure& fig : cable.figures) {
            EXPECT_NEAR(LineLossDbPer100m(line, fig.fMHz) / fig.dbPer100m, 1, 0.1)
                << name << " at " << fig.fMHz << " MHz";
        }
        EXPECT_EQ(MatchingCable(cable.impedanceOhms, line), i) << name;
        EXPECT_EQ(CableLine(cable), line) << name;
    }
    EXPECT_EQ(cables[static_cast<size_t>(FindCable("rg-6"))].impedanceOhms, 75);
    EXPECT_EQ(FindCable("RG-1000"), -1);
    EXPECT_EQ(MatchingCable(123, {}), 0);
    EXPECT_EQ(MatchingCable(50, {0.66, 1, 0}), -1);
    // The same cable at another impedance is a typed cable.
    EXPECT_EQ(MatchingCable(75, CableLine(cables[static_cast<size_t>(FindCable("RG-58"))])), -1);
}

// The loss of the thinner cable is higher at every frequency, and the
// ladder lines lose least: the list's ordering of cables by loss holds.
TEST(CableList, LossesRankAsTheCablesDo) {
    const auto line = [](const char* name) {
        return CableLine(BuiltInCables()[static_cast<size_t>(FindCable(name))]);
    };
    for (const double f : {3.5, 14.2, 50.0, 144.0, 432.0}) {
        EXPECT_GT(LineLossDbPer100m(line("RG-174"), f), LineLossDbPer100m(line("RG-58"), f)) << f;
        EXPECT_GT(LineLossDbPer100m(line("RG-58"), f), LineLossDbPer100m(line("RG-213"), f)) << f;
        EXPECT_GT(LineLossDbPer100m(line("RG-213"), f), LineLossDbPer100m(line("LMR-400"), f)) << f;
        EXPECT_GT(LineLossDbPer100m(line("300 ohm twin-lead"), f),
                  LineLossDbPer100m(line("450 ohm window line"), f))
            << f;
    }
}

// A shorted stub of RG-58 cut to the electrical length of the free-space
// stub that matches a load (physical = electrical x VF) matches it as well;
// its small loss leaves the SWR just above 1.
TEST(CableList, Rg58StubCutForTwentyMetresMatchesLikeTheIdealStub) {
    const double f = 14.2;
    // Load admittance 0.02 + j0.01 S: a shorted stub of -0.01 S matches it,
    // -1 / (50 tan theta) = -0.01, theta = atan 2.
    const std::complex<double> load = 1.0 / std::complex<double>(0.02, 0.01);
    const double electricalM = std::atan(2.0) / (2 * kPi) * kWavelengthTimesMHz / f;
    const CableType& rg58 = BuiltInCables()[static_cast<size_t>(FindCable("RG-58"))];
    const LineProperties line = CableLine(rg58);

    const auto ideal = Step(Element{CodeOf(T::kShortedStub), 50, electricalM}, f, load);
    const auto real =
        Step(Element{CodeOf(T::kShortedStub), 50, electricalM * line.vf, line}, f, load);
    EXPECT_NEAR(ComputeSWR(ideal.real(), ideal.imag(), 50), 1, 1e-9);
    const double swr = ComputeSWR(real.real(), real.imag(), 50);
    EXPECT_GT(swr, 1);
    EXPECT_LT(swr, 1.05);
    // Cut to the electrical length instead, it is a third too long and misses.
    const auto uncut = Step(Element{CodeOf(T::kShortedStub), 50, electricalM, line}, f, load);
    EXPECT_GT(ComputeSWR(uncut.real(), uncut.imag(), 50), 1.5);
}

// 30 m of RG-58 at 14.2 MHz lose about 1.7 dB; an antenna at SWR 3 (|Gamma|
// 0.5) shows at the transmitter |Gamma| 0.5 x 10^(-2L/20), an SWR near 2.
TEST(CableList, ThirtyMetresOfRg58LowerTheSwrAtTheTransmitter) {
    const double f = 14.2, len = 30;
    const LineProperties line = CableLine(BuiltInCables()[static_cast<size_t>(FindCable("RG-58"))]);
    const double lossDb = LineLossDb(line, len, f);
    EXPECT_GT(lossDb, 1.5);
    EXPECT_LT(lossDb, 1.9);
    const auto tx = Step(Element{CodeOf(T::kTransmissionLine), 50, len, line}, f, 150);
    const double gamma = 0.5 * std::pow(10, -2 * lossDb / 20);
    EXPECT_NEAR(ComputeGamma(tx.real(), tx.imag(), 50), gamma, 1e-12);
    EXPECT_NEAR(ComputeSWR(tx.real(), tx.imag(), 50), (1 + gamma) / (1 - gamma), 1e-9);
    EXPECT_LT(ComputeSWR(tx.real(), tx.imag(), 50), 2.1);
}

}  // namespace
}  // namespace vantorel
