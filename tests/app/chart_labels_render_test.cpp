// The grid values with the fonts the screen really uses: every value written
// and no two labels' boxes (by the font's own metrics) overlapping, at
// 444 x 444 and up.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "chart/grid_values.h"
#include "chart/smith_chart.h"
#include "qpainter_adapter.h"

namespace vantorel {
namespace {

// Draws through a QPainterAdapter and notes each label with the size the
// adapter's font gives it.
class MeasuringPainter : public Painter {
  public:
    struct Label {
        std::string text;
        double left, top, right, bottom;
    };
    explicit MeasuringPainter(QPainterAdapter& target) : t_(target) {}
    std::vector<Label> labels;

    double Width() const override { return t_.Width(); }
    double Height() const override { return t_.Height(); }
    void SetColor(Rgb color) override { t_.SetColor(color); }
    void SetPenSize(double w, double h) override { t_.SetPenSize(w, h); }
    void FillRect(double l, double t, double w, double h) override { t_.FillRect(l, t, w, h); }
    void DrawOval(double l, double t, double w, double h) override { t_.DrawOval(l, t, w, h); }
    void FillOval(double l, double t, double w, double h) override { t_.FillOval(l, t, w, h); }
    void DrawLine(double a, double b, double c, double d) override { t_.DrawLine(a, b, c, d); }
    void DrawPolyline(const PointD* p, size_t n) override { t_.DrawPolyline(p, n); }
    void SetTextSize(double pixels) override { t_.SetTextSize(pixels); }
    void DrawText(std::string_view text, double x, double baselineY) override {
        const double h = t_.TextHeight();
        // The box spans 0.8 of the current font's text height above the baseline and 0.2 below,
        // with the width measured by the adapter. For example, a height of 10 at baseline 100
        // gives top 92 and bottom 102. The box is measured with whatever size SetTextSize last
        // set.
        labels.push_back({std::string(text), x, baselineY - 0.8 * h, x + t_.TextWidth(text),
                          baselineY + 0.2 * h});
        // The label is recorded first and then forwarded, so the image still gets the real glyphs.
        t_.DrawText(text, x, baselineY);
    }
    double TextHeight() const override { return t_.TextHeight(); }
    double TextWidth(std::string_view text) const override { return t_.TextWidth(text); }
    std::unique_ptr<Picture> CreatePicture(int w, int h) override { return t_.CreatePicture(w, h); }
    std::unique_ptr<Painter> PictureContext(Picture& p) override { return t_.PictureContext(p); }
    void DrawPicture(const Picture& p, double x, double y) override { t_.DrawPicture(p, x, y); }

  private:
    // Held by reference, not owned: the adapter must outlive this painter, as it does in the test
    // below.
    QPainterAdapter& t_;
};

TEST(ChartLabelsRender, EveryGridValueWrittenWithoutOverlapWithRealFonts) {
    // Only square surfaces are checked. 444 is the smallest side the labels must fit.
    for (int side : {444, 600, 900}) {
        SCOPED_TRACE(side);
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        QPainterAdapter adapter(painter, side, side);
        MeasuringPainter g(adapter);
        SmithChart chart;
        // Both aids are switched on so that one draw yields the grid values and the Q labels
        // together.
        chart.options.gridValues = true;
        chart.options.qArcs = true;
        // ComputeSizes must run before drawing, so that the grid and label positions match this
        // surface's side.
        chart.ComputeSizes(side, side);
        chart.DrawGridOptions(g);
        const size_t values = std::size(kResistanceGrid) + std::size(kReactanceGrid);
        // The grid values and the five Q labels.
        ASSERT_EQ(g.labels.size(), values + 5);
        for (size_t i = 0; i < g.labels.size(); ++i) {
            const auto& a = g.labels[i];
            EXPECT_GE(a.left, 0) << a.text;
            EXPECT_LE(a.right, side) << a.text;
            // Legible: at least 8 pixels high.
            EXPECT_GE(a.bottom - a.top, 8) << a.text;
            // Starting j after i checks each unordered pair exactly once.
            for (size_t j = i + 1; j < g.labels.size(); ++j) {
                const auto& b = g.labels[j];
                const bool overlap =
                    a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
                EXPECT_FALSE(overlap) << a.text << " / " << b.text;
            }
        }
    }
}

}  // namespace
}  // namespace vantorel
