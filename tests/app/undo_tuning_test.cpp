#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <string>

#include "commands/menu_bar.h"
#include "document/document.h"
#include "document/document_file.h"
#include "document/results_table.h"
#include "editors_test_support.h"
#include "platform/app_settings.h"
#include "text/number_text.h"
#include "windows/document_view.h"
#include "windows/smith_chart_class.h"
#include "windows/transformation_edit_window.h"

namespace editors_test {
namespace {

void SendWheel(QWidget* field, int eighths, Qt::KeyboardModifiers modifiers = {}) {
    const QPointF at(field->width() / 2.0, field->height() / 2.0);
    QWheelEvent wheel(at, field->mapToGlobal(at), QPoint(), QPoint(0, eighths), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(field, &wheel);
}

class UndoTuningTest : public EditorsFixture {
  protected:
    void SetUp() override {
        EditorsFixture::SetUp();
        dir = std::make_unique<QTemporaryDir>();
        window->Settings().setTuningRule(vantorel::TuningRule{});
        std::vector<double> f = {100, 150, 200}, r = {12.5, 25, 40}, x = {-28.75, -10, 15};
        window->UpdatePoints(f, r, x);
        // Series capacitor 100 pF, shunt inductor 0.05 uH: an L-network.
        AddElements({{0, 100, 0}, {3, 0.05, 0}});
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        window->Settings().setTuningRule(vantorel::TuningRule{});
        window->Settings().setTuningSlidersShown(false);
        EditorsFixture::TearDown();
    }

    // The editor of element `index`, opened as a double click does, with
    // its value field focused.
    TransformationEditWindow* OpenEditor(int index) {
        DoubleClickRow(index + 1);
        for (auto* e : window->Editors().TransformationEditors()) {
            if (e->transNumber != index) continue;
            e->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(e));
            Field(e)->setFocus();
            return e;
        }
        ADD_FAILURE() << "no editor for " << index;
        return nullptr;
    }
    static QLineEdit* Field(QWidget* editor) { return Child<QLineEdit>(editor, "TextField1"); }

    static QByteArray FileBytes(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }
    // The document as a save writes it.
    QByteArray SavedBytes() {
        const QString path = dir->filePath(QStringLiteral("doc.vtdc"));
        EXPECT_TRUE(window->SaveDataFile(path));
        return FileBytes(path);
    }
    QAction* Item(QWidget* owner, const char* name) {
        return owner->findChild<MenuBar1*>(QStringLiteral("MenuBar1"))->Item(name);
    }
    double Value(int index) const {
        return window->Doc().Chain()[static_cast<size_t>(index)].value;
    }
    QImage Chart() const { return window->Canvas()->grab().toImage(); }

    std::unique_ptr<QTemporaryDir> dir;
};

// Each wheel notch or arrow key is one step of 1 % (Shift ten times larger,
// Ctrl ten times finer), applied at once: the document, the list row and the
// chart follow.
TEST_F(UndoTuningTest, WheelAndKeysTuneTheElementAndTheChart) {
    struct Case {
        const char* what;
        std::function<void(QLineEdit*)> act;
        double expected;
    };
    const Case cases[] = {
        {"wheel up", [](QLineEdit* f) { SendWheel(f, 120); }, 101},
        {"wheel down", [](QLineEdit* f) { SendWheel(f, -120); }, 99.01},  // six digits of 100
        {"two notches at once", [](QLineEdit* f) { SendWheel(f, 240); }, 102.01},
        {"half notches add up",
         [](QLineEdit* f) {
             SendWheel(f, 60);
             SendWheel(f, 60);
         },
         101},
        {"Up key", [](QLineEdit* f) { QTest::keyClick(f, Qt::Key_Up); }, 101},
        {"Down key", [](QLineEdit* f) { QTest::keyClick(f, Qt::Key_Down); }, 99.01},
        {"Shift+Up", [](QLineEdit* f) { QTest::keyClick(f, Qt::Key_Up, Qt::ShiftModifier); }, 110},
        {"Ctrl+wheel", [](QLineEdit* f) { SendWheel(f, 120, Qt::ControlModifier); }, 100.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->UpdateTransformation(0, 0, 100, 0);
        TransformationEditWindow* editor = OpenEditor(0);
        ASSERT_NE(editor, nullptr);
        const QImage before = Chart();
        c.act(Field(editor));
        EXPECT_DOUBLE_EQ(Value(0), c.expected);
        EXPECT_EQ(Field(editor)->text().toDouble(), Value(0));
        EXPECT_EQ(List()->item(1)->text(),
                  QStringLiteral("Series Capacitor %1 pF").arg(Field(editor)->text()));
        EXPECT_NE(Chart(), before);
        EXPECT_EQ(window->Doc().ElementCount(), 2);  // never a second element
        editor->close();
        Settle();
    }
}

// Repeated steps leave no noise in the list, the field or the file, and a
// field shows the start of a long value, where its leading digits are.
TEST_F(UndoTuningTest, TunedValuesKeepSixDigitsAndFieldsShowTheirStart) {
    window->UpdateTransformation(0, 1, 0.51, 0);  // Shunt Capacitor 0.51 pF
    TransformationEditWindow* editor = OpenEditor(0);
    ASSERT_NE(editor, nullptr);
    for (int i = 0; i < 3; ++i) QTest::keyClick(Field(editor), Qt::Key_Up);
    EXPECT_EQ(Value(0), 0.525454);
    EXPECT_EQ(Field(editor)->text(), QStringLiteral("0.525454"));
    EXPECT_EQ(List()->item(1)->text(), QStringLiteral("Shunt Capacitor 0.525454 pF"));
    editor->close();
    Settle();

    // A long value from elsewhere (a file, the matching): the field starts
    // at its first digit.
    window->UpdateTransformation(0, 1, 0.5254535100000001, 0);
    editor = OpenEditor(0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Field(editor)->text(), QStringLiteral("0.5254535100000001"));
    EXPECT_EQ(Field(editor)->cursorPosition(), 0);
}

TEST_F(UndoTuningTest, AWheelOverAnUnfocusedFieldTunesNothing) {
    TransformationEditWindow* editor = OpenEditor(0);
    ASSERT_NE(editor, nullptr);
    Child<QPushButton>(editor, "PushButton2")->setFocus();
    SendWheel(Field(editor), 120);
    EXPECT_EQ(Value(0), 100);
}

TEST_F(UndoTuningTest, SeriesStepsForComponents) {
    window->Settings().setTuningRule(vantorel::ParseTuningRule("E12"));
    TransformationEditWindow* editor = OpenEditor(0);
    ASSERT_NE(editor, nullptr);
    for (double expected : {120.0, 150.0}) {
        SendWheel(Field(editor), 120);
        EXPECT_EQ(Value(0), expected);
    }
    QTest::keyClick(Field(editor), Qt::Key_Down, Qt::ShiftModifier);  // ten members down
    EXPECT_DOUBLE_EQ(Value(0), 22);                                   // 120, 100, 82, ... 27, 22
}

// Tuning can be found from the editor itself: the fields' tooltips and a
// line under them say how; the step shows beside the value once it is not
// the plain 1 %, and only where it applies (not to lines).
TEST_F(UndoTuningTest, TheEditorSaysHowToTuneAndWhichStep) {
    TransformationEditWindow* editor = OpenEditor(0);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(Field(editor)->toolTip().contains("Up and Down"))
        << Field(editor)->toolTip().toStdString();
    auto* hint = Child<QLabel>(editor, "TuningHintLabel");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().startsWith("Wheel")) << hint->text().toStdString();
    // Under the fields, clear of every designed control.
    for (const char* designed : {"TextField1", "TextField2", "StaticText3", "StaticText1"})
        EXPECT_FALSE(hint->geometry().intersects(Child<QWidget>(editor, designed)->geometry()))
            << designed;
    auto* step = Child<QLabel>(editor, "TuningStepLabel");
    EXPECT_FALSE(step->isVisible());

    const QPoint at(5, 5);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, Field(editor)->mapToGlobal(at));
    QApplication::sendEvent(Field(editor), &request);
    QAction* e24 = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(w);
        if (menu == nullptr || !menu->isVisible()) continue;
        if (auto* steps = menu->findChild<QMenu*>(QStringLiteral("TuningStepMenu")))
            for (QAction* a : steps->actions())
                if (a->text() == "E24") e24 = a;
    }
    ASSERT_NE(e24, nullptr);
    e24->trigger();
    Settle();
    EXPECT_TRUE(step->isVisible());
    EXPECT_EQ(step->text(), "step E24");
    EXPECT_FALSE(step->geometry().intersects(Child<QWidget>(editor, "TextField1")->geometry()));
    // The menu took the focus; the user comes back to the field.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMenu*>(w) != nullptr) w->close();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    Field(editor)->setFocus();
    SendWheel(Field(editor), 120);
    EXPECT_EQ(Value(0), 110);  // the step shown is the step taken
    // The value tuned to is read out in engineering units, exact in the
    // tooltip; typing brings the hint back.
    EXPECT_EQ(hint->text(), "Tuned to 110.0 pF");
    EXPECT_EQ(hint->toolTip(), "110 pF");
    QTest::keyClick(Field(editor), Qt::Key_0);
    EXPECT_TRUE(hint->text().startsWith("Wheel")) << hint->text().toStdString();
    QTest::keyClick(Field(editor), Qt::Key_Backspace);

    // A line tunes by 1 % whatever the series: nothing to show.
    Child<QComboBox>(editor, "PopupMenu1")->setCurrentIndex(4);
    EXPECT_FALSE(step->isVisible());
    EXPECT_TRUE(Child<QLineEdit>(editor, "TextField2")->toolTip().contains("Up and Down"));
}

// The sliders are off until asked for in a value field's context menu; a
// drag tunes live around the value it started from, is one undo step, and
// the slider is centred on the new value when let go.
TEST_F(UndoTuningTest, SlidersTuneLiveAndRecentreOnRelease) {
    TransformationEditWindow* editor = OpenEditor(0);
    ASSERT_NE(editor, nullptr);
    auto* slider = Child<QSlider>(editor, "TuningSlider1");
    EXPECT_FALSE(slider->isVisible());
    const QSize designed = editor->size();

    const QPoint at(5, 5);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, Field(editor)->mapToGlobal(at));
    QApplication::sendEvent(Field(editor), &request);
    QAction* item = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(w); menu != nullptr && menu->isVisible())
            item = menu->findChild<QAction*>(QStringLiteral("TuningSlidersItem"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    Settle();
    EXPECT_TRUE(slider->isVisible());
    EXPECT_FALSE(Child<QSlider>(editor, "TuningSlider2")->isVisible());  // no length here
    EXPECT_TRUE(window->Settings().tuningSlidersShown());

    const QPoint centre = slider->rect().center();
    QTest::mousePress(slider, Qt::LeftButton, {}, centre);
    QTest::mouseMove(slider, centre + QPoint(slider->width() / 4, 0));
    const int position = slider->value();
    EXPECT_GT(position, 0);
    EXPECT_DOUBLE_EQ(Value(0), 100 * (1 + position / 1000.0));
    QTest::mouseMove(slider, centre + QPoint(slider->width() / 8, 0));
    const double tuned = 100 * (1 + slider->value() / 1000.0);
    EXPECT_DOUBLE_EQ(Value(0), tuned);  // still around 100, not the last value
    QTest::mouseRelease(slider, Qt::LeftButton, {}, centre + QPoint(slider->width() / 8, 0));
    EXPECT_EQ(slider->value(), 0);
    EXPECT_DOUBLE_EQ(Value(0), tuned);
    // Tuned values are rounded to six significant digits.
    EXPECT_DOUBLE_EQ(Field(editor)->text().toDouble(), tuned);
    EXPECT_EQ(Field(editor)->text().toDouble(), Value(0));
    // Beside the slider the tuned capacitance reads in engineering units,
    // exact in the tooltip; the field keeps picofarads.
    auto* readout = Child<QLabel>(editor, "TuningReadout1");
    EXPECT_EQ(readout->text().toStdString(), vantorel::CapacitanceText(tuned));
    EXPECT_TRUE(readout->text().endsWith(QStringLiteral(" pF")));
    EXPECT_EQ(readout->toolTip().toStdString(), vantorel::GeneralNumberText(Value(0)) + " pF");

    window->UndoChange(false);
    EXPECT_EQ(Value(0), 100);
    EXPECT_EQ(window->Doc().UndoName(), "Add Shunt Inductor");  // the drag was one step
    // As a shunt inductor the field's 100 reads 100 uH.
    Child<QComboBox>(editor, "PopupMenu1")->setCurrentIndex(3);
    Field(editor)->setText(QStringLiteral("0.0024"));
    EXPECT_EQ(readout->text(), QString::fromUtf8("2.400 nH"));
    editor->ShowTuningSliders(false);
    Settle();
    EXPECT_EQ(editor->size(), designed);
}

// Each slider says what it tunes, following the element's kind.
TEST_F(UndoTuningTest, SlidersAreLabelledWithWhatTheyTune) {
    window->Settings().setTuningSlidersShown(true);
    TransformationEditWindow* editor = OpenEditor(1);  // the shunt inductor
    ASSERT_NE(editor, nullptr);
    auto* first = Child<QLabel>(editor, "TuningSliderLabel1");
    auto* second = Child<QLabel>(editor, "TuningSliderLabel2");
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->text(), QStringLiteral("Inductance (uH)"));
    EXPECT_FALSE(second->isVisible());
    auto* kind = Child<QComboBox>(editor, "PopupMenu1");
    kind->setCurrentIndex(0);
    EXPECT_EQ(first->text(), QStringLiteral("Capacitance (pF)"));
    kind->setCurrentIndex(4);  // a transmission line: impedance and length
    EXPECT_EQ(first->text(), QStringLiteral("Impedance (ohms)"));
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->text(), QStringLiteral("Length (meters)"));
    EXPECT_TRUE(
        Child<QSlider>(editor, "TuningSlider2")->toolTip().contains(QStringLiteral("length")));
}

// A new element's editor appends once when tuned, and every later step
// edits what it appended; the whole burst is one undo step, which the
// editor's own Ctrl+Z takes back and Ctrl+Shift+Z makes again.
TEST_F(UndoTuningTest, ABurstIsOneStepAndTheEditorsKeysUndoIt) {
    Click(window.get(), "BevelButton1");
    TransformationEditWindow* editor = window->Editors().TransformationEditors().back();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    QLineEdit* field = Field(editor);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("10"));
    for (int i = 0; i < 3; ++i) SendWheel(field, 120);
    EXPECT_EQ(window->Doc().ElementCount(), 3);
    EXPECT_EQ(editor->transNumber, 2);
    const QByteArray tuned = SavedBytes();
    EXPECT_EQ(Item(editor, "EditUndo")->text(), QStringLiteral("&Undo Add Series Capacitor"));

    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->Doc().ElementCount(), 2);
    EXPECT_EQ(editor->transNumber, -1);  // a new element again, as after Clear All
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(SavedBytes(), tuned);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(SavedBytes(), tuned);
}

// "+", Series Capacitor 10, Apply, Ctrl+Z, Ctrl+Shift+Z, Up: the editor
// follows its element back in and tunes it, never appending a second one;
// through undo-all and redo-all every open editor shows its element's value
// as the document has it, and Clear All undone gives editors their elements.
TEST_F(UndoTuningTest, AnEditorFollowsItsElementThroughEveryUndoAndRedo) {
    TransformationEditWindow* first = OpenEditor(0);
    ASSERT_NE(first, nullptr);
    window->activateWindow();
    Click(window.get(), "BevelButton1");
    TransformationEditWindow* editor = window->Editors().TransformationEditors().back();
    ASSERT_NE(editor, first);
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    QLineEdit* field = Field(editor);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("10"));
    Click(editor, "PushButton1");
    ASSERT_EQ(editor->transNumber, 2);
    // The keys go where the click on Apply left the focus.
    QWidget* apply = Child<QPushButton>(editor, "PushButton1");
    QTest::keyClick(apply, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->Doc().ElementCount(), 2);
    EXPECT_EQ(editor->transNumber, -1);
    QTest::keyClick(apply, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->transNumber, 2);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(window->Doc().ElementCount(), 3);
    EXPECT_EQ(Value(2), 10.1);
    EXPECT_EQ(List()->item(3)->text(), QStringLiteral("Series Capacitor 10.1 pF"));
    EXPECT_EQ(List()->count(), 4);

    // Tune the first element too, then walk the whole history both ways.
    first->activateWindow();
    Field(first)->setFocus();
    QTest::keyClick(Field(first), Qt::Key_Up);
    const auto showsItsElement = [this](TransformationEditWindow* e, const char* when) {
        SCOPED_TRACE(when);
        if (e->transNumber < 0) return;
        ASSERT_LT(e->transNumber, window->Doc().ElementCount());
        EXPECT_EQ(Field(e)->text().toDouble(), Value(e->transNumber));
    };
    window->activateWindow();
    List()->setFocus();
    while (window->Doc().CanUndo()) {
        Item(window.get(), "EditUndo")->trigger();
        showsItsElement(first, "undo");
        showsItsElement(editor, "undo");
    }
    while (window->Doc().CanRedo()) {
        Item(window.get(), "EditRedo")->trigger();
        showsItsElement(first, "redo");
        showsItsElement(editor, "redo");
    }
    EXPECT_EQ(first->transNumber, 0);
    EXPECT_EQ(Field(first)->text(), QStringLiteral("101"));
    EXPECT_EQ(editor->transNumber, 2);
    EXPECT_EQ(Field(editor)->text(), QStringLiteral("10.1"));

    // Clear All empties the editors; its undo gives them their elements.
    Item(window.get(), "EditClearAlltransformations")->trigger();
    EXPECT_EQ(first->transNumber, -1);
    EXPECT_EQ(editor->transNumber, -1);
    Item(window.get(), "EditUndo")->trigger();
    EXPECT_EQ(first->transNumber, 0);
    EXPECT_EQ(editor->transNumber, 2);
    Item(window.get(), "EditRedo")->trigger();
    EXPECT_EQ(editor->transNumber, -1);
    Item(window.get(), "EditUndo")->trigger();
    EXPECT_EQ(editor->transNumber, 2);
    editor->activateWindow();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(Value(2), 10);
    EXPECT_EQ(window->Doc().ElementCount(), 3);
}

// Undo and redo keep the step shown: the end of the chain when the end was
// shown, else the same step as far as the chain reaches.
TEST_F(UndoTuningTest, UndoAndRedoKeepTheStepShown) {
    AddElements({{1, 20, 0}});
    ClickRow(3);  // the end of the three elements
    ASSERT_EQ(window->TransformationsSelection(), 3);
    Item(window.get(), "EditUndo")->trigger();
    EXPECT_EQ(window->TransformationsSelection(), 2);
    EXPECT_EQ(window->View().selectedStep(), 2);
    Item(window.get(), "EditRedo")->trigger();
    EXPECT_EQ(window->TransformationsSelection(), 3);
    ClickRow(1);
    Item(window.get(), "EditUndo")->trigger();
    EXPECT_EQ(window->TransformationsSelection(), 1);
    Item(window.get(), "EditRedo")->trigger();
    EXPECT_EQ(window->TransformationsSelection(), 1);
    EXPECT_EQ(window->View().selectedStep(), 1);
}

// A chain whose evaluation is more than a slice: the wheel step is answered
// at once, the steps follow in slices with the event loop running, and the
// chart and table end as an evaluation at once gives them.
TEST_F(UndoTuningTest, ALongChainFollowsTheWheelInSlices) {
    vantorel::DataSet loads;
    for (int i = 0; i < 20000; ++i) {
        loads.freqs.push_back(100 + i * 0.005);
        loads.resistances.push_back(12.5 + i % 40);
        loads.reactances.push_back(-30 + i % 61);
    }
    std::vector<vantorel::Element> chain = {{0, 100, 0}};
    for (int k = 0; k < 109; ++k)
        chain.push_back(k % 2 == 0 ? vantorel::Element{3, 0.5, 0} : vantorel::Element{1, 2, 0});
    ASSERT_GT(loads.size() * chain.size(), DocumentView::kEvaluationSlice);
    vantorel::Document& doc = window->Doc();
    ASSERT_TRUE(doc.LoadFromFile(50, 2, loads, chain));
    window->UpdatePointsListbox(doc.ElementCount());
    const int last = doc.ElementCount();
    ASSERT_EQ(window->View().selectedStep(), last);
    const double before = doc.StoreAsShown().Resistances(last)[0];
    const unsigned generation = window->View().generation();

    auto* table = window->findChild<QTableView*>(QStringLiteral("PointsListbox"));
    ASSERT_NE(table, nullptr);
    TransformationEditWindow* editor = OpenEditor(0);
    ASSERT_NE(editor, nullptr);
    // The chain's end shown again, as after tuning with the end selected.
    window->UpdatePointsListbox(last);
    ASSERT_EQ(window->View().selectedStep(), last);
    SendWheel(Field(editor), 120);
    EXPECT_EQ(doc.Chain()[0].value, 101);
    // Answered before the chain was evaluated: the end still shows what it
    // showed, and says nothing changed yet.
    ASSERT_TRUE(doc.EvaluationPending());
    EXPECT_EQ(doc.StoreAsShown().Resistances(last)[0], before);
    QTRY_VERIFY_WITH_TIMEOUT(!doc.EvaluationPending(), 20000);
    QApplication::processEvents();
    EXPECT_GT(window->View().generation(), generation);

    vantorel::Document whole;
    ASSERT_TRUE(whole.LoadFromFile(50, 2, loads, doc.Chain()));
    EXPECT_NE(whole.Store().Resistances(last)[0], before);
    vantorel::ResultsView shown;
    shown.step = last;
    shown.z0 = 50;
    shown.chartType = window->View().chartType();
    shown.valueType = window->View().valueType();
    for (int column = 0; column < vantorel::kResultsColumnCount; ++column)
        EXPECT_EQ(table->model()->index(0, column).data().toString().toStdString(),
                  vantorel::ResultsCellText(whole.Store(), shown, 0, column))
            << "column " << column;
    for (size_t i = 0; i < loads.size(); i += 997)
        EXPECT_EQ(doc.StoreAsShown().Reactances(last)[i], whole.Store().Reactances(last)[i]);
}

// Typing then the Undo item: the focused field's own undo comes first.
TEST_F(UndoTuningTest, AFocusedFieldUndoesItsOwnTypingFirst) {
    window->DeleteTransformation(2);
    auto* swr = Child<QLineEdit>(window.get(), "SWRCircleTextField");
    swr->setFocus();
    swr->selectAll();
    QTest::keyClicks(swr, QStringLiteral("3"));
    window->Menus()->UpdateEnabling();
    EXPECT_EQ(Item(window.get(), "EditUndo")->text(), QStringLiteral("&Undo"));
    Item(window.get(), "EditUndo")->trigger();
    EXPECT_EQ(window->Doc().ElementCount(), 1);  // the delete is not undone

    List()->setFocus();
    window->Menus()->UpdateEnabling();
    EXPECT_TRUE(Item(window.get(), "EditUndo")->text().startsWith(QStringLiteral("&Undo ")));
}

// Every undoable change through the window: undo gives the former saved
// bytes, redo the latter, and the menu names the change.
TEST_F(UndoTuningTest, EveryChangeRoundTripsThroughTheMenu) {
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* caption;
    };
    const Case cases[] = {
        {"delete with -",
         [this] {
             ClickRow(2);
             Click(window.get(), "BevelButton2");
         },
         "&Undo Delete Shunt Inductor"},
        {"Clear All Transformations",
         [this] { Item(window.get(), "EditClearAlltransformations")->trigger(); },
         "&Undo Clear All Transformations"},
        {"Clear All Frequencies",
         [this] { Item(window.get(), "EditClearAllFrequencies")->trigger(); },
         "&Undo Clear All Frequencies"},
        {"reorder",
         [this] {
             ClickRow(2);
             window->ListController().DropSelectedRowOn(*List(), 1);
         },
         "&Undo Move Shunt Inductor"},
        {"loads",
         [this] {
             std::vector<double> f = {1, 2}, r = {50, 60}, x = {0, 1};
             window->UpdatePoints(f, r, x);
         },
         "&Undo Set Loads"},
        {"Z0 typed",
         [this] {
             auto* z0 = Child<QLineEdit>(window.get(), "CharImpedanceTextField");
             z0->setFocus();
             z0->selectAll();
             QTest::keyClicks(z0, QStringLiteral("75"));
             List()->setFocus();
         },
         "&Undo Change Characteristic Impedance"},
        {"Apply in the editor",
         [this] {
             TransformationEditWindow* editor = OpenEditor(1);
             Field(editor)->selectAll();
             QTest::keyClicks(Field(editor), QStringLiteral("0.07"));
             Click(editor, "PushButton1");
             window->activateWindow();
             List()->setFocus();
         },
         "&Undo Apply Shunt Inductor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = SavedBytes();
        const QString z0Before = Child<QLineEdit>(window.get(), "CharImpedanceTextField")->text();
        c.act();
        const QByteArray after = SavedBytes();
        EXPECT_NE(after, before);
        window->Menus()->UpdateEnabling();
        EXPECT_EQ(Item(window.get(), "EditUndo")->text(), QString::fromUtf8(c.caption));
        Item(window.get(), "EditUndo")->trigger();
        EXPECT_EQ(SavedBytes(), before);
        EXPECT_EQ(Child<QLineEdit>(window.get(), "CharImpedanceTextField")->text(), z0Before);
        EXPECT_EQ(List()->count(), window->Doc().ElementCount() + 1);
        Item(window.get(), "EditRedo")->trigger();
        EXPECT_EQ(SavedBytes(), after);
        Item(window.get(), "EditUndo")->trigger();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window.get() && w->isWindow()) w->close();
        Settle();
    }
}

// Undoing back to the state last read clears the changed mark; the file
// saved there is the file read, byte for byte.
TEST_F(UndoTuningTest, TheChangedMarkFollowsTheSavedState) {
    const QString original = QStringLiteral(VANTOREL_TEST_DATA "/two_loads_line.vtdc");
    ASSERT_TRUE(window->OpenFile(original));
    const QByteArray read = FileBytes(original);
    EXPECT_FALSE(window->isWindowModified());

    TransformationEditWindow* editor = OpenEditor(0);
    ASSERT_NE(editor, nullptr);
    SendWheel(Field(editor), 120);
    SendWheel(Field(editor), 120);
    editor->close();
    Settle();
    window->activateWindow();
    List()->setFocus();
    Item(window.get(), "EditClearAlltransformations")->trigger();
    EXPECT_TRUE(window->isWindowModified());

    const bool marks[] = {true, false};  // after each undo
    for (bool mark : marks) {
        Item(window.get(), "EditUndo")->trigger();
        EXPECT_EQ(window->isWindowModified(), mark);
    }
    EXPECT_EQ(SavedBytes(), read);
    Item(window.get(), "EditRedo")->trigger();
    EXPECT_TRUE(window->isWindowModified());
}

// Undoing a delete brings the element back at its place, and the editors of
// the elements after it move back with it.
TEST_F(UndoTuningTest, EditorsFollowUndoOfADelete) {
    AddElements({{1, 22, 0}});
    TransformationEditWindow* third = OpenEditor(2);
    ASSERT_NE(third, nullptr);
    window->activateWindow();
    ClickRow(1);
    Click(window.get(), "BevelButton2");
    EXPECT_EQ(third->transNumber, 1);
    Item(window.get(), "EditUndo")->trigger();
    EXPECT_EQ(third->transNumber, 2);
    EXPECT_EQ(window->Doc().Chain()[0].value, 100);
    EXPECT_EQ(List()->item(1)->text(), QStringLiteral("Series Capacitor 100 pF"));

    // An undone Apply shows the former value in the open editor.
    third->activateWindow();
    Field(third)->selectAll();
    QTest::keyClicks(Field(third), QStringLiteral("33"));
    Click(third, "PushButton1");
    Item(window.get(), "EditUndo")->trigger();
    EXPECT_EQ(Field(third)->text(), QStringLiteral("22"));
}

// A user's walk: an L-network on a 201-point sweep, saved; tuned with the
// wheel, a delete and a Clear All; Ctrl+Z back to the saved state, where a
// save writes the saved file again, and Ctrl+Shift+Z forward to the end.
TEST_F(UndoTuningTest, KeysWalkBackToTheSavedFileAndForwardAgain) {
    std::vector<double> f, r, x;
    for (int i = 0; i <= 200; ++i) {
        const double w = (100 + 0.5 * i) / 150;
        f.push_back(100 + 0.5 * i);
        r.push_back(12.5 + 10 * (w - 1) * (w - 1));
        x.push_back(-28.75 + 40 * (w - 1 / w));
    }
    window->UpdatePoints(f, r, x);
    const QString path = dir->filePath(QStringLiteral("walk.vtdc"));
    ASSERT_TRUE(window->SaveToFile(path));
    const QByteArray saved = FileBytes(path);
    EXPECT_FALSE(window->isWindowModified());

    TransformationEditWindow* editor = OpenEditor(1);
    ASSERT_NE(editor, nullptr);
    for (int i = 0; i < 5; ++i) SendWheel(Field(editor), 120);
    // Five steps, each rounded to six digits as the user saw it.
    EXPECT_EQ(Value(1), 0.0525504);
    editor->close();
    Settle();
    window->activateWindow();
    ClickRow(1);
    Click(window.get(), "BevelButton2");
    Item(window.get(), "EditClearAlltransformations")->trigger();
    EXPECT_EQ(window->Doc().ElementCount(), 0);
    // The bytes a save would write here, without saving.
    const auto bytes = [this] {
        std::string out;
        vantorel::SerializeDocument(vantorel::CaptureDocument(window->Doc()), out);
        return out;
    };
    const std::string end = bytes();

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    List()->setFocus();
    QTest::keyClick(List(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->Doc().ElementCount(), 1);  // the Clear All
    EXPECT_EQ(List()->count(), 2);
    QTest::keyClick(List(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->Doc().ElementCount(), 2);  // the delete
    EXPECT_EQ(Value(1), 0.0525504);
    EXPECT_TRUE(window->isWindowModified());
    QTest::keyClick(List(), Qt::Key_Z, Qt::ControlModifier);  // the tuning, all of it
    EXPECT_EQ(Value(1), 0.05);
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(SavedBytes(), saved);

    for (int i = 0; i < 3; ++i)
        QTest::keyClick(List(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->Doc().ElementCount(), 0);
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(bytes(), end);
}

}  // namespace
}  // namespace editors_test
