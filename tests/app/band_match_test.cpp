#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "band/band_summary.h"
#include "band/response_plot.h"
#include "calc/element.h"
#include "calc/impedance.h"
#include "calc/transformation_type.h"
#include "commands/menu_bar.h"
#include "match/band_optimizer.h"
#include "match/bode_fano.h"
#include "shell/app.h"
#include "text/number_text.h"
#include "windows/band_match_page.h"
#include "windows/band_plot_canvas.h"
#include "windows/band_plot_window.h"
#include "windows/document_view.h"
#include "windows/match_dialog.h"
#include "windows/place_beside.h"
#include "windows/smith_chart_class.h"
#include "windows/window1.h"

namespace {

bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QTest::qWait(5);
    return done();
}

bool Near(QRgb c, vantorel::Rgb want) {
    return std::abs(qRed(c) - want.r) < 30 && std::abs(qGreen(c) - want.g) < 30 &&
           std::abs(qBlue(c) - want.b) < 30;
}

int PixelsNear(const QImage& image, vantorel::Rgb want) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) n += Near(image.pixel(x, y), want);
    }
    return n;
}

class BandMatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window_ = std::make_unique<Window1>();
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    // A short HF vertical: resistance rising and reactance crossing zero
    // across 13 to 15 MHz.
    void SetSweep(int loads = 21) {
        std::vector<double> f, r, x;
        for (int i = 0; i < loads; ++i) {
            const double t = static_cast<double>(i) / (loads - 1);
            f.push_back(13 + 2 * t);
            r.push_back(31 + 14 * t);
            x.push_back(-38 + 62 * t);
        }
        window_->UpdatePoints(f, r, x);
    }

    // A load of one reactance, 35 ohms in series with 0.2 uH across 13 to
    // 15 MHz: its Bode-Fano limit holds, so it is shown.
    void SetInductiveSweep(int loads = 21) {
        std::vector<double> f, r, x;
        for (int i = 0; i < loads; ++i) {
            f.push_back(13 + 2.0 * i / (loads - 1));
            r.push_back(35);
            x.push_back(2 * M_PI * f.back() * 0.2);
        }
        window_->UpdatePoints(f, r, x);
    }

    template <typename T>
    static T* Child(QWidget* parent, const char* name) {
        T* widget = parent->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    MatchDialog* Dialog() const {
        for (MatchDialog* d : window_->findChildren<MatchDialog*>(QStringLiteral("MatchDialog"))) {
            if (d->isVisible()) return d;
        }
        return nullptr;
    }

    // Tools > Match..., then the Band page by its tab.
    BandMatchPage* OpenBandPage() {
        window_->Menus()->UpdateEnabling();
        window_->Menus()->Item(QStringLiteral("ToolsMatch"))->trigger();
        MatchDialog* dialog = Dialog();
        if (dialog == nullptr) return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        auto* pages = Child<QTabWidget>(dialog, "MatchPages");
        QTabBar* bar = pages->tabBar();
        EXPECT_EQ(bar->tabText(1), "Band");
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
        EXPECT_EQ(pages->currentIndex(), 1);
        return dialog->BandPage();
    }

    static void Type(QWidget* field, const QString& text) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }

    static void ClickRow(QTableWidget* table, int row) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualItemRect(table->item(row, 0)).center());
    }

    QString ResultCell(int row, int column) const {
        auto* table = Child<QTableView>(window_.get(), "PointsListbox");
        return table->model()->index(row, column).data().toString();
    }

    App app_;
    std::unique_ptr<Window1> window_;
};

// The road a user takes: the band, a search, a row previewed on the chart
// and in the band plot with the Bode-Fano limit, Return appends it as one
// change, one Ctrl+Z takes it back; every figure shown is what the appended
// network does.
TEST_F(BandMatchTest, OptimisePreviewAppendUndo) {
    SetInductiveSweep();
    window_->Menus()->Item(QStringLiteral("ViewBandPlot"))->trigger();
    auto* plot = window_->findChild<BandPlotWindow*>();
    ASSERT_NE(plot, nullptr);
    BandMatchPage* page = OpenBandPage();
    ASSERT_NE(page, nullptr);
    MatchDialog* dialog = Dialog();

    // The widest run of loads within the SWR circle is proposed.
    const vantorel::BandSummary& run = window_->Doc().BandSummaries()[0];
    ASSERT_TRUE(run.HasBand());
    ASSERT_LT(run.bandLowMHz, run.bandHighMHz);
    EXPECT_EQ(Child<QLineEdit>(page, "BandLowField")->text().toStdString(),
              vantorel::GeneralNumberText(run.bandLowMHz));
    EXPECT_EQ(Child<QLineEdit>(page, "BandHighField")->text().toStdString(),
              vantorel::GeneralNumberText(run.bandHighMHz));
    EXPECT_EQ(Child<QSpinBox>(page, "BandMaxPartsSpin")->value(), 4);
    EXPECT_EQ(Child<QComboBox>(page, "BandSeriesPopup")->currentText(), "E24");
    EXPECT_EQ(Child<QComboBox>(page, "BandObjectivePopup")->currentText(), "Smallest worst SWR");

    Type(Child<QLineEdit>(page, "BandLowField"), QStringLiteral("13.5"));
    Type(Child<QLineEdit>(page, "BandHighField"), QStringLiteral("14.5"));
    auto* parts = Child<QSpinBox>(page, "BandMaxPartsSpin");
    parts->setFocus();
    QTest::keyClick(parts, Qt::Key_Down);
    ASSERT_EQ(parts->value(), 3);
    QTest::mouseClick(Child<QPushButton>(page, "OptimiseButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([page] { return !page->Searching(); }, 60000));

    // Exact and E24 ladders of 1 to 3 parts, the lowest worst SWR first,
    // each as many rows as solutions, with its distance from the limit.
    const vantorel::BandOptimizeResult& result = page->Result();
    ASSERT_EQ(result.solutions.size(), 6u);
    EXPECT_EQ(result.bandLowMHz, 13.5);
    EXPECT_EQ(result.bandHighMHz, 14.5);
    ASSERT_FALSE(page->Bound().fits.empty());
    const vantorel::OneReactanceFit& fit = page->Bound().fits.front();
    EXPECT_TRUE(
        Child<QLabel>(page, "BandLimitLabel")
            ->text()
            .startsWith(QStringLiteral("Bode\u2013Fano limit: SWR ") +
                        QString::fromStdString(vantorel::FormatMask(fit.boundSwr, "###.000"))));
    auto* table = Child<QTableWidget>(page, "BandSolutionsTable");
    ASSERT_EQ(table->rowCount(), 6);
    for (int row = 0; row < table->rowCount(); ++row) {
        const auto& s = result.solutions[static_cast<size_t>(row)];
        QStringList texts;
        for (const vantorel::Element& e : s.elements)
            texts << QString::fromStdString(vantorel::ElementResultText(e));
        EXPECT_EQ(table->item(row, 0)->text().toStdString(), vantorel::BandSolutionName(s));
        EXPECT_EQ(table->item(row, 1)->text(), QString::number(s.parts));
        EXPECT_EQ(table->item(row, 2)->text(), texts.join("; "));
        EXPECT_EQ(table->item(row, 3)->text().toStdString(),
                  vantorel::FormatMask(s.worstSwr, "###.000"));
        EXPECT_EQ(table->item(row, 4)->text().toStdString(),
                  vantorel::FormatMask(s.worstSwr - fit.boundSwr, "-##0.000"));
        EXPECT_EQ(table->item(row, 5)->text().toStdString(),
                  vantorel::FormatMask(s.meanMismatchLossDb, "##0.000") + " dB");
        // No network beats the limit.
        EXPECT_GE(s.worstSwr, fit.boundSwr - 1e-9);
        if (row > 0) {
            EXPECT_LE(result.solutions[static_cast<size_t>(row) - 1].worstSwr, s.worstSwr);
        }
    }
    // The limit over the band in the band plot, nothing previewed yet.
    DocumentView* view = &window_->View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->bandLimit().step, 0);
    ASSERT_EQ(view->bandLimit().spans.size(), 1u);
    EXPECT_EQ(view->bandLimit().spans[0].lowMHz, 13.5);
    EXPECT_GT(PixelsNear(plot->Canvas()->grab().toImage(), vantorel::kBoundViolet), 20);
    EXPECT_EQ(PixelsNear(plot->Canvas()->grab().toImage(), MatchDialog::kPreviewColor), 0);

    // A 3-part E24 network, previewed in orange on the chart and the plot.
    int chosenRow = -1;
    for (int row = 0; row < table->rowCount() && chosenRow < 0; ++row) {
        const auto& s = result.solutions[static_cast<size_t>(row)];
        if (s.snapped && s.parts == 3) chosenRow = row;
    }
    ASSERT_GE(chosenRow, 0);
    const vantorel::BandSolution chosen = result.solutions[static_cast<size_t>(chosenRow)];
    ClickRow(table, chosenRow);
    EXPECT_GT(PixelsNear(window_->Canvas()->grab().toImage(), MatchDialog::kPreviewColor), 20);
    EXPECT_GT(PixelsNear(plot->Canvas()->grab().toImage(), MatchDialog::kPreviewColor), 20);
    auto* append = Child<QPushButton>(dialog, "AppendButton");
    EXPECT_TRUE(append->isEnabled());

    // Return in the list presses Append to Chain.
    window_->Doc().SetDirty(false);
    QPointer<MatchDialog> watched(dialog);
    QTest::keyClick(table, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(watched.isNull() || !watched->isVisible());
    const auto& chain = window_->Doc().Chain();
    ASSERT_EQ(chain.size(), chosen.elements.size());
    for (size_t i = 0; i < chain.size(); ++i) EXPECT_EQ(chain[i], chosen.elements[i]);
    EXPECT_EQ(view->preview().store, nullptr);
    // The band plot goes on showing the limit of the band the network was
    // found for, which a check box hides.
    ASSERT_EQ(view->bandLimit().spans.size(), 1u);
    EXPECT_EQ(view->bandLimit().owner, view);
    auto* limitBox = Child<QCheckBox>(plot, "BandLimitCheckBox");
    EXPECT_TRUE(limitBox->isVisible());
    EXPECT_GT(PixelsNear(plot->Canvas()->grab().toImage(), vantorel::kBoundViolet), 20);
    EXPECT_EQ(PixelsNear(plot->Canvas()->grab().toImage(), MatchDialog::kPreviewColor), 0);
    EXPECT_EQ(window_->ChangeName(false), "Append " + vantorel::BandSolutionName(chosen));

    // The figures shown are what the chain now does: every load's SWR in
    // the results table, and the worst over the band to 1e-9.
    const auto& store = window_->Doc().Store();
    const int last = store.HighestSet();
    EXPECT_EQ(window_->TransformationsSelection(), last);
    double worst = 0;
    for (size_t i = 0; i < store.PointCount(); ++i) {
        EXPECT_EQ(ResultCell(static_cast<int>(i), 3).toStdString(),
                  vantorel::FormatMask(chosen.swr[i], "###.000"));
        double r = 0, x = 0;
        store.PointOhms(last, i, 50, r, x);
        const double swr = vantorel::ComputeSWR(r, x, 50);
        EXPECT_NEAR(swr, chosen.swr[i], 1e-9);
        const double f = store.Freqs(0)[i];
        if (f >= 13.5 && f <= 14.5) worst = std::max(worst, swr);
    }
    EXPECT_NEAR(worst, chosen.worstSwr, 1e-9);

    // One Ctrl+Z takes the whole network back.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    window_->Menus()->UpdateEnabling();
    QTest::keyClick(window_.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(window_->Doc().Chain().empty());
    EXPECT_EQ(window_->TransformationsList()->count(), 1);
    EXPECT_GT(PixelsNear(plot->Canvas()->grab().toImage(), vantorel::kBoundViolet), 20);
    QTest::mouseClick(limitBox, Qt::LeftButton);
    EXPECT_EQ(PixelsNear(plot->Canvas()->grab().toImage(), vantorel::kBoundViolet), 0);
}

// An antenna across its resonance is no one-reactance load: the best fit is
// far off, so neither the page nor the band plot offers its limit as one.
TEST_F(BandMatchTest, NoLimitForLoadsNoOneReactanceModelFits) {
    SetSweep();
    window_->Menus()->Item(QStringLiteral("ViewBandPlot"))->trigger();
    auto* plot = window_->findChild<BandPlotWindow*>();
    ASSERT_NE(plot, nullptr);
    BandMatchPage* page = OpenBandPage();
    ASSERT_NE(page, nullptr);
    Type(Child<QLineEdit>(page, "BandLowField"), QStringLiteral("13"));
    Type(Child<QLineEdit>(page, "BandHighField"), QStringLiteral("15"));
    Type(Child<QSpinBox>(page, "BandMaxPartsSpin"), QStringLiteral("1"));
    QTest::mouseClick(Child<QPushButton>(page, "OptimiseButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([page] { return !page->Searching(); }, 60000));
    ASSERT_FALSE(page->Bound().fits.empty());
    EXPECT_GT(page->Bound().fits.front().fitError, vantorel::kMaxTrustedFitError);
    EXPECT_TRUE(Child<QLabel>(page, "BandLimitLabel")
                    ->text()
                    .startsWith(QStringLiteral("No Bode\u2013Fano limit: the loads are not of a "
                                               "one-reactance kind")));
    auto* table = Child<QTableWidget>(page, "BandSolutionsTable");
    ASSERT_GT(table->rowCount(), 0);
    EXPECT_EQ(table->item(0, 4)->text(), QString());
    EXPECT_EQ(PixelsNear(plot->Canvas()->grab().toImage(), vantorel::kBoundViolet), 0);
}

// The stub family alone: every network starts with a shunt stub across the
// step; with no family chosen the page says so.
TEST_F(BandMatchTest, StubLaddersOnRequest) {
    SetInductiveSweep();
    BandMatchPage* page = OpenBandPage();
    ASSERT_NE(page, nullptr);
    Type(Child<QSpinBox>(page, "BandMaxPartsSpin"), QStringLiteral("2"));
    QTest::mouseClick(Child<QCheckBox>(page, "BandLadderCheckBox"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(page, "OptimiseButton"), Qt::LeftButton);
    EXPECT_EQ(Child<QLabel>(page, "BandProblemsLabel")->text(),
              "Cannot optimise: choose at least one kind of network");
    QTest::mouseClick(Child<QCheckBox>(page, "BandStubCheckBox"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(page, "OptimiseButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([page] { return !page->Searching(); }, 60000));
    const vantorel::BandOptimizeResult& result = page->Result();
    ASSERT_EQ(result.solutions.size(), 4u);  // exact and E24, one and two parts
    for (const vantorel::BandSolution& s : result.solutions) {
        EXPECT_EQ(s.family.rfind("stub", 0), 0u) << s.family;
        const int kind = s.elements.front().type;
        EXPECT_TRUE(kind == vantorel::element_code::kOpenStub ||
                    kind == vantorel::element_code::kShortedStub);
        EXPECT_NE(vantorel::BandSolutionName(s).find("stub ladder"), std::string::npos);
    }
}

// Closed and opened again, the dialog shows the networks it found, as it
// left them; once the document has changed (a network appended) they are
// gone.
TEST_F(BandMatchTest, ReopenedTheBandPageShowsItsNetworksUntilTheDocumentChanges) {
    SetInductiveSweep();
    BandMatchPage* page = OpenBandPage();
    ASSERT_NE(page, nullptr);
    Type(Child<QSpinBox>(page, "BandMaxPartsSpin"), QStringLiteral("2"));
    Type(Child<QLineEdit>(page, "BandLowField"), QStringLiteral("13.2"));
    QTest::mouseClick(Child<QPushButton>(page, "OptimiseButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([page] { return !page->Searching(); }, 60000));
    const int rows = Child<QTableWidget>(page, "BandSolutionsTable")->rowCount();
    ASSERT_GT(rows, 1);
    ClickRow(Child<QTableWidget>(page, "BandSolutionsTable"), 1);
    const std::vector<vantorel::Element> chosen = page->Result().solutions[1].elements;
    QTest::mouseClick(Child<QPushButton>(Dialog(), "CloseButton"), Qt::LeftButton);
    EXPECT_TRUE(WaitFor([this] { return Dialog() == nullptr; }, 5000));
    EXPECT_EQ(window_->View().preview().store, nullptr);

    page = OpenBandPage();
    ASSERT_NE(page, nullptr);
    auto* table = Child<QTableWidget>(page, "BandSolutionsTable");
    EXPECT_EQ(table->rowCount(), rows);
    EXPECT_EQ(Child<QLineEdit>(page, "BandLowField")->text(), "13.2");
    EXPECT_EQ(Child<QSpinBox>(page, "BandMaxPartsSpin")->value(), 2);
    ASSERT_NE(page->Selected(), nullptr);
    EXPECT_EQ(page->Selected()->elements, chosen);
    EXPECT_NE(window_->View().preview().store, nullptr);  // previewed again
    QTest::mouseClick(Child<QPushButton>(Dialog(), "AppendButton"), Qt::LeftButton);
    ASSERT_EQ(window_->Doc().Chain(), chosen);

    page = OpenBandPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Child<QTableWidget>(page, "BandSolutionsTable")->rowCount(), 0);
}

// A long search (thousands of loads, six parts, E96, the line family too)
// keeps the window responsive, reports progress and stops on Cancel with no
// networks; the next search runs again.
TEST_F(BandMatchTest, CancelStopsALongSearch) {
    SetSweep(4001);
    BandMatchPage* page = OpenBandPage();
    ASSERT_NE(page, nullptr);
    auto* parts = Child<QSpinBox>(page, "BandMaxPartsSpin");
    Type(parts, QStringLiteral("6"));
    auto* series = Child<QComboBox>(page, "BandSeriesPopup");
    series->setCurrentIndex(series->count() - 1);
    ASSERT_EQ(series->currentText(), "E96");
    QTest::mouseClick(Child<QCheckBox>(page, "BandLineCheckBox"), Qt::LeftButton);
    auto* optimise = Child<QPushButton>(page, "OptimiseButton");
    auto* cancel = Child<QPushButton>(page, "BandCancelButton");
    auto* progress = Child<QProgressBar>(page, "BandProgressBar");
    EXPECT_FALSE(cancel->isEnabled());
    QTest::mouseClick(optimise, Qt::LeftButton);
    ASSERT_TRUE(page->Searching());
    EXPECT_FALSE(optimise->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());
    // The user interface thread goes on: progress arrives while it runs.
    EXPECT_TRUE(WaitFor([progress] { return progress->maximum() > 0; }, 20000));
    ASSERT_TRUE(page->Searching());

    QElapsedTimer stopping;
    stopping.start();
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([page] { return !page->Searching(); }, 10000));
    RecordProperty("cancel_ms", static_cast<int>(stopping.elapsed()));
    EXPECT_TRUE(page->Result().cancelled);
    EXPECT_EQ(Child<QTableWidget>(page, "BandSolutionsTable")->rowCount(), 0);
    EXPECT_EQ(Child<QLabel>(page, "BandProblemsLabel")->text(), "Search cancelled.");
    EXPECT_TRUE(optimise->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());

    // Closing the dialog during a search stops it too.
    QTest::mouseClick(optimise, Qt::LeftButton);
    ASSERT_TRUE(page->Searching());
    QPointer<MatchDialog> dialog(Dialog());
    QTest::mouseClick(Child<QPushButton>(dialog, "CloseButton"), Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&dialog] { return dialog.isNull(); }, 10000));
}

TEST_F(BandMatchTest, ABadBandSaysWhyAndSearchesNothing) {
    // No load within the SWR circle: the loads' whole range is proposed.
    std::vector<double> f{13, 14, 15}, r{5, 6, 7}, x{0, 1, 2};
    window_->UpdatePoints(f, r, x);
    BandMatchPage* page = OpenBandPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Child<QLineEdit>(page, "BandLowField")->text(), "13");
    EXPECT_EQ(Child<QLineEdit>(page, "BandHighField")->text(), "15");
    Type(Child<QLineEdit>(page, "BandLowField"), QStringLiteral("20"));
    Type(Child<QLineEdit>(page, "BandHighField"), QStringLiteral("30"));
    // Return in a band field starts the search.
    QTest::keyClick(Child<QLineEdit>(page, "BandHighField"), Qt::Key_Return);
    EXPECT_FALSE(page->Searching());
    EXPECT_TRUE(Child<QLabel>(page, "BandProblemsLabel")->text().startsWith("Cannot optimise: "));
    EXPECT_TRUE(Dialog() != nullptr);
    EXPECT_TRUE(window_->Doc().Chain().empty());
}

// The single-frequency page takes a typed frequency (the nearest load, said
// so); Return there does not append, Return in the list does.
TEST_F(BandMatchTest, TypedDesignFrequencyAndReturn) {
    SetSweep(5);  // 13, 13.5, 14, 14.5, 15
    QApplication::processEvents();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    window_->Menus()->UpdateEnabling();
    QTest::keyClick(window_.get(), Qt::Key_M, Qt::ControlModifier);
    MatchDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    auto* freqs = Child<QComboBox>(dialog, "DesignFreqPopup");
    auto* note = Child<QLabel>(dialog, "DesignFreqNote");
    ASSERT_EQ(freqs->currentText(), "14");
    auto* table = Child<QTableWidget>(dialog, "SolutionsTable");
    ClickRow(table, 0);

    Type(freqs->lineEdit(), QStringLiteral("14.6"));
    QTest::keyClick(freqs->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(freqs->currentIndex(), 3);
    EXPECT_EQ(freqs->currentText(), "14.5");
    EXPECT_EQ(note->text(), "nearest load to 14.6 MHz");
    EXPECT_TRUE(window_->Doc().Chain().empty());
    // The proposals now match at 14.5 MHz.
    for (const auto& s : dialog->Result().solutions) {
        if (!s.snapped) {
            EXPECT_NEAR(s.swr[3], 1, 1e-9);
        }
    }
    Type(freqs->lineEdit(), QStringLiteral("13"));
    QTest::keyClick(freqs->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(freqs->currentIndex(), 0);
    EXPECT_TRUE(note->text().isEmpty());

    // Four significant digits with a prefix, the exact value in the tooltip.
    ClickRow(table, 0);
    const QTableWidgetItem* band = table->item(0, 5);
    const auto& s = dialog->Result().solutions[0];
    if (s.hasBand) {
        EXPECT_EQ(band->text().toStdString(), vantorel::FrequencyText(s.bandLowMHz) + " to " +
                                                  vantorel::FrequencyText(s.bandHighMHz));
    }
    EXPECT_EQ(table->item(0, 3)->toolTip().toStdString(), vantorel::GeneralNumberText(s.worstSwr));

    const vantorel::MatchSolution chosen = s;
    QTest::keyClick(table, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(window_->Doc().Chain().size(), chosen.elements.size());
    EXPECT_EQ(window_->Doc().Chain().front(), chosen.elements.front());
}

// The list takes the room the dialog is given.
TEST_F(BandMatchTest, TheListFillsTheDialog) {
    SetSweep(5);
    window_->activateWindow();
    window_->Menus()->UpdateEnabling();
    QTest::keyClick(window_.get(), Qt::Key_M, Qt::ControlModifier);
    MatchDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    auto* table = Child<QTableWidget>(dialog, "SolutionsTable");
    // Nothing but the page's frame between the list and the buttons.
    auto* append = Child<QPushButton>(dialog, "AppendButton");
    const int below = append->mapTo(dialog, QPoint(0, 0)).y() -
                      table->mapTo(dialog, QPoint(0, table->height())).y();
    EXPECT_LT(below, 40);
    const QSize before = table->size();
    dialog->resize(dialog->size() + QSize(120, 200));
    QApplication::processEvents();
    EXPECT_EQ(table->height(), before.height() + 200);
    EXPECT_EQ(table->width(), before.width() + 120);
}

struct PlaceCase {
    const char* what;
    QSize size;
    QRect avoid, screen;
    QRect want;
};

TEST(PlaceBeside, BesideTheChartWhereThereIsRoom) {
    const QRect screen(0, 0, 1920, 1080);
    const PlaceCase cases[] = {
        {"right", {600, 400}, {100, 100, 500, 500}, screen, {608, 100, 600, 400}},
        {"left: no room right", {600, 400}, {1200, 100, 500, 500}, screen, {592, 100, 600, 400}},
        {"below: no room on either side",
         {900, 300},
         {600, 100, 500, 500},
         screen,
         {600, 608, 900, 300}},
        {"kept on the screen's bottom edge",
         {600, 400},
         {100, 900, 500, 150},
         screen,
         {608, 680, 600, 400}},
        // No side has room: the least of the chart covered (below, held at
        // the screen's edges).
        {"least covered", {700, 500}, {300, 50, 444, 444}, {0, 0, 800, 600}, {100, 100, 700, 500}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect placed = PlaceBeside(c.size, c.avoid, c.screen);
        EXPECT_EQ(placed, c.want);
        EXPECT_TRUE(c.screen.contains(placed));
    }
}

}  // namespace
