/*
 * Drives the tolerance window and the band plot of a document window. The fixture builds a fixed
 * two-element network over 41 loads. Each test opens Tools > Tolerance through the menu, types
 * into named fields and clicks Run. The draws run off the user-interface thread, so the tests poll
 * Running() and the result label. Results are read from the yield label, the histogram bins, the
 * progress bar and the spread arrays of the band plot's ResponsePlot. The canvas is grabbed before
 * Plot() is read.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <numeric>

#include "band/response_plot.h"
#include "calc/dissipation.h"
#include "calc/impedance.h"
#include "commands/menu_bar.h"
#include "text/number_text.h"
#include "windows/band_plot_canvas.h"
#include "windows/band_plot_window.h"
#include "windows/tolerance_window.h"
#include "windows/window1.h"

namespace {

class ToleranceWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = std::make_unique<Window1>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The 40 m L-network of the tolerance fixture: 20 - j10 ohms at
        // 7.15 MHz through 0.7678 uH in series and 545.2 pF in shunt.
        std::vector<double> f, r, x;
        // 41 loads 10 kHz apart, from 6.95 to 7.35 MHz. Index 20 is 7.15 MHz, where r = 20 and x =
        // -10; at k = 0, r = 19 and x = -14.
        for (int k = 0; k <= 40; ++k) {
            const double fk = 6.95 + 0.01 * k;
            f.push_back(fk);
            r.push_back(20 + 5 * (fk - 7.15));
            x.push_back(-10 + 20 * (fk - 7.15));
        }
        window->UpdatePoints(f, r, x);
        // The two elements make step 2 the network's output, which ClickRow(2) selects and the
        // later reads of step 2 use.
        window->UpdateTransformation(-1, 2, 0.7678, 0);
        window->UpdateTransformation(-1, 1, 545.2, 0);
        ClickRow(2);
    }

    template <typename T>
    T* Find(QWidget* parent, const char* name) const {
        // Returns null rather than asserting, since the function returns a value; a missing widget
        // is reported by its object name.
        T* widget = parent->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void ClickRow(int row) {
        QListWidget* list = Find<QListWidget>(window.get(), "TransformationsListbox");
        // Clicks the centre of the row's rectangle in the viewport, so the selection goes through
        // the list's own mouse handling.
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
    void Type(QWidget* parent, const char* field, const QString& text) {
        auto* edit = Find<QLineEdit>(parent, field);
        // Select all, then Backspace, empties the field, so the typed text replaces the old value
        // instead of adding to it.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    ToleranceWindow* Open() {
        window->Menus()->Item(QStringLiteral("ToolsTolerance"))->trigger();
        // The tolerance window is looked up as a child of the document window.
        auto* tol = window->findChild<ToleranceWindow*>();
        EXPECT_NE(tol, nullptr);
        if (tol != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(tol));
        }
        return tol;
    }

    std::unique_ptr<Window1> window;
};

// Tools > Tolerance... at 5 %: the band and limit come from the document,
// Run draws off the user-interface thread, and the yield, the histogram of
// the worst SWRs and the band plot's spread behind the nominal curve show.
TEST_F(ToleranceWindowTest, FivePercentShowsYieldHistogramAndSpread) {
    // The limit is typed into the main window, to check that the tolerance window copies it.
    Type(window.get(), "SWRCircleTextField", QStringLiteral("1.28"));
    ToleranceWindow* tol = Open();
    ASSERT_NE(tol, nullptr);
    // The band defaults to the loads' span; the high edge is checked only by its leading text.
    EXPECT_EQ(Find<QLineEdit>(tol, "ToleranceLowField")->text(), "6.95");
    EXPECT_TRUE(Find<QLineEdit>(tol, "ToleranceHighField")->text().startsWith("7.3"));
    EXPECT_EQ(Find<QLineEdit>(tol, "ToleranceLimitField")->text(), "1.28");
    Type(tol, "ToleranceLowField", "7");
    Type(tol, "ToleranceHighField", "7.3");
    Type(tol, "ToleranceSamplesField", "4000");
    QTest::mouseClick(Find<QPushButton>(tol, "ToleranceRunButton"), Qt::LeftButton);
    // QTRY polls with events running until the run has stopped and the label shows a yield, for up
    // to 20 s.
    QTRY_VERIFY_WITH_TIMEOUT(
        !tol->Running() && Find<QLabel>(tol, "ToleranceResultLabel")->text().startsWith("Yield"),
        20000);
    const QString result = Find<QLabel>(tol, "ToleranceResultLabel")->text();
    // The fixture's Monte Carlo gives 0.527 for this design.
    const double yield = result.mid(6, result.indexOf(QLatin1Char('%')) - 7).toDouble();
    // The 4-point margin allows for the randomness of 4000 draws.
    EXPECT_NEAR(yield, 52.7, 4) << result.toStdString();
    const auto& bins = Find<ToleranceHistogram>(tol, "ToleranceHistogram")->Bins();
    // Each of the 4000 draws falls in one bin, and the progress bar ends at the sample count.
    EXPECT_EQ(std::accumulate(bins.begin(), bins.end(), 0), 4000);
    EXPECT_EQ(Find<QProgressBar>(tol, "ToleranceProgressBar")->value(), 4000);

    window->Menus()->Item(QStringLiteral("ViewBandPlot"))->trigger();
    auto* plot = window->findChild<BandPlotWindow*>();
    ASSERT_NE(plot, nullptr);
    QApplication::processEvents();
    plot->Canvas()->grab();
    const vantorel::ResponsePlot& drawn = plot->Canvas()->Plot();
    // One spread value per load, 41 in all.
    ASSERT_EQ(drawn.spreadLow.size(), 41u);
    // At the match the nominal design is near SWR 1 and nearly every draw
    // is worse: the spread lies above the nominal curve there and has a
    // width; at every load it is ordered.
    const double nominal = vantorel::ResponseValue(vantorel::ResponseQuantity::Swr,
                                                   window->Doc().Store().Resistances(2)[20],
                                                   window->Doc().Store().Reactances(2)[20], 50);
    EXPECT_LT(nominal, 1.01);
    EXPECT_GT(drawn.spreadHigh[20], nominal);
    EXPECT_GT(drawn.spreadHigh[20] - drawn.spreadLow[20], 0.01);
    for (size_t i = 0; i < 41; ++i) EXPECT_LE(drawn.spreadLow[i], drawn.spreadHigh[i]) << i;
    // Another step: no spread.
    ClickRow(1);
    // Events are processed so that the plot follows the new selection before it is checked.
    QApplication::processEvents();
    EXPECT_TRUE(plot->Canvas()->Plot().spreadLow.empty());
}

TEST_F(ToleranceWindowTest, CancelStopsTheDrawsAndBadInputSaysWhy) {
    ToleranceWindow* tol = Open();
    ASSERT_NE(tol, nullptr);
    // A 9 to 10 MHz band holds none of the loads, which run from 6.95 to 7.35 MHz, so Run is
    // refused at once with a reason.
    Type(tol, "ToleranceLowField", "9");
    Type(tol, "ToleranceHighField", "10");
    QTest::mouseClick(Find<QPushButton>(tol, "ToleranceRunButton"), Qt::LeftButton);
    EXPECT_EQ(Find<QLabel>(tol, "ToleranceResultLabel")->text(),
              "Cannot analyse: no load lies in the band.");
    Type(tol, "ToleranceLowField", "7");
    // Ten million samples keep the run going long enough for it to still be running when Cancel is
    // clicked.
    Type(tol, "ToleranceSamplesField", "10000000");
    QTest::mouseClick(Find<QPushButton>(tol, "ToleranceRunButton"), Qt::LeftButton);
    EXPECT_TRUE(tol->Running());
    EXPECT_TRUE(Find<QPushButton>(tol, "ToleranceCancelButton")->isEnabled());
    QTest::mouseClick(Find<QPushButton>(tol, "ToleranceCancelButton"), Qt::LeftButton);
    // Cancelling does not stop the run at once: the test polls until it stops, then processes
    // events so the final label and button states arrive.
    QTRY_VERIFY_WITH_TIMEOUT(!tol->Running(), 10000);
    QApplication::processEvents();
    EXPECT_EQ(Find<QLabel>(tol, "ToleranceResultLabel")->text(), "Analysis cancelled.");
    EXPECT_TRUE(Find<QPushButton>(tol, "ToleranceRunButton")->isEnabled());
}

// A refused or cancelled run leaves nothing of the run before on view: no
// histogram, no yield, no spread in the band plot, an empty progress bar.
TEST_F(ToleranceWindowTest, RefusedOrCancelledRunClearsTheLastResult) {
    ToleranceWindow* tol = Open();
    ASSERT_NE(tol, nullptr);
    window->Menus()->Item(QStringLiteral("ViewBandPlot"))->trigger();
    auto* plot = window->findChild<BandPlotWindow*>();
    ASSERT_NE(plot, nullptr);
    auto* histogram = Find<ToleranceHistogram>(tol, "ToleranceHistogram");
    auto* progress = Find<QProgressBar>(tol, "ToleranceProgressBar");
    auto* label = Find<QLabel>(tol, "ToleranceResultLabel");
    // completeRun asserts that a finished 200-draw run filled every view, so expectCleared then
    // proves the clearing and not an empty start.
    const auto completeRun = [&] {
        Type(tol, "ToleranceLowField", "7");
        Type(tol, "ToleranceSamplesField", "200");
        QTest::mouseClick(Find<QPushButton>(tol, "ToleranceRunButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!tol->Running() && label->text().startsWith("Yield"), 20000);
        QApplication::processEvents();
        plot->Canvas()->grab();
        ASSERT_EQ(progress->value(), progress->maximum());
        ASSERT_GT(progress->value(), 0);
        ASSERT_EQ(std::accumulate(histogram->Bins().begin(), histogram->Bins().end(), 0), 200);
        ASSERT_EQ(plot->Canvas()->Plot().spreadLow.size(), 41u);
    };
    const auto expectCleared = [&] {
        QApplication::processEvents();
        plot->Canvas()->grab();
        EXPECT_EQ(std::accumulate(histogram->Bins().begin(), histogram->Bins().end(), 0), 0);
        EXPECT_EQ(progress->value(), 0);
        EXPECT_EQ(label->text().indexOf("Yield"), -1);
        EXPECT_TRUE(plot->Canvas()->Plot().spreadLow.empty());
    };

    completeRun();
    // A low edge of 9 MHz leaves no load in the band, so the refusal must also wipe the run
    // before.
    Type(tol, "ToleranceLowField", "9");
    QTest::mouseClick(Find<QPushButton>(tol, "ToleranceRunButton"), Qt::LeftButton);
    EXPECT_TRUE(label->text().startsWith("Cannot analyse"));
    expectCleared();

    completeRun();
    Type(tol, "ToleranceSamplesField", "10000000");
    QTest::mouseClick(Find<QPushButton>(tol, "ToleranceRunButton"), Qt::LeftButton);
    // Waits until some draws are done, so a partial result exists for the cancel to clear.
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 10000);
    QTest::mouseClick(Find<QPushButton>(tol, "ToleranceCancelButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!tol->Running() && label->text() == "Analysis cancelled.", 10000);
    expectCleared();
}

// A lossy part: the band plot's transducer loss is the mismatch loss plus
// the chain's dissipation, and the band summary says the worst of it.
TEST_F(ToleranceWindowTest, BandPlotShowsTheTransducerLoss) {
    // Replaces element 0 with the same inductance, now with a Q of 100 given at 7 MHz, so the
    // chain dissipates power.
    vantorel::Element coil{2, 0.7678, 0};
    coil.loss.q = 100;
    coil.loss.qMHz = 7;
    window->Doc().UpdateTransformation(0, coil);
    window->Menus()->Item(QStringLiteral("ViewBandPlot"))->trigger();
    auto* plot = window->findChild<BandPlotWindow*>();
    ASSERT_NE(plot, nullptr);
    auto* quantity = Find<QComboBox>(plot, "BandQuantityPopup");
    // Index 3 of the quantity popup is the transducer loss.
    EXPECT_EQ(quantity->itemText(3), "Transducer Loss (dB)");
    quantity->setCurrentIndex(3);
    QApplication::processEvents();
    EXPECT_NE(Find<QLabel>(plot, "BandSummaryLabel")->text().indexOf("transducer loss up to"), -1);
    const vantorel::Document& doc = window->Doc();
    // StepLossDb gives the dissipation in dB at each load, through step 2.
    const std::vector<double> loss = vantorel::StepLossDb(doc.Store(), doc.Chain(), 50, 2);
    const double r = doc.Store().Resistances(2)[20], x = doc.Store().Reactances(2)[20];
    // Resistance and reactance are multiplied by 50 before ComputeGamma with a 50-ohm reference.
    const double g = vantorel::ComputeGamma(50 * r, 50 * x, 50);
    plot->Canvas()->grab();
    const vantorel::ResponsePlot& drawn = plot->Canvas()->Plot();
    // A hit test in the column of 7.15 MHz must land on load 20.
    const auto hit = drawn.HitTest(drawn.XOf(7.15), drawn.Area().top + 1);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->point, 20);
    // Mismatch loss plus dissipation, to within 1e-12. For example, g = 0.1 gives -10·log10(0.99)
    // ≈ 0.0436 dB, plus loss[20].
    EXPECT_NEAR(hit->value, -10 * std::log10(1 - g * g) + loss[20], 1e-12);
    // More than 0.05 dB of dissipation shows that the Q of 100 takes effect.
    EXPECT_GT(loss[20], 0.05);

    // A tolerance run: the transducer loss has its own spread around the
    // nominal loss, drawn in that view.
    ToleranceWindow* tol = Open();
    ASSERT_NE(tol, nullptr);
    Type(tol, "ToleranceSamplesField", "500");
    QTest::mouseClick(Find<QPushButton>(tol, "ToleranceRunButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(
        !tol->Running() && Find<QLabel>(tol, "ToleranceResultLabel")->text().startsWith("Yield"),
        20000);
    QApplication::processEvents();
    plot->Canvas()->grab();
    const vantorel::ResponsePlot& spread = plot->Canvas()->Plot();
    // Each spread array has one value per load, 41 in all.
    ASSERT_EQ(spread.spreadLossLowDb.size(), 41u);
    ASSERT_EQ(spread.spreadLossHighDb.size(), 41u);
    // At the band's edges the mismatch of the drawn parts spreads the loss
    // both ways around the nominal figure.
    for (const size_t i : {size_t{0}, size_t{40}}) {
        const double r0 = doc.Store().Resistances(2)[i], x0 = doc.Store().Reactances(2)[i];
        // The nominal figure at each edge load, built from r0, x0 and that load's dissipation.
        const double nominal = vantorel::TransducerLossDb(r0, x0, 50, loss[i]);
        EXPECT_LT(spread.spreadLossLowDb[i], nominal) << i;
        EXPECT_GT(spread.spreadLossHighDb[i], nominal) << i;
    }
}

}  // namespace
