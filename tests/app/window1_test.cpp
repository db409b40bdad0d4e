/*
 * Drives a shown Window1 through its widgets, found by object name, and checks what the document,
 * the chart canvas, the tables, the menus and the title show after each user-like action. Each
 * test starts from a window that SetUp has built and shown, and a test calls Open again whenever
 * it needs a fresh one. Helpers type into fields key by key, click list rows at their centres and
 * feed load sweeps through UpdatePoints. All windows in a test share the fixture's App, whose
 * settings seed each window Open creates, so a preference changed mid-test reaches only windows
 * opened after it. Some checks call Timer1_Action directly, or emit a menu's aboutToShow, to run
 * at once the refresh the window would otherwise do on its own.
 */
#include "windows/window1.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <functional>
#include <memory>

#include "commands/menu_bar.h"
#include "shell/app.h"
#include "windows/smith_chart_class.h"

namespace {

// The title as the desktop shows it: Qt puts the changed mark where the
// title's "[*]" stands, and nothing while the document is unchanged.
QString ShownTitle(const QWidget* w) {
    // windowHandle is null until the widget has a native window; the placeholder text turns that
    // case into a readable mismatch rather than a null dereference.
    const QWindow* handle = w->windowHandle();
    return handle != nullptr ? handle->title() : QStringLiteral("<no window>");
}

class Window1Test : public ::testing::Test {
  protected:
    void SetUp() override { Open(); }

    void Open() {
        // make_unique builds the new window first; assigning it then deletes the previous window,
        // so checks after Open only ever see the new one.
        window_ = std::make_unique<Window1>(&app_);
        window_->show();
        // ASSERT inside a helper returns only from Open, not from the calling test, so a test goes
        // on running after an unexposed window is reported.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    template <typename T>
    T* Find(const char* name) const {
        T* widget = window_->findChild<T*>(QString::fromLatin1(name));
        // A missing child is a non-fatal failure tagged with its name, and null is returned to the
        // caller.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QTableView* Table() const { return Find<QTableView>("PointsListbox"); }
    QString Cell(int row, int column) const {
        // Reads the model's display text, so cells are compared as formatted, for example
        // "50.0000" with four decimals.
        return Table()->model()->index(row, column).data().toString();
    }
    QString Heading(int column) const {
        return Table()->model()->headerData(column, Qt::Horizontal).toString();
    }
    QListWidget* List() const { return Find<QListWidget>("TransformationsListbox"); }
    int SelectedRow() const {
        const auto rows = List()->selectionModel()->selectedRows();
        // Gives -1 when nothing is selected, otherwise the first selected row.
        return rows.isEmpty() ? -1 : rows.front().row();
    }

    // Replaces the text of a field by typing, as a user would.
    void Retype(const char* fieldName, const QString& text) {
        QLineEdit* field = Find<QLineEdit>(fieldName);
        field->setFocus();
        field->selectAll();
        // Select-all then Delete empties the field through key events, and keyClicks then types
        // each character, so the window sees every intermediate text a user would produce.
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    void ClickRow(int row) {
        QListWidget* list = List();
        const QRect rect = list->visualItemRect(list->item(row));
        // The click goes to the viewport at the item's centre, so the selection changes through
        // the list's own mouse handling.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    void SetLoad(double f, double r, double x) {
        std::vector<double> fs{f}, rs{r}, xs{x};
        window_->UpdatePoints(fs, rs, xs);
    }

    // Declared before window_, so the window is destroyed first and the App it was given outlives
    // it.
    App app_;
    std::unique_ptr<Window1> window_;
};

TEST_F(Window1Test, OpensWithThePreferencesAndUnchanged) {
    EXPECT_EQ(ShownTitle(window_.get()), "Untitled");
    EXPECT_EQ(Find<QLineEdit>("CharImpedanceTextField")->text(), "50");
    EXPECT_EQ(Find<QLineEdit>("SWRCircleTextField")->text(), "2");
    EXPECT_EQ(Find<QComboBox>("ChartTypePopup")->currentText(), "Impedance");
    EXPECT_EQ(Find<QComboBox>("ResTypePopup")->currentText(), "Absolute");
    // The readout timer replaces the label's first text within 100 ms (with
    // nothing while the pointer is away): read it before any event runs.
    {
        // Never shown and no events are processed before the read, so the label still holds the
        // text it was given at construction.
        Window1 fresh;
        EXPECT_EQ(fresh.findChild<QLabel*>(QStringLiteral("StaticText1"))->text(), "Untitled");
    }
    ASSERT_EQ(List()->count(), 1);
    EXPECT_EQ(List()->item(0)->text(), "Load impedances");
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_FALSE(Find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_FALSE(window_->Doc().IsDirty());
    EXPECT_DOUBLE_EQ(window_->Doc().CharacteristicImpedance(), 50);
    EXPECT_DOUBLE_EQ(window_->Doc().SwrCircle(), 2);
    EXPECT_EQ(Table()->model()->rowCount(), 0);
    const QStringList headings{"MHz", "Resistance \u03A9", "Reactance \u03A9", "SWR"};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(Heading(c), headings[c]);

    const QSize content = window_->centralWidget()->size();
    // The creation size of the content area; the resize test comes back to it and expects the
    // designed geometries.
    EXPECT_EQ(content, QSize(800, 509));
    EXPECT_EQ(window_->Canvas()->size(), QSize(444, 444));
    EXPECT_EQ(window_->Canvas()->objectName(), "Canvas1");

    // Later windows take what the preferences say now.
    app_.Settings().setDefaultImpedance(75);
    app_.Settings().setDefaultSwr(1.5);
    app_.Settings().setDisplayPreviousStep(true);
    Open();
    EXPECT_EQ(Find<QLineEdit>("CharImpedanceTextField")->text(), "75");
    EXPECT_EQ(Find<QLineEdit>("SWRCircleTextField")->text(), "1.5");
    EXPECT_TRUE(Find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_TRUE(window_->Canvas()->Chart().displayPreviousStep);
    EXPECT_FALSE(window_->Doc().IsDirty());
}

TEST_F(Window1Test, CharacteristicImpedanceChangeKeepsTheLoadInOhms) {
    SetLoad(14.2, 50, 0);
    ASSERT_EQ(Table()->model()->rowCount(), 1);
    EXPECT_EQ(Cell(0, 0), "14.2");
    // With Z0 at 50 a 50 + j0 load is matched, so SWR is 1.000.
    EXPECT_EQ(Cell(0, 1), "50.0000");
    EXPECT_EQ(Cell(0, 3), "1.000");

    // The load stays 50 ohm while Z0 becomes 75, so the resistance cell is unchanged and SWR is 75
    // / 50 = 1.500.
    Retype("CharImpedanceTextField", "75");
    EXPECT_DOUBLE_EQ(window_->Doc().CharacteristicImpedance(), 75);
    EXPECT_EQ(Cell(0, 1), "50.0000");
    EXPECT_EQ(Cell(0, 2), ".0000");
    EXPECT_EQ(Cell(0, 3), "1.500");
    // Index 1 shows values divided by Z0: 50 / 75 = .6667, while the SWR does not depend on the
    // value type.
    Find<QComboBox>("ResTypePopup")->setCurrentIndex(1);
    EXPECT_EQ(Cell(0, 1), ".6667");
    EXPECT_EQ(Cell(0, 2), ".0000");
    EXPECT_EQ(Cell(0, 3), "1.500");

    // Emptied, zero or non-finite text stays in the field but the Z0 in
    // force (and the loads it normalises) stay as they were.
    for (const char* text : {"", "0", "abc", "-0.0", "1e999"}) {
        // Set whole: typed, "1e999" would pass through the usable "1e99".
        Find<QLineEdit>("CharImpedanceTextField")->setText(QString::fromLatin1(text));
        EXPECT_EQ(Find<QLineEdit>("CharImpedanceTextField")->text(), text);
        EXPECT_DOUBLE_EQ(window_->Doc().CharacteristicImpedance(), 75) << text;
        EXPECT_EQ(Cell(0, 1), ".6667") << text;
    }
    Retype("CharImpedanceTextField", "50");
    // Back at Z0 50 the normalised cell reads 50 / 50 = 1.0000, and the stored resistance is still
    // 50 ohm throughout.
    EXPECT_EQ(Cell(0, 1), "1.0000");
    EXPECT_DOUBLE_EQ(window_->Doc().Loads().resistances.at(0), 50);
}

TEST_F(Window1Test, OnlyStoredChangesMarkTheDocumentChanged) {
    struct Case {
        const char* name;
        std::function<void()> act;
        bool dirty;
    };
    // Popups and the check box change only the view; each field case edits through Retype, which
    // first empties the field, so every Z0 case passes through empty text before its final one.
    const Case cases[] = {
        {"chart type", [&] { Find<QComboBox>("ChartTypePopup")->setCurrentIndex(1); }, false},
        {"value type", [&] { Find<QComboBox>("ResTypePopup")->setCurrentIndex(1); }, false},
        {"previous step", [&] { QTest::mouseClick(Find<QCheckBox>("CheckBox1"), Qt::LeftButton); },
         false},
        {"same Z0 as other text", [&] { Retype("CharImpedanceTextField", "50.0"); }, true},
        {"SWR circle", [&] { Retype("SWRCircleTextField", "3"); }, true},
        {"unusable Z0 text", [&] { Retype("CharImpedanceTextField", ""); }, true},
    };
    for (const Case& c : cases) {
        // A new window for each case keeps one case's changed state from carrying into the next.
        Open();
        ASSERT_FALSE(window_->Doc().IsDirty()) << c.name;
        c.act();
        EXPECT_EQ(window_->Doc().IsDirty(), c.dirty) << c.name;
    }
    // The check box writes through to the preference that seeds new windows.
    EXPECT_TRUE(app_.Settings().displayPreviousStep());
}

TEST_F(Window1Test, HeadingsFollowThePopups) {
    QComboBox* chart = Find<QComboBox>("ChartTypePopup");
    QComboBox* value = Find<QComboBox>("ResTypePopup");
    struct Case {
        int chart, value;
        const char* col1;
        const char* col2;
    };
    // The ohm unit appears only on the impedance chart with absolute values; the admittance
    // chart's headings carry no unit in either value type.
    const Case cases[] = {
        {0, 1, "Resistance", "Reactance"},
        {0, 0, "Resistance (\u03A9)", "Reactance (\u03A9)"},
        {1, 0, "Conductance", "Susceptance"},
        {1, 1, "Conductance", "Susceptance"},
    };
    for (const Case& c : cases) {
        chart->setCurrentIndex(c.chart);
        value->setCurrentIndex(c.value);
        EXPECT_EQ(Heading(0), "MHz");
        EXPECT_EQ(Heading(1), QString::fromUtf8(c.col1));
        EXPECT_EQ(Heading(2), QString::fromUtf8(c.col2));
        EXPECT_EQ(Heading(3), "SWR");
    }
}

TEST_F(Window1Test, ControlsFollowTheirAnchorsOnResize) {
    const int menuHeight = window_->menuBar()->height();
    // Below the minimum the window stops at 750 x 400.
    window_->resize(600, 300 + menuHeight);
    QApplication::processEvents();
    EXPECT_EQ(window_->centralWidget()->size(), QSize(750, 400));
    struct Case {
        const char* name;
        QRect geometry;
    };
    // Geometries in central-widget coordinates at the 750 x 400 minimum.
    const Case cases[] = {
        {"Canvas1", {336, 45, 394, 335}},
        {"PointsListbox", {18, 111, 306, 103}},
        {"TransformationsListbox", {18, 226, 306, 120}},
        {"BevelButton1", {18, 358, 30, 22}},
        {"BevelButton2", {62, 358, 30, 22}},
        {"CheckBox1", {124, 360, 174, 20}},
        {"StaticText1", {336, 13, 444, 20}},
        {"ChartTypePopup", {18, 14, 189, 20}},
        {"ResTypePopup", {18, 45, 189, 20}},
        {"CharImpedanceTextField", {97, 77, 80, 22}},
        {"SWRCircleTextField", {241, 78, 46, 22}},
        {"StaticText3", {204, 80, 37, 20}},
        {"StaticText4", {18, 79, 76, 20}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Find<QWidget>(c.name)->geometry(), c.geometry) << c.name;
    }
    // Wider than created, the panes share the 200 extra units as the
    // design shares its width: 306 / 750 of it (81) to the tables.
    window_->resize(1000, 700 + menuHeight);
    QApplication::processEvents();
    // The canvas takes the other 119 of the 200 extra width units (444 to 563) and moves right by
    // the tables' 81 (336 to 417).
    EXPECT_EQ(window_->Canvas()->geometry(), QRect(417, 45, 563, 635));
    // In height the points table takes all 191 units above 509 (212 to 403), while the
    // transformations list keeps its 120 and moves down by the same 191.
    EXPECT_EQ(Find<QWidget>("PointsListbox")->geometry(), QRect(18, 111, 387, 403));
    EXPECT_EQ(Find<QWidget>("TransformationsListbox")->geometry(), QRect(18, 526, 387, 120));
    // The readout label keeps its 444 width and moves right with the canvas's left edge.
    EXPECT_EQ(Find<QWidget>("StaticText1")->geometry(), QRect(417, 13, 444, 20));
    // The check box keeps its x and its distance from the bottom: y 360 at height 400, 660 at
    // height 700.
    EXPECT_EQ(Find<QWidget>("CheckBox1")->geometry(), QRect(124, 660, 174, 20));
    // Back at the creation size, the designed places.
    window_->resize(800, 509 + menuHeight);
    QApplication::processEvents();
    EXPECT_EQ(window_->Canvas()->geometry(), QRect(336, 45, 444, 444));
    EXPECT_EQ(Find<QWidget>("PointsListbox")->geometry(), QRect(18, 111, 306, 212));
}

// A measured sweep of 32,767 points from 0.1 to 6,000 MHz at the creation
// size: every cell in view shows its whole text (the columns widen to
// them and the table scrolls sideways), and the user can widen a column by
// its header, which it then keeps.
TEST_F(Window1Test, ResultsTableShowsWholeNumbersOfALongSweep) {
    std::vector<double> fs, rs, xs;
    for (int i = 0; i < 32767; ++i) {
        // Evenly spaced, so 32,767 points make 32,766 steps from 0.1 to 6,000 MHz.
        fs.push_back(0.1 + (6000 - 0.1) * i / 32766);
        // sin squared keeps resistance between 10 and 210 ohm.
        rs.push_back(10 + 200 * std::sin(i * 0.001) * std::sin(i * 0.001));
        // Reactance rises 0.02 per point from -291.3 and crosses zero partway, so the cells hold
        // both signs.
        xs.push_back(-291.3 + 0.02 * i);
    }
    window_->UpdatePoints(fs, rs, xs);
    QApplication::processEvents();
    QTableView* table = Table();
    EXPECT_EQ(table->geometry(), QRect(18, 111, 306, 212));
    const QFontMetrics metrics(table->font());
    const auto checkRows = [&](int first, int count) {
        for (int row = first; row < first + count; ++row) {
            for (int column = 0; column < 4; ++column) {
                const QString text = Cell(row, column);
                // Each text plus 4 pixels must fit inside its column's current width.
                EXPECT_LE(metrics.horizontalAdvance(text) + 4, table->columnWidth(column))
                    << row << ", " << column << ": " << text.toStdString();
            }
        }
    };
    // The top twelve rows are in view before scrolling; after scrollToBottom the last twelve are.
    checkRows(0, 12);
    table->scrollToBottom();
    QApplication::processEvents();
    checkRows(32767 - 12, 12);
    // Column widths are shared by all rows, so rows from the middle of the sweep are held to the
    // same widths.
    checkRows(16000, 12);
    // The frequency column is widened to its long numbers.
    EXPECT_GT(table->columnWidth(0), 306 * 20 / 100);
    ASSERT_EQ(table->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    table->horizontalHeader()->resizeSection(1, 300);
    // Refilling with the same sweep must leave the width of 300 the user set by the header in
    // place.
    window_->UpdatePoints(fs, rs, xs);
    QApplication::processEvents();
    EXPECT_EQ(table->columnWidth(1), 300);
}

TEST_F(Window1Test, DeleteIsEnabledOnlyOnATransformationRow) {
    MenuBar1* bar = window_->Menus();
    QAction* del = bar->Item("EditClear");
    ASSERT_NE(del, nullptr);
    // Emitting aboutToShow runs the Edit menu's enabling step just as opening the menu would.
    emit bar->Menu("EditMenu")->aboutToShow();
    EXPECT_FALSE(del->isEnabled());

    SetLoad(10, 50, 0);
    // Each call with -1 adds one row to the transformations list, taking it from 1 to 3 rows.
    window_->UpdateTransformation(-1, 1, 100, 0);
    window_->UpdateTransformation(-1, 0, 47, 0);
    ASSERT_EQ(List()->count(), 3);
    EXPECT_EQ(List()->item(0)->text(), "Load Impedances");
    EXPECT_EQ(List()->item(1)->text(), "Shunt Capacitor 100 pF");

    ClickRow(1);
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(window_->Canvas()->Chart().selectedSet, 1);
    emit bar->Menu("EditMenu")->aboutToShow();
    EXPECT_TRUE(del->isEnabled());
    EXPECT_TRUE(bar->Item("EditClearAllFrequencies")->isEnabled());

    // Cleared first so the changed mark checked below can come only from the delete.
    window_->Doc().SetDirty(false);
    del->trigger();
    ASSERT_EQ(window_->Doc().ElementCount(), 1);
    // Deleting row 1 removed the capacitor, leaving the one element, of type 0.
    EXPECT_EQ(window_->Doc().Chain()[0].type, 0);
    EXPECT_TRUE(window_->Doc().IsDirty());
    emit bar->Menu("EditMenu")->aboutToShow();
    EXPECT_FALSE(del->isEnabled());

    ClickRow(0);
    emit bar->Menu("EditMenu")->aboutToShow();
    // Row 0 holds the loads, which Delete never removes.
    EXPECT_FALSE(del->isEnabled());
}

TEST_F(Window1Test, ClickingAStepShowsItAndStaleStepsFallBack) {
    SetLoad(10, 50, 0);
    window_->UpdateTransformation(-1, 0, 318.30988618379, 0);  // -j50 at 10 MHz
    ClickRow(1);
    ASSERT_EQ(Table()->model()->rowCount(), 1);
    EXPECT_EQ(Cell(0, 1), "50.0000");
    EXPECT_EQ(Cell(0, 2), "-50.0000");

    // A step the store does not hold shows the loads and selects row 0,
    // and the chart falls back with them.
    window_->UpdatePointsListbox(5);
    EXPECT_EQ(Cell(0, 2), ".0000");
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(window_->Canvas()->Chart().selectedSet, 0);

    // Clicking a heading never reorders anything.
    std::vector<double> fs{1, 2, 3}, rs{30, 10, 20}, xs{0, 0, 0};
    window_->UpdatePoints(fs, rs, xs);
    QHeaderView* header = Table()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionPosition(1) + 5, header->height() / 2));
    // Cells stay in the order given to UpdatePoints: 30, 10, 20.
    EXPECT_EQ(Cell(0, 1), "30.0000");
    EXPECT_EQ(Cell(1, 1), "10.0000");
    EXPECT_EQ(Cell(2, 1), "20.0000");

    auto* clearAll = window_->Menus()->Item("EditClearAlltransformations");
    clearAll->trigger();
    EXPECT_EQ(List()->count(), 1);
    // Clearing transformations leaves the three load rows; clearing frequencies then empties the
    // table.
    EXPECT_EQ(Table()->model()->rowCount(), 3);
    window_->Menus()->Item("EditClearAllFrequencies")->trigger();
    EXPECT_EQ(Table()->model()->rowCount(), 0);
}

TEST_F(Window1Test, PointerReadoutRows) {
    SmithChartClass* chart = window_->Canvas();
    ASSERT_EQ(chart->size(), QSize(444, 444));
    QLabel* label = Find<QLabel>("StaticText1");
    QComboBox* chartType = Find<QComboBox>("ChartTypePopup");
    QComboBox* valueType = Find<QComboBox>("ResTypePopup");

    // Away from the chart the line shows no value.
    window_->Timer1_Action();
    EXPECT_EQ(label->text(), "");
    // Entering shows the cross-hair but has read no value yet.
    QEnterEvent enter(QPointF(222, 222), QPointF(222, 222), chart->mapToGlobal(QPointF(222, 222)));
    QApplication::sendEvent(chart, &enter);
    EXPECT_EQ(chart->cursor().shape(), Qt::CrossCursor);
    window_->Timer1_Action();
    EXPECT_EQ(label->text(), "");

    struct Case {
        QPoint at;
        int value, chart;
        const char* text;
    };
    // At the centre the readout is about 1 + j0 (50.0121 ohm, SWR 1.0002); at (321, 123) it is
    // about 1 + j2, where |reflection| = 2 / sqrt 8 = .7071 and SWR = 1.7071 / .2929 = 5.8284; at
    // (100, 222), 11.8825 / 50 = .2377 gives SWR about 1 / .2377 = 4.208.
    const Case cases[] = {
        {{222, 222}, 0, 0, "50.0121  +j.0000 ohm    SWR: 1.0002"},
        {{222, 222}, 1, 0, "1.0002  +j.0000 ohm    SWR: 1.0002"},
        {{222, 222}, 1, 1, "1.0002  +j.0000 ohm    SWR: 1.0002"},
        {{222, 222}, 0, 1, ".0200  +j.0000 ohm    SWR: 1.0002"},
        {{321, 123}, 0, 0, "50.0121  +j100.0121 ohm    SWR: 5.8284"},
        {{321, 123}, 0, 1, ".0200  +j.0400 ohm    SWR: 5.8284"},
        {{321, 123}, 1, 0, "1.0002  +j2.0002 ohm    SWR: 5.8284"},
        {{321, 123}, 1, 1, "1.0002  +j2.0002 ohm    SWR: 5.8284"},
        {{222, 300}, 0, 0, "36.5765  -j34.1059 ohm    SWR: 2.2997"},
        {{222, 300}, 1, 0, ".7315  -j.6821 ohm    SWR: 2.2997"},
        {{100, 222}, 0, 0, "11.8825  +j.0000 ohm    SWR: 4.2079"},
    };
    for (const Case& c : cases) {
        valueType->setCurrentIndex(c.value);
        chartType->setCurrentIndex(c.chart);
        QMouseEvent move(QEvent::MouseMove, QPointF(c.at), chart->mapToGlobal(QPointF(c.at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &move);
        window_->Timer1_Action();
        EXPECT_EQ(label->text(), c.text) << c.at.x() << "," << c.at.y();
    }
    EXPECT_EQ(chart->cursor().shape(), Qt::CrossCursor);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(chart, &leave);
    // Leaving sets both pointer values to -1, and the next readout is then empty.
    EXPECT_EQ(chart->mouseResistance(), -1);
    EXPECT_EQ(chart->mouseReactance(), -1);
    EXPECT_EQ(chart->cursor().shape(), Qt::ArrowCursor);
    window_->Timer1_Action();
    EXPECT_EQ(label->text(), "");
}

TEST_F(Window1Test, MinusButtonFollowsTheSelectionWithinATick) {
    QPushButton* minus = Find<QPushButton>("BevelButton2");
    EXPECT_EQ(Find<QPushButton>("BevelButton1")->text(), "+");
    EXPECT_EQ(minus->text(), "-");
    window_->UpdateTransformation(-1, 1, 100, 0);
    ClickRow(1);
    // The window's own 100 ms timer does it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return minus->isEnabled(); }, 1000));
    ClickRow(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !minus->isEnabled(); }, 1000));
}

TEST_F(Window1Test, PaintsTheChartIntoItsWidget) {
    std::vector<double> fs{1, 2, 3}, rs{50, 25, 100}, xs{0, 25, -50};
    window_->UpdatePoints(fs, rs, xs);
    const QImage image = window_->Canvas()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Points are drawn in red somewhere on the chart; the grid is black on
    // white.
    bool red = false;
    // The scan stops at the first strongly red pixel.
    for (int y = 0; y < image.height() && !red; ++y) {
        for (int x = 0; x < image.width() && !red; ++x) {
            const QColor c = image.pixelColor(x, y);
            red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    }
    EXPECT_TRUE(red);
    EXPECT_DOUBLE_EQ(window_->Canvas()->Chart().zeroRadius, 198.024);
}

}  // namespace
