#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "calc/impedance.h"
#include "chart/smith_chart.h"

namespace vantorel {
namespace {

SmithChart ChartOfSize(double w, double h) {
    SmithChart chart;
    chart.ComputeSizes(w, h);
    return chart;
}

TEST(ChartGeometry, CentreAndRadiusFollowTheShorterWholeSide) {
    struct Case {
        double w, h, cx, cy, rz;
    };
    const Case cases[] = {
        {444, 444, 222, 222, 198.024},
        {500, 300.7, 250, 150.35, 133.8},
        {600, 400, 300, 200, 178.4},
        {300.9, 800, 150.45, 400, 133.8},
        {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const SmithChart chart = ChartOfSize(c.w, c.h);
        EXPECT_DOUBLE_EQ(chart.centerX, c.cx);
        EXPECT_DOUBLE_EQ(chart.centerY, c.cy);
        EXPECT_DOUBLE_EQ(chart.zeroRadius, c.rz);
    }
}

TEST(ChartGeometry, PlacesImpedancesAtTheirCircleIntersection) {
    struct Case {
        double r, x, px, py;
    };
    const Case cases[] = {
        {1, 0, 222, 222},
        {0, 0, 23.976, 222},
        {2, 0, 288.008, 222},
        {0, 1, 222, 23.976},
        {0, -1, 222, 420.024},
        {1, 1, 261.6048, 142.7904},
        {1, -1, 261.6048, 301.2096},
        {0.5, 0.5, 182.3952, 142.7904},
        {3, 4, 370.518, 172.494},
        {0.5, 0, 155.992, 222},
    };
    const SmithChart chart = ChartOfSize(444, 444);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << " + j" << c.x);
        double px = -1, py = -1;
        chart.CalcImpedanceLocation(c.r, c.x, px, py);
        EXPECT_NEAR(px, c.px, 5e-4);
        EXPECT_NEAR(py, c.py, 5e-4);
    }
}

// The circle intersection must agree with the reflection coefficient placed
// on the chart, Gamma = (z - 1) / (z + 1), over a spread of values.
TEST(ChartGeometry, IntersectionAgreesWithReflectionCoefficient) {
    const SmithChart chart = ChartOfSize(800, 600);
    const double rs[] = {0, 0.01, 0.3, 1, 2.5, 17, 400};
    const double xs[] = {-250, -3, -1, -0.2, 0.001, 0.7, 1, 6, 90};
    for (double r : rs) {
        for (double x : xs) {
            const std::complex<double> z(r, x);
            const std::complex<double> gamma = (z - 1.0) / (z + 1.0);
            double px = 0, py = 0;
            chart.CalcImpedanceLocation(r, x, px, py);
            SCOPED_TRACE(testing::Message() << r << " + j" << x);
            EXPECT_NEAR(px, chart.centerX + chart.zeroRadius * gamma.real(), 1e-6);
            EXPECT_NEAR(py, chart.centerY - chart.zeroRadius * gamma.imag(), 1e-6);
        }
    }
}

TEST(ChartGeometry, PointerReadingTruncatesToWholePixels) {
    struct Case {
        int x, y;
        double resistance, reactance;
    };
    const Case cases[] = {
        {222, 222, 1.0002424, 0},
        {321, 123, 1.0002424, 2.0002424},
        {300, 150, 1.42676, 1.45606},
        {222, 23, 0, 1.0001085},  // on the outer circle: a small negative r reads 0
        {100, 222, 0.23765, 0},
        {222, 300, 0.7315294, -0.6821176},
        {430, 300, 0, -5.0108263},  // right of the axis end
    };
    SmithChart chart = ChartOfSize(444, 444);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        chart.Event_MouseMove(c.x, c.y);
        EXPECT_NEAR(chart.mouseResistance, c.resistance, 1e-5);
        EXPECT_NEAR(chart.mouseReactance, c.reactance, 1e-4);
    }
}

// The reflection coefficient of a pointer position is that of the grid value
// read there, so the two readout lines describe one point: at the centre
// pixel of a 444 chart both say r = 1.0002424, not r = 1 and Gamma = 0.
TEST(ChartGeometry, PointerGammaIsTheCoefficientOfTheValueRead) {
    struct Case {
        double w, h;
        ChartView view;
        int x, y;
    };
    const Case cases[] = {
        {444, 444, {}, 222, 222},          {444, 444, {}, 300, 150},
        {444, 444, {}, 100, 300},          {500, 300.7, {}, 250, 150},
        {500, 300.7, {}, 199, 77},         {600, 400, {7, 0.3, -0.2}, 310, 205},
        {600, 400, {0.5, 0, 0}, 290, 230},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " (" << c.x << ", " << c.y << ")");
        SmithChart chart;
        chart.view = c.view;
        chart.ComputeSizes(c.w, c.h);
        double r = 0, x = 0, re = 0, im = 0;
        chart.ReadPointer(c.x, c.y, r, x);
        chart.PointerGamma(c.x, c.y, re, im);
        ASSERT_GT(r, 0);
        const std::complex<double> z(r, x);
        const std::complex<double> gamma = (z - 1.0) / (z + 1.0);
        EXPECT_NEAR(re, gamma.real(), 1e-9);
        EXPECT_NEAR(im, gamma.imag(), 1e-9);
    }
    // Outside the outer circle the coefficient goes on past 1 where the
    // resistance reads 0.
    SmithChart zoomedOut;
    zoomedOut.view = ChartView{0.5, 0, 0};
    zoomedOut.ComputeSizes(444, 444);
    double re = 0, im = 0;
    zoomedOut.PointerGamma(10, 222, re, im);
    EXPECT_GT(std::hypot(re, im), 1);
}

TEST(ChartGeometry, PointerAtTheAxisEndAndLeavingTheChart) {
    SmithChart chart = ChartOfSize(444, 444);
    // U truncates to 0 in the column of the axis end: the reading is not
    // finite, and nothing traps.
    chart.Event_MouseMove(420, 100);
    EXPECT_FALSE(std::isfinite(chart.mouseResistance));
    chart.Event_MouseMove(420, 222);
    EXPECT_FALSE(std::isfinite(chart.mouseReactance));

    chart.Event_MouseExit();
    EXPECT_EQ(chart.mouseResistance, -1);
    EXPECT_EQ(chart.mouseReactance, -1);
}

TEST(ChartGeometry, PointerReadingInvertsThePlacement) {
    SmithChart chart = ChartOfSize(1000, 1000);
    struct Case {
        double r, x;
    };
    const Case cases[] = {{0.5, 0.5}, {1, -1}, {2, 3}, {0.2, -0.4}};
    for (const Case& c : cases) {
        double px = 0, py = 0;
        chart.CalcImpedanceLocation(c.r, c.x, px, py);
        chart.Event_MouseMove(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
        SCOPED_TRACE(testing::Message() << c.r << " + j" << c.x);
        // Within what one pixel of the 446-pixel radius can resolve there.
        EXPECT_NEAR(chart.mouseResistance, c.r, 0.05 * (1 + c.r * c.r));
        EXPECT_NEAR(chart.mouseReactance, c.x, 0.05 * (1 + c.x * c.x));
    }
}

}  // namespace
}  // namespace vantorel
