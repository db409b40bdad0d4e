// Open Recent, keyboard access, editor titles and tooltips, driven through
// the real windows.
#include <gtest/gtest.h>
#include <QApplication>
#include <QPointer>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include "commands/menu_bar.h"
#include "editors_test_support.h"
#include "platform/app_settings.h"
#include "shell/app.h"
#include "shell/prefs_window.h"
#include "windows/document_windows.h"
#include "windows/import_loads_window.h"
#include "windows/load_data_window.h"
#include "windows/load_table_model.h"
#include "windows/smith_chart_class.h"
#include "windows/transformation_edit_window.h"
#include "windows/transformation_list_controller.h"

namespace {

using vantorel::Element;

QStringList Names(int count, const QTemporaryDir& dir) {
    QStringList files;
    for (int i = 0; i < count; ++i) files << dir.filePath(QStringLiteral("f%1.vtdc").arg(i));
    return files;
}

TEST(RecentFilesList, NewestFirstTenAtMostKeptInTheSettingsFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString settings = dir.filePath(QStringLiteral("Vantorel.conf"));
    AppSettings recent(settings);
    EXPECT_TRUE(recent.recentFiles().isEmpty());

    const QStringList files = Names(12, dir);
    for (const QString& file : files) recent.addRecentFile(file);
    QStringList expected;
    for (int i = 11; i >= 2; --i) expected << files[i];
    EXPECT_EQ(recent.recentFiles(), expected);

    // Opening an entry again moves it to the top without a second entry.
    recent.addRecentFile(files[5]);
    expected.removeAll(files[5]);
    expected.prepend(files[5]);
    EXPECT_EQ(recent.recentFiles(), expected);

    // Another run reads the same list; relative names are made absolute.
    AppSettings later(settings);
    EXPECT_EQ(later.recentFiles(), expected);
    later.removeRecentFile(files[5]);
    EXPECT_EQ(recent.recentFiles().size(), 9);
    EXPECT_FALSE(recent.recentFiles().contains(files[5]));
    later.addRecentFile(QStringLiteral("relative.vtdc"));
    EXPECT_EQ(recent.recentFiles().front(),
              QFileInfo(QStringLiteral("relative.vtdc")).absoluteFilePath());

    recent.clearRecentFiles();
    EXPECT_TRUE(later.recentFiles().isEmpty());
    EXPECT_TRUE(QFile::exists(settings));
}

class ComfortsTest : public editors_test::EditorsFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        app.Settings().SetIniFile(dir.filePath(QStringLiteral("Vantorel.conf")));
        EditorsFixture::SetUp();
        // Open Recent is the application's: the window belongs to one.
        window = std::make_unique<Window1>(&app);
        window->show();
    }
    void TearDown() override {
        EditorsFixture::TearDown();
        // Windows the application opened go before it does.
        std::vector<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) windows.emplace_back(w);
        for (const QPointer<QWidget>& w : windows) delete w.data();
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // The Open Recent menu of `w` as it shows.
    static QMenu* RecentMenu(QWidget* w) {
        auto* menu = w->findChild<QMenu*>(QStringLiteral("FileOpenRecentMenu"));
        if (menu != nullptr) emit menu->aboutToShow();
        return menu;
    }
    static QList<QAction*> Entries(QMenu* menu) {
        return menu->findChildren<QAction*>(QStringLiteral("FileOpenRecentEntry"));
    }
    static QAction* Entry(QMenu* menu, const QString& file) {
        for (QAction* a : Entries(menu))
            if (a->data().toString() == file) return a;
        return nullptr;
    }

    template <typename T>
    static T* Child(QWidget* parent, const char* name) {
        return parent->findChild<T*>(QString::fromLatin1(name));
    }

    QTemporaryDir dir;
    App app;
};

TEST_F(ComfortsTest, OpenRecentListsSavedDocumentsAndReopensThem) {
    AddElements({{1, 100, 0}});
    ASSERT_TRUE(window->SaveToFile(Path("a.vtdc")));
    ASSERT_TRUE(window->SaveToFile(Path("b.vtdc")));

    QMenu* menu = RecentMenu(window.get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->menuAction()->text(), "Open &Recent");
    const QList<QAction*> entries = Entries(menu);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(menu->actions().front()->text(), "&1 b.vtdc");
    EXPECT_EQ(menu->actions()[1]->text(), "&2 a.vtdc");
    EXPECT_TRUE(Child<QAction>(menu, "FileOpenRecentClear")->isEnabled());

    // Choosing a.vtdc opens it in a window of its own (this one shows b).
    Entry(menu, Path("a.vtdc"))->trigger();
    QCoreApplication::processEvents();
    Window1* opened = DocumentWindows::ShowingFile(Path("a.vtdc"));
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, window.get());
    EXPECT_EQ(opened->Doc().Chain(), (std::vector<Element>{{1, 100, 0}}));
    EXPECT_TRUE(services.messages.isEmpty());
    // It is now the newest entry.
    EXPECT_EQ(app.Settings().recentFiles().front(), Path("a.vtdc"));
}

TEST_F(ComfortsTest, AnEntryWhoseFileHasGoneIsReportedAndRemoved) {
    ASSERT_TRUE(window->SaveToFile(Path("gone.vtdc")));
    ASSERT_TRUE(window->SaveToFile(Path("kept.vtdc")));
    ASSERT_TRUE(QFile::remove(Path("gone.vtdc")));
    const int windows = static_cast<int>(DocumentWindows::FrontToBack().size());

    Entry(RecentMenu(window.get()), Path("gone.vtdc"))->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages[0].contains("\"gone.vtdc\"")) << qPrintable(services.messages[0]);
    EXPECT_TRUE(services.messages[0].contains("removed from Open Recent"));
    EXPECT_EQ(app.Settings().recentFiles(), QStringList{Path("kept.vtdc")});
    EXPECT_EQ(static_cast<int>(DocumentWindows::FrontToBack().size()), windows);
    EXPECT_EQ(Entries(RecentMenu(window.get())).size(), 1);
}

TEST_F(ComfortsTest, ClearMenuEmptiesTheList) {
    ASSERT_TRUE(window->SaveToFile(Path("a.vtdc")));
    QMenu* menu = RecentMenu(window.get());
    Child<QAction>(menu, "FileOpenRecentClear")->trigger();
    EXPECT_TRUE(app.Settings().recentFiles().isEmpty());
    menu = RecentMenu(window.get());
    EXPECT_TRUE(Entries(menu).isEmpty());
    EXPECT_FALSE(Child<QAction>(menu, "FileOpenRecentClear")->isEnabled());
}

TEST_F(ComfortsTest, DeleteAndBackspaceInTheListDeleteTheSelectedElementLikeMinus) {
    AddElements({{0, 1, 0}, {1, 2, 0}, {2, 3, 0}, {3, 4, 0}});
    // Editors on the second and the fourth element, as for "-".
    DoubleClickRow(2);
    DoubleClickRow(4);
    ASSERT_EQ(window->Editors().TransformationEditors().size(), 2u);

    QListWidget* list = List();
    list->setCurrentRow(2);
    QTest::keyClick(list, Qt::Key_Delete);
    Settle();
    EXPECT_EQ(window->Doc().Chain(), (std::vector<Element>{{0, 1, 0}, {2, 3, 0}, {3, 4, 0}}));
    const auto editors = window->Editors().TransformationEditors();
    ASSERT_EQ(editors.size(), 1u);
    EXPECT_EQ(editors.front()->transNumber, 2);

    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Backspace);
    EXPECT_EQ(window->Doc().Chain(), (std::vector<Element>{{2, 3, 0}, {3, 4, 0}}));

    // The load row, and a key with Ctrl, delete nothing.
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Delete);
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(window->Doc().ElementCount(), 2);
}

TEST_F(ComfortsTest, ReturnEditsTheSelectedRowAndSpaceShowsItsStep) {
    AddElements({{0, 1, 0}, {1, 2, 0}});
    QListWidget* list = List();
    list->setCurrentRow(2);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(window->Canvas()->Chart().selectedSet, 2);

    QTest::keyClick(list, Qt::Key_Return);
    auto editors = window->Editors().TransformationEditors();
    ASSERT_EQ(editors.size(), 1u);
    EXPECT_EQ(editors.front()->transNumber, 1);

    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Enter);
    EXPECT_NE(window->Editors().LoadEditor(), nullptr);
}

TEST_F(ComfortsTest, DeleteInTheLoadTableRemovesRowsUnlessACellIsEdited) {
    std::vector<double> f{1, 2, 3}, r{10, 20, 30}, x{0, 0, 0};
    window->UpdatePoints(f, r, x);
    DoubleClickRow(0);
    LoadDataWindow* editor = window->Editors().LoadEditor();
    ASSERT_NE(editor, nullptr);
    auto* table = Child<QTableView>(editor, "Listbox1");

    table->selectRow(1);
    QTest::keyClick(table, Qt::Key_Delete);
    ASSERT_EQ(editor->Model().Rows().size(), 2u);
    EXPECT_EQ(editor->Model().Rows()[1][0], "3");
    table->selectRow(0);
    QTest::keyClick(table, Qt::Key_Backspace);
    ASSERT_EQ(editor->Model().Rows().size(), 1u);
    EXPECT_EQ(editor->Model().Rows()[0][0], "3");

    // While a cell is edited the keys edit its text.
    const QModelIndex cell = table->model()->index(0, 1);
    table->setCurrentIndex(cell);
    table->edit(cell);
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (field == nullptr) field = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    field->setCursorPosition(field->text().size());
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_EQ(field->text(), "3");
    EXPECT_EQ(editor->Model().Rows().size(), 1u);
}

// Tab from the first control visits `order` in turn.
void ExpectTabOrder(QWidget* window, const std::vector<const char*>& order) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* first = window->findChild<QWidget*>(QString::fromLatin1(order.front()));
    ASSERT_NE(first, nullptr);
    first->setFocus(Qt::TabFocusReason);
    for (size_t i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), order[i]) << "after " << order[i - 1];
    }
}

TEST_F(ComfortsTest, TabFollowsTheVisualOrder) {
    // "-" takes the focus only while it is enabled, with an element selected.
    AddElements({{0, 1, 0}});
    List()->setCurrentRow(1);
    window->Timer1_Action();
    ExpectTabOrder(window.get(), {"ChartTypePopup", "ResTypePopup", "CharImpedanceTextField",
                                  "SWRCircleTextField", "PointsListbox", "TransformationsListbox",
                                  "BevelButton1", "BevelButton2", "CheckBox1", "ChartTypePopup"});
    DoubleClickRow(0);
    LoadDataWindow* editor = window->Editors().LoadEditor();
    ASSERT_NE(editor, nullptr);
    ExpectTabOrder(editor,
                   {"Listbox1", "PushButton4", "PushButton2", "PushButton3", "PushButton1"});

    App app;
    PrefsWindow prefs(app);
    ExpectTabOrder(&prefs, {"TextField1", "TextField2", "PushButton2", "PushButton1"});
    prefs.close();
}

TEST_F(ComfortsTest, EditorTitlesNameTheirDocumentAndFollowSaveAs) {
    AddElements({{1, 100, 0}});
    DoubleClickRow(1);
    auto editors = window->Editors().TransformationEditors();
    ASSERT_EQ(editors.size(), 1u);
    TransformationEditWindow* element = editors.front();
    EXPECT_EQ(element->windowTitle(),
              QString::fromUtf8("Transformation: Shunt Capacitor — Untitled"));
    Child<QComboBox>(element, "PopupMenu1")->setCurrentIndex(4);
    EXPECT_EQ(element->windowTitle(),
              QString::fromUtf8("Transformation: Transmission Line — Untitled"));

    DoubleClickRow(0);
    LoadDataWindow* loads = window->Editors().LoadEditor();
    ASSERT_NE(loads, nullptr);
    EXPECT_EQ(loads->windowTitle(), QString::fromUtf8("Load Impedances — Untitled"));

    ASSERT_TRUE(window->SaveToFile(Path("match.vtdc")));
    EXPECT_EQ(element->windowTitle(),
              QString::fromUtf8("Transformation: Transmission Line — match.vtdc"));
    EXPECT_EQ(loads->windowTitle(), QString::fromUtf8("Load Impedances — match.vtdc"));

    // Another document's editors keep their own name.
    Window1 other;
    other.show();
    ASSERT_TRUE(other.SaveToFile(Path("other.vtdc")));
    EXPECT_EQ(loads->windowTitle(), QString::fromUtf8("Load Impedances — match.vtdc"));
}

// Every control of the window has a tooltip of one short sentence; fields
// name their unit.
void ExpectToolTips(QWidget* window,
                    const std::vector<std::pair<const char*, const char*>>& units) {
    int controls = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || name == "StaticText7")
            continue;
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                             qobject_cast<SmithChartClass*>(w);
        if (!control) continue;
        ++controls;
        const QString tip = w->toolTip();
        EXPECT_FALSE(tip.isEmpty()) << qPrintable(name);
        EXPECT_TRUE(tip.endsWith(u'.')) << qPrintable(name);
        EXPECT_FALSE(tip.chopped(1).contains(QLatin1String(". "))) << qPrintable(tip);
        EXPECT_LE(tip.size(), 100) << qPrintable(tip);
    }
    EXPECT_GE(controls, 3);
    for (const auto& [control, unit] : units) {
        auto* w = window->findChild<QWidget*>(QString::fromLatin1(control));
        ASSERT_NE(w, nullptr) << control;
        EXPECT_TRUE(w->toolTip().contains(QString::fromLatin1(unit)))
            << control << ": " << qPrintable(w->toolTip());
    }
}

TEST_F(ComfortsTest, EveryControlHasAToolTip) {
    ExpectToolTips(window.get(), {{"CharImpedanceTextField", "ohms"},
                                  {"PointsListbox", "MHz"},
                                  {"SWRCircleTextField", "ratio"}});

    TransformationEditWindow* element = window->ListController().Add();
    ASSERT_NE(element, nullptr);
    auto* kind = Child<QComboBox>(element, "PopupMenu1");
    const std::pair<int, const char*> firstUnits[] = {{0, "pF"}, {3, "uH"}, {6, "ohms"}};
    for (const auto& [type, unit] : firstUnits) {
        kind->setCurrentIndex(type);
        ExpectToolTips(element, {{"TextField1", unit},
                                 {"TextField2", "metres"},
                                 {"TextField3", "MHz"},
                                 {"LossField", "dB per 100 m"},
                                 {"LossFrequencyField", "MHz"}});
    }

    DoubleClickRow(0);
    LoadDataWindow* loads = window->Editors().LoadEditor();
    ASSERT_NE(loads, nullptr);
    ExpectToolTips(loads, {{"Listbox1", "MHz"}, {"Listbox1", "ohms"}});

    ExpectToolTips(ImportLoadsWindow::Instance(), {{"PushButton1", "MHz"}});

    // Resting the pointer on a control shows its tooltip.
    auto* field = Child<QLineEdit>(window.get(), "CharImpedanceTextField");
    const QPoint at = field->rect().center();
    QHelpEvent hover(QEvent::ToolTip, at, field->mapToGlobal(at));
    QApplication::sendEvent(field, &hover);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), field->toolTip());
    QToolTip::hideText();
}

}  // namespace
