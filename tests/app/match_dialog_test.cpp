/*
 * Drives the Match assistant through the main window. Each test fills a fresh Window1 with loads
 * through UpdatePoints, may add a series capacitor step, opens the dialog with Ctrl+M as a user
 * would, and finds its widgets by object name. The checks cover when the menu item is enabled, the
 * default start step and design frequency, the solutions table and its order, the family and
 * series filters with their reasons, a chart preview that leaves the document alone, appending as
 * one undoable change, lines cut from a cable, and the rule that only the last step can be
 * extended.
 */
#include "windows/match_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "calc/transformation_type.h"
#include "commands/menu_bar.h"
#include "shell/app.h"
#include "text/number_text.h"
#include "windows/smith_chart_class.h"
#include "windows/window1.h"

namespace {

using vantorel::Element;

// With -1 as the first argument, UpdateTransformation adds a step at the end of the chain; the
// step popup then lists it as "1 Series Capacitor 470 pF".
constexpr int kSeriesCapacitor = vantorel::CodeOf(vantorel::TransformationType::kSeriesCapacitor);

class MatchDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window_ = std::make_unique<Window1>();
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    // Five loads of a short antenna around 14 MHz.
    void SetSweep() {
        std::vector<double> f{13, 13.5, 14, 14.5, 15};
        std::vector<double> r{31, 34, 37, 41, 45};
        std::vector<double> x{-38, -22, -6, 9, 24};
        window_->UpdatePoints(f, r, x);
    }

    // The open assistant; a closed one may wait for its deletion.
    MatchDialog* Dialog() const {
        // Closed dialogs stay among the window's children until they are deleted, so only a
        // visible one counts. A null result is how the tests see that the shortcut opened nothing.
        for (MatchDialog* d : window_->findChildren<MatchDialog*>(QStringLiteral("MatchDialog"))) {
            if (d->isVisible()) return d;
        }
        return nullptr;
    }

    // Row 0 of the list is the loads and row n is step n, as the count of chain size + 1 shows.
    void ClickListRow(int row) {
        QListWidget* list = window_->TransformationsList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(row)).center());
    }

    // Tools > Match... by its shortcut, as a user would.
    MatchDialog* OpenByShortcut() {
        // Pending events are handled and the window is activated so the key reaches it.
        // UpdateEnabling refreshes the action first, so a disabled Match leaves Dialog() null.
        QApplication::processEvents();
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        window_->Menus()->UpdateEnabling();
        QTest::keyClick(window_.get(), Qt::Key_M, Qt::ControlModifier);
        MatchDialog* dialog = Dialog();
        if (dialog != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        }
        return dialog;
    }

    template <typename T>
    static T* Child(QWidget* parent, const char* name) {
        T* widget = parent->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Clicking column 0 selects the whole solution row, which drives the preview and the Append
    // button.
    static void ClickSolution(MatchDialog* dialog, int row) {
        auto* table = Child<QTableWidget>(dialog, "SolutionsTable");
        const QRect rect = table->visualItemRect(table->item(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    // Pixels of the chart in the preview colour.
    int PreviewPixels() const {
        // Only exact colour matches count, so the tests compare with zero or with a floor of more
        // than 20 pixels.
        const QImage image = window_->Canvas()->grab().toImage();
        const QColor c(MatchDialog::kPreviewColor.r, MatchDialog::kPreviewColor.g,
                       MatchDialog::kPreviewColor.b);
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == c;
        }
        return count;
    }

    // Row i is load i; the tests read column 3 as that load's SWR at the selected step.
    QString ResultCell(int row, int column) const {
        auto* table = Child<QTableView>(window_.get(), "PointsListbox");
        return table->model()->index(row, column).data().toString();
    }

    // Members are destroyed in reverse order, so window_ goes before app_.
    App app_;
    std::unique_ptr<Window1> window_;
};

TEST_F(MatchDialogTest, ToolsMatchNeedsLoads) {
    QAction* item = window_->Menus()->Item(QStringLiteral("ToolsMatch"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Match...");
    window_->Menus()->UpdateEnabling();
    // With no loads the item is disabled, and the shortcut opens nothing.
    EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(OpenByShortcut(), nullptr);

    SetSweep();
    window_->Menus()->UpdateEnabling();
    EXPECT_TRUE(item->isEnabled());
    MatchDialog* dialog = OpenByShortcut();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    // Asking again shows the same assistant.
    item->trigger();
    // A second trigger while the dialog is open still leaves one assistant among the window's
    // children.
    EXPECT_EQ(window_->findChildren<MatchDialog*>().size(), 1);
}

TEST_F(MatchDialogTest, DefaultsAndTheSolutionsTable) {
    SetSweep();
    window_->UpdateTransformation(-1, kSeriesCapacitor, 470, 0);
    ClickListRow(1);
    MatchDialog* dialog = OpenByShortcut();
    ASSERT_NE(dialog, nullptr);
    // The step shown in the window; f0 nearest the middle.
    auto* steps = Child<QComboBox>(dialog, "StartStepPopup");
    // Step 0 (the loads) and step 1 (the capacitor).
    ASSERT_EQ(steps->count(), 2);
    // Index 1 because list row 1 was clicked before opening.
    EXPECT_EQ(steps->currentIndex(), 1);
    EXPECT_EQ(steps->itemText(1), "1 Series Capacitor 470 pF");
    auto* freqs = Child<QComboBox>(dialog, "DesignFreqPopup");
    ASSERT_EQ(freqs->count(), 5);
    // Of the five loads, 14 MHz is the middle one.
    EXPECT_EQ(freqs->currentText(), "14");
    for (const char* box : {"FamilyLCheckBox", "FamilyStubCheckBox", "FamilyQwCheckBox"})
        EXPECT_TRUE(Child<QCheckBox>(dialog, box)->isChecked()) << box;
    EXPECT_EQ(Child<QComboBox>(dialog, "SeriesPopup")->currentText(), "E24");

    // Every proposal with its E24 twin, the lowest worst SWR first, each
    // element with an engineering prefix and four digits, and in the
    // transformation list's exact words in its tooltip.
    auto* table = Child<QTableWidget>(dialog, "SolutionsTable");
    const auto& solutions = dialog->Result().solutions;
    // Four L-networks, four stubs and two quarter-wave lines make 10 proposals, and the four L E24
    // twins bring the total to 14.
    ASSERT_EQ(table->rowCount(), 14);
    ASSERT_EQ(solutions.size(), 14u);
    int snapped = 0;
    for (int row = 0; row < table->rowCount(); ++row) {
        const auto& s = solutions[static_cast<size_t>(row)];
        snapped += table->item(row, 0)->text().endsWith("(E24)");
        QStringList texts, exact;
        for (const Element& e : s.elements) {
            texts << QString::fromStdString(vantorel::ElementResultText(e));
            exact << QString::fromStdString(
                vantorel::TransformationRowText(e.type, e.value, e.value2));
        }
        EXPECT_EQ(table->item(row, 1)->text(), texts.join("; "));
        EXPECT_EQ(table->item(row, 1)->toolTip(), exact.join("; "));
        EXPECT_FALSE(table->item(row, 1)->text().contains(" uH")) << texts.join("; ").toStdString();
        EXPECT_EQ(table->item(row, 3)->text().toStdString(),
                  vantorel::FormatMask(s.worstSwr, "###.000"));
        if (row > 0) {
            // Rows are in non-decreasing worst SWR.
            EXPECT_LE(table->item(row - 1, 3)->text().toDouble(),
                      table->item(row, 3)->text().toDouble());
        }
        if (!s.snapped) {
            // Every exact proposal reads 1.000 in column 2.
            EXPECT_EQ(table->item(row, 2)->text(), "1.000");
        }
    }
    EXPECT_EQ(snapped, 4);
    EXPECT_TRUE(Child<QLabel>(dialog, "ProblemsLabel")->text().isEmpty());

    // The step selected in the window is the default start.
    dialog->close();
    // Reopening after a click on list row 0 must pick step 0 as the start.
    ClickListRow(0);
    dialog = OpenByShortcut();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Child<QComboBox>(dialog, "StartStepPopup")->currentIndex(), 0);
}

TEST_F(MatchDialogTest, FamiliesSeriesAndReasons) {
    SetSweep();
    MatchDialog* dialog = OpenByShortcut();
    ASSERT_NE(dialog, nullptr);
    auto* table = Child<QTableWidget>(dialog, "SolutionsTable");
    QTest::mouseClick(Child<QCheckBox>(dialog, "FamilyLCheckBox"), Qt::LeftButton);
    // Index 0 of the series popup is chosen; with L unchecked there are no snapped twins in any
    // case.
    Child<QComboBox>(dialog, "SeriesPopup")->setCurrentIndex(0);
    // With L unchecked: four stubs and two quarter-wave lines.
    ASSERT_EQ(table->rowCount(), 6);
    for (int row = 0; row < table->rowCount(); ++row)
        EXPECT_FALSE(table->item(row, 0)->text().startsWith("L-network"));
    QTest::mouseClick(Child<QCheckBox>(dialog, "FamilyStubCheckBox"), Qt::LeftButton);
    // Only the two quarter-wave lines remain once stubs are unchecked too.
    EXPECT_EQ(table->rowCount(), 2);
    dialog->close();

    // A load already at Z0 at the design frequency: no rows, a reason each.
    std::vector<double> f{14}, r{50}, x{0};
    window_->UpdatePoints(f, r, x);
    dialog = OpenByShortcut();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Child<QTableWidget>(dialog, "SolutionsTable")->rowCount(), 0);
    const QString reasons = Child<QLabel>(dialog, "ProblemsLabel")->text();
    // A new dialog has all three families checked, so there is one "already Z0" reason for each.
    EXPECT_EQ(reasons.count("already Z0"), 3) << reasons.toStdString();
    EXPECT_TRUE(reasons.contains("Single stub:"));
}

TEST_F(MatchDialogTest, PreviewDrawsWithoutTouchingTheDocument) {
    SetSweep();
    // Starting clean means any change from previewing would show as dirty.
    window_->Doc().SetDirty(false);
    const auto chain = window_->Doc().Chain();
    EXPECT_EQ(PreviewPixels(), 0);
    QPointer<MatchDialog> dialog = OpenByShortcut();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(PreviewPixels(), 0);
    ClickSolution(dialog, 0);
    EXPECT_GT(PreviewPixels(), 20);
    ClickSolution(dialog, 3);
    EXPECT_GT(PreviewPixels(), 20);
    EXPECT_EQ(window_->Doc().Chain(), chain);
    EXPECT_FALSE(window_->Doc().IsDirty());
    // The list holds only the loads row; the preview added no step.
    EXPECT_EQ(window_->TransformationsList()->count(), 1);
    QTest::mouseClick(Child<QPushButton>(dialog, "CloseButton"), Qt::LeftButton);
    QApplication::processEvents();
    // The QPointer turns null once the closed dialog has been deleted.
    EXPECT_TRUE(dialog.isNull());
    // Closing also removes the preview overlay from the chart.
    EXPECT_EQ(window_->Canvas()->Chart().overlay, nullptr);
    EXPECT_EQ(PreviewPixels(), 0);
    EXPECT_FALSE(window_->Doc().IsDirty());
}

TEST_F(MatchDialogTest, AppendToChainShowsTheMatchedStep) {
    SetSweep();
    window_->UpdateTransformation(-1, kSeriesCapacitor, 470, 0);
    ClickListRow(1);
    window_->Doc().SetDirty(false);
    QPointer<MatchDialog> dialog = OpenByShortcut();
    ASSERT_NE(dialog, nullptr);
    auto* append = Child<QPushButton>(dialog, "AppendButton");
    EXPECT_FALSE(append->isEnabled());  // nothing chosen yet
    // An exact proposal (not one snapped to E24).
    int row = 0;
    while (dialog->Result().solutions[static_cast<size_t>(row)].snapped) ++row;
    ClickSolution(dialog, row);
    ASSERT_TRUE(append->isEnabled());
    // A copy is needed: after Append the dialog is deleted along with its Result().
    const vantorel::MatchSolution chosen = dialog->Result().solutions[static_cast<size_t>(row)];
    QTest::mouseClick(append, Qt::LeftButton);
    QApplication::processEvents();

    EXPECT_TRUE(dialog.isNull());
    const auto& chain = window_->Doc().Chain();
    ASSERT_EQ(chain.size(), 1 + chosen.elements.size());
    for (size_t i = 0; i < chosen.elements.size(); ++i) EXPECT_EQ(chain[i + 1], chosen.elements[i]);
    EXPECT_TRUE(window_->Doc().IsDirty());
    // The new last step's number is the chain size; the list holds one more row for the loads.
    const int last = static_cast<int>(chain.size());
    EXPECT_EQ(window_->TransformationsList()->count(), last + 1);
    // The window and the chart both select the new last step.
    EXPECT_EQ(window_->TransformationsSelection(), last);
    EXPECT_EQ(window_->Canvas()->Chart().selectedSet, last);
    EXPECT_EQ(window_->Canvas()->Chart().overlay, nullptr);
    // The table agrees with the assistant at every load: 1.000 at 14 MHz.
    EXPECT_EQ(ResultCell(2, 3), "1.000");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ResultCell(i, 3).toStdString(),
                  vantorel::FormatMask(chosen.swr[static_cast<size_t>(i)], "###.000"));
    }

    // The network is one change: one Undo takes all of it back.
    EXPECT_EQ(window_->ChangeName(false), "Append " + vantorel::MatchSolutionName(chosen));
    // One undo removes the whole network, leaving the capacitor alone at step 1.
    ASSERT_TRUE(window_->UndoChange(false));
    EXPECT_EQ(window_->Doc().ElementCount(), 1);
    EXPECT_EQ(window_->TransformationsList()->count(), 2);
    EXPECT_EQ(window_->Doc().Store().HighestSet(), 1);
}

// Lines cut from RG-58: the proposals name the cable, the appended chain
// carries it, and the table still shows the match at 14 MHz.
TEST_F(MatchDialogTest, LinesCutFromACableKeepItInTheChain) {
    SetSweep();
    MatchDialog* dialog = OpenByShortcut();
    ASSERT_NE(dialog, nullptr);
    auto* table = Child<QTableWidget>(dialog, "SolutionsTable");
    // Unchecking L and quarter-wave leaves the four stubs.
    QTest::mouseClick(Child<QCheckBox>(dialog, "FamilyLCheckBox"), Qt::LeftButton);
    QTest::mouseClick(Child<QCheckBox>(dialog, "FamilyQwCheckBox"), Qt::LeftButton);
    ASSERT_EQ(table->rowCount(), 4);
    const QString freeText = table->item(0, 1)->text();
    EXPECT_FALSE(freeText.contains("VF")) << freeText.toStdString();
    auto* cables = Child<QComboBox>(dialog, "MatchCablePopup");
    EXPECT_EQ(cables->currentText(), "Ideal");
    cables->setFocus();
    // The item after "Ideal" in the popup is RG-58.
    QTest::keyClick(cables, Qt::Key_Down);
    ASSERT_EQ(cables->currentText(), "RG-58");
    // Changing the cable keeps the same four proposals.
    ASSERT_EQ(table->rowCount(), 4);
    int row = -1;
    for (int i = 0; i < table->rowCount(); ++i) {
        EXPECT_TRUE(table->item(i, 1)->text().contains(", VF 0.66, loss "))
            << table->item(i, 1)->text().toStdString();
        // The last two-element solution found is the one chosen.
        if (dialog->Result().solutions[static_cast<size_t>(i)].elements.size() == 2) row = i;
    }
    ASSERT_GE(row, 0);
    const vantorel::MatchSolution chosen = dialog->Result().solutions[static_cast<size_t>(row)];
    ClickSolution(dialog, row);
    QTest::mouseClick(Child<QPushButton>(dialog, "AppendButton"), Qt::LeftButton);
    QApplication::processEvents();
    const auto& chain = window_->Doc().Chain();
    // Here no capacitor was added first, so the chain is the network alone.
    ASSERT_EQ(chain.size(), 2u);
    for (const Element& e : chain) EXPECT_EQ(e.line.vf, 0.66);
    EXPECT_EQ(chain[0], chosen.elements[0]);
    EXPECT_EQ(chain[1], chosen.elements[1]);
    EXPECT_EQ(ResultCell(2, 3), "1.000");
    // List row 2 is step 2, the second stub element.
    EXPECT_TRUE(window_->TransformationsList()->item(2)->text().contains(", VF 0.66"));
}

TEST_F(MatchDialogTest, OnlyTheLastStepCanBeExtended) {
    SetSweep();
    window_->UpdateTransformation(-1, kSeriesCapacitor, 470, 0);
    MatchDialog* dialog = OpenByShortcut();
    ASSERT_NE(dialog, nullptr);
    auto* steps = Child<QComboBox>(dialog, "StartStepPopup");
    auto* note = Child<QLabel>(dialog, "AppendNoteLabel");
    auto* append = Child<QPushButton>(dialog, "AppendButton");
    // Index 0 is the loads, which is not the last step here.
    steps->setCurrentIndex(0);
    EXPECT_TRUE(note->text().contains("Only the last step can be extended"))
        << note->text().toStdString();
    ClickSolution(dialog, 0);
    // A proposal from an earlier step can be previewed but not appended.
    EXPECT_FALSE(append->isEnabled());
    EXPECT_GT(PreviewPixels(), 20);  // previewing still works
    // Index 1 is the capacitor, the last step, so appending is allowed again.
    steps->setCurrentIndex(1);
    EXPECT_TRUE(note->text().isEmpty());
    ClickSolution(dialog, 0);
    EXPECT_TRUE(append->isEnabled());
}

}  // namespace
