/*
 * Tests the band plot from two sides: a Qt window opened from a document window's View menu, and
 * the command-line "plot" and "table --summary" commands run through RunCli. BandPlotTest builds a
 * Window1 for each test and can fill it with 25-ohm loads behind a two-element L match. It then
 * drives the GUI with synthetic clicks, mouse moves and text edits, and reads back the summary and
 * readout labels, canvas pixels and the chart's ring overlay. BandCli writes the same match to a
 * document file in a temporary directory and checks exit codes, stderr text, CSV rows and the PNG
 * or SVG pictures written. One test compares a CLI picture with the window's own plot pixel by
 * pixel, so the two must draw alike.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QSvgRenderer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "band/band_summary.h"
#include "band/response_plot.h"
#include "calc/constants.h"
#include "calc/transformation_type.h"
#include "cli_commands.h"
#include "commands/menu_bar.h"
#include "document/document_file.h"
#include "picture_test_support.h"
#include "shell/app.h"
#include "windows/band_plot_canvas.h"
#include "windows/band_plot_window.h"
#include "windows/load_ring_overlay.h"
#include "windows/smith_chart_class.h"
#include "windows/window1.h"

namespace {

using vantorel::BandSummaryText;

using picture_test::Blue;
using picture_test::CountPixels;
using picture_test::Red;

// A low-pass L that matches 25 ohms to 50 at 10 MHz: series 25 ohms of
// inductance, then 1/50 S of capacitance.
double MatchUH() {
    // L = X / (2 pi f) with f in MHz gives microhenries: 25 / (2 pi 10) = 0.398 uH, so the
    // reactance is 25 ohms at 10 MHz.
    return 25 / (2 * vantorel::kPi * 10);
}
double MatchPF() {
    // C = B / (2 pi f) with B = 1/50 S, scaled by 1e12 to picofarads: 1e12 / 3.1416e9 = 318.3 pF.
    // The inductor turns 25 ohms into 25 + j25, whose admittance is 0.02 - j0.02 S, and this
    // susceptance cancels the -j0.02 to leave 50 ohms.
    return 1e12 / (50 * 2 * vantorel::kPi * 10e6);
}

// Each test gets a fresh shown document window. app is declared before window, so it is built
// first and outlives the window on teardown.
class BandPlotTest : public ::testing::Test {
  protected:
    // ASSERT inside SetUp ends the test before its body runs if the window is never exposed.
    void SetUp() override {
        window = std::make_unique<Window1>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Looks a child up by object name and records a failure naming it when absent, but still
    // returns the pointer as found.
    template <typename T>
    T* Find(QWidget* parent, const char* name) const {
        T* widget = parent->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Triggers the View menu's band plot action, then takes the window's first BandPlotWindow
    // child. It waits for exposure only when one was found.
    BandPlotWindow* OpenPlot() {
        window->Menus()->Item(QStringLiteral("ViewBandPlot"))->trigger();
        auto* plot = window->findChild<BandPlotWindow*>();
        EXPECT_NE(plot, nullptr);
        if (plot != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(plot));
        }
        return plot;
    }

    // Loads of 25 ohms from 5 to 15 MHz through the L of MatchUH/MatchPF.
    void BuildMatch(int loads = 11) {
        std::vector<double> f, r, x;
        for (int i = 0; i < loads; ++i) {
            f.push_back(loads == 1 ? 10 : 5 + 10.0 * i / (loads - 1));
            r.push_back(25);
            x.push_back(0);
        }
        window->UpdatePoints(f, r, x);
        window->UpdateTransformation(
            -1, vantorel::CodeOf(vantorel::TransformationType::kSeriesInductor), MatchUH(), 0);
        window->UpdateTransformation(
            -1, vantorel::CodeOf(vantorel::TransformationType::kShuntCapacitor), MatchPF(), 0);
    }

    // Clicks the centre of a row of the transformations list; the tests use row n for step n.
    void ClickRow(int row) {
        QListWidget* list = Find<QListWidget>(window.get(), "TransformationsListbox");
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    // Sends a buttonless MouseMove straight to the widget, so hover handling runs at once without
    // moving the real cursor.
    static void MoveOver(QWidget* widget, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }

    // Queued updates are processed first so the label reflects the latest change.
    QString Summary(BandPlotWindow* plot) {
        QApplication::processEvents();
        return Find<QLabel>(plot, "BandSummaryLabel")->text();
    }

    // Renders the canvas into an image after pending updates, so pixels can be counted.
    QImage Picture(BandPlotWindow* plot) {
        QApplication::processEvents();
        return plot->Canvas()->grab().toImage();
    }

    App app;
    std::unique_ptr<Window1> window;
};

TEST_F(BandPlotTest, OpensFromTheViewMenuBesideAnUnchangedDocumentWindow) {
    const QRect chartBefore = window->Canvas()->geometry();
    const QSize contentBefore = window->centralWidget()->size();
    BandPlotWindow* plot = OpenPlot();
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(plot->isWindow());
    EXPECT_EQ(plot->windowTitle(), "Band Plot - Untitled");
    // The canvas is expected at a fixed 800 x 400.
    EXPECT_EQ(plot->Canvas()->size(), QSize(800, 400));
    // The document window keeps its designed layout.
    EXPECT_EQ(window->Canvas()->geometry(), chartBefore);
    EXPECT_EQ(window->centralWidget()->size(), contentBefore);
    // Asking again brings the same window, not a second one.
    window->Menus()->Item(QStringLiteral("ViewBandPlot"))->trigger();
    EXPECT_EQ(window->findChildren<BandPlotWindow*>().size(), 1);
    // It goes with its document window.
    QPointer<BandPlotWindow> guard(plot);
    // Destroying the document window must take the plot window with it; the QPointer then reads
    // null.
    window.reset();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(BandPlotTest, FollowsSelectionApplyAndSwrCircleAtOnce) {
    BandPlotWindow* plot = OpenPlot();
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(Summary(plot), "No loads");
    BuildMatch();
    const vantorel::Document& doc = window->Doc();
    // One summary per step: the loads, after the inductor, after the capacitor.
    ASSERT_EQ(doc.BandSummaries().size(), 3u);

    // The load row is selected after the chain changed; the chart still
    // shows its step.
    ClickRow(2);
    EXPECT_EQ(Summary(plot), "Step 2: " + QString::fromStdString(BandSummaryText(
                                              doc.BandSummaries()[2], doc.SwrCircle())));
    EXPECT_TRUE(Summary(plot).contains("best 1.000 at 10.00 MHz"));
    ClickRow(0);
    // At step 0 every load is 25 ohms against 50, so SWR is 2 everywhere. Worst and best are
    // equal, and the expected text places best at the lowest frequency, 5 MHz.
    EXPECT_TRUE(Summary(plot).startsWith("Step 0: Worst SWR 2.000, best 2.000 at 5.000 MHz"));

    // A new SWR circle widens the band in the summary without a click.
    ClickRow(2);
    const QString narrow = Summary(plot);
    QLineEdit* swr = Find<QLineEdit>(window.get(), "SWRCircleTextField");
    // Editing the SWR field alone must refresh the summary, with no click on the list.
    swr->setText(QStringLiteral("3"));
    const QString wide = Summary(plot);
    EXPECT_NE(wide, narrow);
    EXPECT_TRUE(wide.contains(QStringLiteral("SWR \u2264 3 from")));

    // A new Z0 re-reads every step: the 25-ohm loads are matched to 25.
    ClickRow(0);
    QLineEdit* z0 = Find<QLineEdit>(window.get(), "CharImpedanceTextField");
    // With Z0 at 25 every 25-ohm load is matched, so step 0 reads SWR 1.
    z0->setText(QStringLiteral("25"));
    EXPECT_TRUE(Summary(plot).startsWith("Step 0: Worst SWR 1.000, best 1.000 at 5.000 MHz"));
    // Z0 goes back to 50 so the rest of the test sees the original match.
    z0->setText(QStringLiteral("50"));

    // Tuning the capacitor moves the best frequency away from 10 MHz.
    window->UpdateTransformation(1, vantorel::CodeOf(vantorel::TransformationType::kShuntCapacitor),
                                 MatchPF() * 1.5, 0);
    ClickRow(2);
    EXPECT_FALSE(Summary(plot).contains("best 1.000 at 10.00 MHz"));

    // The previous step appears in blue with "Display Previous Step".
    QCheckBox* previous = Find<QCheckBox>(window.get(), "CheckBox1");
    // The box is unchecked first so the baseline picture has no blue at all.
    if (previous->isChecked()) previous->click();
    EXPECT_EQ(CountPixels(Picture(plot), Blue), 0);
    EXPECT_GT(CountPixels(Picture(plot), Red), 50);
    previous->click();
    EXPECT_GT(CountPixels(Picture(plot), Blue), 50);
}

TEST_F(BandPlotTest, PointerReadsOutAndClickSelectsTheLoadsRow) {
    BuildMatch();
    ClickRow(2);
    BandPlotWindow* plot = OpenPlot();
    ASSERT_NE(plot, nullptr);
    BandPlotCanvas* canvas = plot->Canvas();
    Picture(plot);  // lays the plot out
    const vantorel::ResponsePlot& p = canvas->Plot();
    // Load 5 is 10 MHz: the match.
    const QPoint at(qRound(p.XOf(10)), qRound(p.Area().top + p.Area().height / 2));
    MoveOver(canvas, at);
    QApplication::processEvents();
    EXPECT_EQ(Find<QLabel>(plot, "BandReadoutLabel")->text(), "10 MHz   SWR 1.000");
    EXPECT_EQ(p.markedPoint, 5);

    // Clicking a plotted load selects that load's row in the points table of the document window.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, at);
    QTableView* table = Find<QTableView>(window.get(), "PointsListbox");
    const auto rows = table->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front().row(), 5);
    EXPECT_EQ(table->model()->index(5, 0).data().toString(), "10");
    // And the chart rings it: matched, it sits at the chart's centre.
    auto* ring = window->Canvas()->findChild<LoadRingOverlay*>();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->Load(), 5);
    QPointF centre;
    ASSERT_TRUE(ring->RingCentre(centre));
    EXPECT_NEAR(centre.x(), window->Canvas()->Chart().centerX, 0.01);
    EXPECT_NEAR(centre.y(), window->Canvas()->Chart().centerY, 0.01);

    // Away from the plot there is nothing to read.
    MoveOver(canvas, QPoint(2, 2));
    QApplication::processEvents();
    EXPECT_TRUE(Find<QLabel>(plot, "BandReadoutLabel")->text().isEmpty());
}

TEST_F(BandPlotTest, QuantityAndScaleChosenInThePlot) {
    BuildMatch();
    BandPlotWindow* plot = OpenPlot();
    ASSERT_NE(plot, nullptr);
    QComboBox* quantity = Find<QComboBox>(plot, "BandQuantityPopup");
    QCheckBox* log = Find<QCheckBox>(plot, "BandLogScaleCheckBox");
    // The log scale is switched on first, to check that return loss turns it off and that going
    // back restores it.
    log->click();
    EXPECT_TRUE(plot->Canvas()->Plot().logScale);
    quantity->setCurrentIndex(1);
    EXPECT_EQ(plot->Canvas()->Plot().quantity, vantorel::ResponseQuantity::ReturnLoss);
    EXPECT_FALSE(log->isEnabled());
    EXPECT_FALSE(plot->Canvas()->Plot().logScale);
    Picture(plot);
    // The first y tick of the return-loss plot is 0 dB.
    EXPECT_EQ(plot->Canvas()->Plot().YTicks().front().label, "0");
    quantity->setCurrentIndex(0);
    EXPECT_TRUE(log->isEnabled());
    EXPECT_TRUE(plot->Canvas()->Plot().logScale);
}

TEST_F(BandPlotTest, TransformationRowsShowTheirStepsSummaryAsTooltip) {
    BuildMatch();
    QListWidget* list = Find<QListWidget>(window.get(), "TransformationsListbox");
    const vantorel::Document& doc = window->Doc();
    // List row n is checked against summary n, for all three steps.
    for (int row = 0; row < 3; ++row) {
        QListWidgetItem* item = list->item(row);
        QHelpEvent help(QEvent::ToolTip, list->visualItemRect(item).center(),
                        list->viewport()->mapToGlobal(list->visualItemRect(item).center()));
        QApplication::sendEvent(list->viewport(), &help);
        EXPECT_EQ(item->toolTip().toStdString(),
                  BandSummaryText(doc.BandSummaries()[static_cast<size_t>(row)], doc.SwrCircle()))
            << row;
    }
    // The tooltip is made when asked, so it follows the SWR circle.
    Find<QLineEdit>(window.get(), "SWRCircleTextField")->setText(QStringLiteral("1.2"));
    QListWidgetItem* last = list->item(2);
    QHelpEvent help(QEvent::ToolTip, list->visualItemRect(last).center(),
                    list->viewport()->mapToGlobal(list->visualItemRect(last).center()));
    QApplication::sendEvent(list->viewport(), &help);
    EXPECT_TRUE(last->toolTip().contains(QStringLiteral("SWR \u2264 1.2 from")));
}

// Negative resistances give |Gamma| > 1: such loads are the worst, by
// |Gamma|, and read as "|Γ| 1.22 (active)" in the summary and the readout.
// -500 ohms: |Gamma| = 550 / 450 = 1.222; -2000 ohms: 2050 / 1950 = 1.051;
// 25 ohms: SWR 2.
TEST_F(BandPlotTest, ActiveLoadsShowTheirGammaNeverANegativeSwr) {
    // Three bare loads with no chain, so only step 0 exists. The 25-ohm load at 15 MHz is the best
    // one.
    std::vector<double> f = {5, 10, 15}, r = {-500, -2000, 25}, x = {0, 0, 0};
    window->UpdatePoints(f, r, x);
    ClickRow(0);
    BandPlotWindow* plot = OpenPlot();
    ASSERT_NE(plot, nullptr);
    const QString summary = Summary(plot);
    EXPECT_TRUE(summary.startsWith(
        QStringLiteral("Step 0: Worst |\u0393| 1.22 (active), best 2.000 at 15.00 MHz")))
        << summary.toStdString();
    // No minus sign may appear anywhere, so no negative SWR is printed.
    EXPECT_FALSE(summary.contains(QLatin1Char('-'))) << summary.toStdString();

    BandPlotCanvas* canvas = plot->Canvas();
    Picture(plot);
    const vantorel::ResponsePlot& p = canvas->Plot();
    // Only x selects the load here; y sits 10 pixels inside the top of the area.
    for (const auto& [freq, text] : {std::pair{5.0, "5 MHz   |\u0393| 1.22 (active)"},
                                     std::pair{10.0, "10 MHz   |\u0393| 1.05 (active)"}}) {
        MoveOver(canvas, QPoint(qRound(p.XOf(freq)), qRound(p.Area().top + 10)));
        QApplication::processEvents();
        EXPECT_EQ(Find<QLabel>(plot, "BandReadoutLabel")->text(), QString::fromUtf8(text));
    }
}

// --- the command-line side -------------------------------------------------

class BandCli : public ::testing::Test {
  protected:
    // Builds a path for a file name inside the fixture's temporary directory.
    std::string Out(const char* name) { return QDir(dir.path()).filePath(name).toStdString(); }
    // Writes the same L match as BuildMatch to a document file, with SWR circle 1.5, and returns
    // its path.
    std::string MatchDocument(int loads) {
        vantorel::DocumentFileData data;
        data.swrCircle = 1.5;
        for (int i = 0; i < loads; ++i) {
            data.loads.freqs.push_back(loads == 1 ? 10 : 5 + 10.0 * i / (loads - 1));
            data.loads.resistances.push_back(25);
            data.loads.reactances.push_back(0);
        }
        data.chain = {
            {vantorel::CodeOf(vantorel::TransformationType::kSeriesInductor), MatchUH(), 0},
            {vantorel::CodeOf(vantorel::TransformationType::kShuntCapacitor), MatchPF(), 0}};
        const std::string path = Out("match.vtdc");
        EXPECT_TRUE(vantorel::WriteDocumentFile(path, data).ok());
        return path;
    }
    App app;
    // Prepends the "plot" subcommand and gives RunCli empty stdin; stdout is discarded and stderr
    // is handed back on request.
    int Plot(std::vector<std::string> args, std::string* err = nullptr) {
        args.insert(args.begin(), "plot");
        std::istringstream in;
        std::ostringstream out, e;
        const int code = vantorel::RunCli(args, in, out, e);
        if (err != nullptr) *err = e.str();
        return code;
    }
    // Runs arbitrary arguments, which must include the subcommand, and returns stdout followed by
    // stderr.
    std::string Table(std::vector<std::string> args, int* code = nullptr) {
        std::istringstream in;
        std::ostringstream out, err;
        const int c = vantorel::RunCli(args, in, out, err);
        if (code != nullptr) *code = c;
        return out.str() + err.str();
    }
    // The directory and every file written into it are removed when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(BandCli, SummaryTableOneRowPerStep) {
    // 201 loads from 5 to 15 MHz (50 kHz apart) through the L: SWR 2 for
    // the loads everywhere; the match at 10 MHz.
    const std::string doc = MatchDocument(201);
    // 201 loads spread over 10 MHz are 10 / 200 = 0.05 MHz apart.
    const std::string csv = Table({"table", doc, "--summary"});
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "step,worst_swr,best_swr,best_freq_mhz,band_low_mhz,band_high_mhz");
    std::vector<std::string> rows;
    while (std::getline(lines, line)) rows.push_back(line);
    ASSERT_EQ(rows.size(), 3u);
    // The loads: never within SWR 1.5, so the band fields are empty.
    EXPECT_EQ(rows[0].substr(0, 2), "0,");
    // The trailing ",," shows that both band fields are empty at step 0.
    EXPECT_EQ(rows[0].substr(rows[0].size() - 2), ",,");
    // The best frequency of step 2 prints as 10.
    EXPECT_NE(rows[2].find(",10,"), std::string::npos) << rows[2];

    // The band agrees with the table read by hand: the loads whose SWR is
    // within 1.5 run from the first to the last row within, without a gap.
    const std::string table = Table({"table", doc, "--step", "2"});
    std::istringstream t(table);
    std::getline(t, line);
    double low = NAN, high = NAN;
    bool ended = false;
    while (std::getline(t, line)) {
        double f = 0, re = 0, im = 0, s = 0;
        // Every row must parse all four numbers after the step, or the test stops.
        ASSERT_EQ(std::sscanf(line.c_str(), "2,%lf,%lf,%lf,%lf", &f, &re, &im, &s), 4) << line;
        if (s <= 1.5) {
            EXPECT_FALSE(ended) << "a second run at " << f;
            if (std::isnan(low)) low = f;
            high = f;
        } else if (!std::isnan(low)) {
            ended = true;
        }
    }
    // The inner rfind finds the comma before the last field; starting one past it yields
    // "low,high", the final two fields.
    const std::string band = rows[2].substr(rows[2].rfind(',', rows[2].rfind(',') - 1) + 1);
    double bandLow = 0, bandHigh = 0;
    ASSERT_EQ(std::sscanf(band.c_str(), "%lf,%lf", &bandLow, &bandHigh), 2) << rows[2];
    // The frequencies are compared exactly, so the summary and the table must print the same
    // digits.
    EXPECT_EQ(bandLow, low);
    EXPECT_EQ(bandHigh, high);
    EXPECT_LT(low, 10);
    EXPECT_GT(high, 10);

    // One step only, and the usage rules.
    const std::string one = Table({"table", doc, "--summary", "--step", "1"});
    EXPECT_EQ(one.substr(one.find('\n') + 1, 2), "1,");
    // A header plus one row gives exactly two newlines.
    EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 2);
    int code = 0;
    Table({"table", doc, "--summary", "--normalized"}, &code);
    // Combining --summary with --normalized is rejected with the usage exit code.
    EXPECT_EQ(code, vantorel::kExitUsage);
}

// The summary table ranks by |Gamma| too: a load with |Gamma| > 1 has no
// SWR, and its cell says "inf", so worst >= best as numbers.
TEST_F(BandCli, ActiveLoadsAreTheWorstInTheSummaryTable) {
    vantorel::DocumentFileData data;
    data.swrCircle = 2;
    data.loads.freqs = {5, 10, 15};
    data.loads.resistances = {-500, 25, 40};
    data.loads.reactances = {0, 0, 0};
    const std::string path = Out("active.vtdc");
    ASSERT_TRUE(vantorel::WriteDocumentFile(path, data).ok());
    std::istringstream lines(Table({"table", path, "--summary"}));
    std::string line;
    std::getline(lines, line);
    ASSERT_TRUE(std::getline(lines, line));
    // %15[^,] reads at most 15 non-comma characters, leaving room for the terminator in the
    // 16-byte buffer.
    char worst[16] = {};
    double best = 0, bestFreq = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "0,%15[^,],%lf,%lf", worst, &best, &bestFreq), 3) << line;
    EXPECT_STREQ(worst, "inf");
    // strtod reads "inf" as infinity, so the worst cell compares at least as large as any best.
    EXPECT_GE(std::strtod(worst, nullptr), best);
    // SWR for 40 ohms on 50 is 50 / 40 = 1.25.
    EXPECT_NEAR(best, 1.25, 1e-12);  // 40 ohms against 50
    EXPECT_EQ(bestFreq, 15);
}

TEST_F(BandCli, PlotWritesTheWindowsPicture) {
    const std::string doc = MatchDocument(201);
    std::string err;
    // No --step is given; the window below is set to step 2 to compare with this picture.
    ASSERT_EQ(Plot({doc, "-o", Out("plot.png")}, &err), 0) << err;
    const QImage png(QString::fromStdString(Out("plot.png")));
    ASSERT_EQ(png.size(), QSize(800, 400));
    EXPECT_GT(CountPixels(png, Red), 100);
    EXPECT_EQ(CountPixels(png, Blue), 0);

    // The application's plot of the same document, step and size.
    Window1 window;
    window.show();
    ASSERT_TRUE(window.OpenFile(QString::fromStdString(doc)));
    window.View().setSelectedStep(2);
    BandPlotWindow* plot = BandPlotWindow::ShowFor(window, window.View());
    plot->Canvas()->setFixedSize(800, 400);
    QApplication::processEvents();
    // The window's grab is converted to the PNG's format so pixel() values compare like for like.
    const QImage shown = plot->Canvas()->grab().toImage().convertToFormat(png.format());
    int differing = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 800; ++x) differing += shown.pixel(x, y) != png.pixel(x, y);
    }
    // Fewer than 800 * 400 / 1000 = 320 pixels, 0.1%, may differ.
    EXPECT_LT(differing, 800 * 400 / 1000) << "pixels that differ";

    // --previous draws the previous step in blue, at the requested 400 x 300.
    ASSERT_EQ(Plot({doc, "--previous", "--step", "1", "--size", "400x300", "-o", Out("p.png")}), 0);
    const QImage previous(QString::fromStdString(Out("p.png")));
    EXPECT_EQ(previous.size(), QSize(400, 300));
    EXPECT_GT(CountPixels(previous, Blue), 50);

    // --rl plots return loss, whose axis title must appear in the SVG text.
    ASSERT_EQ(Plot({doc, "--rl", "-o", Out("plot.svg")}), 0);
    QFile svg(QString::fromStdString(Out("plot.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray bytes = svg.readAll();
    EXPECT_TRUE(QSvgRenderer(bytes).isValid());
    EXPECT_TRUE(bytes.contains("Return loss (dB)"));
    EXPECT_TRUE(bytes.contains(">10</text>"));  // an x tick at 10 MHz
}

// --limit: the Bode-Fano limit of the step's loads over the band, dotted and
// labelled; a band without loads draws none and says why.
TEST_F(BandCli, PlotDrawsTheBodeFanoLimit) {
    const std::string doc = MatchDocument(201);
    auto svgText = [this](const char* name) {
        QFile svg(QString::fromStdString(Out(name)));
        EXPECT_TRUE(svg.open(QIODevice::ReadOnly));
        return svg.readAll();
    };
    std::string err;
    ASSERT_EQ(Plot({doc, "--step", "0", "-o", Out("plain.svg")}, &err), 0) << err;
    EXPECT_FALSE(svgText("plain.svg").contains("Fano limit"));
    // A band of 6 to 12 MHz lies inside the loads' 5 to 15 MHz, so a limit is drawn with no
    // message.
    ASSERT_EQ(Plot({doc, "--step", "0", "--limit", "6:12", "-o", Out("limit.svg")}, &err), 0);
    EXPECT_EQ(err, "");
    const QByteArray bytes = svgText("limit.svg");
    EXPECT_TRUE(QSvgRenderer(bytes).isValid());
    EXPECT_TRUE(bytes.contains("Bode\u2013Fano limit"));
    // 20 to 30 MHz has no loads: the command still exits 0, but it explains on stderr and draws no
    // limit.
    ASSERT_EQ(Plot({doc, "--limit", "20:30", "-o", Out("none.svg")}, &err), 0);
    EXPECT_NE(err.find("no Bode-Fano limit drawn"), std::string::npos) << err;
    EXPECT_FALSE(svgText("none.svg").contains("Fano limit"));
}

TEST_F(BandCli, PlotUsageErrors) {
    const std::string doc = MatchDocument(3);
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string mentions;
    };
    // Each case pairs arguments with an exit code and a word stderr must contain. The document has
    // three steps, so --step 3 is past the last one, 2; a missing file gives code 2, the others 1.
    const Case cases[] = {
        {{doc, "-o", "x.png", "--step", "3"}, 1, "last step, 2"},
        {{doc, "-o", "x.png", "--rl", "--gamma"}, 1, "exclude"},
        {{doc, "-o", "x.png", "--rl", "--log"}, 1, "--log"},
        {{doc, "-o", "x.png", "--limit", "3:2"}, 1, "--limit"},
        {{doc, "-o", "x.jpg"}, 1, "x.jpg"},
        {{doc, "-o", "x.png", "--size", "0x10"}, 1, "--size"},
        {{doc}, 1, "no output"},
        {{Out("missing.vtdc"), "-o", "x.png"}, 2, "missing.vtdc"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(Plot(c.args, &err), c.code) << c.mentions;
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
        // Every failure reports on exactly one line of stderr.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

}  // namespace
