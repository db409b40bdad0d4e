#include "chart/pointer_readout.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantorel {
namespace {

TEST(PointerReadout, PiecesForEachValueAndChartType) {
    struct Case {
        double m, n, z0;
        int valueType, chartType;
        const char* text;
    };
    const Case cases[] = {
        {1, 0, 50, 0, 0, "50.0000  +j.0000 ohm    SWR: 1.0000"},
        {1, 2, 50, 1, 0, "1.0000  +j2.0000 ohm    SWR: 5.8284"},
        {1, 2, 50, 0, 1, ".0200  +j.0400 ohm    SWR: 5.8284"},
        {0.5, -0.5, 50, 0, 0, "25.0000  -j25.0000 ohm    SWR: 2.6180"},
        // The admittance 2 + j0 is the impedance 0.5: SWR 2.
        {2, 0, 50, 1, 1, "2.0000  +j.0000 ohm    SWR: 2.0000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PointerReadoutText(c.m, c.n, c.z0, static_cast<ValueType>(c.valueType),
                                     static_cast<ChartType>(c.chartType)),
                  c.text)
            << c.m << " " << c.n << " " << c.valueType << c.chartType;
    }
}

TEST(PointerReadout, NonFiniteValuesShowAsText) {
    // At the right end of the axis the pointer reading divides by zero: the
    // open circuit, on the outer circle, whose SWR is infinite.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(PointerReadoutText(inf, 0, 50, ValueType::Normalized, ChartType::Impedance),
              "inf  +j.0000 ohm    SWR: inf");
}

// Along the outer circle the readout must not flip between a huge number and
// "inf" from one pixel to the next; a negative imaginary part keeps its one
// sign in the separator, while a negative real part shows its own.
TEST(PointerReadout, OuterCircleAndSigns) {
    for (double n : {-1.985, -1.96, -0.575, 0.28, 1.0, 2.0}) {
        for (ValueType valueType : {ValueType::Absolute, ValueType::Normalized}) {
            for (ChartType chartType : {ChartType::Impedance, ChartType::Admittance}) {
                const std::string text = PointerReadoutText(0, n, 50, valueType, chartType);
                EXPECT_TRUE(text.ends_with("SWR: inf")) << text;
            }
        }
    }
    EXPECT_EQ(PointerReadoutText(-0.01, -0.5, 50, ValueType::Absolute, ChartType::Impedance),
              "-.5000  -j25.0000 ohm    SWR: -125.0020");
}

}  // namespace
}  // namespace vantorel
