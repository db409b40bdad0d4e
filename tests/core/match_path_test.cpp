// The path of the match against closed forms: a series reactance keeps the
// resistance, a shunt susceptance the conductance, a lossless line |Gamma|;
// a lossy line spirals inwards; every arc ends on the next step's point.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "calc/constants.h"
#include "calc/evaluation.h"
#include "calc/transformation_type.h"
#include "chart/match_path.h"
#include "chart/recording_painter.h"
#include "chart/smith_chart.h"

namespace vantorel {
namespace {

using cd = std::complex<double>;
using namespace element_code;

double GammaMagnitude(cd z) {
    return std::abs((z - 1.0) / (z + 1.0));
}

TEST(MatchPath, ArcsFollowTheirCirclesAndEndOnTheNextStep) {
    const double z0 = 50, f = 100;
    const cd load(0.4, -0.7);
    const LineProperties lossy{0.66, 2.0, 0.05};
    const std::vector<Element> chain = {
        {kSeriesInductor, 0.05, 0},    {kShuntCapacitor, 30, 0},
        {kTransmissionLine, 50, 0.4},  {kSeriesCapacitor, 20, 0},
        {kShuntInductor, 0.1, 0},      {kOpenStub, 50, 0.2},
        {kShortedSeriesLine, 75, 0.3}, {kTransmissionLine, 50, 1.5, lossy},
    };
    const std::vector<PathArc> arcs = ComputeMatchPath(chain, z0, f, load, 32);
    ASSERT_EQ(arcs.size(), chain.size());

    cd z = load;
    for (size_t k = 0; k < chain.size(); ++k) {
        SCOPED_TRACE(k);
        const PathArc& arc = arcs[k];
        ASSERT_EQ(arc.z.size(), 33u);
        EXPECT_EQ(arc.element, static_cast<int>(k));
        EXPECT_EQ(arc.z.front(), z);
        // The last point is the evaluation's own result for the step.
        const double r = z.real(), x = z.imag();
        double nr = 0, nx = 0;
        EvaluateStep(chain[k], z0, &f, &r, &x, &nr, &nx, 1);
        EXPECT_EQ(arc.z.back(), cd(nr, nx));
        z = arc.z.back();
    }

    const double w = 2 * kPi * f * 1e6;
    // Series inductor: R stays, X grows by w L / z0 at an even pace.
    for (size_t i = 0; i < arcs[0].z.size(); ++i) {
        EXPECT_NEAR(arcs[0].z[i].real(), 0.4, 1e-12);
        EXPECT_NEAR(arcs[0].z[i].imag(), -0.7 + w * 0.05e-6 / z0 * static_cast<double>(i) / 32,
                    1e-9);
    }
    // Shunt capacitor and shunt inductor: the conductance stays.
    for (int k : {1, 4}) {
        const double g = (1.0 / arcs[static_cast<size_t>(k)].z.front()).real();
        for (cd p : arcs[static_cast<size_t>(k)].z) EXPECT_NEAR((1.0 / p).real(), g, 1e-12);
    }
    // Series capacitor: the resistance stays, the reactance falls.
    for (cd p : arcs[3].z) EXPECT_NEAR(p.real(), arcs[3].z.front().real(), 1e-12);
    EXPECT_LT(arcs[3].z.back().imag(), arcs[3].z.front().imag());
    // A lossless line on the chart's own impedance keeps |Gamma|.
    const double g2 = GammaMagnitude(arcs[2].z.front());
    for (cd p : arcs[2].z) EXPECT_NEAR(GammaMagnitude(p), g2, 1e-12);
    // A lossless open stub is a pure susceptance: the conductance stays.
    for (cd p : arcs[5].z) EXPECT_NEAR((1.0 / p).real(), (1.0 / arcs[5].z.front()).real(), 1e-12);
    // A lossy line spirals inwards.
    const std::vector<cd>& spiral = arcs[7].z;
    for (size_t i = 1; i < spiral.size(); ++i)
        EXPECT_LT(GammaMagnitude(spiral[i]), GammaMagnitude(spiral[i - 1]));
}

TEST(MatchPath, QuarterWaveLineInvertsTheImpedanceAlongTheWay) {
    // 50 ohms, a quarter wavelength at 100 MHz in free space: z -> 1 / z,
    // halfway round the chart.
    const std::vector<Element> chain = {{kTransmissionLine, 50, 0.75}};
    const cd load(2, 1);
    const std::vector<PathArc> arcs = ComputeMatchPath(chain, 50, 100, load, 10);
    const cd end = arcs[0].z.back();
    EXPECT_NEAR(end.real(), (1.0 / load).real(), 1e-9);
    EXPECT_NEAR(end.imag(), (1.0 / load).imag(), 1e-9);
    // Halfway: an eighth wave, a quarter turn of Gamma.
    const cd gLoad = (load - 1.0) / (load + 1.0);
    const cd mid = arcs[0].z[5];
    const cd gMid = (mid - 1.0) / (mid + 1.0);
    EXPECT_NEAR(std::abs(gMid - gLoad * cd(0, -1)), 0, 1e-9);
}

// On the chart a series inductor's arc lies on the circle of its
// resistance, in the element's colour, and ends in an arrow at the next
// step's point.
TEST(MatchPath, ChartDrawsEachArcOnItsCircleWithAnArrow) {
    const std::vector<Element> chain = {{kSeriesInductor, 0.05, 0}, {kShuntCapacitor, 30, 0}};
    const std::vector<PathArc> arcs = ComputeMatchPath(chain, 50, 100, {1, -1}, 32);
    SmithChart chart;
    chart.path = &arcs;
    chart.selectedSet = 2;  // after both elements
    RecordingPainter g(444, 444);
    DataSetStore empty;
    chart.MakeImage(g, empty);
    const auto lines = RecordingPainter::OfKind(g.Ops(), PaintOp::Kind::DrawPolyline);
    std::vector<const PaintOp*> arcLines;
    for (const PaintOp* op : lines) {
        if (op->color == ElementColor(0) || op->color == ElementColor(1)) arcLines.push_back(op);
    }
    ASSERT_EQ(arcLines.size(), 2u);
    EXPECT_EQ(arcLines[0]->color, ElementColor(0));
    EXPECT_EQ(arcLines[1]->color, ElementColor(1));
    EXPECT_NE(ElementColor(0), ElementColor(1));
    // r = 1: the circle through the centre and the right end of the axis.
    const double cx = chart.centerX + chart.zeroRadius / 2;
    for (const PointD& p : arcLines[0]->points)
        EXPECT_NEAR(std::hypot(p.x - cx, p.y - chart.centerY), chart.zeroRadius / 2, 1e-9);
    // Two arrow strokes per arc from its last point.
    int strokes = 0;
    for (const PaintOp* op : RecordingPainter::OfKind(g.Ops(), PaintOp::Kind::DrawLine)) {
        if (op->color != ElementColor(0)) continue;
        EXPECT_DOUBLE_EQ(op->a, arcLines[0]->points.back().x);
        EXPECT_DOUBLE_EQ(op->b, arcLines[0]->points.back().y);
        EXPECT_NEAR(std::hypot(op->c - op->a, op->d - op->b), 8, 1e-9);
        ++strokes;
    }
    EXPECT_EQ(strokes, 2);
    // The frequency is said when it is known.
    const auto texts = [&chart, &empty] {
        RecordingPainter p(444, 444);
        chart.MakeImage(p, empty);
        std::vector<std::string> said;
        for (const PaintOp* op : RecordingPainter::OfKind(p.Ops(), PaintOp::Kind::DrawText))
            said.push_back(op->text);
        return said;
    };
    EXPECT_TRUE(texts().empty());
    chart.pathMHz = 100;
    EXPECT_EQ(texts(), std::vector<std::string>{"Path at 100.000 MHz"});
}

TEST(MatchPath, UnknownCodesAndAnEmptyChainStayPut) {
    EXPECT_TRUE(ComputeMatchPath({}, 50, 10, {1, 0}).empty());
    const std::vector<PathArc> arcs = ComputeMatchPath({{42, 1, 2}}, 50, 10, {0.5, 0.5}, 4);
    ASSERT_EQ(arcs.size(), 1u);
    for (cd p : arcs[0].z) EXPECT_EQ(p, cd(0.5, 0.5));
}

}  // namespace
}  // namespace vantorel
