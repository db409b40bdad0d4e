// The chart's reading aids and its zoom, checked against the reflection
// coefficient Gamma = (z - 1) / (z + 1) computed here independently of the
// chart's own circle-intersection placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "calc/data_set_store.h"
#include "chart/grid_values.h"
#include "chart/pointer_details.h"
#include "chart/q_values.h"
#include "chart/recording_painter.h"
#include "chart/smith_chart.h"

namespace vantorel {
namespace {

using Kind = PaintOp::Kind;
using cd = std::complex<double>;

// The normalised impedance at a surface position of `chart`.
cd ImpedanceAt(const SmithChart& chart, PointD p) {
    const cd gamma((p.x - chart.centerX) / chart.zeroRadius,
                   (chart.centerY - p.y) / chart.zeroRadius);
    return (1.0 + gamma) / (1.0 - gamma);
}

std::vector<PaintOp> GridOps(SmithChart& chart, double w, double h) {
    RecordingPainter g(w, h);
    chart.MakeImage(g, DataSetStore());
    return static_cast<const RecordedPicture*>(chart.Background())->ops;
}

std::vector<const PaintOp*> OpsInColor(const std::vector<PaintOp>& ops, Kind kind, Rgb color) {
    std::vector<const PaintOp*> out;
    for (const PaintOp* op : RecordingPainter::OfKind(ops, kind)) {
        if (op->color == color) out.push_back(op);
    }
    return out;
}

// Every option on draws the plain grid first, unchanged, then the aids.
TEST(ChartOptions, PlainGridComesFirstAndUnchanged) {
    SmithChart plain;
    const std::vector<PaintOp> base = GridOps(plain, 444, 444);
    SmithChart all;
    all.options.otherGrid = all.options.qArcs = all.options.gridValues = true;
    const std::vector<PaintOp> ops = GridOps(all, 444, 444);
    ASSERT_GT(ops.size(), base.size());
    for (size_t i = 0; i < base.size(); ++i) {
        ASSERT_EQ(ops[i].kind, base[i].kind) << i;
        ASSERT_EQ(ops[i].points.size(), base[i].points.size()) << i;
        ASSERT_EQ(ops[i].a, base[i].a) << i;
    }
}

// The overlay on either chart type is the grid of the reciprocal: each of
// its curves holds one conductance (resp. resistance) or susceptance of the
// grid's values, read from Gamma alone.
TEST(ChartOptions, OtherGridIsTheGridOfTheReciprocal) {
    for (ChartType type : {ChartType::Impedance, ChartType::Admittance}) {
        SmithChart chart;
        chart.chartType = type;
        chart.options.otherGrid = true;
        const std::vector<PaintOp> ops = GridOps(chart, 600, 500);
        const auto curves = OpsInColor(ops, Kind::DrawPolyline, kOtherGridColor);
        ASSERT_EQ(curves.size(), std::size(kResistanceGrid) + std::size(kReactanceGrid));
        for (size_t c = 0; c < curves.size(); ++c) {
            const bool circle = c < std::size(kResistanceGrid);
            const double want =
                circle ? kResistanceGrid[c] : kReactanceGrid[c - std::size(kResistanceGrid)];
            size_t checked = 0;
            for (const PointD& p : curves[c]->points) {
                const cd y = 1.0 / ImpedanceAt(chart, p);
                // Near -1 (y infinite) the reading has no precision left.
                if (std::abs(y) > 50) continue;
                const double got = circle ? y.real() : y.imag();
                ASSERT_NEAR(got, want, 1e-6 * std::max(1.0, std::abs(y) * std::abs(y)))
                    << "curve " << c;
                ++checked;
            }
            EXPECT_GT(checked, 10u);
        }
    }
}

TEST(ChartOptions, ConstantQArcsHoldTheirQAndPassWhereTheGridSaysSo) {
    SmithChart chart;
    chart.options.qArcs = true;
    chart.options.qValues = {0.5, 1, 2, 5, 10};
    const std::vector<PaintOp> ops = GridOps(chart, 444, 444);
    const auto arcs = OpsInColor(ops, Kind::DrawPolyline, kQArcColor);
    ASSERT_EQ(arcs.size(), 10u);
    for (size_t a = 0; a < arcs.size(); ++a) {
        const double q = chart.options.qValues[a / 2];
        const double sign = a % 2 == 0 ? 1 : -1;
        const std::vector<PointD>& pts = arcs[a]->points;
        // From the left end of the axis to the right.
        EXPECT_NEAR(pts.front().x, chart.centerX - chart.zeroRadius, 1e-9);
        EXPECT_NEAR(pts.back().x, chart.centerX + chart.zeroRadius, 1e-9);
        for (size_t i = 1; i + 1 < pts.size(); ++i) {
            const cd z = ImpedanceAt(chart, pts[i]);
            ASSERT_NEAR(z.imag() / z.real(), sign * q, 1e-7 * q) << "Q " << q << " point " << i;
        }
    }
    // Q = 1 passes through 1 + j1 and 0.5 - j0.5 as the grid places them:
    // some segment's end is within a segment's length of them.
    for (const auto& [r, x, arc] : {std::tuple{1.0, 1.0, 2}, std::tuple{0.5, -0.5, 3}}) {
        double px = 0, py = 0;
        chart.Place(r, x, px, py);
        double nearest = 1e9;
        for (const PointD& p : arcs[static_cast<size_t>(arc)]->points)
            nearest = std::min(nearest, std::hypot(p.x - px, p.y - py));
        EXPECT_LT(nearest, 2.0) << r << " " << x;
    }
    // One label per Q, above the top of its upper arc.
    const auto texts = OpsInColor(ops, Kind::DrawText, kQArcColor);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[1]->text, "Q=1");
    EXPECT_NEAR(texts[1]->a, chart.centerX + 3, 1e-9);
    EXPECT_LT(texts[1]->b, chart.centerY - (std::sqrt(2.0) - 1) * chart.zeroRadius);
}

struct LabelBox {
    std::string text;
    double left, top, right, bottom;
};

std::vector<LabelBox> GridValueBoxes(const std::vector<PaintOp>& ops) {
    std::vector<LabelBox> boxes;
    for (const PaintOp* t : OpsInColor(ops, Kind::DrawText, kGridValueColor)) {
        const double h = t->c;
        const double w = 0.6 * h * static_cast<double>(t->text.size());
        boxes.push_back({t->text, t->a, t->b - 0.8 * h, t->a + w, t->b + 0.2 * h});
    }
    return boxes;
}

TEST(ChartOptions, GridValuesSitOnTheirCirclesWithoutOverlapping) {
    struct Case {
        double w, h;
    };
    double lastHeight = 0;
    for (const Case& c : {Case{444, 444}, Case{600, 520}, Case{1000, 1000}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        SmithChart chart;
        chart.options.gridValues = true;
        const std::vector<PaintOp> ops = GridOps(chart, c.w, c.h);
        const std::vector<LabelBox> boxes = GridValueBoxes(ops);
        // Every value is written, at 444 x 444 and up.
        ASSERT_EQ(boxes.size(), std::size(kResistanceGrid) + std::size(kReactanceGrid));
        for (size_t i = 0; i < boxes.size(); ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const bool overlap =
                    boxes[i].left < boxes[j].right && boxes[j].left < boxes[i].right &&
                    boxes[i].top < boxes[j].bottom && boxes[j].top < boxes[i].bottom;
                EXPECT_FALSE(overlap) << boxes[i].text << " and " << boxes[j].text;
            }
            // Inside the surface.
            EXPECT_GE(boxes[i].left, 0);
            EXPECT_LE(boxes[i].right, c.w);
        }
        // The labels grow with the chart.
        const double h = OpsInColor(ops, Kind::DrawText, kGridValueColor)[0]->c;
        EXPECT_GT(h, lastHeight);
        lastHeight = h;
        // Reactance x: the box lies just outside the outer circle on the
        // radius through Gamma = (x^2 - 1 + 2jx) / (x^2 + 1), where the arc
        // meets it.
        for (size_t i = 0; i < std::size(kReactanceGrid); ++i) {
            const double x = kReactanceGrid[i];
            const LabelBox& b = boxes[i];
            const cd gamma = (cd(0, x) - 1.0) / (cd(0, x) + 1.0);
            const double mx = (b.left + b.right) / 2 - chart.centerX;
            const double my = chart.centerY - (b.top + b.bottom) / 2;
            const double along = mx * gamma.real() + my * gamma.imag();
            const double across = -mx * gamma.imag() + my * gamma.real();
            EXPECT_GT(along, chart.zeroRadius) << x;
            EXPECT_LT(along, chart.zeroRadius + 3 + std::hypot(b.right - b.left, h)) << x;
            EXPECT_NEAR(across, 0, 1e-6) << x;
        }
        // Resistance r: right end just left of the circle's axis crossing,
        // resting on the axis.
        for (size_t i = 0; i < std::size(kResistanceGrid); ++i) {
            const double r = kResistanceGrid[i];
            const LabelBox& b = boxes[std::size(kReactanceGrid) + i];
            const double crossing = chart.centerX + chart.zeroRadius * (r - 1) / (r + 1);
            EXPECT_NEAR(b.right, crossing - 1.5, 1e-9) << r;
            EXPECT_NEAR(b.top + h, chart.centerY, 1e-9) << r;
        }
    }
}

TEST(ChartOptions, FrequencyMarksRingTheMarkedPointAndNameTheEnds) {
    DataSetStore store;
    DataSet loads;
    loads.freqs = {100, 150, 200};
    loads.resistances = {1, 0.5, 2};
    loads.reactances = {1, -0.5, 0};
    store.AddValueToArrays(loads, 1);
    for (ChartType type : {ChartType::Impedance, ChartType::Admittance}) {
        SmithChart chart;
        chart.chartType = type;
        chart.options.frequencyLabels = true;
        chart.options.markedPoint = 1;
        RecordingPainter g(444, 444);
        chart.MakeImage(g, store);
        const auto rings = OpsInColor(g.Ops(), Kind::DrawOval, kMarkColor);
        ASSERT_EQ(rings.size(), 1u);
        // 0.5 - j0.5, or its admittance 1 + j1.
        const cd z(0.5, -0.5);
        const cd shown = type == ChartType::Admittance ? 1.0 / z : z;
        const cd gamma = (shown - 1.0) / (shown + 1.0);
        EXPECT_NEAR(rings[0]->a + 6.5, chart.centerX + chart.zeroRadius * gamma.real(), 1e-6);
        EXPECT_NEAR(rings[0]->b + 6.5, chart.centerY - chart.zeroRadius * gamma.imag(), 1e-6);
        std::vector<std::string> texts;
        for (const PaintOp* t : RecordingPainter::OfKind(g.Ops(), Kind::DrawText)) {
            if (t->text.find("MHz") != std::string::npos) texts.push_back(t->text);
        }
        EXPECT_EQ(texts, (std::vector<std::string>{"100 MHz", "200 MHz", "150 MHz"}));
    }
}

TEST(ChartView, WholeViewPlacesExactlyAsTheUnzoomedChart) {
    const ChartGeometry a = ChartGeometry::ForSize(801, 613);
    const ChartGeometry b = ChartGeometry::ForSize(801, 613, ChartView{});
    EXPECT_EQ(a.zeroRadius, b.zeroRadius);
    EXPECT_EQ(a.centerX, b.centerX);
    EXPECT_EQ(a.centerY, b.centerY);
}

// Zooming about the pointer keeps the impedance under it: read before and
// after, the readings agree to within one pixel of the new view.
TEST(ChartView, ZoomAboutThePointerKeepsTheValueUnderIt) {
    struct Case {
        int x, y;
        double factor;
    };
    const Case cases[] = {
        {300, 150, 2}, {100, 350, 1.25}, {222, 222, 20}, {350, 120, 0.8}, {60, 222, 1.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " x" << c.factor);
        SmithChart chart;
        chart.ComputeSizes(444, 444);
        double re0 = 0, im0 = 0;
        chart.GammaAt(c.x, c.y, re0, im0);
        chart.view = ZoomedAbout(chart.view, chart, c.factor, c.x, c.y);
        chart.ComputeSizes(444, 444);
        double px = 0, py = 0;
        chart.PlaceGamma(re0, im0, px, py);
        EXPECT_NEAR(px, c.x, 1e-9);
        EXPECT_NEAR(py, c.y, 1e-9);
        // And the whole-pixel reading of the grid value agrees.
        double r = 0, x = 0;
        chart.ReadPointer(c.x, c.y, r, x);
        chart.Place(r, x, px, py);
        EXPECT_LT(std::hypot(px - c.x, py - c.y), 1.0);
    }
}

TEST(ChartView, ZoomStopsAtItsLimitsAndReturnsToTheWholeChart) {
    SmithChart chart;
    chart.ComputeSizes(444, 444);
    ChartView v;
    for (int i = 0; i < 40; ++i) {
        v = ZoomedAbout(v, ChartGeometry::ForSize(444, 444, v), 1.25, 300, 100);
    }
    EXPECT_EQ(v.zoom, ChartView::kMaxZoom);
    for (int i = 0; i < 80; ++i) {
        v = ZoomedAbout(v, ChartGeometry::ForSize(444, 444, v), 0.8, 300, 100);
    }
    EXPECT_EQ(v.zoom, ChartView::kMinZoom);
    // At the smallest zoom, |Gamma| = 2 is on the surface.
    const ChartGeometry g = ChartGeometry::ForSize(444, 444, ChartView{0.5, 0, 0});
    double px = 0, py = 0;
    g.PlaceGamma(-2, 0, px, py);
    EXPECT_GE(px, 0);
    // Zooming in and out by the same factor about the centre is the whole
    // chart again, exactly.
    ChartView w;
    w = ZoomedAbout(w, ChartGeometry::ForSize(444, 444, w), 2, 222, 222);
    w = ZoomedAbout(w, ChartGeometry::ForSize(444, 444, w), 0.5, 222, 222);
    EXPECT_TRUE(w.IsWhole());
    // Panning moves what is under the pointer with it, and stops at |c| = 2.
    ChartView p{4, 0, 0};
    const ChartGeometry before = ChartGeometry::ForSize(444, 444, p);
    double re = 0, im = 0;
    before.GammaAt(250, 200, re, im);
    p = PannedBy(p, before, 30, -10);
    ChartGeometry::ForSize(444, 444, p).PlaceGamma(re, im, px, py);
    EXPECT_NEAR(px, 280, 1e-9);
    EXPECT_NEAR(py, 190, 1e-9);
    p = PannedBy(p, before, -1e6, 0);
    EXPECT_NEAR(std::hypot(p.centerRe, p.centerIm), 2, 1e-12);
}

// Hit-testing at 20x: a point placed and read back at its pixel lands
// within one pixel of where it was drawn, including negative resistances
// shown when zoomed out.
TEST(ChartView, PlacementAndReadingAgreeAtEveryZoom) {
    struct Case {
        ChartView view;
        double r, x;
    };
    const Case cases[] = {
        {{20, 0.2, 0.4}, 1, 1},    {{20, -0.6, -0.1}, 0.25, -0.06},
        {{20, 0.85, 0.03}, 12, 3}, {{7, 0, 0}, 1.02, -0.01},
        {{0.5, 0, 0}, 2, -3},      {{1, 0.3, 0}, 0.4, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.view.zoom << " at " << c.r << "+j" << c.x);
        SmithChart chart;
        chart.view = c.view;
        chart.ComputeSizes(444, 444);
        double px = 0, py = 0;
        chart.Place(c.r, c.x, px, py);
        ASSERT_TRUE(px >= 0 && px < 444 && py >= 0 && py < 444);
        // Gamma from the closed form, placed through the view.
        const cd z(c.r, c.x);
        const cd gamma = (z - 1.0) / (z + 1.0);
        double gx = 0, gy = 0;
        chart.PlaceGamma(gamma.real(), gamma.imag(), gx, gy);
        EXPECT_NEAR(px, gx, 1e-6);
        EXPECT_NEAR(py, gy, 1e-6);
        double r = 0, x = 0;
        chart.ReadPointer(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)), r,
                          x);
        double qx = 0, qy = 0;
        chart.Place(r, x, qx, qy);
        EXPECT_LT(std::hypot(qx - px, qy - py), 1.5);
    }
    // Negative resistance lies outside the unit circle where Gamma says.
    SmithChart out;
    out.view = ChartView{0.5, 0, 0};
    out.ComputeSizes(444, 444);
    for (const cd z : {cd(-0.5, 0.3), cd(-2, -1), cd(-0.2, -3)}) {
        const cd gamma = (z - 1.0) / (z + 1.0);
        double px = 0, py = 0, gx = 0, gy = 0;
        out.Place(z.real(), z.imag(), px, py);
        out.PlaceGamma(gamma.real(), gamma.imag(), gx, gy);
        EXPECT_GT(std::abs(gamma), 1);
        EXPECT_NEAR(px, gx, 1e-6) << z;
        EXPECT_NEAR(py, gy, 1e-6) << z;
    }
}

// The second readout line, against hand calculations: Gamma of
// z = (1 + j1) is 0.2 + j0.4, |Gamma| = 0.44721, angle 63.435 degrees,
// RL = -20 log10 |Gamma| = 6.99 dB, ML = -10 log10 (1 - 0.2) = 0.97 dB;
// 50 ohms of reactance at 100 MHz is 50 / (2 pi 100) = 0.07958 uH.
TEST(PointerDetails, AgreesWithHandCalculations) {
    struct Case {
        double re, im;
        ChartType type;
        double freq;
        const char* text;
    };
    const Case cases[] = {
        {0.2, 0.4, ChartType::Impedance, 100,
         "|\u0393| 0.4472 \u2220 63.43\u00B0   RL 6.99 dB   ML 0.97 dB   Q 1.000   series L "
         "79.58 nH at 100.0 MHz"},
        // z = 0.5 - j0.5: X = -25 ohm, C = 1 / (2 pi 100e6 * 25) = 63.66 pF.
        {-0.2, -0.4, ChartType::Impedance, 100,
         "|\u0393| 0.4472 \u2220 -116.57\u00B0   RL 6.99 dB   ML 0.97 dB   Q 1.000   series C "
         "63.66 pF at 100.0 MHz"},
        // The same plane point on the admittance chart is y = 1 + j1, so
        // z = 0.5 - j0.5; B = 1/50 S is C = 0.02 / (2 pi 100e6) = 31.83 pF.
        {0.2, 0.4, ChartType::Admittance, 100,
         "|\u0393| 0.4472 \u2220 -116.57\u00B0   RL 6.99 dB   ML 0.97 dB   Q 1.000   parallel C "
         "31.83 pF at 100.0 MHz"},
        // z = 3 (Gamma 0.5): no reactance, no equivalent; no frequency
        // chosen either way.
        {0.5, 0, ChartType::Impedance, 0,
         "|\u0393| 0.5000 \u2220 0.00\u00B0   RL 6.02 dB   ML 1.25 dB   Q 0.000"},
        // The centre: no reflection, an infinite return loss.
        {0, 0, ChartType::Impedance, 0,
         "|\u0393| 0.0000 \u2220 0.00\u00B0   RL inf dB   ML 0.00 dB   Q 0.000"},
        // Outside the unit circle: an active load, negative return loss, no
        // mismatch loss.
        {-1.5, 0, ChartType::Impedance, 0,
         "|\u0393| 1.5000 (active) \u2220 180.00\u00B0   RL -3.52 dB   ML nan dB   Q 0.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.re << "," << c.im);
        EXPECT_EQ(PointerDetailsText(ComputePointerDetails(c.re, c.im, c.type, 50, c.freq)),
                  c.text);
    }
    // On the outer circle: all reflected.
    const PointerDetails edge = ComputePointerDetails(0, 1, ChartType::Impedance, 50, 0);
    EXPECT_EQ(FixedOrNonFinite(edge.mismatchLossDb, 2), "inf");
    EXPECT_EQ(FixedOrNonFinite(-0.0001, 2), "0.00");
    EXPECT_EQ(FixedOrNonFinite(-INFINITY, 2), "-inf");
}

}  // namespace
}  // namespace vantorel

namespace vantorel {
namespace {

TEST(QValues, ReadAndWrittenBack) {
    struct Case {
        const char* text;
        std::vector<double> qs;  // empty: refused
    };
    const Case cases[] = {
        {"0.5,1,2,5,10", {0.5, 1, 2, 5, 10}},
        {" 0.3 , 3", {0.3, 3}},
        {"7", {7}},
        {"", {}},
        {"1,,2", {}},
        {"1,0", {}},
        {"-1", {}},
        {"1,inf", {}},
        {"nan", {}},
        {"1;2", {}},
        {"2,", {}},
    };
    // At most kMaxQValues values: one more is refused whole.
    std::string most;
    std::vector<double> mostValues;
    for (size_t i = 1; i <= kMaxQValues; ++i) {
        most += (i > 1 ? "," : "") + std::to_string(i);
        mostValues.push_back(static_cast<double>(i));
    }
    EXPECT_EQ(ReadQValues(most), mostValues);
    EXPECT_FALSE(ReadQValues(most + ",33").has_value());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto qs = ReadQValues(c.text);
        if (c.qs.empty()) {
            EXPECT_FALSE(qs.has_value());
            continue;
        }
        ASSERT_TRUE(qs.has_value());
        EXPECT_EQ(*qs, c.qs);
        EXPECT_EQ(ReadQValues(QValuesText(*qs)), qs);
    }
    EXPECT_EQ(QValuesText({0.5, 1, 10}), "0.5, 1, 10");
}

// A refused list names its first refused entry, as typed but trimmed.
TEST(QValues, TheRefusedEntryIsNamed) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"0.5, 1", ""},
        {"1, -2, x", "\"-2\" is not a Q value: each must be a number above 0"},
        {" 1 , q5 ", "\"q5\" is not a Q value: each must be a number above 0"},
        {"0", "\"0\" is not a Q value: each must be a number above 0"},
        {"1,,2", "An entry between commas is empty"},
        {"1,", "An entry between commas is empty"},
        {"  ", "Enter at least one Q value"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QValuesProblem(c.text), c.problem) << c.text;
        EXPECT_EQ(ReadQValues(c.text).has_value(), *c.problem == '\0') << c.text;
    }
}

}  // namespace
}  // namespace vantorel
