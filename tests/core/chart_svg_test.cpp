/*
 * Draws a Smith chart into an SvgPainter and checks the text of the resulting SVG document. The
 * checks cover the XML header, an svg element sized to the painter, the grid, the red data, the
 * SWR circle and balanced groups. A second test calls the painter directly: coordinates that are
 * NaN, infinite or too large must be left out rather than written, and text must be escaped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "calc/data_set_store.h"
#include "chart/smith_chart.h"
#include "chart/svg_painter.h"

namespace vantorel {
namespace {

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // Each search restarts one character after the last match, so overlapping matches are counted
    // too.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(SvgPainter, ChartDocumentHasTheGridAndTheData) {
    DataSetStore store;
    store.AddValueToArrays({{14.2, 7.1}, {50, 25}, {50, -10}}, 50);
    SmithChart chart;
    chart.swrCircle = 2;
    SvgPainter svg(444, 444);
    chart.MakeImage(svg, store);
    const std::string doc = svg.Document();

    EXPECT_EQ(doc.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u);
    EXPECT_NE(doc.find("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"444\" "
                       "height=\"444\" viewBox=\"0 0 444 444\">"),
              std::string::npos);
    EXPECT_EQ(doc.substr(doc.size() - 7), "</svg>\n");
    // Grid: white background, outer circle with a 2-unit pen, 21 walks and a
    // centre mark; data: two dots, two labels, one curve; the SWR circle.
    EXPECT_NE(doc.find("<rect x=\"0\" y=\"0\" width=\"444\" height=\"444\" fill=\"#ffffff\"/>"),
              std::string::npos);
    EXPECT_NE(doc.find("<ellipse cx=\"222\" cy=\"222\" rx=\"198.024\" ry=\"198.024\" fill=\"none\" "
                       "stroke=\"#000000\" stroke-width=\"2\""),
              std::string::npos);
    EXPECT_EQ(Count(doc, "<polyline"), 21u + 1u + 1u);
    // The red fill appears only on the two data dots.
    EXPECT_EQ(Count(doc, "fill=\"#ff0000\"/>"), 2u);
    EXPECT_NE(doc.find(">14.2</text>"), std::string::npos);
    EXPECT_NE(doc.find(">7.1</text>"), std::string::npos);
    EXPECT_NE(doc.find("<polyline fill=\"none\" stroke=\"#5aff5a\" stroke-width=\"2\""),
              std::string::npos);
    EXPECT_EQ(Count(doc, "<g "), Count(doc, "</g>"));
}

TEST(SvgPainter, LeavesOutWhatCannotBePlacedAndEscapesText) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    SvgPainter svg(100, 50);
    // The NaN point and the 1e300 point cut the polyline: 1,1 2,2 and 4,4 5,5 are written, while
    // 7,7 alone makes no line.
    const PointD line[] = {{1, 1}, {2, 2}, {nan, 3}, {4, 4}, {5, 5}, {6, 1e300}, {7, 7}};
    svg.DrawPolyline(line, 7);
    svg.DrawLine(0, 0, inf, 0);
    svg.FillOval(nan, 0, 5, 5);
    // An oval 2e7 wide is dropped just like one with a non-finite coordinate.
    svg.DrawOval(0, 0, 2e7, 5);
    // The angle bracket, ampersand and quotes become entities, and the 0x01 control character is
    // removed.
    svg.DrawText("a<b & \"c\"\x01", 10, 20);
    svg.DrawText("x", 10, nan);
    const std::string doc = svg.Document();
    EXPECT_EQ(Count(doc, "<polyline"), 2u);
    EXPECT_NE(doc.find("points=\"1,1 2,2\""), std::string::npos);
    EXPECT_NE(doc.find("points=\"4,4 5,5\""), std::string::npos);
    EXPECT_EQ(Count(doc, "<line"), 0u);
    EXPECT_EQ(Count(doc, "<ellipse"), 0u);
    EXPECT_EQ(Count(doc, "<text"), 1u);
    EXPECT_NE(doc.find(">a&lt;b &amp; &quot;c&quot;</text>"), std::string::npos);
    EXPECT_EQ(doc.find("nan"), std::string::npos);
    EXPECT_EQ(doc.find("inf"), std::string::npos);
}

}  // namespace
}  // namespace vantorel
