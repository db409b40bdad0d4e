/*
 * Widget tests for the transformation list and its editor windows, plus layout checks for the
 * load, import and transformation editors, all driven through the `EditorsFixture` window. The
 * tests act on widgets by object name. They click and double-click rows, press buttons, type into
 * fields and trigger menu items, then read back the document's chain, the list's row texts and
 * each editor's fields. List row 0 is always the load row, so row n + 1 shows chain element n.
 * Each open `TransformationEditWindow` tracks its element through `transNumber`, which is -1 until
 * an Apply appends an element.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "calc/transformation_type.h"
#include "commands/menu_bar.h"
#include "editors_test_support.h"
#include "shell/app.h"
#include "windows/import_loads_window.h"
#include "windows/load_data_window.h"
#include "windows/load_table_model.h"
#include "windows/transformation_edit_window.h"
#include "windows/transformation_list_controller.h"

namespace editors_test {
namespace {

using vantorel::Element;

// Adds lookups over the window's open transformation editors and a way to reorder list rows by
// dragging.
class TransformationListTest : public EditorsFixture {
  protected:
    std::vector<TransformationEditWindow*> Editors() const {
        return window->Editors().TransformationEditors();
    }
    // Returns the first open editor whose `transNumber` is `index`, or null when none matches.
    // Editors opened with "+" and never applied hold -1.
    TransformationEditWindow* EditorFor(int index) const {
        for (auto* e : Editors())
            if (e->transNumber == index) return e;
        return nullptr;
    }
    // Compares the editors before and after the "+" click to find the window that click created.
    // `ADD_FAILURE` does not abort the test, so callers must check the result for null themselves.
    TransformationEditWindow* PressPlus() {
        const auto before = Editors();
        Click(window.get(), "BevelButton1");
        for (auto* e : Editors())
            if (std::find(before.begin(), before.end(), e) == before.end()) return e;
        ADD_FAILURE() << "no new editor";
        return nullptr;
    }
    // Selects row `from` with a click and drops it on row `to`, as the
    // list's drop handler does (a drag's own event loop cannot be driven
    // under the offscreen platform).
    void Drag(int from, int to) {
        // The click comes first because `DropSelectedRowOn` moves whichever row is currently
        // selected, not a row passed to it.
        ClickRow(from);
        window->ListController().DropSelectedRowOn(*List(), to);
    }
};

// At open, the only row reads "Load impedances" with a lower-case i. After the list is rebuilt it
// reads "Load Impedances", and the test pins both texts.
TEST_F(TransformationListTest, RowTextsAtOpenAndAfterRebuild) {
    EXPECT_EQ(RowTexts(), QStringList{QStringLiteral("Load impedances")});
    // Each element is `{type, value, value2}` as passed to `UpdateTransformation`. Kinds 0 to 8
    // appear once each, and 42 has no name, so it shows as "UNKNOWN". Lumped kinds ignore
    // `value2`: `{1, 100, 7}` shows no length.
    AddElements({{0, 100, 0},
                 {1, 100, 7},
                 {2, 1, 0},
                 {3, 0.5, 0},
                 {4, 50, 0.25},
                 {5, 75, 1.5},
                 {6, 300, 2},
                 {7, 50, 0.1},
                 {8, 50, 3},
                 {42, 1, 2}});
    const QStringList expected = {
        "Load Impedances",
        "Series Capacitor 100 pF",
        "Shunt Capacitor 100 pF",
        "Series Inductor 1 uH",
        "Shunt Inductor 0.5 uH",
        "Transmission Line 50 ohms, 0.25 m",
        "Open Transmission Line Stub 75 ohms, 1.5 m",
        "Shorted Transmission Line Stub 300 ohms, 2 m",
        "Open Series Transmission Line 50 ohms, 0.1 m",
        "Shorted Series Transmission Line 50 ohms, 3 m",
        "UNKNOWN",
    };
    EXPECT_EQ(RowTexts(), expected);
}

TEST_F(TransformationListTest, DoubleClickReusesEditorsAndPlusAlwaysOpensANewOne) {
    AddElements({{0, 100, 0}, {2, 1, 0}});
    // Element 1's test frequency must show in TextField3 of the editor opened on row 2.
    window->Doc().SetTestFreq(1, 14.2);

    // Row 0 opens the load editor. A second double-click must reuse that window, leaving exactly
    // one visible `LoadDataWindow`.
    DoubleClickRow(0);
    DoubleClickRow(0);
    int loadEditors = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<LoadDataWindow*>(w) && w->isVisible()) ++loadEditors;
    EXPECT_EQ(loadEditors, 1);

    // Row 2 is element 1, `{2, 1, 0}`. The editor shows kind 2 in its popup and the value "1", and
    // a repeated double-click reuses it.
    DoubleClickRow(2);
    DoubleClickRow(2);
    ASSERT_EQ(Editors().size(), 1u);
    TransformationEditWindow* editor = Editors().front();
    EXPECT_EQ(editor->transNumber, 1);
    EXPECT_EQ(Child<QComboBox>(editor, "PopupMenu1")->currentIndex(), 2);
    EXPECT_EQ(Child<QLineEdit>(editor, "TextField1")->text(), "1");
    EXPECT_EQ(Child<QLineEdit>(editor, "TextField3")->text(), "14.2");

    // "+" never reuses an editor: each press adds one with `transNumber` -1, giving three editors
    // in all.
    PressPlus();
    PressPlus();
    EXPECT_EQ(Editors().size(), 3u);
    int fresh = 0;
    for (auto* e : Editors()) fresh += e->transNumber == -1;
    EXPECT_EQ(fresh, 2);
}

TEST_F(TransformationListTest, DragReorderKeepsEditorsOnTheirElements) {
    std::vector<double> f{7, 14.2}, r{25, 50}, x{-10, 0};
    window->UpdatePoints(f, r, x);
    const std::vector<Element> abcd = {{0, 100, 0}, {1, 100, 0}, {2, 1, 0}, {3, 1, 0}};
    AddElements(abcd);
    // Rows 2 and 4 open editors on elements b (index 1) and d (index 3).
    DoubleClickRow(2);
    DoubleClickRow(4);
    TransformationEditWindow* editorB = EditorFor(1);
    TransformationEditWindow* editorD = EditorFor(3);
    ASSERT_TRUE(editorB && editorD);

    // Dropping row 2 on row 4 puts b after d, so a b c d becomes a c d b. b's editor moves from
    // index 1 to 3, d's from 3 to 2, and StaticText7 shows b's new number.
    Drag(2, 4);
    const std::vector<Element> acdb = {abcd[0], abcd[2], abcd[3], abcd[1]};
    EXPECT_EQ(window->Doc().Chain(), acdb);
    EXPECT_EQ(RowTexts(),
              (QStringList{"Load Impedances", "Series Capacitor 100 pF", "Series Inductor 1 uH",
                           "Shunt Inductor 1 uH", "Shunt Capacitor 100 pF"}));
    EXPECT_EQ(List()->currentRow(), 4);
    EXPECT_EQ(editorB->transNumber, 3);
    EXPECT_EQ(editorD->transNumber, 2);
    EXPECT_EQ(Child<QLabel>(editorB, "StaticText7")->text(), "3");

    // Re-evaluated at once: the steps are those of a chain built in the new order.
    vantorel::Document fresh;
    fresh.UpdatePoints(f, r, x);
    for (const auto& e : acdb) fresh.UpdateTransformation(-1, e.type, e.value, e.value2);
    for (int step = 1; step <= 4; ++step) {
        vantorel::DataSet got, want;
        window->Doc().Store().GetDataArraysForSet(step, got, 50);
        fresh.Store().GetDataArraysForSet(step, want, 50);
        EXPECT_EQ(got.resistances, want.resistances) << "step " << step;
        EXPECT_EQ(got.reactances, want.reactances) << "step " << step;
    }

    // The load row cannot move, nothing goes above it, and a drop on itself
    // changes nothing.
    const struct { int from, to; } refused[] = {{0, 2}, {3, 0}, {3, 3}};
    for (const auto& c : refused) {
        const auto chain = window->Doc().Chain();
        Drag(c.from, c.to);
        EXPECT_EQ(window->Doc().Chain(), chain) << c.from << " -> " << c.to;
        EXPECT_EQ(RowTexts().size(), 5);
        EXPECT_EQ(editorB->transNumber, 3);
    }
}

TEST_F(TransformationListTest, MinusAndMenuDeleteRenumberAndCloseEditors) {
    // Runs the same scenario once through the "-" button and once through the Edit menu, clearing
    // the chain at the start of each pass.
    for (const bool viaMenu : {false, true}) {
        SCOPED_TRACE(viaMenu ? "menu Delete" : "\"-\" button");
        window->Doc().ClearAllTransformations();
        // Four series capacitors of 1 to 4 pF, so the remaining row texts show which element went.
        AddElements({{0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}});
        DoubleClickRow(2);
        DoubleClickRow(4);
        QPointer<TransformationEditWindow> second = EditorFor(1);
        QPointer<TransformationEditWindow> fourth = EditorFor(3);
        ASSERT_TRUE(second && fourth);

        // Selects row 2, element 1 (2 pF), whose editor `second` must close when the element is
        // deleted.
        ClickRow(2);
        if (viaMenu) {
            // The item's enabled state is recomputed only by `UpdateEnabling`. Without this call
            // the check would see a state from before the selection.
            window->Menus()->UpdateEnabling();
            QAction* item = window->Menus()->Item(QStringLiteral("EditClear"));
            ASSERT_TRUE(item->isEnabled());
            item->trigger();
        } else {
            window->Timer1_Action();  // the 100 ms tick that enables "-"
            Click(window.get(), "BevelButton2");
        }
        // Lets queued deletions run, so the `QPointer` to the closed editor reads null. The editor
        // after the deleted element drops from index 3 to 2.
        Settle();
        EXPECT_TRUE(second.isNull());
        ASSERT_FALSE(fourth.isNull());
        EXPECT_EQ(fourth->transNumber, 2);
        EXPECT_EQ(RowTexts(), (QStringList{"Load Impedances", "Series Capacitor 1 pF",
                                           "Series Capacitor 3 pF", "Series Capacitor 4 pF"}));
        // Closes the survivor so that only editors opened in the next pass remain for `EditorFor`
        // to find.
        fourth->close();
        Settle();
    }
}

TEST_F(TransformationListTest, ClearAllTransformationsLetsEachEditorAppendItsOwnElement) {
    AddElements({{0, 1, 0}, {0, 2, 0}});
    DoubleClickRow(1);
    DoubleClickRow(2);
    TransformationEditWindow* first = EditorFor(0);
    TransformationEditWindow* second = EditorFor(1);
    ASSERT_TRUE(first && second);
    // Clearing the chain empties the list but leaves both editors open.
    window->Menus()->Item(QStringLiteral("EditClearAlltransformations"))->trigger();
    EXPECT_EQ(RowTexts(), QStringList{"Load Impedances"});

    // With their elements gone, each editor's Apply appends its own element at the end. Clicking
    // second then first gives the chain 2 pF, 1 pF, with `transNumber` 0 and 1.
    Click(second, "PushButton1");
    Click(first, "PushButton1");
    EXPECT_EQ(window->Doc().Chain(), (std::vector<Element>{{0, 2, 0}, {0, 1, 0}}));
    EXPECT_EQ(second->transNumber, 0);
    EXPECT_EQ(first->transNumber, 1);

    // Clearing the loads keeps the chain.
    std::vector<double> f{7}, r{25}, x{-10};
    // Adds a load point first so that clearing the frequencies has something to remove.
    window->UpdatePoints(f, r, x);
    window->Menus()->Item(QStringLiteral("EditClearAllFrequencies"))->trigger();
    EXPECT_EQ(window->Doc().ElementCount(), 2);
    EXPECT_EQ(window->Doc().Loads().size(), 0u);
}

class TransformationEditorTest : public TransformationListTest {};

TEST_F(TransformationEditorTest, TheApplicationsCommandsWorkWhileTheEditorIsInFront) {
    // The editor serves a window of the application, whose commands it
    // offers.
    App app;
    app.AddFileMenuHandlers();
    Window1* document = app.Event_NewDocument();
    ASSERT_NE(document, nullptr);
    Click(document, "BevelButton1");
    ASSERT_EQ(document->Editors().TransformationEditors().size(), 1u);
    TransformationEditWindow* editor = document->Editors().TransformationEditors().front();
    auto* bar = editor->findChild<MenuBar1*>();
    ASSERT_NE(bar, nullptr);
    // The controls stay where they were without a menu bar.
    EXPECT_EQ(Child<QWidget>(editor, "PushButton1")->geometry(), QRect(232, 257, 80, 20));
    EXPECT_EQ(Child<QWidget>(editor, "PopupMenu1")->mapTo(editor, QPoint(0, 0)),
              QPoint(20, 14 + bar->height()));

    // The editor's own bar enables the application-wide commands. It disables the commands of the
    // first list and the two clearing commands.
    bar->UpdateEnabling();
    for (const char* item : {"FileNew", "FileOpen", "FilePageSetup", "EditAboutVantorel",
                             "EditPreferences", "HelpOpenHelp", "FileQuit"})
        EXPECT_TRUE(bar->Item(QString::fromLatin1(item))->isEnabled()) << item;
    for (const char* item : {"FileClose", "FileSave", "FileSaveAs", "FilePrint", "EditCopyGraph",
                             "EditClearAllFrequencies", "EditClearAlltransformations"})
        EXPECT_FALSE(bar->Item(QString::fromLatin1(item))->isEnabled()) << item;

    // The shortcuts reach the application while the editor has the focus.
    editor->activateWindow();
    QApplication::setActiveWindow(editor);
    Child<QLineEdit>(editor, "TextField1")->setFocus();
    const auto documents = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<Window1*>(w) != nullptr;
        return n;
    };
    const int before = documents();
    QTest::keyClick(Child<QLineEdit>(editor, "TextField1"), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(documents(), before + 1);
    // Reactivates the editor, since the document window created by Ctrl+N may have become the
    // active window.
    QApplication::setActiveWindow(editor);
    QTest::keyClick(Child<QLineEdit>(editor, "TextField1"), Qt::Key_O, Qt::ControlModifier);
    // Ctrl+O is counted through the fixture's `services` record of open dialogs.
    EXPECT_EQ(services.openDialogs, 1);

    // The application's windows go before the application does.
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != window.get()) windows.emplace_back(w);
    for (const QPointer<QWidget>& w : windows) delete w.data();
}

TEST_F(TransformationEditorTest, NewEditorShowsTheFirstKindAndNoResults) {
    TransformationEditWindow* editor = PressPlus();
    ASSERT_NE(editor, nullptr);
    // The designed title, followed by the element's kind and its document.
    EXPECT_EQ(editor->windowTitle(),
              QString::fromUtf8("Transformation: Series Capacitor — Untitled"));
    // The controls' area is the designed 418 x 297; the menu bar sits above.
    EXPECT_EQ(Child<QWidget>(editor, "TransformationEditContent")->size(), QSize(418, 297));
    // The window is the 418 x 297 content plus the menu bar, and equal minimum and maximum sizes
    // fix it there.
    EXPECT_EQ(editor->size(), QSize(418, 297 + editor->findChild<MenuBar1*>()->height()));
    EXPECT_EQ(editor->minimumSize(), editor->maximumSize());
    EXPECT_EQ(Child<QComboBox>(editor, "PopupMenu1")->currentText(), "Series Capacitor");
    EXPECT_EQ(Child<QLineEdit>(editor, "TextField1")->text(), "");
    EXPECT_EQ(Child<QLineEdit>(editor, "TextField3")->text(), "");
    EXPECT_EQ(Text(editor, "StaticText1"), "pF");
    // A series capacitor takes no length, so TextField2 is hidden. Both result lines read "-"
    // until a value and a frequency are entered.
    EXPECT_FALSE(Child<QLineEdit>(editor, "TextField2")->isVisible());
    EXPECT_EQ(Text(editor, "StaticText5"), "-");
    EXPECT_EQ(Text(editor, "StaticText6"), "-");
    // StaticText7 carries the element number, which is hidden while the editor has no element.
    EXPECT_FALSE(Child<QLabel>(editor, "StaticText7")->isVisible());
    EXPECT_EQ(Child<QLineEdit>(editor, "TextField2")->geometry(), QRect(20, 80, 80, 22));

    // Focus order: TextField1, Apply, Close, kind, TextField2, TextField3.
    const char* order[] = {"TextField1", "PushButton1", "PushButton2", "PopupMenu1"};
    for (size_t i = 0; i + 1 < std::size(order); ++i) {
        QWidget* from = Child<QWidget>(editor, order[i]);
        EXPECT_EQ(from->nextInFocusChain(), Child<QWidget>(editor, order[i + 1])) << order[i];
    }
}

// Kind 0 at 100 pF and 10 MHz gives X = -1 / (2 pi · 10e6 · 100e-12) = -159.15494 ohms. Divided by
// Z0 = 50 that is -3.18310, and B = 1 / X = -.00628 mhos, or -.31416 when multiplied by 50. Kind 1
// gives the same magnitudes with the opposite sign. A plain line (kind 4), a zero frequency or a
// non-numeric value each leave "-".
TEST_F(TransformationEditorTest, ResultTextsByKind) {
    const struct {
        int kind;
        const char *value, *length, *freq;
        const char *reactance, *susceptance;
    } cases[] = {
        {0, "100", "", "10", "-159.15494 ohms (-3.18310 chartohms) reactance",
         "-.00628 mhos (-.31416 chartmhos) susceptance"},
        {2, "1", "", "10", "62.83185 ohms (1.25664 chartohms) reactance",
         ".01592 mhos (.79577 chartmhos) susceptance"},
        {1, "100", "", "10", "159.15494 ohms (3.18310 chartohms) reactance",
         ".00628 mhos (.31416 chartmhos) susceptance"},
        {4, "50", "0.25", "10", "-", "-"},
        {0, "100", "", "0", "-", "-"},
        {0, "abc", "", "10", "-", "-"},
        // A stub of length 0: the reactance is infinite.
        {5, "50", "0", "10", "inf ohms (inf chartohms) reactance",
         ".00000 mhos (.00000 chartmhos) susceptance"},
    };
    TransformationEditWindow* editor = PressPlus();
    ASSERT_NE(editor, nullptr);
    // The fields keep their text between cases, so each case types all three. An empty length
    // clears TextField2.
    for (const auto& c : cases) {
        Child<QComboBox>(editor, "PopupMenu1")->setCurrentIndex(c.kind);
        TypeInto(editor, "TextField1", c.value);
        TypeInto(editor, "TextField2", c.length);
        TypeInto(editor, "TextField3", c.freq);
        EXPECT_EQ(Text(editor, "StaticText5"), c.reactance) << c.kind << " " << c.value;
        EXPECT_EQ(Text(editor, "StaticText6"), c.susceptance) << c.kind << " " << c.value;
    }
}

// One row per kind, so a change in any kind's figures shows. The texts were
// computed once from the closed forms (X = -1 / (2 pi f C), B = tan(theta) /
// Zl, ...) in another tool, with Z0 = 50 and values away from any rounding
// edge of the fifth decimal.
TEST_F(TransformationEditorTest, ResultTextsOfEveryKind) {
    const struct {
        int kind;
        const char *value, *length, *freq;
        const char *reactance, *susceptance;
    } cases[] = {
        {0, "47", "", "14.2", "-238.47010 ohms (-4.76940 chartohms) reactance",
         "-.00419 mhos (-.20967 chartmhos) susceptance"},
        {1, "220", "", "7.1", "101.89177 ohms (2.03784 chartohms) reactance",
         ".00981 mhos (.49072 chartmhos) susceptance"},
        {2, "0.33", "", "28", "58.05663 ohms (1.16113 chartohms) reactance",
         ".01722 mhos (.86123 chartmhos) susceptance"},
        {3, "2.2", "", "3.5", "-48.38053 ohms (-.96761 chartohms) reactance",
         "-.02067 mhos (-1.03347 chartmhos) susceptance"},
        {4, "50", "3", "14", "-", "-"},
        {5, "75", "1.2", "21", "128.65622 ohms (2.57312 chartohms) reactance",
         ".00777 mhos (.38863 chartmhos) susceptance"},
        {6, "50", "0.9", "50", "-68.81910 ohms (-1.37638 chartohms) reactance",
         "-.01453 mhos (-.72654 chartmhos) susceptance"},
        {7, "93", "2.1", "10.1", "-195.39967 ohms (-3.90799 chartohms) reactance",
         "-.00512 mhos (-.25589 chartmhos) susceptance"},
        {8, "60", "0.45", "28", "16.21171 ohms (.32423 chartohms) reactance",
         ".06168 mhos (3.08419 chartmhos) susceptance"},
        {9, "4.7", "", "14", "-", "-"},
        {10, "1500", "", "14", "-", "-"},
        {11, "4", "", "14", "-", "-"},
    };
    // Ties the table to the number of kinds, so adding a kind fails to compile until it has a row
    // here.
    static_assert(std::size(cases) == vantorel::kTransformationTypeCount);
    TransformationEditWindow* editor = PressPlus();
    ASSERT_NE(editor, nullptr);
    for (const auto& c : cases) {
        Child<QComboBox>(editor, "PopupMenu1")->setCurrentIndex(c.kind);
        TypeInto(editor, "TextField1", c.value);
        TypeInto(editor, "TextField2", c.length);
        TypeInto(editor, "TextField3", c.freq);
        EXPECT_EQ(Text(editor, "StaticText5"), c.reactance) << "kind " << c.kind;
        EXPECT_EQ(Text(editor, "StaticText6"), c.susceptance) << "kind " << c.kind;
    }
}

// The first Apply appends element 0 and binds the editor to it. The second Apply changes that
// element rather than appending another. TextField3 becomes element 0's test frequency, and the
// editor stays open.
TEST_F(TransformationEditorTest, ApplyTwiceChangesTheOneElementItAdded) {
    TransformationEditWindow* editor = PressPlus();
    ASSERT_NE(editor, nullptr);
    Child<QComboBox>(editor, "PopupMenu1")->setCurrentIndex(1);
    TypeInto(editor, "TextField1", "100");
    TypeInto(editor, "TextField3", "10");
    Click(editor, "PushButton1");
    EXPECT_EQ(editor->transNumber, 0);
    TypeInto(editor, "TextField1", "150");
    Click(editor, "PushButton1");
    EXPECT_EQ(window->Doc().Chain(), (std::vector<Element>{{1, 150, 0}}));
    EXPECT_EQ(window->Doc().TestFreq(0), 10);
    EXPECT_EQ(RowTexts(), (QStringList{"Load Impedances", "Shunt Capacitor 150 pF"}));
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(TransformationEditorTest, KindSwitchKeepsTheHiddenLength) {
    TransformationEditWindow* editor = PressPlus();
    ASSERT_NE(editor, nullptr);
    auto* kind = Child<QComboBox>(editor, "PopupMenu1");
    kind->setCurrentIndex(4);
    EXPECT_EQ(Text(editor, "StaticText1"), "ohms");
    EXPECT_EQ(Text(editor, "StaticText2"), "meters");
    TypeInto(editor, "TextField1", "50");
    TypeInto(editor, "TextField2", "0.25");
    // Switching to a lumped kind only hides TextField2. Its 0.25 is kept and goes into `value2` on
    // Apply.
    kind->setCurrentIndex(0);
    EXPECT_FALSE(Child<QLineEdit>(editor, "TextField2")->isVisible());
    EXPECT_EQ(Child<QLineEdit>(editor, "TextField2")->text(), "0.25");
    Click(editor, "PushButton1");
    EXPECT_EQ(window->Doc().Chain(), (std::vector<Element>{{0, 50, 0.25}}));

    // The Z0 handed over at set-up stays, whatever the document does later.
    Child<QLineEdit>(window.get(), "CharImpedanceTextField")->setText("100");
    kind->setCurrentIndex(2);
    TypeInto(editor, "TextField1", "1");
    TypeInto(editor, "TextField3", "10");
    EXPECT_EQ(Text(editor, "StaticText5"), "62.83185 ohms (1.25664 chartohms) reactance");

    // The Close button closes the editor. Once queued events run, the window lists no editors.
    Click(editor, "PushButton2");
    Settle();
    EXPECT_TRUE(Editors().empty());
}

}  // namespace
}  // namespace editors_test

namespace editors_test {
namespace {

// A second window with one element and an editor of its own must keep that editor when the
// fixture's window closes.
TEST_F(TransformationListTest, ClosingTheWindowClosesOnlyItsOwnEditors) {
    AddElements({{0, 100, 0}});
    Window1 other;
    other.show();
    other.Doc().UpdateTransformation(-1, 1, 47, 0);
    other.TransformationsList()->setCurrentRow(1);
    // Calls the controller directly, after selecting row 1, to open the other window's editor on
    // its element 0.
    other.ListController().DoubleClick(1);
    DoubleClickRow(0);
    DoubleClickRow(1);
    ASSERT_EQ(other.Editors().TransformationEditors().size(), 1u);
    ASSERT_NE(window->Editors().LoadEditor(), nullptr);

    window->close();
    Settle();

    EXPECT_EQ(window->Editors().LoadEditor(), nullptr);
    EXPECT_TRUE(window->Editors().TransformationEditors().empty());
    EXPECT_EQ(other.Editors().TransformationEditors().size(), 1u);
}

}  // namespace
}  // namespace editors_test

namespace editors_test {
namespace {

// Every control of the three editor windows: place, caption and role.
struct ControlCase {
    const char* name;
    int index;  // radio button of the control array, else -1
    QRect geometry;
    const char* text;  // caption or label text; nullptr when set later
    bool isDefault;
};

// Looks each control up by object name. With index -1 the last child of that name wins. Otherwise
// the child's "index" property picks the radio button. A failed `ASSERT_NE` ends only this helper,
// not the calling test.
void ExpectControls(QWidget* window, const ControlCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const ControlCase& c = cases[i];
        QWidget* control = nullptr;
        for (QWidget* w : window->findChildren<QWidget*>(QString::fromLatin1(c.name))) {
            if (c.index < 0 || w->property("index").toInt() == c.index) control = w;
        }
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->geometry(), c.geometry) << c.name << " " << c.index;
        QString text;
        // Text is read only from labels and buttons. It is compared only when the case gives one,
        // and the default flag is checked only for push buttons.
        if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(control)) text = button->text();
        if (c.text != nullptr) {
            EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
        }
        if (auto* push = qobject_cast<QPushButton*>(control)) {
            EXPECT_EQ(push->isDefault(), c.isDefault) << c.name;
        }
    }
}

TEST_F(TransformationListTest, EditorWindowsPlaceTheirControlsAsDesigned) {
    TransformationEditWindow* editor = PressPlus();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), "TransformationEditWindow");
    EXPECT_EQ(editor->minimumSize(), editor->maximumSize());
    const ControlCase transformation[] = {
        {"PopupMenu1", -1, {20, 14, 258, 20}, nullptr, false},
        {"TextField1", -1, {20, 46, 80, 22}, nullptr, false},
        {"StaticText1", -1, {112, 47, 225, 20}, "pF", false},
        {"TextField2", -1, {20, 80, 80, 22}, nullptr, false},
        {"StaticText2", -1, {112, 81, 225, 20}, nullptr, false},
        {"StaticText3", -1, {20, 123, 224, 20}, "Calculated Values:", false},
        {"TextField3", -1, {20, 156, 80, 22}, nullptr, false},
        {"StaticText4", -1, {112, 157, 225, 20}, "MHz", false},
        {"StaticText5", -1, {20, 191, 378, 20}, "-", false},
        {"StaticText6", -1, {20, 223, 378, 20}, "-", false},
        {"StaticText7", -1, {298, 15, 100, 20}, "-1", false},
        {"PushButton1", -1, {232, 257, 80, 20}, "Apply", true},
        {"PushButton2", -1, {55, 257, 80, 20}, "Close", false},
    };
    ExpectControls(editor, transformation, std::size(transformation));

    DoubleClickRow(0);
    LoadDataWindow* loads = window->Editors().LoadEditor();
    ASSERT_NE(loads, nullptr);
    EXPECT_EQ(loads->objectName(), "LoadDataWindow");
    const ControlCase load[] = {
        {"Listbox1", -1, {20, 14, 560, 334}, nullptr, false},
        {"PushButton1", -1, {448, 360, 80, 20}, "OK", true},
        {"PushButton2", -1, {194, 360, 80, 20}, "Cancel", false},
        {"PushButton3", -1, {321, 360, 80, 20}, "Add Entry", false},
        {"PushButton4", -1, {55, 360, 80, 20}, "Import", false},
    };
    ExpectControls(loads, load, std::size(load));

    // The Import button opens the import window, reached through `ImportLoadsWindow::Existing()`.
    // It has no close button, so the test leaves through Cancel.
    Click(loads, "PushButton4");
    ImportLoadsWindow* import = ImportLoadsWindow::Existing();
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->objectName(), "ImportLoadsWindow");
    EXPECT_EQ(import->windowTitle(), "Untitled");
    EXPECT_EQ(import->size(), QSize(600, 282));
    EXPECT_FALSE(import->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    const ControlCase importControls[] = {
        {"RadioButton1", 0, {70, 96, 100, 20}, "Space", false},
        {"RadioButton1", 1, {70, 128, 100, 20}, "Comma", false},
        {"RadioButton1", 2, {70, 160, 100, 20}, "Tab", false},
        {"PushButton1", -1, {70, 217, 149, 20}, "Select File...", false},
        {"PushButton2", -1, {418, 217, 80, 20}, "Cancel", true},
    };
    ExpectControls(import, importControls, std::size(importControls));
    Click(import, "PushButton2");
}

// The import window names the document its loads go to, follows a new name,
// and says above its buttons what they choose.
TEST_F(EditorsFixture, TheImportWindowNamesItsDocumentAndExplainsTheDelimiters) {
    QTemporaryDir dir;
    // The import window's title is the data file's name without its folder. Renaming the file
    // while the window is open must update the title.
    window->SetDataFile(dir.filePath(QStringLiteral("patch.vtdc")));
    DoubleClickRow(0);
    LoadDataWindow* loads = window->Editors().LoadEditor();
    ASSERT_NE(loads, nullptr);
    Click(loads, "PushButton4");
    ImportLoadsWindow* import = ImportLoadsWindow::Existing();
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->windowTitle(), QStringLiteral("patch.vtdc"));
    window->SetDataFile(dir.filePath(QStringLiteral("renamed.vtdc")));
    EXPECT_EQ(import->windowTitle(), QStringLiteral("renamed.vtdc"));
    auto* hint = Child<QLabel>(import, "ImportHintLabel");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains(QStringLiteral("separates"))) << hint->text().toStdString();
    EXPECT_TRUE(hint->text().contains(QStringLiteral("frequency (MHz)")));
    // Above the buttons, clear of every designed control.
    for (QWidget* control : import->findChildren<QWidget*>()) {
        // Skips the hint itself and any nested widgets, whose geometry is relative to another
        // parent and cannot be compared with the hint's.
        if (control == hint || control->parentWidget() != import) continue;
        EXPECT_FALSE(hint->geometry().intersects(control->geometry()))
            << control->objectName().toStdString();
    }
    Click(import, "PushButton2");
}

}  // namespace
}  // namespace editors_test
