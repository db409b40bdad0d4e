/*
 * Checks printing and copying of the chart window. LayoutTable's placement of table text is
 * checked directly: four columns, the headings repeated on each page, and pages breaking by
 * height. PrintChartAndTable's chart size is checked in points on a PDF writer. The PrintTest
 * fixture drives Window1's print and copy actions through the shell fixture's services stub, which
 * counts page-setup and print dialogs and holds their answers, the page range and the clipboard
 * image. The stub writes the printout to printPath, and the tests count PDF page and image markers
 * in that file.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <vector>

#include "calc/data_set_store.h"
#include "chart/smith_chart.h"
#include "commands/menu_bar.h"
#include "document/document.h"
#include "pdf_text_support.h"
#include "shell_test_support.h"
#include "summary_page.h"
#include "windows/chart_printer.h"
#include "windows/smith_chart_class.h"
#include "windows/window1.h"

namespace {

using chart_printer::LayoutTable;
using chart_printer::PrintedText;
using chart_printer::TableRow;

TEST(ChartPrinterLayout, ColumnsHeadingsAndMasks) {
    // Two rows give 12 texts: four headings, then four cells per row, in reading order.
    const std::vector<TableRow> rows = {{"0.5", "-12.5", "-12.5", "0.5"},
                                        {"14.2", "abc", "", "inf"}};
    const double h = 14;
    const std::vector<PrintedText> lines = LayoutTable(rows, 540, 720, h);
    ASSERT_EQ(lines.size(), 12u);
    const double columns[4] = {36, 162, 288, 414};
    // Values print with three decimals and no leading zero ("0.5" gives ".500"). Text that is not
    // a number ("abc") and empty text both print as ".000", while "inf" passes through unchanged.
    const char* const expected[12] = {"Frequency MHz",
                                      "Resistance \u03A9",
                                      "Reactance \u03A9",
                                      "SWR",  // headings
                                      ".500",
                                      "-12.500",  // a negative resistance keeps its sign
                                      "-12.500",
                                      ".500",  // masks
                                      "14.200",
                                      ".000",
                                      ".000",
                                      "inf"};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, QString::fromUtf8(expected[i])) << i;
        // In a 540-point width the columns start at 36 and step by 126, which is (540 - 36) / 4.
        EXPECT_EQ(lines[i].x, columns[i % 4]) << i;
        // i / 4 is the text row, headings being row 0. For example, i = 5 is the first data row,
        // at 36 + 14 = 50.
        EXPECT_EQ(lines[i].y, 36 + h * static_cast<double>(i / 4)) << i;
        EXPECT_EQ(lines[i].page, 1) << i;
    }
}

TEST(ChartPrinterLayout, EveryPageStartsWithTheHeadings) {
    // Page height 100, line 10: rows at 46, 56, 66, 76, 86; after the fifth
    // y = 96 >= 90 and the page ends.
    const double h = 10;
    struct Case {
        size_t rows;
        int lastPage;
    } const cases[] = {{5, 1}, {6, 2}, {10, 2}, {11, 3}};
    for (const Case& c : cases) {
        const std::vector<TableRow> rows(c.rows, TableRow{"1", "2", "3", "4"});
        const std::vector<PrintedText> lines = LayoutTable(rows, 540, 100, h);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().page, c.lastPage) << c.rows;
        int page = 0;
        size_t rowsSeen = 0;
        // Steps one text row at a time; lines[i] is the row's first column.
        for (size_t i = 0; i < lines.size(); i += 4) {
            // A page change must come with the heading row at the top margin, with the first data
            // row one line below it.
            if (lines[i].page != page) {
                page = lines[i].page;
                EXPECT_EQ(lines[i].text, "Frequency MHz") << c.rows;
                EXPECT_EQ(lines[i].y, 36);
                ASSERT_LT(i + 4, lines.size());
                EXPECT_EQ(lines[i + 4].y, 36 + h);
                continue;
            }
            ++rowsSeen;
            // Every data row lies above the page height less one line, which is the break rule
            // from the comment above.
            EXPECT_LT(lines[i].y, 100 - h);
        }
        // Heading rows are skipped by the continue, so only data rows are counted, and each must
        // appear exactly once.
        EXPECT_EQ(rowsSeen, c.rows);
    }
}

TEST(ChartPrinterPages, TheChartFillsThePageInPoints) {
    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath("page.pdf"));
    // The writer runs at 600 dpi, yet the chart's geometry below is expected in points.
    writer.setResolution(600);
    // 8 x 10 inches of paintable page: 576 x 720 points.
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(8, 10), QPageSize::Inch),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    vantorel::SmithChart chart;
    vantorel::DataSetStore store;
    // An empty store with the empty fourth argument still prints the chart page, and the call
    // returns 1.
    EXPECT_EQ(chart_printer::PrintChartAndTable(writer, chart, store, {}), 1);
    // The centre is half of 576 x 720, and the zero radius is 0.892 of the half width, about 256.9
    // points.
    EXPECT_NEAR(chart.centerX, 288, 0.5);
    EXPECT_NEAR(chart.centerY, 360, 0.5);
    EXPECT_NEAR(chart.zeroRadius, 0.892 * 288, 0.5);
}

// Provides a shown Window1 over the shell fixture's app, services and dir. Waiting for exposure
// lets grab() and printing draw the real widget.
class PrintTest : public shell_test::ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        window = std::make_unique<Window1>(app.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        // The window is released before the fixture's own teardown, while app is still there.
        window.reset();
        ShellFixture::TearDown();
    }

    // Loads count points at 1, 2, ... MHz of 25 + i - j12.5 ohms. For example, SetLoads(2) gives
    // 25 - j12.5 and 26 - j12.5.
    void SetLoads(int count) {
        std::vector<double> fs, rs, xs;
        for (int i = 0; i < count; ++i) {
            fs.push_back(1 + i);
            rs.push_back(25 + i);
            xs.push_back(-12.5);
        }
        window->UpdatePoints(fs, rs, xs);
    }

    // How often `pattern` occurs in the printout's PDF.
    int InPrintout(const char* pattern) const {
        QFile pdf(services.printPath);
        // A missing file counts as no match, which is how a cancelled print shows up as 0 pages.
        if (!pdf.open(QIODevice::ReadOnly)) return 0;
        // Latin-1 maps each byte to one character, so the binary parts of the PDF still load and
        // the regex scans every byte.
        const QString text = QString::fromLatin1(pdf.readAll());
        return static_cast<int>(text.count(QRegularExpression(QString::fromLatin1(pattern))));
    }
    // The lookahead drops "/Pages" and longer names, so only leaf page objects are counted.
    int PrintedPages() const { return InPrintout("/Type\\s*/Page(?![s\\w])"); }
    // Pictures in the printout: the chart page draws its grid as one.
    int PrintedPictures() const { return InPrintout("/Subtype\\s*/Image"); }

    QImage ScreenChart() const {
        // Converting to RGB32 lets screen and clipboard images compare equal regardless of their
        // pixel formats.
        return window->Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<Window1> window;
};

TEST_F(PrintTest, FirstPrintAsksForThePageSetupAndEmptyDocumentIsOnePage) {
    // The stubbed page-setup dialog returns this setup string.
    services.pageSetupAnswer = QStringLiteral("size=0;orientation=1;margins=5,5,5,5");
    EXPECT_TRUE(window->FilePrint_Action());
    EXPECT_EQ(services.pageSetups, 1);
    EXPECT_EQ(services.printDialogs, 1);
    EXPECT_EQ(services.lastSetup.setupString, services.pageSetupAnswer);
    // The setup dialog is asked for at most 72 dpi in both directions.
    EXPECT_EQ(services.lastSetup.maxHorizontalResolution, 72);
    EXPECT_EQ(services.lastSetup.maxVerticalResolution, 72);
    // An accepted setup is stored in the settings for the next print.
    EXPECT_EQ(app->Settings().pageSetup(), services.pageSetupAnswer);
    EXPECT_EQ(PrintedPages(), 1);

    // Later prints keep the set-up; a cancelled print dialog prints nothing.
    QFile::remove(services.printPath);
    services.confirmPrint = false;
    EXPECT_TRUE(window->FilePrint_Action());
    EXPECT_EQ(services.pageSetups, 1);
    EXPECT_EQ(services.printDialogs, 2);
    EXPECT_FALSE(QFile::exists(services.printPath));
}

TEST_F(PrintTest, CancelledPageSetupKeepsTheSettingsAndStillPrints) {
    // A stored setup exists before the first print, so the dialog still opens once and is offered
    // that stored string.
    app->Settings().setPageSetup(QStringLiteral("size=1;orientation=0;margins=10,10,10,10"));
    // When the dialog is declined, the settings keep their old value and printing goes on to the
    // print dialog.
    services.confirmPageSetup = false;
    window->FilePrint_Action();
    EXPECT_EQ(services.pageSetups, 1);
    EXPECT_EQ(app->Settings().pageSetup(), "size=1;orientation=0;margins=10,10,10,10");
    EXPECT_EQ(services.lastSetup.setupString, app->Settings().pageSetup());
    EXPECT_EQ(services.printDialogs, 1);
}

TEST_F(PrintTest, TableRowsRunOverPagesAndTheScreenChartComesBack) {
    SetLoads(120);
    QTest::qWait(20);
    const QImage before = ScreenChart();
    // BackgroundBuilds counts how often the screen chart rebuilt its grid; printing must not add
    // to it.
    const int buildsBefore = window->Canvas()->Chart().BackgroundBuilds();

    window->FilePrint_Action();

    // The chart page and the table pages the layout asks for: A4 with 10 mm
    // margins is 538 x 785 points, less the foot kept for the page number.
    const std::vector<TableRow> rows =
        chart_printer::TableRows(*window->findChild<QAbstractItemView*>("PointsListbox")->model());
    ASSERT_EQ(rows.size(), 120u);
    const auto lines = LayoutTable(rows, 538.58, 785.2 - vantorel::kPageFooterHeight,
                                   chart_printer::TableLineHeight());
    EXPECT_GE(lines.back().page, 2);
    // The chart page is followed by as many table pages as the layout gives.
    EXPECT_EQ(PrintedPages(), 1 + lines.back().page);

    // The page had a chart of its own: the screen's grid was neither
    // replaced nor rebuilt, and the screen shows what it showed.
    EXPECT_EQ(window->Canvas()->Chart().BackgroundBuilds(), buildsBefore);
    const QImage after = ScreenChart();
    // The screen grab after printing must match the one before it pixel for pixel.
    EXPECT_EQ(after, before);
}

TEST_F(PrintTest, ThePageRangeChosenInThePrintDialogIsPrinted) {
    SetLoads(120);
    const std::vector<TableRow> rows =
        chart_printer::TableRows(*window->findChild<QAbstractItemView*>("PointsListbox")->model());
    const auto lines = LayoutTable(rows, 538.58, 785.2 - vantorel::kPageFooterHeight,
                                   chart_printer::TableLineHeight());
    // Page 1 is the chart, so the total is one more than the table's last page.
    const int pages = 1 + lines.back().page;
    ASSERT_GE(pages, 3);

    struct Case {
        QString range;  // as typed into the print dialog
        int pages;      // printed
        bool chart;     // the chart page among them
    } const cases[] = {
        {"", pages, true},
        {"1", 1, true},
        {"2", 1, false},
        {"2-3", 2, false},
        {"1,3", 2, true},
        {QString("2-%1").arg(pages), pages - 1, false},
        {QString::number(pages + 5), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range.toStdString());
        QFile::remove(services.printPath);
        // The ranges are reset per case; an empty range leaves them empty, which prints every
        // page.
        services.printRanges = QPageRanges();
        for (const QString& part : c.range.split(',', Qt::SkipEmptyParts)) {
            const QStringList ends = part.split('-');
            // A part without a dash splits into one piece, so "3" adds 3-3, while "2-3" adds 2-3.
            services.printRanges.addRange(ends.front().toInt(), ends.back().toInt());
        }
        window->FilePrint_Action();
        EXPECT_EQ(PrintedPages(), c.pages);
        // Only the chart page holds an image, so any image means the chart page was among the
        // printed pages.
        EXPECT_EQ(PrintedPictures() > 0, c.chart);
    }
}

// The table pages print the view the window shows: its headings, and its
// values with the screen's decimals.
TEST_F(PrintTest, TablePagesPrintTheHeadingsAndDecimalsOfTheShownView) {
    // Loads of 25 - j12.5 and 26 - j12.5 ohms at Z0 50.
    SetLoads(2);  // 25 - j12.5 and 26 - j12.5 ohms
    struct Case {
        int chartType, valueType;  // popup indexes
        const char* headings[2];
        // For the first load, 1/(25 - j12.5) = (25 + j12.5)/781.25 = .032 + j.016 S, and
        // normalising by 50 gives .5 - j.25 and 1.6 + j.8.
        const char* first[2];  // the first row's two values as printed
    } const cases[] = {
        {0, 0, {"Resistance \u03A9", "Reactance \u03A9"}, {"25.000", "-12.500"}},
        {1, 0, {"Conductance", "Susceptance"}, {".032000", ".016000"}},
        {0, 1, {"Resistance", "Reactance"}, {".5000", "-.2500"}},
        {1, 1, {"Conductance", "Susceptance"}, {"1.600000", ".800000"}},
    };
    auto* chartType = window->findChild<QComboBox*>("ChartTypePopup");
    auto* valueType = window->findChild<QComboBox*>("ResTypePopup");
    const QAbstractItemModel& table =
        *window->findChild<QAbstractItemView*>("PointsListbox")->model();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chartType << " " << c.valueType);
        chartType->setCurrentIndex(c.chartType);
        valueType->setCurrentIndex(c.valueType);
        // The style is taken from what the window shows after the popups change, not from the
        // case's indexes.
        const auto style =
            chart_printer::PrintedTableStyle(window->ShownChartType(), window->ShownValueType());
        // The footer is not subtracted here; two rows fit on one page either way, so there are 12
        // texts.
        const auto lines = LayoutTable(chart_printer::TableRows(table), 538.58, 785.2,
                                       chart_printer::TableLineHeight(), style);
        ASSERT_EQ(lines.size(), 12u);
        EXPECT_EQ(lines[0].text, "Frequency MHz");
        EXPECT_EQ(lines[1].text, QString::fromUtf8(c.headings[0]));
        EXPECT_EQ(lines[2].text, QString::fromUtf8(c.headings[1]));
        EXPECT_EQ(lines[3].text, "SWR");
        EXPECT_EQ(lines[5].text, QString::fromUtf8(c.first[0]));
        EXPECT_EQ(lines[6].text, QString::fromUtf8(c.first[1]));
        // Apart from the designed ohm view, a printed value is the text
        // the screen shows.
        if (c.chartType != 0 || c.valueType != 0) {
            // Column 1 of the model is the first value and column 2 the second; the trimmed screen
            // text must match the print exactly.
            EXPECT_EQ(lines[5].text, table.data(table.index(0, 1)).toString().trimmed());
            EXPECT_EQ(lines[6].text, table.data(table.index(0, 2)).toString().trimmed());
        }
    }
}

// A printout says what it shows: page 1 is captioned with the document's
// name, Z0, the SWR circle, the step, the chain and the band summary; every
// page is numbered; a PDF printout is titled with the document's name.
TEST_F(PrintTest, ThePrintoutExplainsItself) {
    SetLoads(120);
    // The 100 pF value prints as "100.0 pF". The 0.1 uH prints in nanohenries as "100.0 nH".
    window->UpdateTransformation(-1, 1, 100, 0);  // shunt capacitor, 100 pF
    window->UpdateTransformation(-1, 2, 0.1, 0);  // series inductor, 0.1 uH
    const QString file = dir.filePath("tuned antenna.vtdc");
    // Saving gives the document the name used for the caption and the PDF title.
    ASSERT_TRUE(window->SaveToFile(file));

    window->FilePrint_Action();
    // The PDF text is flattened so that captions split across text runs can be matched as plain
    // substrings.
    const QString text = pdf_test::Flat(pdf_test::Text(services.printPath));
    const int pages = PrintedPages();
    ASSERT_GE(pages, 3);
    for (const QString& expected :
         {QStringLiteral("tuned antenna.vtdc"), QStringLiteral("Z0 50 \u03A9"),
          QStringLiteral("SWR circle 2"), QStringLiteral("Step shown:"),
          QStringLiteral("1 Shunt Capacitor 100.0 pF"),
          QStringLiteral("2 Series Inductor 100.0 nH"), QStringLiteral("Band: Worst SWR"),
          QStringLiteral("Page 1 of %1").arg(pages), QStringLiteral("Page %1 of %1").arg(pages)}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();
    }
    EXPECT_EQ(pdf_test::Info(services.printPath, "Title"), "tuned antenna.vtdc");

    // Print Summary: one page with the caption, the chart and the band plot.
    QFile::remove(services.printPath);
    ASSERT_TRUE(window->Menus()->Item("FilePrintSummary") != nullptr);
    // The enabling must be refreshed before the item's state is read, since the loads and chain
    // were added after the menus were built.
    window->Menus()->UpdateEnabling();
    ASSERT_TRUE(window->Menus()->Item("FilePrintSummary")->isEnabled());
    window->Menus()->Item("FilePrintSummary")->trigger();
    EXPECT_EQ(PrintedPages(), 1);
    EXPECT_GT(PrintedPictures(), 0);  // the chart's grid
    const QString summary = pdf_test::Flat(pdf_test::Text(services.printPath));
    for (const char* expected : {"tuned antenna.vtdc", "1 Shunt Capacitor 100.0 pF",
                                 "2 Series Inductor 100.0 nH", "Page 1 of 1", "SWR"}) {
        EXPECT_TRUE(summary.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                   << summary.toStdString();
    }
    EXPECT_EQ(pdf_test::Info(services.printPath, "Title"), "tuned antenna.vtdc");
}

// The printed summary shows the document's markers on its chart and its
// band plot, as the screen does; without markers it is as before.
TEST(PrintSummaryPage, ShowsTheMarkers) {
    vantorel::Document document;
    std::vector<double> f{100, 150, 200}, r{20, 50, 80}, x{-30, 0, 30};
    document.UpdatePoints(f, r, x);
    // Draws a fresh summary page with a new chart each time and counts the pixels that exactly
    // match the marker colour.
    const auto page = [&document] {
        QImage image(600, 800, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        vantorel::SmithChart chart;
        vantorel::DrawSummaryPage(painter, 600, 800, document, chart, {"markers"}, 1);
        painter.end();
        int marked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                marked +=
                    image.pixel(x, y) == qRgb(vantorel::kMarkerColor.r, vantorel::kMarkerColor.g,
                                              vantorel::kMarkerColor.b);
        }
        return marked;
    };
    // Without markers no pixel has that colour.
    EXPECT_EQ(page(), 0);
    // The marker at 150 falls on one of the document's frequencies.
    ASSERT_TRUE(document.SetMarkers({150}, "Add Marker"));
    EXPECT_GT(page(), 20);
}

TEST_F(PrintTest, CopyGraphPutsTheChartAtTheControlsSizeOnTheClipboard) {
    // The window gets 100 spare pixels each way around an 800 x 509 canvas.
    window->resize(800 + 100, 509 + 100);
    QTest::qWait(20);
    SetLoads(1);
    QTest::qWait(20);
    SmithChartClass* canvas = window->Canvas();

    EXPECT_TRUE(window->EditCopyGraph_Action());
    ASSERT_EQ(services.copies, 1);
    const QImage copy = services.clipboard;
    // The copy is the size the canvas control has, not a fixed print size.
    EXPECT_EQ(copy.size(), canvas->size());

    // The load (25 - j12.5 ohms at Z0 50) in red.
    double px = 0, py = 0;
    // The location is computed from the load normalised to Z0 50: 25/50 = 0.5 and -12.5/50 =
    // -0.25.
    canvas->Chart().CalcImpedanceLocation(0.5, -0.25, px, py);
    const QColor at = copy.pixelColor(qRound(px), qRound(py));
    EXPECT_GT(at.red(), 200);
    EXPECT_LT(at.green(), 80);
    EXPECT_LT(at.blue(), 80);
    // Apart from pixel format, the copy is identical to the screen.
    EXPECT_EQ(copy.convertToFormat(QImage::Format_RGB32), ScreenChart());
}

}  // namespace
