// The list's selection, the results table's step and the chart's red step
// are one step: every operation that changes the chain keeps them together.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "commands/menu_bar.h"
#include "editors_test_support.h"
#include "windows/points_table_model.h"
#include "windows/smith_chart_class.h"
#include "windows/transformation_edit_window.h"
#include "windows/window1.h"

namespace {

using DropAt = TransformationListController::DropAt;

class SelectionTest : public editors_test::EditorsFixture {
  protected:
    void SetUp() override {
        EditorsFixture::SetUp();
        // Three loads; a series 0.44 uH and a shunt 263 pF after them.
        std::vector<double> f{100, 150, 200}, r{20, 25, 30}, x{-10, 0, 10};
        window->UpdatePoints(f, r, x);
        AddElements({{2, 0.44, 0}, {1, 263, 0}});
    }

    int TableStep() const {
        auto* table = window->findChild<QAbstractItemView*>(QStringLiteral("PointsListbox"));
        return static_cast<const PointsTableModel*>(table->model())->View().step;
    }
    int ChartStep() const { return window->Canvas()->Chart().selectedSet; }
    int ListStep() const { return window->TransformationsSelection(); }

    // The three agree on `step`.
    void ExpectStep(int step) const {
        EXPECT_EQ(ListStep(), step);
        EXPECT_EQ(TableStep(), step);
        EXPECT_EQ(ChartStep(), step);
    }

    TransformationEditWindow* EditorOf(int index) const {
        for (auto* e : window->Editors().TransformationEditors())
            if (e->transNumber == index) return e;
        return nullptr;
    }

    static void Apply(TransformationEditWindow* editor, const QString& value) {
        auto* field = editor->findChild<QLineEdit*>(QStringLiteral("TextField1"));
        field->setText(value);
        QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("PushButton1")),
                          Qt::LeftButton);
    }

    void Command(const char* item) const {
        window->Menus()->Item(QString::fromLatin1(item))->trigger();
    }
};

// The tuning loop: the step being looked at stays in the table while an
// element before it is tuned.
TEST_F(SelectionTest, ApplyInAnEditorKeepsTheSelectedStep) {
    DoubleClickRow(1);
    TransformationEditWindow* inductor = EditorOf(0);
    ASSERT_NE(inductor, nullptr);
    ClickRow(2);
    ExpectStep(2);
    for (const char* value : {"0.45", "0.46", "0.47"}) {
        SCOPED_TRACE(value);
        Apply(inductor, QString::fromLatin1(value));
        ExpectStep(2);
    }
    EXPECT_EQ(window->Doc().Chain()[0].value, 0.47);
}

TEST_F(SelectionTest, ANewElementKeepsTheSelectedStepByPosition) {
    ClickRow(1);
    TransformationEditWindow* fresh = window->ListController().Add();
    Apply(fresh, QStringLiteral("10"));
    ASSERT_EQ(window->Doc().ElementCount(), 3);
    ExpectStep(1);
    // Tuning the new element keeps it too.
    ClickRow(3);
    Apply(fresh, QStringLiteral("12"));
    ExpectStep(3);
}

TEST_F(SelectionTest, ReorderKeepsTheMovedRowInAllThree) {
    ClickRow(1);
    window->ListController().DropSelectedRowOn(*List(), 2);
    EXPECT_EQ(window->Doc().Chain()[1].type, 2);
    ExpectStep(2);
}

TEST_F(SelectionTest, StepsThatAreGoneFallBackToTheLoadsEverywhere) {
    struct Case {
        const char* what;
        int selected;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"Delete", 2, [this] { Command("EditClear"); }},
        {"minus", 1,
         [this] {
             QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("BevelButton2")),
                               Qt::LeftButton);
         }},
        {"Clear All Frequencies", 2, [this] { Command("EditClearAllFrequencies"); }},
        {"Clear All Transformations", 2, [this] { Command("EditClearAlltransformations"); }},
        {"a step the store does not hold", 1, [this] { window->UpdatePointsListbox(7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != &cases[0]) {
            TearDown();
            SetUp();
        }
        ClickRow(c.selected);
        window->Timer1_Action();
        ExpectStep(c.selected);
        c.act();
        ExpectStep(0);
    }
}

// Another window of the document (the match dialog) chooses the step
// through the view state: the list, the table and the chart follow, and a
// step the store does not hold falls back to the loads there too.
TEST_F(SelectionTest, AStepChosenThroughTheViewStateReachesAllThree) {
    ClickRow(1);
    window->View().setSelectedStep(2);
    ExpectStep(2);
    EXPECT_EQ(window->View().selectedStep(), 2);
    window->View().setSelectedStep(7);
    ExpectStep(0);
    EXPECT_EQ(window->View().selectedStep(), 0);
}

TEST(DropPosition, LandsWhereTheIndicatorShows) {
    struct Case {
        int selection, target;
        DropAt at;
        int expected;
    };
    // Five rows: the loads and four elements.
    const Case cases[] = {
        {1, 3, DropAt::Above, 2}, {1, 3, DropAt::Below, 3}, {1, 3, DropAt::On, 3},
        {4, 2, DropAt::Above, 2}, {4, 2, DropAt::Below, 3}, {4, 2, DropAt::On, 2},
        {2, 1, DropAt::Above, 1}, {3, 0, DropAt::Above, 1}, {3, 0, DropAt::Below, 1},
        {2, 4, DropAt::Below, 4}, {2, -1, DropAt::End, 4},  {1, 4, DropAt::Above, 3},
        {2, 2, DropAt::Above, 2}, {2, 2, DropAt::Below, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TransformationListController::DropPosition(c.selection, c.target, c.at, 5),
                  c.expected)
            << c.selection << " " << c.target << " " << static_cast<int>(c.at);
    }
}

}  // namespace
