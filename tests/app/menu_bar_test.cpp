/*
 * Checks a menu bar built from a fixed table of menus and items, and how its items are enabled and
 * routed to handlers. TestWindow installs a MenuBar1 on the application's command router and holds
 * two line edits, and TestApp opens up AddMenuHandler so a test can give the application handlers.
 * The fixture shows and activates the window before each test. As the tests check, a window's
 * handler is tried before the application's, and enabling is recomputed by UpdateEnabling, by a
 * menu's aboutToShow and by a change of focus.
 */
#include "commands/menu_bar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include "commands/command_router.h"
#include "commands/command_target.h"
#include "platform/file_types.h"
#include "shell/app.h"

namespace {

// An application object whose handlers a test can register.
class TestApp : public App {
  public:
    using CommandTarget::AddMenuHandler;
};

// A window with the application's menu bar and handlers of its own.
class TestWindow : public QMainWindow, public CommandTarget {
  public:
    explicit TestWindow(const CommandRouter& router) {
        // The bar is built on the router passed in, so items can reach the application's handlers
        // as well as this window's; Qt's parent ownership deletes it with the window.
        bar = new MenuBar1(this, router);
        setMenuBar(bar);
        auto* central = new QWidget(this);
        auto* layout = new QVBoxLayout(central);
        // Two fields, so that focus can move from one holding text to an empty one, which changes
        // whether Select All is enabled.
        field = new QLineEdit(central);
        other = new QLineEdit(central);
        layout->addWidget(field);
        layout->addWidget(other);
        setCentralWidget(central);
    }
    using CommandTarget::AddMenuHandler;
    // Called when enabling is recomputed; it only ever turns FilePrint off, and the routing test
    // relies on it overriding the enabling that the window's own FilePrint handler had caused.
    void Event_EnableMenuItems(MenuBar1& menus) override {
        if (disablePrint) menus.Item("FilePrint")->setEnabled(false);
    }

    MenuBar1* bar = nullptr;
    QLineEdit* field = nullptr;
    QLineEdit* other = nullptr;
    bool disablePrint = false;
};

// One expected menu entry: a caption of "-" marks a separator, whose shortcut is not checked, and
// an empty shortcut gives an empty QKeySequence, that is, none.
struct Row {
    const char* menu;
    const char* item;
    const char* caption;
    const char* shortcut;
};

// The menu bar as the product defines it, item by item.
const Row kRows[] = {
    {"FileMenu", "FileNew", "New", "Ctrl+N"},
    {"FileMenu", "FileOpen", "Open...", "Ctrl+O"},
    {"FileMenu", "FileOpenRecent", "Open &Recent", ""},
    {"FileMenu", "FileClose", "Close", "Ctrl+W"},
    {"FileMenu", "UntitledSeparator", "-", ""},
    {"FileMenu", "FileSave", "Save", "Ctrl+S"},
    {"FileMenu", "FileSaveAs", "Save As...", ""},
    {"FileMenu", "ExchangeSeparator", "-", ""},
    {"FileMenu", "FileImportLoads", "Import Loads...", "Ctrl+I"},
    {"FileMenu", "FileExportTouchstone", "Export Step as Touchstone...", ""},
    {"FileMenu", "FileExportNetwork", "Export Network as Touchstone...", ""},
    {"FileMenu", "FileExportTableCsv", "Export Table as CSV...", ""},
    {"FileMenu", "UntitledSeparator1", "-", ""},
    {"FileMenu", "FilePageSetup", "Page Setup...", "Ctrl+Shift+P"},
    {"FileMenu", "FilePrint", "Print...", "Ctrl+P"},
    {"FileMenu", "FilePrintSummary", "Print Summary...", ""},
    {"FileMenu", "FileQuit", "&Quit", "Ctrl+Q"},
    {"EditMenu", "EditUndo", "&Undo", "Ctrl+Z"},
    {"EditMenu", "EditRedo", "&Redo", "Ctrl+Shift+Z"},
    {"EditMenu", "UntitledMenu1", "-", ""},
    {"EditMenu", "EditCut", "Cu&t", "Ctrl+X"},
    {"EditMenu", "EditCopy", "&Copy", "Ctrl+C"},
    {"EditMenu", "EditCopyGraph", "Copy Graph", ""},
    {"EditMenu", "EditCopyTable", "Copy Table", ""},
    {"EditMenu", "EditPaste", "&Paste", "Ctrl+V"},
    {"EditMenu", "EditClear", "&Delete", ""},
    {"EditMenu", "UntitledMenu0", "-", ""},
    {"EditMenu", "EditSelectAll", "Select &All", "Ctrl+A"},
    {"EditMenu", "EditClearAllFrequencies", "Clear All Frequencies", ""},
    {"EditMenu", "EditClearAlltransformations", "Clear All Transformations", ""},
    {"EditMenu", "UntitledSeparator0", "-", ""},
    {"EditMenu", "EditAboutVantorel", "About Vantorel...", ""},
    {"EditMenu", "EditGoToVantorelWebsite", "Go To Vantorel Website...", ""},
    {"EditMenu", "EditCheckForLatestVersion", "Check For Latest Version...", ""},
    {"EditMenu", "EditTutorial", "Online Tutorial...", ""},
    {"EditMenu", "EditPreferences", "Preferences...", ""},
    {"ViewMenu", "ViewBandPlot", "Band Plot", ""},
    {"ViewMenu", "ViewMarkers", "Markers", ""},
    {"ViewMenu", "ViewChartSeparator", "-", ""},
    {"ViewMenu", "ViewOtherGrid", "Show Admittance Grid Too", ""},
    {"ViewMenu", "ViewQArcs", "Constant-Q Arcs", ""},
    {"ViewMenu", "ViewQValues", "Constant-Q Values...", ""},
    {"ViewMenu", "ViewGridValues", "Grid Values", ""},
    {"ViewMenu", "ViewFrequencyLabels", "Frequency Labels", ""},
    {"ViewMenu", "ViewLabelEveryPoint", "Label Every Point", ""},
    {"ViewMenu", "ViewShowPath", "Show Path", ""},
    {"ViewMenu", "ViewZoomSeparator", "-", ""},
    {"ViewMenu", "ViewResetZoom", "Reset Zoom", "Ctrl+0"},
    {"ToolsMenu", "ToolsMatch", "Match...", "Ctrl+M"},
    {"ToolsMenu", "ToolsTolerance", "Tolerance...", ""},
    {"ToolsMenu", "ToolsAddMarker", "Add Marker at Selected Row", ""},
    {"ToolsMenu", "ToolsTwoPortSeparator", "-", ""},
    {"ToolsMenu", "ToolsAddTwoPort", "Add Two-Port...", ""},
    {"ToolsMenu", "ToolsRemoveFixture", "Remove Fixture...", ""},
    {"HelpMenu", "HelpOpenHelp", "Open Help", ""},
};

// app is declared before window, so it is built first and its router exists when the bar is made;
// members are destroyed in reverse, so the window goes first.
class MenuBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window.show();
        window.activateWindow();
        // Shortcuts sent by QTest and the focus checks need the window to be active, so the test
        // stops here if it never becomes so.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Tests call this after registering handlers or moving the focus and before reading isEnabled,
    // so the state read reflects those changes.
    void Refresh() { window.bar->UpdateEnabling(); }
    bool Enabled(const char* item) { return window.bar->Item(item)->isEnabled(); }

    TestApp app;
    TestWindow window{app.Commands()};
};

TEST_F(MenuBarTest, MenusItemsCaptionsAndShortcutsAsDefined) {
    const QList<QAction*> menus = window.bar->actions();
    ASSERT_EQ(menus.size(), 5);
    EXPECT_EQ(menus[0]->text(), "&File");
    EXPECT_EQ(menus[1]->text(), "&Edit");
    EXPECT_EQ(menus[2]->text(), "&View");
    EXPECT_EQ(menus[3]->text(), "Tools");
    EXPECT_EQ(menus[4]->text(), "Help");

    // Next expected index in each top-level menu; as rows are consumed in table order, each menu's
    // actions must appear in exactly that order, separators included.
    int position[5] = {0, 0, 0, 0, 0};
    for (const Row& row : kRows) {
        QMenu* menu = window.bar->Menu(row.menu);
        ASSERT_NE(menu, nullptr) << row.menu;
        int m = 0;
        while (m < 4 && menu != menus[m]->menu()) ++m;
        ASSERT_LT(position[m], menu->actions().size()) << row.item;
        QAction* action = menu->actions()[position[m]++];
        EXPECT_EQ(action->objectName(), row.item);
        EXPECT_EQ(window.bar->Item(row.item), action);
        EXPECT_TRUE(action->isVisible()) << row.item;
        if (QString(row.caption) == "-") {
            EXPECT_TRUE(action->isSeparator()) << row.item;
        } else {
            EXPECT_FALSE(action->isSeparator()) << row.item;
            EXPECT_EQ(action->text(), row.caption);
            EXPECT_EQ(action->shortcut(), QKeySequence(row.shortcut)) << row.item;
        }
    }
    // Each menu must hold no more actions than the table lists, e.g. exactly 17 under File.
    for (int m = 0; m < 5; ++m) EXPECT_EQ(menus[m]->menu()->actions().size(), position[m]);
    // On macOS Qt places actions with these roles in the application menu.
    EXPECT_EQ(window.bar->Item("FileQuit")->menuRole(), QAction::QuitRole);
    EXPECT_EQ(window.bar->Item("EditPreferences")->menuRole(), QAction::PreferencesRole);
    EXPECT_EQ(window.bar->Item("EditAboutVantorel")->menuRole(), QAction::ApplicationSpecificRole);
    EXPECT_EQ(window.bar->Item("NoSuchItem"), nullptr);
}

TEST_F(MenuBarTest, ItemsWithoutAHandlerAreDisabled) {
    // No handler has been added in this test, so every item enabled here is one the application
    // handles on its own.
    Refresh();
    for (const char* item : {"FileNew", "FileOpen", "FileClose", "FileSave", "FileSaveAs",
                             "FilePrint", "EditCopyGraph", "EditClear", "ToolsMatch"}) {
        EXPECT_FALSE(Enabled(item)) << item;
    }
    // The application's own commands are there without any window's help.
    for (const char* item :
         {"FilePageSetup", "EditPreferences", "EditAboutVantorel", "EditGoToVantorelWebsite",
          "EditTutorial", "EditCheckForLatestVersion", "HelpOpenHelp"}) {
        EXPECT_TRUE(Enabled(item)) << item;
    }
    EXPECT_TRUE(Enabled("FileQuit"));
}

TEST_F(MenuBarTest, RoutesToTheWindowThenTheApplication) {
    int windowSaves = 0, appSaves = 0, appNews = 0;
    bool windowHandles = true;
    // The return value reports whether the window handled the command; while windowHandles is true
    // the application's FileSave is never reached.
    window.AddMenuHandler("FileSave", [&] {
        ++windowSaves;
        return windowHandles;
    });
    app.AddMenuHandler("FileSave", [&] {
        ++appSaves;
        return true;
    });
    app.AddMenuHandler("FileNew", [&] {
        ++appNews;
        return true;
    });
    Refresh();
    EXPECT_TRUE(Enabled("FileSave"));
    EXPECT_TRUE(Enabled("FileNew"));
    // FileOpen has no handler in the window or the application, so it stays off.
    EXPECT_FALSE(Enabled("FileOpen"));

    window.bar->Item("FileSave")->trigger();
    EXPECT_EQ(windowSaves, 1);
    EXPECT_EQ(appSaves, 0);
    windowHandles = false;
    window.bar->Item("FileSave")->trigger();
    EXPECT_EQ(windowSaves, 2);
    // Trace: the first trigger stops at the window (1, 0); once the window returns false the
    // command falls through to the application (2, 1).
    EXPECT_EQ(appSaves, 1);

    // Shortcuts reach the same handlers, and only while the item is enabled.
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    // Ctrl+N reaches the application's FileNew handler through the item's shortcut, with no window
    // handler involved.
    EXPECT_EQ(appNews, 1);
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);  // no handler: nothing

    // The front window may disable what it handles.
    window.AddMenuHandler("FilePrint", [] { return true; });
    Refresh();
    EXPECT_TRUE(Enabled("FilePrint"));
    window.disablePrint = true;
    // Emitting aboutToShow, as opening the File menu would, recomputes enabling and with it calls
    // the window's Event_EnableMenuItems.
    emit window.bar->Menu("FileMenu")->aboutToShow();
    EXPECT_FALSE(Enabled("FilePrint"));
}

TEST_F(MenuBarTest, StandardEditingFollowsTheFocusedField) {
    window.field->setText("hello");
    window.field->setFocus();
    window.field->deselect();
    // Lets the focus change be delivered before enabling is recomputed, so the menu sees this
    // field as focused.
    QApplication::processEvents();
    Refresh();
    EXPECT_TRUE(Enabled("EditSelectAll"));
    // deselect left no selection, so the commands acting on a selection are off, while Select All
    // is on because the field has text.
    EXPECT_FALSE(Enabled("EditCopy"));
    EXPECT_FALSE(Enabled("EditCut"));
    EXPECT_FALSE(Enabled("EditClear"));

    window.bar->Item("EditSelectAll")->trigger();
    EXPECT_EQ(window.field->selectedText(), "hello");
    Refresh();
    EXPECT_TRUE(Enabled("EditCopy"));
    EXPECT_TRUE(Enabled("EditCut"));
    EXPECT_TRUE(Enabled("EditClear"));
    window.bar->Item("EditCopy")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "hello");
    // Deletes the selection, which is the whole text, leaving the field empty and giving it an
    // undo step.
    window.bar->Item("EditClear")->trigger();
    EXPECT_EQ(window.field->text(), "");
    Refresh();
    EXPECT_TRUE(Enabled("EditUndo"));
    EXPECT_TRUE(Enabled("EditPaste"));
    window.bar->Item("EditUndo")->trigger();
    EXPECT_EQ(window.field->text(), "hello");

    // Moving the focus recomputes at once: an empty field cannot select all.
    window.other->setFocus();
    QApplication::processEvents();
    // No Refresh here: the focus change alone must update the items.
    EXPECT_FALSE(Enabled("EditSelectAll"));
}

TEST(FileTypes, DeclaresTheDocumentType) {
    const FileType& vtdc = FileTypes1::VTDC();
    EXPECT_EQ(vtdc.name, "Vantorel Document");
    EXPECT_EQ(vtdc.extension, ".vtdc");
    EXPECT_EQ(vtdc.typeCode, "Vtdc");
    EXPECT_EQ(vtdc.creatorCode, "Vtrl");
    EXPECT_TRUE(vtdc.typeIdentifier.endsWith(".Vantorel-Vantorel-Document"));
    EXPECT_EQ(FileTypes1::DialogFilter(), "Vantorel Document (*.vtdc)");
    EXPECT_EQ(App::ShortVersion(), "2.0.0");
    EXPECT_EQ(App::LongVersion(), "Vantorel 2.0.0");
}

}  // namespace
