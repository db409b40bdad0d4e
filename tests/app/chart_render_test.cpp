#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "calc/data_set_store.h"
#include "chart/smith_chart.h"
#include "chart_image.h"
#include "qpainter_adapter.h"

namespace vantorel {
namespace {

bool IsRed(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
}
bool IsBlack(QRgb c) {
    return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60;
}
bool IsWhite(QRgb c) {
    return qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 255;
}

DataSetStore Loads(std::initializer_list<std::array<double, 3>> loads) {
    DataSet set;
    for (const auto& l : loads) {
        set.freqs.push_back(l[0]);
        set.resistances.push_back(l[1]);
        set.reactances.push_back(l[2]);
    }
    DataSetStore store;
    store.AddValueToArrays(set, 50);
    return store;
}

TEST(ChartRender, RedPointBlackGridWhiteBackground) {
    SmithChart chart;
    const DataSetStore store = Loads({{14.2, 50, 50}});
    const QImage image = RenderChartImage(chart, store, 444, 444);
    ASSERT_EQ(image.size(), QSize(444, 444));

    EXPECT_TRUE(IsRed(image.pixel(262, 143)));    // centre of the dot of 1 + j1
    EXPECT_TRUE(IsBlack(image.pixel(222, 24)));   // top of the 2-pixel outer circle
    EXPECT_TRUE(IsBlack(image.pixel(24, 222)));   // its left end
    EXPECT_TRUE(IsWhite(image.pixel(5, 5)));      // outside the chart
    EXPECT_TRUE(IsWhite(image.pixel(150, 300)));  // between grid lines
    // The label starts right of the dot: some red pixels there.
    int labelRed = 0;
    for (int y = 130; y <= 143; ++y) {
        for (int x = 268; x < 300; ++x)
            labelRed += qRed(image.pixel(x, y)) > qGreen(image.pixel(x, y)) + 60;
    }
    EXPECT_GT(labelRed, 5);
}

// Darkness of a pixel, 0 (white) to 255 (black), from its red channel.
int Ink(const QImage& image, int x, int y) {
    return 255 - qRed(image.pixel(x, y));
}

TEST(ChartRender, AxisDotsAndCentreMarkShareThePixelCentres) {
    SmithChart chart;
    // 0.2 + j0 lies on the axis, left of the resistance 0.5 circle, at
    // x = 23.976 + 396.048 / 6 = 89.984.
    const DataSetStore store = Loads({{1, 10, 0}});
    const QImage image = RenderChartImage(chart, store, 444, 444);
    ASSERT_EQ(image.size(), QSize(444, 444));

    // The axis is one black row of pixels, not two grey ones.
    for (int x : {40, 120, 200, 300, 350}) {
        EXPECT_TRUE(IsBlack(image.pixel(x, 222))) << x;
        EXPECT_LT(Ink(image, x, 221), 40) << x;
        EXPECT_LT(Ink(image, x, 223), 40) << x;
    }

    // The dot is centred on the axis row: as much red above it as below.
    const auto redInRow = [&](int y) {
        int red = 0;
        for (int x = 84; x <= 96; ++x) red += qRed(image.pixel(x, y)) - qGreen(image.pixel(x, y));
        return red;
    };
    EXPECT_GT(redInRow(222), 0);
    for (int d = 1; d <= 4; ++d) EXPECT_NEAR(redInRow(222 - d), redInRow(222 + d), 8) << d;

    // The centre mark is a ring about pixel (222, 222): its ink mirrors
    // about that pixel's column (on a row off the axis) and row.
    for (int d = 1; d <= 3; ++d) {
        EXPECT_NEAR(Ink(image, 222 - d, 220), Ink(image, 222 + d, 220), 8) << d;
        EXPECT_NEAR(Ink(image, 220, 222 - d), Ink(image, 220, 222 + d), 8) << d;
    }
}

TEST(ChartRender, GridIsCrispAtTwiceThePixelDensity) {
    SmithChart chart;
    const DataSetStore store;
    const QImage image = RenderChartImage(chart, store, 444, 444, 2.0);
    ASSERT_EQ(image.width(), 888);
    const auto* picture = dynamic_cast<const QImagePicture*>(chart.Background());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Image().width(), 888);
    EXPECT_EQ(picture->Width(), 444);
    // The 1-unit axis on the pixel row 222 covers device rows 444 and 445
    // fully.
    EXPECT_TRUE(IsBlack(image.pixel(300, 444)));
    EXPECT_TRUE(IsBlack(image.pixel(300, 445)));
    EXPECT_TRUE(IsWhite(image.pixel(300, 442)));
    EXPECT_TRUE(IsWhite(image.pixel(300, 447)));

    // Drawn again at density 1 the grid is rebuilt for it.
    RenderChartImage(chart, store, 444, 444, 1.0);
    picture = dynamic_cast<const QImagePicture*>(chart.Background());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Image().width(), 444);
}

TEST(ChartRender, PrimitivesThatCannotBePlacedAreSkipped) {
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QPainterAdapter g(painter);
        EXPECT_EQ(g.Width(), 100);
        EXPECT_EQ(g.Height(), 100);
        g.SetColor(kBlack);
        g.SetPenSize(1, 1);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const PointD line[] = {{10, 10}, {nan, 5}, {20, 20.5}, {30, 20.5}, {1e300, 50}, {60, 60}};
        g.DrawPolyline(line, 6);
        g.DrawLine(50, 80, 1e300, 80);
        g.DrawLine(50, 90, std::numeric_limits<double>::infinity(), 90);
        g.FillOval(nan, 40, 5, 5);
        g.FillRect(0, 0, 1e12, 1e12);
        g.DrawText("1", nan, 10);
    }
    EXPECT_FALSE(IsWhite(image.pixel(25, 20)));  // the placeable run is drawn
    EXPECT_TRUE(IsWhite(image.pixel(15, 15)));   // nothing towards the NaN point
    EXPECT_TRUE(IsWhite(image.pixel(40, 30)));   // nor towards 1e300
    EXPECT_TRUE(IsWhite(image.pixel(70, 80)));
    EXPECT_TRUE(IsWhite(image.pixel(70, 90)));
    EXPECT_TRUE(IsWhite(image.pixel(5, 95)));
}

TEST(ChartRender, UnplaceableLoadsDoNotSmearTheChart) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const DataSetStore store = Loads({{1, 0, 0}, {2, nan, 10}, {3, 1e300, -1e300}});
    for (int type : {0, 1}) {
        SmithChart chart;
        chart.chartType = static_cast<ChartType>(type);
        const QImage image = RenderChartImage(chart, store, 300, 300);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(IsWhite(image.pixel(3, 3)));
        EXPECT_TRUE(IsWhite(image.pixel(296, 296)));
        EXPECT_TRUE(IsWhite(image.pixel(3, 296)));
    }
}

// Pixels that differ between two images of one size.
int DifferingPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    }
    return n;
}

// Repaints copy labels from pictures made in an earlier paint; they must
// give the very pixels of the glyphs drawn directly, over the grid and the
// curves too, at every sub-pixel phase the labels happen to fall on.
TEST(ChartRender, RepaintsGiveThePixelsOfTheFirstPaint) {
    DataSet set;
    for (int i = 0; i < 60; ++i) {
        set.freqs.push_back(1 + 0.37 * i);
        set.resistances.push_back(20 + 1.3 * i);
        set.reactances.push_back(-40 + 1.7 * i);
    }
    DataSetStore store;
    store.AddValueToArrays(set, 50);
    SmithChart chart;
    const QImage first = RenderChartImage(chart, store, 333, 333);
    const QImage second = RenderChartImage(chart, store, 333, 333);
    const QImage third = RenderChartImage(chart, store, 333, 333);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(DifferingPixels(first, second), 0);
    EXPECT_EQ(DifferingPixels(first, third), 0);
    // The labels are there at all: red well away from the curve.
    int red = 0;
    for (int y = 0; y < third.height(); ++y) {
        for (int x = 0; x < third.width(); ++x) red += IsRed(third.pixel(x, y));
    }
    EXPECT_GT(red, 200);
}

// Segments wholly off the surface are left out; a curve that leaves the
// surface and comes back still draws both of its visible parts, right up
// to the edge.
TEST(ChartRender, CurveLeavingTheSurfaceDrawsItsVisibleParts) {
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QPainterAdapter g(painter);
        g.SetColor(kBlack);
        g.SetPenSize(1, 1);
        const PointD out[] = {{10, 20},  {50, 20}, {150, 20}, {400, 300},
                              {150, 60}, {50, 60}, {10, 60}};
        const PointD in[] = {{20, 90}, {80, 90}};
        const PointD joined[] = {out[0], out[1], out[2], out[3], out[4],
                                 out[5], out[6], in[0],  in[1]};
        const size_t counts[] = {7, 2};
        g.DrawPolylines(joined, counts, 2);
    }
    EXPECT_TRUE(IsBlack(image.pixel(30, 20)));
    EXPECT_TRUE(IsBlack(image.pixel(99, 20)));  // up to the right edge
    EXPECT_TRUE(IsBlack(image.pixel(99, 60)));  // and back in
    EXPECT_TRUE(IsBlack(image.pixel(30, 60)));
    EXPECT_TRUE(IsBlack(image.pixel(50, 90)));  // the second polyline
    EXPECT_TRUE(IsWhite(image.pixel(50, 40)));  // nothing joins the two
    EXPECT_TRUE(IsWhite(image.pixel(15, 75)));
}

}  // namespace
}  // namespace vantorel

namespace vantorel {
namespace {

// Labels are held back to be drawn in runs; whatever is drawn after them
// must still cover them, and the last ones must not be lost.
TEST(ChartRender, HeldBackLabelsKeepTheirPlaceInTheDrawingOrder) {
    QImage image(120, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QPainterAdapter g(painter);
        g.SetColor(kRed);
        g.DrawText("888", 10, 25);
        g.SetColor(kWhite);
        g.FillRect(0, 0, 60, 60);  // covers the first label entirely
        g.SetColor(kBlue);
        g.DrawText("888", 70, 25);  // drawn only when the adapter ends
    }
    int red = 0, blue = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 120; ++x) {
            const QRgb c = image.pixel(x, y);
            red += qRed(c) > 200 && qGreen(c) < 150 && qBlue(c) < 150;
            blue += qBlue(c) > 200 && qRed(c) < 150 && qGreen(c) < 150;
        }
    }
    EXPECT_EQ(red, 0);
    EXPECT_GT(blue, 10);
}

}  // namespace
}  // namespace vantorel

namespace vantorel {
namespace {

// A dense curve hands the stroker fewer vertices, but it still runs from its
// first point to its last through the same places.
TEST(ChartRender, DenseCurvesStillRunEndToEnd) {
    QImage image(100, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    std::vector<PointD> points;
    for (int i = 0; i <= 1600; ++i) points.push_back({10 + i * 0.05, i >= 800 ? 30.5 : 20.5});
    {
        QPainter painter(&image);
        QPainterAdapter g(painter);
        g.SetColor(kBlack);
        g.SetPenSize(1, 1);
        g.DrawPolyline(points.data(), points.size());
    }
    auto dark = [&](int x, int y) { return qRed(image.pixel(x, y)) < 160; };
    EXPECT_TRUE(dark(11, 20));
    EXPECT_TRUE(dark(40, 20));
    EXPECT_TRUE(dark(50, 25));  // the step at x = 50 is kept
    EXPECT_TRUE(dark(60, 30));
    EXPECT_TRUE(dark(89, 30));
    EXPECT_FALSE(dark(40, 30));
    EXPECT_FALSE(dark(60, 20));
    EXPECT_FALSE(dark(95, 30));
}

}  // namespace
}  // namespace vantorel

namespace vantorel {
namespace {

// The adapter as it was before it told the chart what it cannot show:
// every curve in full.
class FullCurveAdapter : public QPainterAdapter {
  public:
    using QPainterAdapter::QPainterAdapter;
    double CurveTolerance() const override { return 0; }
};

// Side by side: a dense sweep drawn with nearly straight curves handed over
// as their chords, and with every curve in full. The few pixels that differ
// differ by a shade no one can see.
TEST(ChartRender, ChordsForNearlyStraightCurvesLookTheSame) {
    DataSet set;
    for (int i = 0; i < 3000; ++i) {
        const double f = 1 + 29.0 * i / 2999;
        set.freqs.push_back(f);
        set.resistances.push_back(10 + 0.02 * i);
        set.reactances.push_back(2 * M_PI * f * 0.8 - 1 / (2 * M_PI * f * 2e-4));
    }
    DataSetStore store;
    store.AddValueToArrays(set, 50);
    SmithChart chart;
    const QImage chords = RenderChartImage(chart, store, 444, 444);
    QImage full(444, 444, QImage::Format_ARGB32_Premultiplied);
    full.fill(Qt::white);
    {
        QPainter painter(&full);
        FullCurveAdapter adapter(painter, 444, 444);
        chart.MakeImage(adapter, store);
    }
    int differing = 0;
    int largest = 0;
    for (int y = 0; y < full.height(); ++y) {
        for (int x = 0; x < full.width(); ++x) {
            const QRgb a = chords.pixel(x, y), b = full.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            differing += d > 0;
            largest = std::max(largest, d);
        }
    }
    RecordProperty("differing_pixels", differing);
    RecordProperty("largest_difference", largest);
    EXPECT_LT(differing, 444 * 444 / 200);
    EXPECT_LE(largest, 24);
}

}  // namespace
}  // namespace vantorel

namespace vantorel {
namespace {

// A label is left out only when none of its ink can reach the surface. The
// truth: the same label drawn well inside a surface three times as large,
// moved by whole pixels, and the middle cut out; a whole-pixel move draws
// the very same pixels. The labels are placed by the text's own outline as
// Qt measures it: two pixels onto the surface at each edge and corner, and
// three pixels off it.
TEST(ChartRender, LabelsAtTheEdgesDrawWhatReachesTheSurface) {
    constexpr int kSide = 60;
    const char* const text = "42.5 MHz";
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter probePainter(&probe);
    const QRectF ink =
        QFontMetricsF(probePainter.font(), &probe).tightBoundingRect(QString::fromLatin1(text));
    probePainter.end();
    ASSERT_GT(ink.width(), 4);
    // Origins that put the ink's left, right, top or bottom edge at `at`.
    const auto fromLeft = [&](double at) { return at - ink.left(); };
    const auto fromRight = [&](double at) { return at - ink.right(); };
    const auto fromTop = [&](double at) { return at - ink.top(); };
    const auto fromBottom = [&](double at) { return at - ink.bottom(); };
    struct Case {
        double x, y;
        bool inked;  // whether any of the label shows
    };
    const double midX = fromLeft(10), midY = fromTop(20);
    const Case cases[] = {
        {fromRight(2), midY, true},          {fromRight(-3), midY, false},
        {fromLeft(kSide - 2), midY, true},   {fromLeft(kSide + 3), midY, false},
        {midX, fromBottom(2), true},         {midX, fromBottom(-3), false},
        {midX, fromTop(kSide - 2), true},    {midX, fromTop(kSide + 3), false},
        {fromRight(2), fromBottom(2), true}, {fromLeft(kSide + 3), fromTop(kSide + 3), false},
    };
    for (const Case& c : cases) {
        QImage edge(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
        edge.fill(Qt::white);
        QImage wide(3 * kSide, 3 * kSide, QImage::Format_ARGB32_Premultiplied);
        wide.fill(Qt::white);
        {
            QPainter painter(&edge);
            QPainterAdapter g(painter);
            g.SetColor(kRed);
            g.DrawText(text, c.x, c.y);
        }
        {
            QPainter painter(&wide);
            QPainterAdapter g(painter);
            g.SetColor(kRed);
            g.DrawText(text, c.x + kSide, c.y + kSide);
        }
        const QImage middle = wide.copy(kSide, kSide, kSide, kSide);
        EXPECT_EQ(DifferingPixels(edge, middle), 0) << c.x << ", " << c.y;
        int inked = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) inked += !IsWhite(middle.pixel(x, y));
        }
        EXPECT_EQ(inked > 0, c.inked) << c.x << ", " << c.y;
    }
}

}  // namespace
}  // namespace vantorel

namespace vantorel {
namespace {

// The largest difference of any colour channel between two images of one
// size, and how many pixels differ at all.
std::pair<int, int> Difference(const QImage& a, const QImage& b) {
    int largest = 0, pixels = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            largest = std::max(largest, d);
            pixels += d > 0;
        }
    }
    return {largest, pixels};
}

// One drawing made twice, through the adapter and by a QPainter directly,
// on white images of `units` at `density` device pixels per unit, each
// painter shifted by `shift`.
std::pair<QImage, QImage> DrawnBothWays(QSize units, int density, QPointF shift,
                                        const std::function<void(Painter&)>& adapted,
                                        const std::function<void(QPainter&)>& direct) {
    QImage through(units * density, QImage::Format_ARGB32_Premultiplied);
    through.setDevicePixelRatio(density);
    through.fill(Qt::white);
    QImage plain = through;
    {
        QPainter painter(&through);
        painter.translate(shift);
        QPainterAdapter g(painter);
        g.SetColor(kRed);
        adapted(g);
    }
    {
        QPainter painter(&plain);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.translate(shift);
        painter.setPen(QColor(kRed.r, kRed.g, kRed.b));
        painter.setBrush(QColor(kRed.r, kRed.g, kRed.b));
        direct(painter);
    }
    return {through, plain};
}

// Pixels of `image` that are plainly red.
int RedPixels(const QImage& image) {
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) red += IsRed(image.pixel(x, y));
    }
    return red;
}

// The data points are copies of ovals rendered once per sub-pixel sixteenth
// (in device pixels, at every density): they cover the pixels an oval
// filled directly covers, an edge pixel's shade within an eighth of full.
TEST(ChartRender, DotsMatchOvalsFilledDirectly) {
    struct Case {
        QPointF shift;
        int density;
    };
    const Case cases[] = {{{0, 0}, 1}, {{13, 7}, 1}, {{0, 0}, 2}, {{13.5, 7}, 2}, {{3, 1}, 4}};
    for (const Case& c : cases) {
        std::vector<QPointF> dots;
        for (int i = 0; i < 900; ++i) {
            dots.emplace_back(6 + (i % 30) * 9 + std::fmod(i * 0.6180339887, 1.0),
                              6 + (i / 30) * 9 + std::fmod(i * 0.4142135623, 1.0));
        }
        const auto [copied, filled] = DrawnBothWays(
            QSize(290, 290), c.density, c.shift,
            [&](Painter& g) {
                for (const QPointF& d : dots) g.FillOval(d.x() - 2.5, d.y() - 2.5, 5, 5);
            },
            [&](QPainter& painter) {
                painter.setPen(Qt::NoPen);
                // Whole coordinates are pixel centres on pixel surfaces.
                for (const QPointF& d : dots)
                    painter.drawEllipse(QRectF(d.x() - 2, d.y() - 2, 5, 5));
            });
        const auto [largest, pixels] = Difference(copied, filled);
        EXPECT_LE(largest, 32) << c.shift.x() << ", " << c.density << ": " << pixels;
        EXPECT_GT(RedPixels(copied), 900 * 10 * c.density * c.density);
    }
}

// Labels the adapter gathers into glyph runs land where QPainter puts text
// and blend to its pixels: labels apart from each other match drawText's
// own to the last bit of rounding at every sub-pixel phase, whole-pixel
// shift of the painter, fractional shift and pixel density; labels piled
// hundreds deep stay within a few levels of drawing them one by one.
TEST(ChartRender, LabelsMatchTextDrawnOneByOne) {
    struct Case {
        QPointF shift;
        bool pile;
        int largest;  // channel difference allowed
        int density = 1;
    };
    const Case cases[] = {{{0, 0}, false, 1},       {{13, 7}, false, 1},  {{0.25, 0.6}, false, 1},
                          {{0, 0}, true, 8},        {{13, 7}, true, 8},   {{0, 0}, false, 1, 2},
                          {{13.5, 7}, false, 1, 2}, {{13, 7}, true, 8, 2}};
    const char* const texts[] = {"14.2", "7.0123", "433.92", "1e-05", "-3.5"};
    constexpr int kWidth = 500, kHeight = 980;
    for (const Case& c : cases) {
        std::vector<std::pair<QPointF, const char*>> labels;
        for (int i = 0; i < 600; ++i) {
            // Phases spread over the pixel without a pattern.
            const double fx = std::fmod(i * 0.6180339887, 1.0);
            const double fy = std::fmod(i * 0.4142135623, 1.0);
            const QPointF at = c.pile ? QPointF(100 + 25 * std::sin(i * 0.7) + fx,
                                                100 + 20 * std::cos(i * 1.3) + fy)
                                      : QPointF(8 + (i % 10) * 48 + fx, 20 + (i / 10) * 16 + fy);
            labels.emplace_back(at, texts[i % 5]);
        }
        const auto [gathered, direct] = DrawnBothWays(
            QSize(kWidth, kHeight), c.density, c.shift,
            [&](Painter& g) {
                for (const auto& [at, text] : labels) g.DrawText(text, at.x(), at.y());
            },
            [&](QPainter& painter) {
                // At one pixel per unit, drawText itself. Above it, drawText
                // hints its glyphs unlike the font's own raw glyphs, which the
                // adapter draws at every density: there the truth is those
                // glyphs, each label a run of them, drawn one by one.
                const QRawFont raw = QRawFont::fromFont(QFont(painter.font(), painter.device()));
                for (const auto& [at, text] : labels) {
                    const QString label = QString::fromLatin1(text);
                    if (c.density == 1) {
                        painter.drawText(at, label);
                        continue;
                    }
                    QGlyphRun run;
                    run.setRawFont(raw);
                    const QList<quint32> glyphs = raw.glyphIndexesForString(label);
                    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
                    QList<QPointF> positions;
                    double x = 0;
                    for (const QPointF& advance : advances) {
                        positions.append(QPointF(at.x() + x, at.y()));
                        x += advance.x();
                    }
                    run.setGlyphIndexes(glyphs);
                    run.setPositions(positions);
                    painter.drawGlyphRun(QPointF(0, 0), run);
                }
            });
        const auto [largest, pixels] = Difference(gathered, direct);
        EXPECT_LE(largest, c.largest)
            << c.shift.x() << ", " << c.pile << ", " << c.density << ": " << pixels;
        // The labels are there at all.
        EXPECT_GT(RedPixels(direct), 300);
    }
}

}  // namespace
}  // namespace vantorel
