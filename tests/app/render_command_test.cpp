/*
 * Runs the render subcommand of RunCli in-process and checks the files it writes. PNG output is
 * checked by counting pixels of fixed colours. SVG output is checked by searching its bytes for
 * strokes and text elements and by loading it in QSvgRenderer. Every output goes into the
 * fixture's temporary directory, and a test builds its own document with WriteDocumentFile when
 * the shared data document does not cover its case. Error cases check the exit status, a single
 * line on the error stream naming the bad input, and an empty output stream.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <vector>

#include "calc/transformation_type.h"
#include "chart/smith_chart.h"
#include "cli_commands.h"
#include "document/document_file.h"
#include "picture_test_support.h"

namespace vantorel {
namespace {

// Compile-time definition naming the directory the data documents are read from; each path into it
// is built by appending a file name.
const std::string kData = VANTOREL_TEST_DATA;

struct RunResult {
    int code;
    std::string out, err;
};

// Takes the arguments by value so that prepending the subcommand name leaves the caller's vector
// alone; standard input is an empty stream, so a command that reads it sees end of input at once.
RunResult Render(std::vector<std::string> args) {
    args.insert(args.begin(), "render");
    std::istringstream in;
    std::ostringstream out, err;
    const int code = RunCli(args, in, out, err);
    return {code, out.str(), err.str()};
}

using picture_test::Blue;
using picture_test::CountPixels;
using picture_test::Green;
using picture_test::Red;

class RenderCommand : public testing::Test {
  protected:
    // Joins a file name onto the temporary directory, which QTemporaryDir deletes with its
    // contents when the fixture is destroyed, so outputs never carry over between tests.
    std::string Out(const char* name) { return QDir(dir.path()).filePath(name).toStdString(); }
    const std::string doc = kData + "/two_loads_line.vtdc";
    QTemporaryDir dir;
};

TEST_F(RenderCommand, WritesThePngOfTheLastStepWithItsSwrCircle) {
    // With no size option the PNG is 444 by 444; red must be present, and blue stays absent until
    // --previous is given below.
    const RunResult r = Render({doc, "-o", Out("chart.png")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.err.empty());
    const QImage image(QString::fromStdString(Out("chart.png")));
    ASSERT_EQ(image.size(), QSize(444, 444));
    EXPECT_GT(CountPixels(image, Red), 10);
    EXPECT_EQ(CountPixels(image, Blue), 0);
    EXPECT_GT(CountPixels(image, Green), 100);  // the document's SWR circle of 2

    // A series inductor of 1 uH moves both loads well away from the centre.
    DocumentFileData data;
    data.loads = {{10, 20}, {50, 25}, {0, -10}};
    data.chain = {{CodeOf(TransformationType::kSeriesInductor), 1, 0}};
    ASSERT_TRUE(WriteDocumentFile(Out("moved.vtdc"), data).ok());
    // A size written as WIDTHxHEIGHT need not be square: 300x200 yields exactly that image.
    ASSERT_EQ(
        Render({Out("moved.vtdc"), "--size", "300x200", "--previous", "-o", Out("prev.png")}).code,
        0);
    const QImage previous(QString::fromStdString(Out("prev.png")));
    EXPECT_EQ(previous.size(), QSize(300, 200));
    // --previous brings blue into the picture, which the default render above has none of.
    EXPECT_GT(CountPixels(previous, Blue), 0);

    // Step 0 drawn with --admittance must give a different picture from the default render; only
    // inequality is checked.
    ASSERT_EQ(Render({doc, "--step", "0", "--admittance", "-o", Out("adm.png")}).code, 0);
    const QImage admittance(QString::fromStdString(Out("adm.png")));
    EXPECT_NE(admittance, image);
}

// --path draws each element's arc in its colour; --every-label gives a
// dense sweep a label at every point; both refuse what they cannot read.
TEST_F(RenderCommand, DrawsThePathAndEveryLabelOnRequest) {
    DocumentFileData data;
    // 101 points from 100 to 200 at 20 ohms, reactance rising from -30 to +20 in steps of 0.5,
    // dense enough that a plain render leaves some points unlabelled.
    for (int i = 0; i < 101; ++i) {
        data.loads.freqs.push_back(100.0 + i);
        data.loads.resistances.push_back(20);
        data.loads.reactances.push_back(-30 + 0.5 * i);
    }
    data.chain = {{CodeOf(TransformationType::kSeriesInductor), 0.05, 0},
                  {CodeOf(TransformationType::kShuntCapacitor), 20, 0}};
    ASSERT_TRUE(WriteDocumentFile(Out("sweep.vtdc"), data).ok());
    // Each call overwrites c.svg and returns its bytes, so what comes back belongs to this call
    // only when the run succeeded.
    const auto svgOf = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {Out("sweep.vtdc"), "-o", Out("c.svg")};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult r = Render(args);
        EXPECT_EQ(r.code, 0) << r.err;
        QFile file(QString::fromStdString(Out("c.svg")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QByteArray plain = svgOf({});
    const QByteArray path = svgOf({"--path", "150"});
    // Builds the stroke attribute text searched for: r 0, g 150, b 160 gives 150*256+160 = 0x96a0,
    // padded to stroke="#0096a0".
    const auto hex = [](Rgb c) {
        return QByteArray("stroke=\"#") +
               QByteArray::number(c.r * 65536 + c.g * 256 + c.b, 16).rightJustified(6, '0') + "\"";
    };
    EXPECT_FALSE(plain.contains(hex(ElementColor(0))));
    EXPECT_TRUE(path.contains(hex(ElementColor(0))));
    EXPECT_TRUE(path.contains(hex(ElementColor(1))));
    // Up to the step shown: the shunt capacitor has not acted at step 1.
    const QByteArray first = svgOf({"--path", "150", "--step", "1"});
    EXPECT_TRUE(first.contains(hex(ElementColor(0))));
    EXPECT_FALSE(first.contains(hex(ElementColor(1))));
    // Without --every-label the 101 points produce fewer than 131 text elements, a margin of 30
    // for the chart's other text; with it there is at least one text element per point.
    EXPECT_LT(plain.count("<text"), 101 + 30);
    EXPECT_GE(svgOf({"--every-label"}).count("<text"), 101);
    // A non-numeric value and a missing value for --path both fail with status 1.
    EXPECT_EQ(Render({Out("sweep.vtdc"), "-o", Out("c.svg"), "--path", "x"}).code, 1);
    EXPECT_EQ(Render({Out("sweep.vtdc"), "-o", Out("c.svg"), "--path"}).code, 1);
}

// --markers draws a numbered marker per frequency at the nearest load;
// without it the document's own markers are drawn, and a document without
// any renders as before.
TEST_F(RenderCommand, DrawsNumberedMarkers) {
    const auto svgOf = [&](const std::string& file, std::vector<std::string> extra) {
        std::vector<std::string> args = {file, "-o", Out("m.svg")};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult r = Render(args);
        EXPECT_EQ(r.code, 0) << r.err;
        QFile out(QString::fromStdString(Out("m.svg")));
        EXPECT_TRUE(out.open(QIODevice::ReadOnly));
        return out.readAll();
    };
    // The stroke colour of marker outlines; counting it counts the markers drawn.
    const QByteArray markerStroke = "stroke=\"#7800aa\"";
    const QByteArray plain = svgOf(doc, {});
    EXPECT_FALSE(plain.contains(markerStroke));
    const QByteArray two = svgOf(doc, {"--markers", "7,14"});
    EXPECT_EQ(two.count(markerStroke), 2);
    EXPECT_TRUE(two.contains(">1</text>"));
    EXPECT_TRUE(two.contains(">2</text>"));

    ReadResult read = ReadDocumentFile(doc);
    ASSERT_TRUE(read.ok());
    // A copy of the shared document that carries one marker of its own at 7.1.
    read.data.markers = {7.1};
    ASSERT_TRUE(WriteDocumentFile(Out("marked.vtdc"), read.data).ok());
    EXPECT_EQ(svgOf(Out("marked.vtdc"), {}).count(markerStroke), 1);
    // Three given frequencies yield three markers, not four, so the document's 7.1 is not drawn a
    // second time beside the flag's.
    EXPECT_EQ(svgOf(Out("marked.vtdc"), {"--markers", "7,7.1,14"}).count(markerStroke), 3);

    // Refused lists are an empty one, nine entries, a zero frequency and a non-number; each fails
    // with status 1.
    for (const char* bad : {"", "1,2,3,4,5,6,7,8,9", "0", "x"})
        EXPECT_EQ(Render({doc, "-o", Out("m.svg"), "--markers", bad}).code, 1) << bad;

    // The band plot draws them too, the document's own by default.
    const auto plotOf = [&](std::vector<std::string> args) {
        // Same harness for the plot subcommand; the bytes are always read from p.svg, so each
        // caller must pass -o pointing there.
        args.insert(args.begin(), "plot");
        std::istringstream in;
        std::ostringstream out, err;
        EXPECT_EQ(RunCli(args, in, out, err), 0) << err.str();
        QFile file(QString::fromStdString(Out("p.svg")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    EXPECT_FALSE(plotOf({doc, "-o", Out("p.svg")}).contains(markerStroke));
    EXPECT_EQ(plotOf({doc, "-o", Out("p.svg"), "--markers", "7,14"}).count(markerStroke), 2);
    EXPECT_EQ(plotOf({Out("marked.vtdc"), "-o", Out("p.svg")}).count(markerStroke), 1);
}

TEST_F(RenderCommand, WritesAValidSvg) {
    // The extension is upper case and still selects SVG output.
    ASSERT_EQ(Render({doc, "-o", Out("chart.SVG"), "--step", "1"}).code, 0);
    QFile file(QString::fromStdString(Out("chart.SVG")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QSvgRenderer renderer(bytes);
    EXPECT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.defaultSize(), QSize(444, 444));
    EXPECT_TRUE(bytes.contains(">14.2</text>"));
}

TEST_F(RenderCommand, ErrorsAreOneLineWithTheirStatus) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string mentions;
    };
    const std::string missing = kData + "/no_such_file.vtdc";
    const std::string truncated = kData + "/truncated.vtdc";
    // Status 2 marks files that cannot be read or written, and status 1 marks mistakes in the
    // arguments; mentions is text the message must contain.
    const Case cases[] = {
        {{missing, "-o", "x.png"}, 2, missing},
        {{truncated, "-o", "x.png"}, 2, truncated},
        {{doc, "-o", "x.png", "--step", "2"}, 1, "last step, 1"},
        {{doc, "-o", "x.png", "--step", "-1"}, 1, "--step"},
        {{doc, "-o", "x.jpg"}, 1, "x.jpg"},
        {{doc}, 1, "no output"},
        {{"-o", "x.png"}, 1, "no document"},
        {{doc, "-o", "x.png", "--size", "0x10"}, 1, "--size"},
        {{doc, "-o", "x.png", "--size", "20000x10"}, 1, "--size"},
        // Bounded by memory too: 100 million pixels would take 381 MiB.
        {{doc, "-o", "x.png", "--size", "10000x10000"}, 1, "24 million pixels"},
        {{doc, "-o", "x.png", "--size", "12"}, 1, "--size"},
        {{doc, "-o", "x.png", "--bogus"}, 1, "--bogus"},
        {{doc, doc, "-o", "x.png"}, 1, "more than one"},
        {{doc, "-o"}, 1, "-o"},
        {{doc, "-o", "/nonexistent-dir/x.png"}, 2, "/nonexistent-dir/x.png"},
        {{doc, "-o", "/nonexistent-dir/x.svg"}, 2, "/nonexistent-dir/x.svg"},
        {{doc, "-o", "x.png", "--q", "0"}, 1, "--q '0'"},
        {{doc, "-o", "x.png", "--q", "1,,2"}, 1, "--q"},
        {{doc, "-o", "x.png", "--q"}, 1, "--q needs"},
        {{doc, "-o", "x.png", "--zoom", "30"}, 1, "--zoom '30'"},
        {{doc, "-o", "x.png", "--zoom", "0.4"}, 1, "--zoom"},
        {{doc, "-o", "x.png", "--center", "3,0"}, 1, "--center '3,0'"},
        {{doc, "-o", "x.png", "--center", "0.5"}, 1, "--center"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const RunResult r = Render(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        // Exactly one newline, as the last character; with an empty stream both sides would be
        // npos, so the mention check above is what requires a message.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // Help is not an error: it exits with status 0 and prints to standard output, listing
    // --admittance.
    const RunResult help = Render({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--admittance"), std::string::npos);
}

// A file that cannot be opened reads as empty bytes, so a missing output fails the comparisons
// instead of stopping the test.
QByteArray ReadAll(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each reading aid reaches the SVG as paths of its colour or as text; none
// is there without its flag.
TEST_F(RenderCommand, ChartOptionsReachTheSvgAsPathsAndText) {
    struct Case {
        std::vector<std::string> flags;
        const char* marker;
    };
    // Each flag is paired with a fragment only it should add, either a stroke colour or a text
    // element.
    const Case cases[] = {
        {{"--overlay"}, "stroke=\"#ebaac8\""},   {{"--q", "1,2"}, ">Q=2</text>"},
        {{"--q", "1"}, "stroke=\"#0096a0\""},    {{"--labels"}, ">-10</text>"},
        {{"--freq-labels"}, ">14.2 MHz</text>"},
    };
    ASSERT_EQ(Render({doc, "-o", Out("plain.svg")}).code, 0);
    const QByteArray plain = ReadAll(Out("plain.svg"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.flags));
        std::vector<std::string> args{doc, "-o", Out("opt.svg")};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const RunResult r = Render(args);
        ASSERT_EQ(r.code, 0) << r.err;
        const QByteArray svg = ReadAll(Out("opt.svg"));
        EXPECT_TRUE(QSvgRenderer(svg).isValid());
        EXPECT_TRUE(svg.contains(c.marker));
        // The fragment must be absent from the plain render, so it is the flag and not the
        // document that put it there.
        EXPECT_FALSE(plain.contains(c.marker));
    }
    // A zoomed picture is another picture; the whole view is the plain one.
    ASSERT_EQ(Render({doc, "-o", Out("whole.svg"), "--zoom", "1", "--center", "0,0"}).code, 0);
    EXPECT_EQ(ReadAll(Out("whole.svg")), plain);
    ASSERT_EQ(Render({doc, "-o", Out("zoom.svg"), "--zoom", "4", "--center", "0.3,-0.1"}).code, 0);
    EXPECT_NE(ReadAll(Out("zoom.svg")), plain);
}

// The PNG and the SVG of the same options show the same picture: the SVG
// drawn into an image has about as many pixels of each aid's colour.
TEST_F(RenderCommand, PngAndSvgWithOptionsLookTheSame) {
    const std::vector<std::string> flags{"--overlay", "--q", "1", "--labels"};
    std::vector<std::string> png{doc, "-o", Out("o.png")}, svg{doc, "-o", Out("o.svg")};
    png.insert(png.end(), flags.begin(), flags.end());
    svg.insert(svg.end(), flags.begin(), flags.end());
    ASSERT_EQ(Render(png).code, 0);
    ASSERT_EQ(Render(svg).code, 0);
    const QImage fromPng =
        QImage(QString::fromStdString(Out("o.png"))).convertToFormat(QImage::Format_ARGB32);
    QImage fromSvg(444, 444, QImage::Format_ARGB32);
    // A new QImage's pixels are uninitialised, so the image is filled white before the SVG is
    // painted over it.
    fromSvg.fill(Qt::white);
    {
        QPainter painter(&fromSvg);
        QSvgRenderer(ReadAll(Out("o.svg"))).render(&painter);
    }
    // Loose colour ranges rather than exact values, since the SVG is rasterised again here.
    auto pink = [](QRgb c) { return qRed(c) > 200 && qBlue(c) > 150 && qGreen(c) < 200; };
    auto teal = [](QRgb c) { return qRed(c) < 100 && qGreen(c) > 100 && qBlue(c) > 110; };
    // The unary plus turns each capture-less lambda into a function pointer, so all three share
    // the type of &Red.
    for (bool (*match)(QRgb) : {+pink, +teal, &Red}) {
        const int a = CountPixels(fromPng, match);
        const int b = CountPixels(fromSvg, match);
        EXPECT_GT(a, 20);
        // Counts may differ by 35 percent of the PNG's count: with 100 matching PNG pixels, the
        // SVG may have 65 to 135.
        EXPECT_NEAR(a, b, 0.35 * a);
    }
}

}  // namespace
}  // namespace vantorel
