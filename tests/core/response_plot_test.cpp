#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "band/plot_axis.h"
#include "band/response_plot.h"
#include "calc/transformation_type.h"
#include "chart/recording_painter.h"
#include "chart/smith_chart.h"
#include "document/document.h"
#include "document/response_source.h"

namespace vantorel {
namespace {

using Kind = PaintOp::Kind;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct TickCase {
    double lo, hi;
    int maxTicks;
    std::vector<std::string> labels;
};

TEST(PlotAxis, OneTwoFiveTicks) {
    const TickCase cases[] = {
        {1, 1000, 10, {"100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"}},
        {13.5,
         15.5,
         10,
         {"13.6", "13.8", "14.0", "14.2", "14.4", "14.6", "14.8", "15.0", "15.2", "15.4"}},
        {13.5, 15.5, 6, {"13.5", "14.0", "14.5", "15.0", "15.5"}},
        {0, 1, 10, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        {1, 3, 10, {"1.0", "1.5", "2.0", "2.5", "3.0"}},
        {0, 60, 4, {"0", "20", "40", "60"}},
        {-0.3, 0.3, 10, {"-0.3", "-0.2", "-0.1", "0.0", "0.1", "0.2", "0.3"}},
        {7.0001, 7.0002, 3, {"7.00010", "7.00015", "7.00020"}},
        {1, 1, 10, {}},
        {kNaN, 1, 10, {}},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + " .. " + std::to_string(c.hi));
        std::vector<std::string> labels;
        for (const AxisTick& t : NiceTicks(c.lo, c.hi, c.maxTicks)) labels.push_back(t.label);
        EXPECT_EQ(labels, c.labels);
    }
}

TEST(PlotAxis, TicksAreFewReadableAndInRange) {
    // Ranges of every magnitude: the step is 1, 2 or 5 times a power of ten,
    // there are 2 to maxTicks ticks inside the range, and each label reads
    // back as its value.
    std::srand(7);
    for (int k = 0; k < 2000; ++k) {
        const double lo = (std::rand() % 20000 - 10000) * std::pow(10.0, std::rand() % 9 - 5);
        const double span = (1 + std::rand() % 9999) * std::pow(10.0, std::rand() % 9 - 6);
        const double hi = lo + span;
        const int maxTicks = 2 + std::rand() % 9;
        const double step = NiceStep(lo, hi, maxTicks);
        const std::vector<AxisTick> ticks = NiceTicks(lo, hi, maxTicks);
        ASSERT_GT(step, 0);
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 ||
                    std::fabs(mantissa - 5) < 1e-6)
            << step;
        EXPECT_LE(static_cast<int>(ticks.size()), maxTicks);
        EXPECT_GE(ticks.size(), 1u);
        for (const AxisTick& t : ticks) {
            EXPECT_GE(t.value, lo - step * 1e-6);
            EXPECT_LE(t.value, hi + step * 1e-6);
            EXPECT_NEAR(std::strtod(t.label.c_str(), nullptr), t.value,
                        std::fmax(step * 1e-6, std::fabs(t.value) * 1e-15))
                << t.label;
        }
    }
}

struct Load {
    double f, r, x;
};

Document MakeDocument(const std::vector<Load>& loads, double swrCircle = 2,
                      const std::vector<Element>& chain = {}) {
    DataSet set;
    for (const Load& l : loads) {
        set.freqs.push_back(l.f);
        set.resistances.push_back(l.r);
        set.reactances.push_back(l.x);
    }
    Document doc;
    doc.LoadFromFile(50, swrCircle, set, chain);
    return doc;
}

std::vector<const PaintOp*> InColor(const std::vector<PaintOp>& ops, Kind kind, Rgb color) {
    std::vector<const PaintOp*> found;
    for (const PaintOp* op : RecordingPainter::OfKind(ops, kind)) {
        if (op->color == color) found.push_back(op);
    }
    return found;
}

bool AllFinite(const std::vector<PaintOp>& ops) {
    for (const PaintOp& op : ops) {
        for (double v : {op.a, op.b, op.c, op.d}) {
            if (!std::isfinite(v)) return false;
        }
        for (const PointD& p : op.points) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        }
    }
    return true;
}

class ResponsePlotTest : public testing::Test {
  protected:
    const std::vector<PaintOp>& Draw(const Document& doc, double w = 800, double h = 400) {
        painter = std::make_unique<RecordingPainter>(w, h);
        plot.Draw(*painter, ResponseSourceOf(doc));
        return painter->Ops();
    }
    // Independent of the plot's own mapping: the area and the axis ranges.
    double X(double f, double lo, double hi) const {
        const PlotRect& a = plot.Area();
        return a.left + a.width * (f - lo) / (hi - lo);
    }
    double Y(double v, double lo, double hi) const {
        const PlotRect& a = plot.Area();
        return a.Bottom() - a.height * (v - lo) / (hi - lo);
    }
    ResponsePlot plot;
    std::unique_ptr<RecordingPainter> painter;
};

// Loads of SWR 1, 2 and 3 (50, 100 and 150 ohms on 50) at 10, 20 and 30 MHz.
const std::vector<Load> kThreeLoads = {{10, 50, 0}, {20, 100, 0}, {30, 150, 0}};

TEST_F(ResponsePlotTest, PointsSitAtTheirFrequencyAndValue) {
    const Document doc = MakeDocument(kThreeLoads);
    const auto& ops = Draw(doc);
    // SWR 3 needs the axis from 1 to 3; frequencies span 10 to 30 MHz.
    const auto lines = InColor(ops, Kind::DrawPolyline, kRed);
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<PointD>& pts = lines[0]->points;
    ASSERT_EQ(pts.size(), 3u);
    const double swr[] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(pts[i].x, X(kThreeLoads[i].f, 10, 30), 1e-9);
        EXPECT_NEAR(pts[i].y, Y(swr[i], 1, 3), 1e-9);
    }
    // Few points: each also gets a dot, centred on it.
    const auto dots = InColor(ops, Kind::FillOval, kRed);
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_NEAR(dots[1]->a + dots[1]->c / 2, pts[1].x, 1e-9);
    EXPECT_NEAR(dots[1]->b + dots[1]->d / 2, pts[1].y, 1e-9);
    EXPECT_TRUE(AllFinite(ops));
}

TEST_F(ResponsePlotTest, TicksAndLimitLine) {
    const Document doc = MakeDocument(kThreeLoads, 2);
    const auto& ops = Draw(doc);
    // x labels at 10, 12, ..., 30 would be 11: at most ten, so 5 MHz steps.
    std::vector<std::string> xLabels;
    for (const AxisTick& t : plot.XTicks()) xLabels.push_back(t.label);
    EXPECT_EQ(xLabels, (std::vector<std::string>{"10", "15", "20", "25", "30"}));
    std::vector<std::string> yLabels;
    for (const AxisTick& t : plot.YTicks()) yLabels.push_back(t.label);
    EXPECT_EQ(yLabels, (std::vector<std::string>{"1.0", "1.5", "2.0", "2.5", "3.0"}));

    // Every label is drawn, centred under its grid line.
    const auto texts = RecordingPainter::OfKind(ops, Kind::DrawText);
    const auto grid = InColor(ops, Kind::DrawLine, kGridGray);
    for (const AxisTick& t : plot.XTicks()) {
        const double x = X(t.value, 10, 30);
        bool labelled = false, lined = false;
        for (const PaintOp* op : texts) {
            labelled |= op->text == t.label &&
                        std::fabs(op->a + painter->TextWidth(t.label) / 2 - x) < 1e-9 &&
                        op->b > plot.Area().Bottom();
        }
        for (const PaintOp* op : grid) lined |= op->a == x && op->c == x;
        EXPECT_TRUE(labelled) << t.label;
        EXPECT_TRUE(lined) << t.label;
    }

    // The SWR circle's value as a dashed line across the plot: pieces of
    // equal height at SWR 2, with gaps between them.
    const auto limit = InColor(ops, Kind::DrawPolyline, kLimitGreen);
    ASSERT_GT(limit.size(), 10u);
    const double y = Y(2, 1, 3);
    double covered = 0;
    for (const PaintOp* op : limit) {
        ASSERT_EQ(op->points.size(), 2u);
        EXPECT_NEAR(op->points[0].y, y, 1e-9);
        EXPECT_NEAR(op->points[1].y, y, 1e-9);
        covered += op->points[1].x - op->points[0].x;
    }
    EXPECT_LT(covered, 0.7 * plot.Area().width);
    EXPECT_GT(covered, 0.5 * plot.Area().width);
    EXPECT_NEAR(limit.front()->points[0].x, plot.Area().left, 1e-9);
}

// A tolerance spread is of the SWR: drawn behind the SWR, |Gamma| and
// return loss, never behind the transducer loss, which also holds each
// draw's dissipation.
TEST_F(ResponsePlotTest, SpreadOnlyWhereTheSwrTellsIt) {
    const Document doc = MakeDocument(kThreeLoads);
    plot.spreadLow = {1.0, 1.5, 2.5};
    plot.spreadHigh = {1.5, 2.5, 3.5};
    for (const ResponseQuantity q :
         {ResponseQuantity::Swr, ResponseQuantity::Gamma, ResponseQuantity::ReturnLoss,
          ResponseQuantity::TransducerLoss}) {
        plot.quantity = q;
        const std::vector<PaintOp>& ops = Draw(doc);
        EXPECT_EQ(InColor(ops, Kind::DrawPolyline, kSpreadShade).empty(),
                  q == ResponseQuantity::TransducerLoss)
            << static_cast<int>(q);
    }
}

// The spread is a bar at every load, the first and the last on the frame
// included, from the 5 % to the 95 % value, with a legend; in the transducer
// loss view it is the loss's own spread, and the SWR circle's line there is
// labelled, being the mismatch alone.
TEST_F(ResponsePlotTest, SpreadBarAtEveryLoadAndLabelledLimitInLossView) {
    std::vector<Load> loads;
    for (int k = 0; k <= 40; ++k) loads.push_back({(695 + k) / 100.0, 40 + k * 0.5, 5 - k * 0.3});
    const Document doc = MakeDocument(loads, 1.5);
    const size_t n = loads.size();
    plot.spreadLow.assign(n, 1.2);
    plot.spreadHigh.assign(n, 1.4);
    plot.spreadLossLowDb.assign(n, 0.1);
    plot.spreadLossHighDb.assign(n, 0.3);
    for (const ResponseQuantity q : {ResponseQuantity::Swr, ResponseQuantity::TransducerLoss}) {
        SCOPED_TRACE(static_cast<int>(q));
        plot.quantity = q;
        const std::vector<PaintOp>& ops = Draw(doc);
        const bool loss = q == ResponseQuantity::TransducerLoss;
        const double lo = plot.YOf(loss ? 0.1 : 1.2), hi = plot.YOf(loss ? 0.3 : 1.4);
        std::vector<double> xs;
        for (const PaintOp* op : RecordingPainter::OfKind(ops, Kind::DrawPolyline)) {
            if (op->color != kSpreadShade) continue;
            for (size_t k = 0; k + 1 < op->points.size(); k += 2) {
                const PointD a = op->points[k], b = op->points[k + 1];
                if (a.x == b.x && std::fabs(a.y - lo) < 1e-9 && std::fabs(b.y - hi) < 1e-9)
                    xs.push_back(a.x);
            }
        }
        ASSERT_EQ(xs.size(), n);
        // The edge bars beside the frame line, not under it.
        EXPECT_NEAR(xs.front(), plot.Area().left + 2, 1e-9);
        EXPECT_NEAR(xs.back(), plot.Area().Right() - 2, 1e-9);
        bool legend = false, label = false;
        for (const PaintOp* op : RecordingPainter::OfKind(ops, Kind::DrawText)) {
            legend |= op->text == kSpreadLegend;
            label |= op->text == "mismatch at SWR 1.5" &&
                     std::fabs(op->b - plot.YOf(SwrLimitIn(q, 1.5))) < 2 * painter->TextHeight();
        }
        EXPECT_TRUE(legend);
        EXPECT_EQ(label, loss);
    }
}

TEST_F(ResponsePlotTest, BandShadedWhereTheStepIsWithin) {
    // SWR 1 and 2 within the circle of 2, at 10 and 20 MHz.
    const Document doc = MakeDocument(kThreeLoads, 2);
    const auto& ops = Draw(doc);
    const auto shade = InColor(ops, Kind::FillRect, kBandShade);
    ASSERT_EQ(shade.size(), 1u);
    EXPECT_NEAR(shade[0]->a, X(10, 10, 30), 1e-9);
    EXPECT_NEAR(shade[0]->a + shade[0]->c, X(20, 10, 30), 1e-9);
    EXPECT_EQ(shade[0]->b, plot.Area().top);
    EXPECT_EQ(shade[0]->d, plot.Area().height);

    // A circle of 1 or less: no line, and no load within it to shade.
    const Document none = MakeDocument({{10, 60, 0}, {20, 100, 0}}, 1);
    const auto& ops2 = Draw(none);
    EXPECT_TRUE(InColor(ops2, Kind::FillRect, kBandShade).empty());
    EXPECT_TRUE(InColor(ops2, Kind::DrawPolyline, kLimitGreen).empty());
}

TEST_F(ResponsePlotTest, OneLoadIsOneDotInTheMiddle) {
    const Document doc = MakeDocument({{14.2, 100, 0}});
    const auto& ops = Draw(doc);
    EXPECT_TRUE(InColor(ops, Kind::DrawPolyline, kRed).empty());
    const auto dots = InColor(ops, Kind::FillOval, kRed);
    ASSERT_EQ(dots.size(), 1u);
    const PlotRect& a = plot.Area();
    EXPECT_NEAR(dots[0]->a + dots[0]->c / 2, a.left + a.width / 2, 1e-9);
    EXPECT_NEAR(dots[0]->b + dots[0]->d / 2, plot.YOf(2), 1e-9);
}

TEST_F(ResponsePlotTest, NonFiniteValuesAreGaps) {
    // A load whose SWR is not a number (NaN resistance) and one on the
    // outer circle (SWR infinite).
    const Document doc = MakeDocument(
        {{1, 60, 0}, {2, 70, 0}, {3, kNaN, 0}, {4, 80, 0}, {5, 90, 0}, {6, 0, 50}, {7, 100, 0}});
    const auto& ops = Draw(doc);
    EXPECT_TRUE(AllFinite(ops));
    const auto lines = InColor(ops, Kind::DrawPolyline, kRed);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->points.size(), 2u);
    EXPECT_EQ(lines[1]->points.size(), 2u);
    // 7 MHz stands alone between the gap and the end: a dot.
    const auto dots = InColor(ops, Kind::FillOval, kRed);
    bool lone = false;
    for (const PaintOp* d : dots) lone |= std::fabs(d->a + d->c / 2 - plot.XOf(7)) < 1e-9;
    EXPECT_TRUE(lone);
}

TEST_F(ResponsePlotTest, ValuesBeyondTheAxisAreClippedAtTheFrame) {
    // SWR 40 is beyond the linear cap of 10.
    const Document doc = MakeDocument({{1, 60, 0}, {2, 2000, 0}, {3, 60, 0}});
    const auto& ops = Draw(doc);
    const PlotRect& a = plot.Area();
    const auto lines = InColor(ops, Kind::DrawPolyline, kRed);
    ASSERT_EQ(lines.size(), 2u);
    for (const PaintOp* op : lines) {
        for (const PointD& p : op->points) {
            EXPECT_GE(p.y, a.top - 1e-9);
            EXPECT_LE(p.y, a.Bottom() + 1e-9);
        }
    }
    EXPECT_NEAR(lines[0]->points.back().y, a.top, 1e-9);
    EXPECT_NEAR(lines[1]->points.front().y, a.top, 1e-9);
    EXPECT_EQ(plot.YTicks().back().label, "10");
}

TEST_F(ResponsePlotTest, PreviousStepInBlueUnderTheSelected) {
    const Document doc = MakeDocument(
        kThreeLoads, 2, {Element{CodeOf(TransformationType::kSeriesInductor), 0.5, 0}});
    plot.selectedSet = 1;
    plot.displayPreviousStep = true;
    const auto& ops = Draw(doc);
    const auto blue = InColor(ops, Kind::DrawPolyline, kBlue);
    const auto red = InColor(ops, Kind::DrawPolyline, kRed);
    ASSERT_EQ(blue.size(), 1u);
    ASSERT_EQ(red.size(), 1u);
    EXPECT_LT(blue[0], red[0]);  // drawn first, so red lies on top
    plot.displayPreviousStep = false;
    EXPECT_TRUE(InColor(Draw(doc), Kind::DrawPolyline, kBlue).empty());
    // A step beyond the document draws nothing, as on the chart.
    plot.selectedSet = 5;
    EXPECT_TRUE(InColor(Draw(doc), Kind::DrawPolyline, kRed).empty());
}

TEST_F(ResponsePlotTest, ReturnLossAndGammaAxes) {
    const Document doc = MakeDocument(kThreeLoads, 2);
    plot.quantity = ResponseQuantity::Gamma;
    Draw(doc);
    // |Gamma| of SWR 2 is 1/3, on a 0..1 axis.
    EXPECT_NEAR(plot.YOf(1.0 / 3), Y(1.0 / 3, 0, 1), 1e-9);
    EXPECT_EQ(plot.YTicks().front().label, "0.0");
    EXPECT_EQ(plot.YTicks().back().label, "1.0");

    plot.quantity = ResponseQuantity::ReturnLoss;
    const auto& ops = Draw(doc);
    // Return loss grows downwards (a good match dips, as the SWR does):
    // 0 dB on the top edge. SWR 3 is 6.02 dB, the circle's SWR 2 is
    // 9.54 dB, which wants room below it: 0..20 dB.
    const PlotRect& a = plot.Area();
    EXPECT_NEAR(plot.YOf(0), a.top, 1e-9);
    EXPECT_NEAR(plot.YOf(20), a.Bottom(), 1e-9);
    const auto limit = InColor(ops, Kind::DrawPolyline, kLimitGreen);
    ASSERT_FALSE(limit.empty());
    EXPECT_NEAR(limit[0]->points[0].y, a.top + a.height * (20 * std::log10(3.0)) / 20, 1e-9);
    // The perfect match at 10 MHz (infinite return loss) is a gap.
    const auto red = InColor(ops, Kind::DrawPolyline, kRed);
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(red[0]->points.size(), 2u);
}

TEST_F(ResponsePlotTest, LogScaleSwr) {
    const Document doc = MakeDocument({{1, 50, 0}, {2, 450, 0}});  // SWR 1 and 9
    plot.logScale = true;
    Draw(doc);
    const PlotRect& a = plot.Area();
    EXPECT_NEAR(plot.YOf(1), a.Bottom(), 1e-9);
    EXPECT_NEAR(plot.YOf(10), a.top, 1e-9);
    EXPECT_NEAR(plot.YOf(std::sqrt(10.0)), a.top + a.height / 2, 1e-9);
    std::vector<std::string> labels;
    for (const AxisTick& t : plot.YTicks()) labels.push_back(t.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"1", "1.5", "2", "3", "5", "10"}));
}

TEST_F(ResponsePlotTest, ListOrderOfAReadDocumentIsDrawnInFrequencyOrder) {
    const Document doc = MakeDocument({{30, 150, 0}, {10, 50, 0}, {20, 100, 0}});
    const auto lines = InColor(Draw(doc), Kind::DrawPolyline, kRed);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0]->points.size(), 3u);
    EXPECT_LT(lines[0]->points[0].x, lines[0]->points[1].x);
    EXPECT_LT(lines[0]->points[1].x, lines[0]->points[2].x);
    EXPECT_NEAR(lines[0]->points[0].y, plot.YOf(1), 1e-9);
}

TEST_F(ResponsePlotTest, ManyLoadsStayFewPointsPerColumn) {
    std::vector<Load> loads;
    for (int i = 0; i < 32767; ++i) {
        const double t = i / 32767.0;
        loads.push_back({1 + 999 * t, 60 + 40 * std::sin(120 * t), 70 * std::cos(170 * t)});
    }
    const Document doc = MakeDocument(loads);
    const auto& ops = Draw(doc);
    const auto red = InColor(ops, Kind::DrawPolyline, kRed);
    size_t points = 0;
    double lowest = 1e300, highest = -1e300;
    for (const PaintOp* op : red) {
        points += op->points.size();
        for (const PointD& p : op->points) {
            lowest = std::min(lowest, p.y);
            highest = std::max(highest, p.y);
        }
    }
    EXPECT_LE(points, static_cast<size_t>(4 * (plot.Area().width + 2)) + 2 * red.size());
    // The extremes survive the thinning.
    double minY = 1e300, maxY = -1e300;
    for (const Load& load : loads) {
        const double y =
            plot.YOf(ResponseValue(ResponseQuantity::Swr, load.r / 50, load.x / 50, 50));
        if (std::isnan(y)) continue;
        minY = std::min(minY, std::max(y, plot.Area().top));
        maxY = std::max(maxY, std::min(y, plot.Area().Bottom()));
    }
    EXPECT_NEAR(lowest, minY, 1e-9);
    EXPECT_NEAR(highest, maxY, 1e-9);
    EXPECT_TRUE(InColor(ops, Kind::FillOval, kRed).empty());  // too dense for dots
}

// A proposal previewed over the steps and the Bode-Fano limit over two
// bands; neither draws anything until given, and a preview whose points are
// not the document's is not drawn.
TEST_F(ResponsePlotTest, PreviewAndBodeFanoLimit) {
    const Document doc = MakeDocument(kThreeLoads, 2);
    const size_t plain = Draw(doc).size();
    const Rgb orange{230, 120, 0};
    DataSetStore preview;
    DataSet normalised;
    normalised.freqs = {10, 20, 30};
    normalised.resistances = {1.5, 1.5, 1.5};  // 75 ohms: SWR 1.5
    normalised.reactances = {0, 0, 0};
    preview.SetDataArraysForSet(0, normalised, 1.0);
    DataSetStore stranger;
    DataSet two = normalised;
    two.freqs.pop_back(), two.resistances.pop_back(), two.reactances.pop_back();
    stranger.SetDataArraysForSet(0, two, 1.0);

    plot.preview = &stranger;
    plot.previewColor = orange;
    plot.limitGamma = 0.2;  // SWR 1.5
    EXPECT_EQ(Draw(doc).size(), plain);

    plot.preview = &preview;
    plot.limitSpans = {{12, 18}, {22, 28}};
    const auto& ops = Draw(doc);
    const auto previewed = InColor(ops, Kind::DrawPolyline, orange);
    ASSERT_EQ(previewed.size(), 1u);
    ASSERT_EQ(previewed[0]->points.size(), 3u);
    for (const PointD& p : previewed[0]->points) EXPECT_NEAR(p.y, Y(1.5, 1, 3), 1e-9);

    const auto dots = InColor(ops, Kind::DrawPolyline, kBoundViolet);
    ASSERT_GT(dots.size(), 10u);
    double covered = 0;
    for (const PaintOp* op : dots) {
        ASSERT_EQ(op->points.size(), 2u);
        const double x1 = op->points[0].x, x2 = op->points[1].x;
        EXPECT_NEAR(op->points[0].y, Y(1.5, 1, 3), 1e-9);
        EXPECT_NEAR(op->points[1].y, Y(1.5, 1, 3), 1e-9);
        const bool inFirst = x1 >= X(12, 10, 30) - 1e-9 && x2 <= X(18, 10, 30) + 1e-9;
        const bool inSecond = x1 >= X(22, 10, 30) - 1e-9 && x2 <= X(28, 10, 30) + 1e-9;
        EXPECT_TRUE(inFirst || inSecond) << x1 << " " << x2;
        covered += x2 - x1;
    }
    // Dotted: well under half of the spans' width is inked.
    const double spans = X(18, 10, 30) - X(12, 10, 30) + X(28, 10, 30) - X(22, 10, 30);
    EXPECT_LT(covered, 0.5 * spans);
    EXPECT_GT(covered, 0.3 * spans);
    EXPECT_NEAR(dots.front()->points[0].x, X(12, 10, 30), 1e-9);
    EXPECT_NEAR(dots.back()->points[1].x, X(28, 10, 30), 1e-9);
    const auto labels = InColor(ops, Kind::DrawText, kBoundViolet);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->text, "Bode\u2013Fano limit");
    EXPECT_GE(labels[0]->a, plot.Area().left);
    EXPECT_LE(labels[0]->a + painter->TextWidth(labels[0]->text), plot.Area().Right());
    EXPECT_TRUE(AllFinite(ops));

    // As a return loss the limit may lie beyond every curve: the axis holds it.
    plot.quantity = ResponseQuantity::ReturnLoss;
    plot.limitGamma = 0.01;  // 40 dB
    const auto& rl = Draw(doc);
    const auto rlDots = InColor(rl, Kind::DrawPolyline, kBoundViolet);
    ASSERT_FALSE(rlDots.empty());
    EXPECT_NEAR(rlDots[0]->points[0].y, plot.YOf(40), 1e-9);
    EXPECT_GE(rlDots[0]->points[0].y, plot.Area().top);
}

TEST_F(ResponsePlotTest, HitTestFindsTheNearestLoad) {
    const Document doc = MakeDocument(
        kThreeLoads, 2, {Element{CodeOf(TransformationType::kSeriesInductor), 0.5, 0}});
    plot.selectedSet = 1;
    plot.displayPreviousStep = true;
    Draw(doc);
    const PlotRect& a = plot.Area();
    // Just right of 20 MHz, anywhere in height: load 1.
    auto hit = plot.HitTest(plot.XOf(21), a.top + 5);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->point, 1);
    EXPECT_EQ(hit->freqMHz, 20);
    EXPECT_EQ(hit->value, ResponseValue(ResponseQuantity::Swr, doc.Store().Resistances(1)[1],
                                        doc.Store().Reactances(1)[1], 50));
    EXPECT_TRUE(hit->hasPrevious);
    EXPECT_NEAR(hit->previous, 2, 1e-12);
    EXPECT_EQ(plot.HitTest(plot.XOf(26), a.Bottom())->point, 2);
    EXPECT_EQ(plot.HitTest(a.left - 3, a.top)->point, 0);
    EXPECT_FALSE(plot.HitTest(a.left - 30, a.top).has_value());
    EXPECT_FALSE(plot.HitTest(a.left + 10, a.Bottom() + 30).has_value());

    hit->value = 1.23456;
    hit->previous = 2;
    EXPECT_EQ(ResponseReadoutText(ResponseQuantity::Swr, *hit),
              "20 MHz   SWR 1.235 (before: 2.000)");
    hit->hasPrevious = false;
    hit->value = 18.4;
    EXPECT_EQ(ResponseReadoutText(ResponseQuantity::ReturnLoss, *hit), "20 MHz   RL 18.40 dB");
    // A total reflection and a small return loss keep their leading zero.
    hit->value = 0;
    EXPECT_EQ(ResponseReadoutText(ResponseQuantity::ReturnLoss, *hit), "20 MHz   RL 0.00 dB");
    hit->value = 0.5;
    EXPECT_EQ(ResponseReadoutText(ResponseQuantity::ReturnLoss, *hit), "20 MHz   RL 0.50 dB");
    // |Gamma| = 1.23 gives the SWR 2.23 / -0.23: never shown as such.
    hit->value = 2.23 / -0.23;
    hit->hasPrevious = true;
    hit->previous = 2;
    EXPECT_EQ(ResponseReadoutText(ResponseQuantity::Swr, *hit),
              "20 MHz   |\u0393| 1.23 (active) (before: 2.000)");
}

TEST_F(ResponsePlotTest, MarkedPointIsRinged) {
    const Document doc = MakeDocument(kThreeLoads);
    plot.markedPoint = 1;
    const auto rings = InColor(Draw(doc), Kind::DrawOval, kBlack);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_NEAR(rings[0]->a + rings[0]->c / 2, plot.XOf(20), 1e-9);
    EXPECT_NEAR(rings[0]->b + rings[0]->d / 2, plot.YOf(2), 1e-9);
}

TEST_F(ResponsePlotTest, TinySurfaceDrawsOnlyTheBackground) {
    const Document doc = MakeDocument(kThreeLoads);
    const auto& ops = Draw(doc, 30, 20);
    EXPECT_TRUE(RecordingPainter::OfKind(ops, Kind::DrawPolyline).empty());
    EXPECT_FALSE(plot.HitTest(15, 10).has_value());
    // No loads at all: a frame and axes, no data.
    const Document empty;
    const auto& ops2 = Draw(empty);
    EXPECT_TRUE(InColor(ops2, Kind::DrawPolyline, kRed).empty());
    EXPECT_TRUE(AllFinite(ops2));
}

}  // namespace
}  // namespace vantorel
