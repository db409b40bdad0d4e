/*
 * Checks what SmithChart paints for stored load sets by drawing into a RecordingPainter and
 * inspecting the recorded ops. The checks cover dot and label placement, the 100-segment curves
 * between neighbouring loads, which steps are drawn in red and blue, the SWR circle, an overlay
 * store and loads that cannot be placed. The ChartPlot fixture builds a fresh 444 x 444 painter on
 * each Draw, so the chart centre is at 222, 222 and the outer circle has radius 198.024. Further
 * tests require DrawChartCurve to place each point exactly as CalcImpedanceLocation does, and
 * check how ForEachVisibleRun cuts a polyline into runs.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "calc/data_set_store.h"
#include "calc/impedance.h"
#include "chart/recording_painter.h"
#include "chart/smith_chart.h"

namespace vantorel {
namespace {

using Kind = PaintOp::Kind;

// One load for AddSet, with frequency, resistance and reactance; the expected positions read
// resistance and reactance against z0, so 50 + j50 with z0 50 is 1 + j1.
struct Load {
    double f, r, x;  // MHz, ohms
};

// Adds the loads, in the order given, as one more set of the store; each call adds the next set
// index, counted from 0, which is what selectedSet refers to.
void AddSet(DataSetStore& store, const std::vector<Load>& loads, double z0 = 50) {
    DataSet set;
    for (const Load& l : loads) {
        set.freqs.push_back(l.f);
        set.resistances.push_back(l.r);
        set.reactances.push_back(l.x);
    }
    store.AddValueToArrays(set, z0);
}

// Keeps the ops of one kind that were recorded in one colour, in their recorded order.
std::vector<const PaintOp*> OpsInColor(const std::vector<PaintOp>& ops, Kind kind, Rgb color) {
    std::vector<const PaintOp*> found;
    for (const PaintOp* op : RecordingPainter::OfKind(ops, kind)) {
        if (op->color == color) found.push_back(op);
    }
    return found;
}

class ChartPlot : public testing::Test {
  protected:
    // Replaces the painter on every call, so the returned reference is only valid until the next
    // Draw; tests that compare two drawings copy the ops into vectors first.
    const std::vector<PaintOp>& Draw(double w = 444, double h = 444) {
        painter = std::make_unique<RecordingPainter>(w, h);
        chart.MakeImage(*painter, store);
        return painter->Ops();
    }
    SmithChart chart;
    DataSetStore store;
    std::unique_ptr<RecordingPainter> painter;
};

TEST_F(ChartPlot, RedDotAndLabelOfALoad) {
    AddSet(store, {{14.2, 50, 50}});
    const auto& ops = Draw();
    // For 1 + j1 the reflection (z - 1) / (z + 1) is 0.2 + j0.4, so the centre lies at 222 + 0.2 *
    // 198.024 = 261.6048 across and 222 - 0.4 * 198.024 = 142.7904 down; a and b are the oval's
    // top-left corner, half of its 5-unit size away from that centre.
    const auto dots = RecordingPainter::OfKind(ops, Kind::FillOval);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0]->color, kRed);
    EXPECT_NEAR(dots[0]->a + 2.5, 261.6048, 5e-4);  // centred on 1 + j1
    EXPECT_NEAR(dots[0]->b + 2.5, 142.7904, 5e-4);
    EXPECT_EQ(dots[0]->c, 5);
    EXPECT_EQ(dots[0]->d, 5);
    const auto labels = RecordingPainter::OfKind(ops, Kind::DrawText);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->text, "14.2");
    EXPECT_EQ(labels[0]->color, kRed);
    // The label starts 6 units right of the dot's centre, at the same height.
    EXPECT_NEAR(labels[0]->a, 267.6048, 5e-4);
    EXPECT_NEAR(labels[0]->b, 142.7904, 5e-4);
    // A single point has no curve.
    EXPECT_TRUE(RecordingPainter::OfKind(ops, Kind::DrawPolyline).empty());
    EXPECT_TRUE(RecordingPainter::OfKind(ops, Kind::DrawLine).empty());
}

TEST_F(ChartPlot, AdmittanceChartPlacesTheReciprocal) {
    AddSet(store, {{1, 50, 50}, {2, 100, 0}});
    chart.chartType = ChartType::Admittance;
    const auto& ops = Draw();
    // The admittance 0.5 - j0.5 is placed with the impedance mapping: its reflection -0.2 - j0.4
    // gives 222 - 39.6048 and 222 + 79.2096; 100 ohms is 2, admittance 0.5, reflection -1/3, so
    // 222 - 66.008 across.
    const auto dots = RecordingPainter::OfKind(ops, Kind::FillOval);
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_NEAR(dots[0]->a + 2.5, 182.3952, 5e-4);  // 0.5 - j0.5
    EXPECT_NEAR(dots[0]->b + 2.5, 301.2096, 5e-4);
    EXPECT_NEAR(dots[1]->a + 2.5, 155.992, 5e-4);  // 2 + j0 drawn as 0.5
    EXPECT_NEAR(dots[1]->b + 2.5, 222, 1e-9);

    // The curve is straight in the admittance plane: its middle point is the
    // image of the mean of the two admittances.
    const auto segments = RecordingPainter::Segments(ops);
    ASSERT_EQ(segments.size(), 100u);
    double px = 0, py = 0;
    // Segment 49 ends at point 50 of the 101, halfway between the admittances 0.5 - j0.5 and 0.5 +
    // j0.
    chart.CalcImpedanceLocation((0.5 + 0.5) / 2, (-0.5 + 0) / 2, px, py);
    EXPECT_NEAR(segments[49].to.x, px, 1e-9);
    EXPECT_NEAR(segments[49].to.y, py, 1e-9);
}

TEST_F(ChartPlot, CurveIsAHundredSegmentsOfTheStraightSegmentsImage) {
    AddSet(store, {{1, 0, 50}, {2, 0, -50}});
    const auto& ops = Draw();
    const auto segments = RecordingPainter::Segments(ops);
    ASSERT_EQ(segments.size(), 100u);
    for (int k = 0; k < 100; ++k) {
        double ax = 0, ay = 0, bx = 0, by = 0;
        // Point k is the start plus k hundredths of the difference: resistance stays 0 while
        // reactance falls from 1 to -1 in steps of 0.02, and the test repeats that arithmetic so
        // the coordinates must match exactly.
        chart.CalcImpedanceLocation(0 + k * 0.0, 1 + k * (-2.0 / 100), ax, ay);
        chart.CalcImpedanceLocation(0 + (k + 1) * 0.0, 1 + (k + 1) * (-2.0 / 100), bx, by);
        const PaintSegment& s = segments[static_cast<size_t>(k)];
        ASSERT_EQ(s.from.x, ax) << k;
        ASSERT_EQ(s.from.y, ay) << k;
        ASSERT_EQ(s.to.x, bx) << k;
        ASSERT_EQ(s.to.y, by) << k;
        ASSERT_EQ(s.color, kRed);
        // The left half of the outer circle.
        ASSERT_NEAR(std::hypot(s.to.x - 222, s.to.y - 222), 198.024, 1e-6);
        // A pure reactance x between -1 and 1 has a reflection with real part (x*x - 1) / (x*x +
        // 1), never above 0, so no point lies right of the centre.
        ASSERT_LE(s.to.x, 222 + 1e-9);
    }
    EXPECT_NEAR(segments[49].to.x, 23.976, 1e-9);  // z = 0 halfway
    EXPECT_NEAR(segments[49].to.y, 222, 1e-9);

    store.ClearArrays();
    // 50 and 100 ohms are 1 and 2, with reflections 0 and 1/3, so the curve stays on the
    // horizontal axis, from the centre to 222 + 198.024 / 3 = 288.008.
    AddSet(store, {{1, 50, 0}, {2, 100, 0}});
    for (const PaintSegment& s : RecordingPainter::Segments(Draw())) {
        ASSERT_EQ(s.from.y, 222);
        ASSERT_EQ(s.to.y, 222);
        ASSERT_GE(s.from.x, 222);
        ASSERT_LE(s.to.x, 288.008 + 1e-9);
    }
}

TEST_F(ChartPlot, PreviousStepInBlueUnderTheSelectedInRedThenSwrCircle) {
    AddSet(store, {{1, 50, 0}, {2, 20, 10}, {3, 10, 0}});
    AddSet(store, {{1, 40, 5}, {2, 30, 10}, {3, 20, 0}});
    AddSet(store, {{1, 30, 5}, {2, 35, -10}, {3, 70, 0}});
    // Set 2 is the third set and is drawn in red; with displayPreviousStep, set 1 is drawn in
    // blue.
    chart.selectedSet = 2;
    chart.displayPreviousStep = true;
    chart.swrCircle = 2;
    const auto& ops = Draw();

    // Per set: three dots, three labels, two curves of 100 segments.
    EXPECT_EQ(OpsInColor(ops, Kind::FillOval, kBlue).size(), 3u);
    EXPECT_EQ(OpsInColor(ops, Kind::FillOval, kRed).size(), 3u);
    EXPECT_EQ(OpsInColor(ops, Kind::DrawText, kRed).size(), 3u);
    size_t redSegments = 0, blueSegments = 0;
    for (const PaintSegment& s : RecordingPainter::Segments(ops)) {
        if (s.color == kRed) ++redSegments;
        if (s.color == kBlue) ++blueSegments;
    }
    EXPECT_EQ(redSegments, 200u);
    EXPECT_EQ(blueSegments, 200u);

    // Order: picture, blue set, red set, green circle, pen back to 1 x 1.
    EXPECT_EQ(ops.front().kind, Kind::DrawPicture);
    size_t lastBlue = 0, firstRed = ops.size(), lastRed = 0, green = ops.size();
    for (size_t i = 0; i < ops.size(); ++i) {
        // SetColor ops carry a colour but draw nothing, so they are left out of the ordering.
        if (ops[i].kind == Kind::SetColor) continue;
        if (ops[i].color == kBlue) lastBlue = i;
        if (ops[i].color == kRed) firstRed = std::min(firstRed, i), lastRed = i;
        if (ops[i].color == kSwrGreen && ops[i].kind == Kind::DrawPolyline) green = i;
    }
    EXPECT_LT(lastBlue, firstRed);
    EXPECT_LT(lastRed, green);
    ASSERT_LT(green, ops.size());
    // The SWR circle is stroked with a 2-unit pen, and the last op returns the pen to 1 x 1.
    EXPECT_EQ(ops[green].penWidth, 2);
    EXPECT_EQ(ops.back().kind, Kind::SetPenSize);
    EXPECT_EQ(ops.back().a, 1);
    EXPECT_EQ(ops.back().b, 1);

    // SWR 2: radius Rz / 3, drawn like a resistance circle.
    const std::vector<PointD>& circle = ops[green].points;
    ASSERT_EQ(circle.size(), 630u);
    // SWR 2 gives a reflection magnitude of (2 - 1) / (2 + 1) = 1/3, so every point lies 198.024 /
    // 3 = 66.008 from the centre.
    for (const PointD& p : circle) ASSERT_NEAR(std::hypot(p.x - 222, p.y - 222), 66.008, 1e-9);
}

TEST_F(ChartPlot, WhichStepsAreDrawn) {
    AddSet(store, {{1, 50, 0}, {2, 20, 10}});
    AddSet(store, {{1, 40, 5}, {2, 30, 10}});
    AddSet(store, {{1, 30, 5}, {2, 35, -10}});
    struct Case {
        int selected;
        bool previous;
        size_t red, blue;
    };
    // Red dots come from the selected set and blue ones from the set before it, when that is on.
    // An index with no set draws nothing for it: 3 leaves only blue set 2, and 4, -1, INT_MAX and
    // INT_MIN draw neither.
    const Case cases[] = {
        {0, true, 2, 0}, {2, true, 2, 2},  {2, false, 2, 0},      {3, true, 0, 2},
        {4, true, 0, 0}, {-1, true, 0, 0}, {INT_MAX, true, 0, 0}, {INT_MIN, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        chart.selectedSet = c.selected;
        chart.displayPreviousStep = c.previous;
        const auto& ops = Draw();
        EXPECT_EQ(OpsInColor(ops, Kind::FillOval, kRed).size(), c.red);
        EXPECT_EQ(OpsInColor(ops, Kind::FillOval, kBlue).size(), c.blue);
        // With no red dots nothing else may be drawn in red either, so no label or curve of a
        // selected set is drawn.
        if (c.red == 0) {
            for (const PaintOp& op : ops)
                ASSERT_FALSE(op.color == kRed && op.kind != Kind::SetColor);
        }
    }
}

TEST_F(ChartPlot, EmptyStoreAndSwrCircleValues) {
    struct Case {
        double swr;
        bool drawn;
    };
    // A circle is drawn only for an SWR above 1: 0, negative values and exactly 1 draw none, while
    // 1.0000001 already draws one.
    const Case cases[] = {{0, false}, {-2, false}, {1, false}, {1.0000001, true}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swr);
        chart.swrCircle = c.swr;
        const auto& ops = Draw();
        EXPECT_EQ(OpsInColor(ops, Kind::DrawPolyline, kSwrGreen).size(), c.drawn ? 1u : 0u);
        // Only the grid (and the circle): no dots, labels or curves.
        EXPECT_TRUE(RecordingPainter::OfKind(ops, Kind::FillOval).empty());
        EXPECT_TRUE(RecordingPainter::OfKind(ops, Kind::DrawText).empty());
    }
}

TEST_F(ChartPlot, PointsThatCannotBePlacedArePassedOn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The NaN load and the 1e300 load have no finite place, yet each still gets a dot and a label,
    // and each of the four curves between neighbouring loads still reaches the painter.
    AddSet(store, {{1, 0, 0}, {2, 50, 50}, {nan, nan, 3}, {4, 1e300, -1e300}, {5, 25, 0}});
    // Types 0 and 1 are the impedance and admittance charts; the loop ends on 1, whose ops the
    // painter still holds for the last check.
    for (int type : {0, 1}) {
        chart.chartType = static_cast<ChartType>(type);
        const auto& ops = Draw();
        EXPECT_EQ(RecordingPainter::OfKind(ops, Kind::FillOval).size(), 5u);
        const auto labels = RecordingPainter::OfKind(ops, Kind::DrawText);
        ASSERT_EQ(labels.size(), 5u);
        EXPECT_EQ(labels[2]->text, "nan");
        EXPECT_EQ(RecordingPainter::OfKind(ops, Kind::DrawPolyline).size(), 4u);
    }
    // 0 + j0 on the admittance chart has no finite place.
    EXPECT_FALSE(std::isfinite(RecordingPainter::OfKind(painter->Ops(), Kind::FillOval)[0]->a));
}

}  // namespace
}  // namespace vantorel

namespace vantorel {
namespace {

// Curves place their points in batches; every point must be the one the
// single placement gives, to the bit, special values included.
TEST(ChartCurve, BatchPlacementMatchesSinglePlacementBitForBit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0, -0.0, 1, -1, 0.37, 2.5, -3, 1e-9, 1e300, -1e300, inf, -inf, nan};
    SmithChart chart;
    // A chart that is not square, so the two axes scale differently.
    chart.ComputeSizes(801, 613);
    for (int type : {0, 1}) {
        chart.chartType = static_cast<ChartType>(type);
        for (double r1 : values) {
            for (double x1 : values) {
                RecordingPainter g(801, 613);
                // Draws the curve from r1 + jx1 to 0.8 - j0.6 as a single polyline op of 101
                // points.
                chart.DrawChartCurve(g, r1, x1, 0.8, -0.6);
                ASSERT_EQ(g.Ops().size(), 1u);
                const std::vector<PointD>& p = g.Ops()[0].points;
                ASSERT_EQ(p.size(), 101u);
                double a = r1, b = x1, c = 0.8, d = -0.6;
                if (type == 1) {
                    // On the admittance chart both ends are turned into admittances first, and the
                    // straight line runs between those.
                    ConvertImpedanceToAdmittance(r1, x1, a, b);
                    ConvertImpedanceToAdmittance(0.8, -0.6, c, d);
                }
                // Point k is expected at a + k * dr, so the batch placement must give the same
                // doubles bit for bit; memcmp also tells -0.0 from 0, while two NaNs count as
                // equal whatever their bits.
                const double dr = (c - a) / 100, dx = (d - b) / 100;
                for (int k = 0; k <= 100; ++k) {
                    double px = 0, py = 0;
                    chart.CalcImpedanceLocation(a + k * dr, b + k * dx, px, py);
                    const PointD& q = p[static_cast<size_t>(k)];
                    ASSERT_TRUE(std::memcmp(&q.x, &px, sizeof px) == 0 ||
                                (std::isnan(q.x) && std::isnan(px)))
                        << r1 << " " << x1 << " " << k << ": " << q.x << " vs " << px;
                    ASSERT_TRUE(std::memcmp(&q.y, &py, sizeof py) == 0 ||
                                (std::isnan(q.y) && std::isnan(py)))
                        << r1 << " " << x1 << " " << k << ": " << q.y << " vs " << py;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vantorel

#include "chart/placement.h"

namespace vantorel {
namespace {

// Runs as (first index, point count) for a polyline cut to the area
// 0..100 x 0..100.
std::vector<std::pair<size_t, size_t>> VisibleRuns(const std::vector<PointD>& points) {
    // The area spans 0 to 100 on both axes. The callback gets a pointer into points, so a run's
    // first index is its offset from points.data().
    VisibleArea area;
    area.left = area.top = 0;
    area.right = area.bottom = 100;
    std::vector<std::pair<size_t, size_t>> runs;
    ForEachVisibleRun(points.data(), points.size(), area, [&](const PointD* run, size_t n) {
        runs.emplace_back(static_cast<size_t>(run - points.data()), n);
    });
    return runs;
}

TEST(VisibleRuns, SegmentsWhollyToOneSideAreLeftOut) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using Runs = std::vector<std::pair<size_t, size_t>>;
    struct Case {
        const char* name;
        std::vector<PointD> points;
        Runs runs;
    };
    // A run needs two placeable points in a row, so a lone point, like the one before the NaN, a
    // single point or an empty input give none; a NaN cuts the polyline, and the run restarts at
    // index 2.
    const Case cases[] = {
        {"inside", {{10, 10}, {20, 20}, {30, 10}}, {{0, 3}}},
        // Leaves to the right and comes back: the segments that cross the
        // edge stay, the one wholly outside goes.
        {"out and back", {{10, 10}, {150, 10}, {200, 50}, {150, 90}, {10, 90}}, {{0, 2}, {3, 2}}},
        // Crosses the area with both ends outside it.
        {"crossing", {{-50, 50}, {150, 50}}, {{0, 2}}},
        // Outside on different sides, passing the area by: kept (only
        // segments to one side are known not to show).
        {"corner", {{-10, 50}, {50, -10}}, {{0, 2}}},
        {"all outside", {{-10, -10}, {-20, 50}, {-5, 200}}, {}},
        {"unplaceable point", {{10, 10}, {nan, 10}, {20, 20}, {30, 30}}, {{2, 2}}},
        {"single point", {{10, 10}}, {}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VisibleRuns(c.points), c.runs) << c.name;
    }
}

TEST(VisibleRuns, UnboundedAreaKeepsEveryPlaceableRun) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<PointD> points = {{1e6, 1}, {-1e6, 2}, {nan, 0}, {3, 3}, {4, 4}, {1e300, 0}};
    std::vector<std::pair<size_t, size_t>> visible, placeable;
    // A default VisibleArea leaves out nothing for position: even the points at plus and minus 1e6
    // are kept, and the runs are exactly those ForEachPlaceableRun finds.
    ForEachVisibleRun(points.data(), points.size(), VisibleArea{},
                      [&](const PointD* run, size_t n) {
                          visible.emplace_back(static_cast<size_t>(run - points.data()), n);
                      });
    ForEachPlaceableRun(points.data(), points.size(), [&](const PointD* run, size_t n) {
        placeable.emplace_back(static_cast<size_t>(run - points.data()), n);
    });
    EXPECT_EQ(visible, placeable);
    EXPECT_EQ(visible.size(), 2u);
}

}  // namespace
}  // namespace vantorel

namespace vantorel {
namespace {

// An overlay (the matching assistant's proposal) is drawn in its own colour
// over the selected step and under the SWR circle; without one the chart is
// drawn op for op as before.
TEST_F(ChartPlot, OverlayDrawnBetweenTheStepAndTheSwrCircle) {
    AddSet(store, {{14, 30, -20}, {15, 35, -5}});
    chart.swrCircle = 2;
    const std::vector<PaintOp> plain = Draw();

    DataSetStore proposal;
    // The proposal is a store of its own; overlaySet picks its set 0.
    AddSet(proposal, {{14, 50, 0}, {15, 52, 6}});
    constexpr Rgb kOrange{230, 120, 0};
    chart.overlay = &proposal;
    chart.overlaySet = 0;
    chart.overlayColor = kOrange;
    const std::vector<PaintOp> with = Draw();
    const auto dots = OpsInColor(with, Kind::FillOval, kOrange);
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_NEAR(dots[0]->a + 2.5, 222, 1e-9);  // 50 + j0 sits at the centre
    EXPECT_NEAR(dots[0]->b + 2.5, 222, 1e-9);
    size_t lastRed = 0, firstOrange = with.size(), firstGreen = with.size();
    for (size_t i = 0; i < with.size(); ++i) {
        // Only SetColor ops are compared here, since they mark where each colour's drawing begins.
        if (with[i].kind != Kind::SetColor) continue;
        if (with[i].color == kRed) lastRed = i;
        if (with[i].color == kOrange) firstOrange = std::min(firstOrange, i);
        if (with[i].color == kSwrGreen) firstGreen = std::min(firstGreen, i);
    }
    EXPECT_LT(lastRed, firstOrange);
    EXPECT_LT(firstOrange, firstGreen);

    // A set the overlay does not hold draws nothing; none at all is today's
    // chart.
    chart.overlaySet = 1;
    // The proposal holds no set 1, so the op count equals the plain chart's.
    EXPECT_EQ(Draw().size(), plain.size());
    chart.overlay = nullptr;
    chart.overlaySet = 0;
    const std::vector<PaintOp> again = Draw();
    ASSERT_EQ(again.size(), plain.size());
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].kind, plain[i].kind);
        EXPECT_EQ(again[i].color, plain[i].color);
    }
}

}  // namespace
}  // namespace vantorel
