/*
 * Builds each window's menu bar from one fixed item table and sends every triggered item, by name,
 * through the application's CommandRouter for the owning window. Every menu and action takes its
 * table name as its object name; Item and Menu find them by that name, and the router and windows
 * use it too. Enabling is recomputed whenever a menu is about to show. An item is enabled when the
 * router finds a handler, the front window may then disable items, and editing items that a
 * focused field can perform are enabled again last. ShowUndoRedo sets the Undo and Redo captions
 * and enabling from the names of the pending changes.
 */
#include "commands/menu_bar.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include "commands/command_router.h"
#include "commands/command_target.h"

namespace {

using Kind = MenuBar1::Kind;

// Rows of one menu must be contiguous: the constructor starts a new menu whenever menuName differs
// from the previous row's. Shortcuts use QKeySequence's portable text, with ';' separating
// alternatives; separator rows carry a name but no caption or key.
constexpr MenuBar1::ItemSpec kItems[] = {
    {"FileMenu", "&File", "FileNew", "New", "Ctrl+N", Kind::Ordinary},
    {"FileMenu", "&File", "FileOpen", "Open...", "Ctrl+O", Kind::Ordinary},
    {"FileMenu", "&File", "FileClose", "Close", "Ctrl+W", Kind::Ordinary},
    {"FileMenu", "&File", "UntitledSeparator", "-", "", Kind::Separator},
    {"FileMenu", "&File", "FileSave", "Save", "Ctrl+S", Kind::Ordinary},
    {"FileMenu", "&File", "FileSaveAs", "Save As...", "", Kind::Ordinary},
    {"FileMenu", "&File", "ExchangeSeparator", "-", "", Kind::Separator},
    {"FileMenu", "&File", "FileImportLoads", "Import Loads...", "Ctrl+I", Kind::Ordinary},
    {"FileMenu", "&File", "FileExportTouchstone", "Export Step as Touchstone...", "",
     Kind::Ordinary},
    {"FileMenu", "&File", "FileExportNetwork", "Export Network as Touchstone...", "",
     Kind::Ordinary},
    {"FileMenu", "&File", "FileExportTableCsv", "Export Table as CSV...", "", Kind::Ordinary},
    {"FileMenu", "&File", "UntitledSeparator1", "-", "", Kind::Separator},
    {"FileMenu", "&File", "FilePageSetup", "Page Setup...", "Ctrl+Shift+P", Kind::Ordinary},
    {"FileMenu", "&File", "FilePrint", "Print...", "Ctrl+P", Kind::Ordinary},
    {"FileMenu", "&File", "FilePrintSummary", "Print Summary...", "", Kind::Ordinary},
    {"FileMenu", "&File", "FileQuit", "&Quit", "Ctrl+Q", Kind::Quit},
    {"EditMenu", "&Edit", "EditUndo", "&Undo", "Ctrl+Z", Kind::Ordinary},
    {"EditMenu", "&Edit", "EditRedo", "&Redo", "Ctrl+Shift+Z;Ctrl+Y", Kind::Ordinary},
    {"EditMenu", "&Edit", "UntitledMenu1", "-", "", Kind::Separator},
    {"EditMenu", "&Edit", "EditCut", "Cu&t", "Ctrl+X", Kind::Ordinary},
    {"EditMenu", "&Edit", "EditCopy", "&Copy", "Ctrl+C", Kind::Ordinary},
    {"EditMenu", "&Edit", "EditCopyGraph", "Copy Graph", "", Kind::Ordinary},
    {"EditMenu", "&Edit", "EditCopyTable", "Copy Table", "", Kind::Ordinary},
    {"EditMenu", "&Edit", "EditPaste", "&Paste", "Ctrl+V", Kind::Ordinary},
    {"EditMenu", "&Edit", "EditClear", "&Delete", "", Kind::Ordinary},
    {"EditMenu", "&Edit", "UntitledMenu0", "-", "", Kind::Separator},
    {"EditMenu", "&Edit", "EditSelectAll", "Select &All", "Ctrl+A", Kind::Ordinary},
    {"EditMenu", "&Edit", "EditClearAllFrequencies", "Clear All Frequencies", "", Kind::Ordinary},
    {"EditMenu", "&Edit", "EditClearAlltransformations", "Clear All Transformations", "",
     Kind::Ordinary},
    {"EditMenu", "&Edit", "UntitledSeparator0", "-", "", Kind::Separator},
    {"EditMenu", "&Edit", "EditAboutVantorel", "About Vantorel...", "", Kind::ApplicationMenu},
    {"EditMenu", "&Edit", "EditGoToVantorelWebsite", "Go To Vantorel Website...", "",
     Kind::ApplicationMenu},
    {"EditMenu", "&Edit", "EditCheckForLatestVersion", "Check For Latest Version...", "",
     Kind::ApplicationMenu},
    {"EditMenu", "&Edit", "EditTutorial", "Online Tutorial...", "", Kind::Ordinary},
    {"EditMenu", "&Edit", "EditPreferences", "Preferences...", "", Kind::Preferences},
    {"ViewMenu", "&View", "ViewBandPlot", "Band Plot", "", Kind::Ordinary},
    {"ViewMenu", "&View", "ViewMarkers", "Markers", "", Kind::Ordinary},
    {"ViewMenu", "&View", "ViewChartSeparator", "-", "", Kind::Separator},
    {"ViewMenu", "&View", "ViewOtherGrid", "Show Admittance Grid Too", "", Kind::Checkable},
    {"ViewMenu", "&View", "ViewQArcs", "Constant-Q Arcs", "", Kind::Checkable},
    {"ViewMenu", "&View", "ViewQValues", "Constant-Q Values...", "", Kind::Ordinary},
    {"ViewMenu", "&View", "ViewGridValues", "Grid Values", "", Kind::Checkable},
    {"ViewMenu", "&View", "ViewFrequencyLabels", "Frequency Labels", "", Kind::Checkable},
    {"ViewMenu", "&View", "ViewLabelEveryPoint", "Label Every Point", "", Kind::Checkable},
    {"ViewMenu", "&View", "ViewShowPath", "Show Path", "", Kind::Checkable},
    {"ViewMenu", "&View", "ViewZoomSeparator", "-", "", Kind::Separator},
    {"ViewMenu", "&View", "ViewResetZoom", "Reset Zoom", "Ctrl+0", Kind::Ordinary},
    {"ToolsMenu", "Tools", "ToolsMatch", "Match...", "Ctrl+M", Kind::Ordinary},
    {"ToolsMenu", "Tools", "ToolsTolerance", "Tolerance...", "", Kind::Ordinary},
    {"ToolsMenu", "Tools", "ToolsAddMarker", "Add Marker at Selected Row", "", Kind::Ordinary},
    {"ToolsMenu", "Tools", "ToolsTwoPortSeparator", "-", "", Kind::Separator},
    {"ToolsMenu", "Tools", "ToolsAddTwoPort", "Add Two-Port...", "", Kind::Ordinary},
    {"ToolsMenu", "Tools", "ToolsRemoveFixture", "Remove Fixture...", "", Kind::Ordinary},
    {"HelpMenu", "Help", "HelpOpenHelp", "Open Help", "", Kind::Ordinary},
};

// These roles let Qt move About, Preferences and Quit to the platform's application menu. Every
// other item gets NoRole, so Qt does not guess a role from its caption.
QAction::MenuRole RoleOf(Kind kind) {
    switch (kind) {
        case Kind::ApplicationMenu:
            return QAction::ApplicationSpecificRole;
        case Kind::Preferences:
            return QAction::PreferencesRole;
        case Kind::Quit:
            return QAction::QuitRole;
        default:
            return QAction::NoRole;
    }
}

}  // namespace

MenuBar1::MenuBar1(QWidget* window, const CommandRouter& router)
    : QMenuBar(window), owner_(window), router_(router) {
    setObjectName(QStringLiteral("MenuBar1"));
    QMenu* menu = nullptr;
    for (const ItemSpec& entry : kItems) {
        const QString menuName = QString::fromLatin1(entry.menuName);
        // Comparing with the previous row's menu is what turns contiguous rows into one menu.
        if (menu == nullptr || menu->objectName() != menuName) {
            menu = addMenu(QString::fromUtf8(entry.menuCaption));
            menu->setObjectName(menuName);
            // Enabling is recomputed just before a menu shows, so it always
            // reflects the front window and the focused field.
            connect(menu, &QMenu::aboutToShow, this, &MenuBar1::UpdateEnabling);
        }
        const QString itemName = QString::fromLatin1(entry.itemName);
        QAction* action = nullptr;
        if (entry.kind == Kind::Separator) {
            action = menu->addSeparator();
        } else {
            action = menu->addAction(QString::fromUtf8(entry.caption));
            action->setMenuRole(RoleOf(entry.kind));
            action->setCheckable(entry.kind == Kind::Checkable);
            // Several keys for one item are separated by ';'.
            QList<QKeySequence> keys;
            // "Ctrl+Shift+Z;Ctrl+Y" gives two sequences; an empty shortcut gives an empty list, so
            // the item has no key.
            for (const QString& key :
                 QString::fromLatin1(entry.shortcut).split(u';', Qt::SkipEmptyParts))
                keys.append(QKeySequence(key));
            action->setShortcuts(keys);
            // The item name is captured by value. Route's result is ignored, so an item that
            // nothing handles does nothing when triggered.
            connect(action, &QAction::triggered, this,
                    [this, itemName] { router_.Route(itemName, owner_); });
        }
        // Separators are named too, so every row of the table has an object that findChild can
        // reach.
        action->setObjectName(itemName);
    }
    // The decorator runs once the table's menus exist, so it can find them with Menu().
    // UpdateEnabling only visits table items, so actions added here keep whatever enabled state
    // the decorator gives them.
    if (router_.decorateMenuBar) router_.decorateMenuBar(*this);
    // Disabled actions do not fire their shortcuts, so this first pass keeps the keys of unhandled
    // items inactive before any menu has opened.
    UpdateEnabling();
}

// With undoName "Delete Element" and no focused field that can undo, the item reads "&Undo Delete
// Element" and is enabled. With an empty name it reads "&Undo" and is enabled only if the focused
// field can undo.
void MenuBar1::ShowUndoRedo(const std::string& undoName, const std::string& redoName) {
    struct Entry {
        const char* itemName;
        const char* caption;
        // This is a reference to undoName or redoName, which outlive the loop; no string is
        // copied.
        const std::string& change;
    };
    for (const Entry& item :
         {Entry{"EditUndo", "&Undo", undoName}, Entry{"EditRedo", "&Redo", redoName}}) {
        QAction* action = Item(QString::fromLatin1(item.itemName));
        if (action == nullptr) continue;
        QString caption = QString::fromLatin1(item.caption);
        // A focused field's own undo comes first: then the item undoes
        // typing, not the named change.
        const bool fieldEdits = CommandRouter::FieldEdits(action->objectName(), owner_);
        if (!item.change.empty() && !fieldEdits)
            caption += u' ' + QString::fromStdString(item.change);
        action->setText(caption);
        // This sets the state directly, over whatever the last UpdateEnabling pass chose for Undo
        // and Redo.
        action->setEnabled(fieldEdits || !item.change.empty());
    }
}

std::span<const MenuBar1::ItemSpec> MenuBar1::Items() {
    return kItems;
}

// findChild searches all descendants, so it reaches actions owned by the menus under this bar.
QAction* MenuBar1::Item(const QString& itemName) const {
    return findChild<QAction*>(itemName);
}

QMenu* MenuBar1::Menu(const QString& menuName) const {
    // Only direct children are searched, so a submenu with the same object name deeper down is not
    // returned.
    return findChild<QMenu*>(menuName, Qt::FindDirectChildrenOnly);
}

// The order of the passes matters: the last pass wins over the window's disabling, so a field that
// can cut keeps Cut available even when the window disabled EditCut.
void MenuBar1::UpdateEnabling() {
    for (const ItemSpec& entry : kItems) {
        if (entry.kind == Kind::Separator) continue;
        const QString item = QString::fromLatin1(entry.itemName);
        if (QAction* action = Item(item)) action->setEnabled(router_.HasHandler(item, owner_));
    }
    // Only an owner that is itself a CommandTarget gets this hook; other windows keep the router's
    // enabling unchanged.
    if (auto* target = dynamic_cast<CommandTarget*>(owner_)) target->Event_EnableMenuItems(*this);
    // These are the items that FieldCan in the router knows about; Redo is listed but no field
    // reports it, so it is never re-enabled here.
    for (const char* name : {"EditUndo", "EditRedo", "EditCut", "EditCopy", "EditPaste",
                             "EditClear", "EditSelectAll"}) {
        const QString item = QString::fromLatin1(name);
        if (!CommandRouter::FieldEdits(item, owner_)) continue;
        if (QAction* action = Item(item)) action->setEnabled(true);
    }
}
