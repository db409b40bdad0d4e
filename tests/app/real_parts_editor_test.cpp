#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "calc/dissipation.h"
#include "commands/menu_bar.h"
#include "editors_test_support.h"
#include "text/number_text.h"
#include "windows/loss_group.h"
#include "windows/transformation_edit_window.h"

namespace editors_test {
namespace {

using vantorel::Element;

class RealPartsEditorTest : public EditorsFixture {
  protected:
    TransformationEditWindow* PressPlus() {
        const auto before = window->Editors().TransformationEditors();
        QTest::mouseClick(Child<QPushButton>(window.get(), "BevelButton1"), Qt::LeftButton);
        for (auto* e : window->Editors().TransformationEditors())
            if (std::find(before.begin(), before.end(), e) == before.end()) return e;
        ADD_FAILURE() << "no new editor";
        return nullptr;
    }
    QTableView* Table() const { return Child<QTableView>(window.get(), "PointsListbox"); }
    QString Heading(int column) const {
        return Table()->model()->headerData(column, Qt::Horizontal).toString();
    }
    QString Cell(int row, int column) const {
        return Table()->model()->index(row, column).data().toString();
    }
};

// A 40 m L-network with a Q 100 inductor, built as a new user would: the
// "Losses" button opens the section (the window keeps its designed size
// until then), Apply stores the Q, the list row says so, and the results
// table grows a "Loss dB" column with the chain's dissipation.
TEST_F(RealPartsEditorTest, LossyInductorShowsItsLossInListAndTable) {
    std::vector<double> f{7.0, 7.15, 7.3}, r{20, 20, 20}, x{-10, -10, -10};
    window->UpdatePoints(f, r, x);
    TransformationEditWindow* editor = PressPlus();
    ASSERT_NE(editor, nullptr);
    const int menuBar = editor->findChild<MenuBar1*>()->height();
    Child<QComboBox>(editor, "PopupMenu1")->setCurrentIndex(2);
    auto* losses = Child<QPushButton>(editor, "LossesButton");
    auto* group = Child<QWidget>(editor, "LossGroup");
    EXPECT_TRUE(losses->isVisible());
    EXPECT_FALSE(group->isVisible());
    EXPECT_EQ(editor->size(), QSize(418, menuBar + 297));
    QTest::mouseClick(losses, Qt::LeftButton);
    EXPECT_TRUE(group->isVisible());
    EXPECT_EQ(editor->size(), QSize(418, menuBar + 297 + LossGroup::kHeight));
    TypeInto(editor, "TextField1", "0.7678");
    TypeInto(editor, "TextField3", "7.15");
    TypeInto(editor, "QualityField", "100");
    TypeInto(editor, "QualityFrequencyField", "7");
    // omega L / Q at the test frequency.
    const double esr = 2 * M_PI * 7.15e6 * 0.7678e-6 / 100;
    EXPECT_EQ(
        Text(editor, "LossReadoutText"),
        QString::fromStdString("ESR " + vantorel::EngineeringText(esr, "ohms") + ", Q 100.0"));
    // A Q below 1 keeps its leading zero.
    TypeInto(editor, "QualityField", "0.5");
    EXPECT_TRUE(Text(editor, "LossReadoutText").endsWith(", Q 0.5"))
        << Text(editor, "LossReadoutText").toStdString();
    TypeInto(editor, "QualityField", "100");
    Click(editor, "PushButton1");
    ASSERT_EQ(window->Doc().ElementCount(), 1);
    const Element stored = window->Doc().Chain()[0];
    EXPECT_EQ(stored.loss.q, 100);
    EXPECT_EQ(stored.loss.qMHz, 7);
    EXPECT_EQ(RowTexts().back(), "Series Inductor 0.7678 uH, Q 100 at 7 MHz");

    ClickRow(1);
    ASSERT_EQ(Table()->model()->columnCount(), 5);
    EXPECT_EQ(Heading(4), "Loss dB");
    const std::vector<double> loss =
        vantorel::StepLossDb(window->Doc().Store(), window->Doc().Chain(), 50, 1);
    ASSERT_EQ(loss.size(), 3u);
    // 20 ohms with esr in series: the series loss of Re ZL / Re(ZL + Zs).
    EXPECT_NEAR(loss[1], -10 * std::log10(20 / (20 + esr)), 1e-12);
    EXPECT_EQ(Cell(1, 4), QString::fromStdString(vantorel::FormatMask(loss[1], "##0.000")));

    // Turning the section off makes the part ideal again: four columns.
    QTest::mouseClick(losses, Qt::LeftButton);
    EXPECT_FALSE(group->isVisible());
    Click(editor, "PushButton1");
    EXPECT_TRUE(window->Doc().Chain()[0].loss.IsIdeal());
    EXPECT_EQ(Table()->model()->columnCount(), 4);
    EXPECT_EQ(RowTexts().back(), "Series Inductor 0.7678 uH");
}

// The new kinds in the "+" choices: their captions and units, no "Losses",
// and a 4:1 transformer that shows a 200 ohm antenna as 50 ohms.
TEST_F(RealPartsEditorTest, ResistorsAndTransformerFromThePlusChoices) {
    std::vector<double> f{14.2}, r{200}, x{0};
    window->UpdatePoints(f, r, x);
    TransformationEditWindow* editor = PressPlus();
    ASSERT_NE(editor, nullptr);
    auto* kinds = Child<QComboBox>(editor, "PopupMenu1");
    const struct {
        int code;
        const char* caption;
        const char* unit;
        const char* value;
        const char* row;
    } cases[] = {
        {9, "Series Resistor", "ohms", "4.7", "Series Resistor 4.7 ohms"},
        {10, "Shunt Resistor", "ohms", "1500", "Shunt Resistor 1500 ohms"},
        {11, "Ideal Transformer", ":1", "4", "Ideal Transformer 4:1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kinds->itemText(c.code), c.caption);
        kinds->setCurrentIndex(c.code);
        EXPECT_EQ(Text(editor, "StaticText1"), c.unit);
        EXPECT_FALSE(Child<QPushButton>(editor, "LossesButton")->isVisible());
        EXPECT_FALSE(Child<QLineEdit>(editor, "TextField2")->isVisible());
        TypeInto(editor, "TextField1", c.value);
        Click(editor, "PushButton1");
        EXPECT_EQ(RowTexts().back(), c.row);
    }
    // The editor changed the one element it added, into the transformer.
    ASSERT_EQ(window->Doc().ElementCount(), 1);
    EXPECT_EQ(window->Doc().Chain()[0], (Element{11, 4, 0}));
    double rr = 0, xx = 0;
    window->Doc().Store().PointOhms(1, 0, 50, rr, xx);
    EXPECT_DOUBLE_EQ(rr, 50);
    EXPECT_EQ(xx, 0);
    ClickRow(1);
    // An ideal transformer burns nothing: the designed four columns.
    EXPECT_EQ(Table()->model()->columnCount(), 4);
}

}  // namespace
}  // namespace editors_test

namespace editors_test {
namespace {

// With a lossy part the table has five columns at the window's default
// size; five one-line headings are wider than the designed table, so the
// headings wrap and every column, "Loss dB" included, is in view with its
// texts whole, in either chart and value type. An ideal chain keeps the
// designed shares on one heading line.
TEST_F(RealPartsEditorTest, LossColumnInViewAtTheDefaultSize) {
    std::vector<double> f, r, x;
    for (int k = 0; k <= 40; ++k) {
        f.push_back((695 + k) / 100.0);
        r.push_back(20 + 0.05 * k);
        x.push_back(-14 + 0.2 * k);
    }
    window->UpdatePoints(f, r, x);
    AddElements({{2, 0.7678, 0}, {1, 545.2, 0}});
    ClickRow(2);
    QTableView* table = Table();
    QHeaderView* header = table->horizontalHeader();
    const QFontMetrics metrics(table->font());
    const int viewport = table->viewport()->width();
    ASSERT_EQ(table->model()->columnCount(), 4);
    EXPECT_LT(header->height(), 2 * metrics.height());

    Element lossy = window->Doc().Chain()[0];
    lossy.loss.q = 100;
    lossy.loss.qMHz = 7;
    window->UpdateTransformation(0, lossy);
    ClickRow(2);
    auto* chartType = Child<QComboBox>(window.get(), "ChartTypePopup");
    auto* valueType = Child<QComboBox>(window.get(), "ResTypePopup");
    for (const auto& [chart, value] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
        chartType->setCurrentIndex(chart);
        valueType->setCurrentIndex(value);
        QApplication::processEvents();
        SCOPED_TRACE(Heading(1).toStdString());
        ASSERT_EQ(table->model()->columnCount(), 5);
        EXPECT_EQ(Heading(4), "Loss dB");
        EXPECT_EQ(table->horizontalScrollBar()->value(), 0);
        EXPECT_LE(table->columnViewportPosition(4) + table->columnWidth(4), viewport);
        // Two heading lines, each word within its column; every cell whole.
        EXPECT_GE(header->height(), 2 * metrics.height());
        for (int column = 0; column < 5; ++column) {
            for (const QString& word : Heading(column).split(QLatin1Char(' ')))
                EXPECT_LT(metrics.horizontalAdvance(word), table->columnWidth(column)) << column;
            for (int row = 0; row < 41; ++row)
                EXPECT_LT(metrics.horizontalAdvance(Cell(row, column)), table->columnWidth(column))
                    << row << "," << column;
        }
    }
}

}  // namespace
}  // namespace editors_test
