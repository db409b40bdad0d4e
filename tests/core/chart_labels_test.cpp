// How densely a step's frequency labels are drawn: every point of a small
// set as the chart always did, and for a dense sweep only labels that leave
// each other room, their texts rounded to what tells neighbours apart.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "calc/data_set_store.h"
#include "chart/label_layout.h"
#include "chart/recording_painter.h"
#include "chart/smith_chart.h"
#include "chart/svg_painter.h"
#include "text/number_text.h"

namespace vantorel {
namespace {

// A measured-looking sweep from fromMHz to toMHz: a series resonator on
// 50 ohms, which draws a circle through most of the chart.
DataSetStore Sweep(int points, double fromMHz, double toMHz) {
    DataSet set;
    for (int i = 0; i < points; ++i) {
        const double f = fromMHz + (toMHz - fromMHz) * i / (points - 1);
        const double w = 2 * 3.141592653589793 * f * 1e6;
        set.freqs.push_back(f);
        set.resistances.push_back(30);
        set.reactances.push_back(w * 8e-9 - 1 / (w * 0.6e-12));
    }
    DataSetStore store;
    store.AddValueToArrays(set, 50);
    return store;
}

struct SvgLabel {
    double x, y, size;
    std::string text;
};

// The value of attribute `name` of the element starting at `at`.
double Attribute(const std::string& doc, size_t at, const std::string& name) {
    const size_t start = doc.find(" " + name + "=\"", at) + name.size() + 3;
    return std::stod(doc.substr(start, doc.find('"', start) - start));
}

std::vector<SvgLabel> Labels(const std::string& doc, const std::string& fill = "#ff0000") {
    std::vector<SvgLabel> found;
    for (size_t at = doc.find("<text "); at != std::string::npos; at = doc.find("<text ", at + 1)) {
        const size_t end = doc.find('>', at);
        if (doc.substr(at, end - at).find("fill=\"" + fill + "\"") == std::string::npos) continue;
        const size_t close = doc.find("</text>", end);
        found.push_back({Attribute(doc, at, "x"), Attribute(doc, at, "y"),
                         Attribute(doc, at, "font-size"), doc.substr(end + 1, close - end - 1)});
    }
    return found;
}

// The boxes as the SVG painter measures text: a line of 1.25 font sizes,
// the baseline at four fifths of it, 0.6 of a line per character.
LabelBox BoxOf(const SvgLabel& l) {
    const double h = 1.25 * l.size;
    return {l.x, l.y - 0.8 * h, l.x + 0.6 * h * static_cast<double>(l.text.size()), l.y + 0.2 * h};
}

// Labels never overlap each other, nor the numbers of markers drawn over
// them (apart from the ends, which are always labelled).
TEST(ChartLabels, DenseSweepLabelsNeverOverlapAndKeepTheEnds) {
    const DataSetStore store = Sweep(1001, 2000, 3000);
    for (const bool withMarkers : {false, true}) {
        SmithChart chart;
        if (withMarkers) chart.markers = {2100, 2250, 2400, 2500, 2650, 2800, 2950};
        SvgPainter svg(800, 800);
        chart.MakeImage(svg, store);
        const std::vector<SvgLabel> labels = Labels(svg.Document());

        ASSERT_GE(labels.size(), 10u);
        EXPECT_LT(labels.size(), 200u);
        EXPECT_EQ(labels[0].text, "2000");
        EXPECT_EQ(labels[1].text, "3000");
        std::vector<LabelBox> boxes;
        for (const SvgLabel& l : labels) {
            boxes.push_back(BoxOf(l));
            // 1 MHz apart: whole megahertz tell them apart.
            EXPECT_EQ(l.text.find('.'), std::string::npos) << l.text;
        }
        for (size_t i = 0; i < boxes.size(); ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                EXPECT_FALSE(boxes[i].Overlaps(boxes[j]))
                    << labels[i].text << " and " << labels[j].text;
            }
        }
        char fill[8];
        std::snprintf(fill, sizeof fill, "#%02x%02x%02x", kMarkerColor.r, kMarkerColor.g,
                      kMarkerColor.b);
        const std::vector<SvgLabel> numbers = Labels(svg.Document(), fill);
        ASSERT_EQ(numbers.size(), chart.markers.size());
        for (const SvgLabel& n : numbers) {
            for (size_t i = 2; i < boxes.size(); ++i)
                EXPECT_FALSE(BoxOf(n).Overlaps(boxes[i])) << n.text << " and " << labels[i].text;
        }
    }
}

TEST(ChartLabels, SmallSetsKeepEveryFullLabelAndTheSwitchGivesThemBack) {
    for (const int points : {10, 30, 31, 1001}) {
        const DataSetStore store = Sweep(points, 118.1, 120.3);
        std::vector<PaintOp> ops[2];
        for (const bool every : {false, true}) {
            SmithChart chart;
            chart.options.labelEveryPoint = every;
            RecordingPainter g(444, 444);
            chart.MakeImage(g, store);
            ops[every] = g.Ops();
        }
        const auto labels = RecordingPainter::OfKind(ops[false], PaintOp::Kind::DrawText);
        const auto all = RecordingPainter::OfKind(ops[true], PaintOp::Kind::DrawText);
        ASSERT_EQ(all.size(), static_cast<size_t>(points));
        // Every label with its full frequency, in the order of the points.
        EXPECT_EQ(all[1]->text, GeneralNumberText(118.1 + 2.2 / (points - 1)));
        if (points <= kLabelEveryPointUpTo) {
            // Up to 30 points the chart is drawn exactly as it always was.
            ASSERT_EQ(ops[false].size(), ops[true].size());
            for (size_t i = 0; i < ops[true].size(); ++i) {
                EXPECT_EQ(ops[false][i].kind, ops[true][i].kind) << i;
                EXPECT_EQ(ops[false][i].text, ops[true][i].text) << i;
                EXPECT_EQ(ops[false][i].a, ops[true][i].a) << i;
                EXPECT_EQ(ops[false][i].b, ops[true][i].b) << i;
            }
        } else {
            EXPECT_LT(labels.size(), all.size()) << points;
            EXPECT_EQ(labels[0]->text, "118.1");
            EXPECT_EQ(labels[1]->text, "120.3");
        }
    }
}

TEST(ChartLabels, RoundedTextsTellNeighboursApart) {
    struct Case {
        std::vector<double> f;
        int i;
        const char* text;
    };
    const Case cases[] = {
        // 0.1 to 6000 MHz in 32,767 points: 0.183 MHz apart.
        {{118.1185, 118.3015964608579, 118.4847}, 1, "118.3"},
        {{2400, 2401, 2402}, 1, "2401"},
        {{2400, 2400.5, 2401}, 1, "2400.5"},
        // Rounding goes to the nearest, not down.
        {{2398.5, 2399.7, 2400.9}, 1, "2400"},
        {{0.1, 0.283, 0.466}, 0, "0.1"},
        {{0.1, 0.283, 0.466}, 2, "0.5"},
        // Neighbours closer than 7 digits can tell: 7 digits.
        {{100.0000001, 100.00000123456, 100.0000003}, 1, "100"},
        {{123.45678912, 123.45678912}, 0, "123.4568"},
        // Values without a usable neighbour keep 7 digits; non-finite ones
        // their usual text.
        {{3.14159265358979}, 0, "3.141593"},
        {{std::nan(""), 5.123456789, std::nan("")}, 1, "5.123457"},
        {{1, HUGE_VAL, 3}, 1, "inf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundedFrequencyText(c.f.data(), static_cast<int>(c.f.size()), c.i), c.text)
            << c.f[static_cast<size_t>(c.i)];
    }
}

TEST(ChartLabels, LayoutRefusesOverlapsAcrossBucketsAndFarAway) {
    SvgPainter svg(100, 100);
    LabelLayout layout(svg);
    const double h = layout.Height();
    const LabelBox wide{-5, -5, 40 * h, 3};  // spans many buckets
    layout.Take(wide);
    EXPECT_FALSE(layout.Fits({20 * h, 0, 20 * h + 1, 1}));
    EXPECT_TRUE(layout.Fits({20 * h, 3, 20 * h + 1, 4}));
    const LabelBox far{1e12, 1e12, 1e12 + 10, 1e12 + 10};
    EXPECT_TRUE(layout.Fits(far));
    layout.Take(far);
    EXPECT_FALSE(layout.Fits({1e12 + 5, 1e12 + 5, 1e12 + 6, 1e12 + 6}));
    // A box with a NaN edge overlaps nothing.
    EXPECT_TRUE(layout.Fits({std::nan(""), 0, 10, 10}));
    EXPECT_TRUE(layout.Draw("12", 50, 50));
    EXPECT_FALSE(layout.Draw("34", 51, 50.5));
}

}  // namespace
}  // namespace vantorel
