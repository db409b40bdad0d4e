#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc/constants.h"
#include "calc/data_set_store.h"
#include "chart/recording_painter.h"
#include "chart/smith_chart.h"

namespace vantorel {
namespace {

using Kind = PaintOp::Kind;

double Distance(PointD a, PointD b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Builds the grid of an empty chart at w x h and returns what went into the
// grid picture.
class ChartGrid : public testing::Test {
  protected:
    const std::vector<PaintOp>& Build(double w, double h) {
        RecordingPainter g(w, h);
        chart.MakeImage(g, store);
        picture = static_cast<const RecordedPicture*>(chart.Background());
        return picture->ops;
    }
    // The polylines of the grid in drawing order: 7 resistance circles, then
    // 14 reactance arcs.
    std::vector<const PaintOp*> Polylines(const std::vector<PaintOp>& ops) {
        return RecordingPainter::OfKind(ops, Kind::DrawPolyline);
    }

    SmithChart chart;
    DataSetStore store;
    const RecordedPicture* picture = nullptr;
};

TEST_F(ChartGrid, FrameAxisAndCentreMarkWithTheirPens) {
    const std::vector<PaintOp>& ops = Build(444, 444);
    ASSERT_EQ(picture->Width(), 444);
    ASSERT_EQ(picture->Height(), 444);

    // White background, then black, pen 1 x 1 and 2 x 2 for the outer circle.
    ASSERT_GE(ops.size(), 8u);
    EXPECT_EQ(ops[0].kind, Kind::SetColor);
    EXPECT_EQ(ops[0].color, kWhite);
    EXPECT_EQ(ops[1].kind, Kind::FillRect);
    EXPECT_EQ(ops[1].color, kWhite);
    EXPECT_EQ((std::vector<double>{ops[1].a, ops[1].b, ops[1].c, ops[1].d}),
              (std::vector<double>{0, 0, 444, 444}));
    EXPECT_EQ(ops[2].color, kBlack);
    EXPECT_EQ(ops[3].kind, Kind::SetPenSize);
    EXPECT_EQ(ops[3].a, 1);
    EXPECT_EQ(ops[4].kind, Kind::SetPenSize);
    EXPECT_EQ(ops[4].a, 2);
    EXPECT_EQ(ops[4].b, 2);

    const auto ovals = RecordingPainter::OfKind(ops, Kind::DrawOval);
    ASSERT_EQ(ovals.size(), 2u);
    const PaintOp& outer = *ovals[0];
    EXPECT_NEAR(outer.a, 23.976, 1e-9);
    EXPECT_NEAR(outer.b, 23.976, 1e-9);
    EXPECT_NEAR(outer.c, 396.048, 1e-9);
    EXPECT_NEAR(outer.d, 396.048, 1e-9);
    EXPECT_EQ(outer.penWidth, 2);
    EXPECT_EQ(outer.penHeight, 2);
    EXPECT_EQ(outer.color, kBlack);

    const PaintOp& mark = *ovals[1];
    EXPECT_EQ((std::vector<double>{mark.a, mark.b, mark.c, mark.d}),
              (std::vector<double>{219.5, 219.5, 5, 5}));  // centred on (222, 222)
    EXPECT_EQ(mark.penWidth, 1);
    EXPECT_EQ(&mark, &ops.back());  // drawn last, and not filled
    EXPECT_TRUE(RecordingPainter::OfKind(ops, Kind::FillOval).empty());
    EXPECT_TRUE(RecordingPainter::OfKind(ops, Kind::DrawText).empty());

    const auto lines = RecordingPainter::OfKind(ops, Kind::DrawLine);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]->a, 23.976, 1e-9);
    EXPECT_EQ(lines[0]->b, 222);
    EXPECT_NEAR(lines[0]->c, 420.024, 1e-9);
    EXPECT_EQ(lines[0]->d, 222);
    EXPECT_EQ(lines[0]->penWidth, 1);

    // Every grid line is black with a 1 x 1 pen except the outer circle.
    for (const PaintSegment& s : RecordingPainter::Segments(ops)) {
        ASSERT_EQ(s.color, kBlack);
        ASSERT_EQ(s.penWidth, 1);
    }
}

TEST_F(ChartGrid, ResistanceCirclesWalkInHundredthsOfARadian) {
    const auto polylines = Polylines(Build(444, 444));
    ASSERT_EQ(polylines.size(), 7u + 14u);
    struct Case {
        int index;
        double radius, centreX, leftX;
    };
    const Case cases[] = {
        {0, 132.016, 288.008, 155.992},                // r = 0.5
        {1, 99.012, 321.012, 222},                     // r = 1
        {6, 18.00218182, 402.02181818, 384.01963636},  // r = 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const std::vector<PointD>& p = polylines[static_cast<size_t>(c.index)]->points;
        // 629 angles 0 .. 6.28, each joined to the one before; the first line
        // has zero length and the last point is not joined back.
        ASSERT_EQ(p.size(), 630u);
        EXPECT_EQ(Distance(p[0], p[1]), 0);
        EXPECT_NEAR(p[0].x, 420.024, 1e-9);
        EXPECT_EQ(p[0].y, 222);
        double leftmost = p[0].x;
        for (size_t i = 1; i < p.size(); ++i) {
            ASSERT_NEAR(Distance(p[i], {c.centreX, 222}), c.radius, 1e-6);
            leftmost = std::min(leftmost, p[i].x);
        }
        EXPECT_NEAR(leftmost, c.leftX, 2e-3);
        // P(6.28): the open gap before the start, 0.0032 rad wide.
        const double gapAngle = std::atan2(-(p.back().y - 222), p.back().x - c.centreX);
        EXPECT_NEAR(gapAngle, kPi * 2 - 6.28, 1e-9);
    }
}

TEST_F(ChartGrid, ReactanceArcsStopAtTheOuterCircle) {
    const auto polylines = Polylines(Build(444, 444));
    ASSERT_EQ(polylines.size(), 21u);
    // Arc order: +0.5, +1, +2, +3, +4, +5, +10, then the negatives. The walk
    // takes one step more than it draws: the step that left the circle.
    struct Case {
        int index;
        size_t steps;
    };
    const Case cases[] = {{7, 928}, {8, 1571}, {13, 2943}, {14, 928}, {15, 1571}, {20, 2943}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const std::vector<PointD>& p = polylines[static_cast<size_t>(c.index)]->points;
        EXPECT_EQ(p.size() - 1, c.steps - 1);
        EXPECT_NEAR(p[0].x, 420.024, 1e-9);
        EXPECT_NEAR(p[0].y, 222, 1e-9);
        for (const PointD& q : p) ASSERT_LT(Distance(q, {222, 222}), 198.024 + 0.00001);
    }
    // The +1 arc bows upwards and ends at its 1,570th point just inside the
    // top of the outer circle; the -1 arc is its mirror image.
    const std::vector<PointD>& up = polylines[8]->points;
    const std::vector<PointD>& down = polylines[15]->points;
    EXPECT_NEAR(up.back().x, 222.0001, 1e-4);
    EXPECT_NEAR(up.back().y, 24.134, 1e-3);
    EXPECT_LT(up[up.size() / 2].y, 222);
    ASSERT_EQ(up.size(), down.size());
    for (size_t i = 0; i < up.size(); ++i) {
        ASSERT_NEAR(down[i].x, up[i].x, 1e-9);
        ASSERT_NEAR(down[i].y - 222, 222 - up[i].y, 1e-9);
    }
}

TEST_F(ChartGrid, ZeroReactanceAndWalksThatCannotEnd) {
    chart.ComputeSizes(444, 444);
    RecordingPainter g(444, 444);
    chart.DrawReactanceCircle(g, 0);
    EXPECT_TRUE(g.Ops().empty());
    // A huge reactance has a circle smaller than the tolerance: the walk
    // never leaves it and ends at its step bound.
    chart.DrawReactanceCircle(g, 1e8);
    ASSERT_EQ(g.Ops().size(), 1u);
    EXPECT_EQ(g.Ops()[0].points.size(), 10002u);
    g.Clear();
    // A NaN arc ends at its first step; a NaN circle is passed on whole.
    chart.DrawReactanceCircle(g, std::nan(""));
    EXPECT_TRUE(g.Ops().empty());
    chart.DrawResistanceCircle(g, std::nan(""));
    EXPECT_EQ(g.Ops().size(), 1u);
}

TEST_F(ChartGrid, RebuiltOnlyWhenTheSurfaceSizeChanges) {
    RecordingPainter screen(444, 444);
    chart.MakeImage(screen, store);
    chart.MakeImage(screen, store);
    EXPECT_EQ(chart.BackgroundBuilds(), 1);

    // Display settings and data never rebuild it.
    chart.chartType = ChartType::Admittance;
    chart.swrCircle = 3;
    chart.selectedSet = 0;
    store.AddValueToArrays({{1}, {50}, {50}}, 50);
    chart.MakeImage(screen, store);
    EXPECT_EQ(chart.BackgroundBuilds(), 1);
    EXPECT_EQ(screen.PicturesCreated(), 1);

    RecordingPainter resized(600, 400);
    chart.MakeImage(resized, store);
    EXPECT_EQ(chart.BackgroundBuilds(), 2);
    EXPECT_EQ(chart.Background()->Width(), 600);
    EXPECT_EQ(chart.Background()->Height(), 400);
    EXPECT_DOUBLE_EQ(chart.centerX, 300);
    EXPECT_DOUBLE_EQ(chart.centerY, 200);
    EXPECT_DOUBLE_EQ(chart.zeroRadius, 178.4);
    chart.MakeImage(resized, store);
    EXPECT_EQ(chart.BackgroundBuilds(), 2);

    // The picture is always drawn first, at the origin.
    const PaintOp& first = resized.Ops().front();
    EXPECT_EQ(first.kind, Kind::DrawPicture);
    EXPECT_EQ(first.picture, chart.Background());
    EXPECT_EQ(first.a, 0);
    EXPECT_EQ(first.b, 0);

    // A size with a fraction never equals a whole-pixel picture.
    RecordingPainter fractional(500, 300.7);
    chart.MakeImage(fractional, store);
    EXPECT_EQ(chart.Background()->Height(), 300);
    EXPECT_DOUBLE_EQ(chart.zeroRadius, 133.8);
    EXPECT_DOUBLE_EQ(chart.centerY, 150);
}

}  // namespace
}  // namespace vantorel
