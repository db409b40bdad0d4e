#pragma once

#include <QMenuBar>
#include <QString>
#include <span>
#include <string>

class CommandRouter;
class QAction;
class QMenu;

// The menu bar of every window that has one: File, Edit, View and Help with their
// items, built from one table. Each item's object name is its item name,
// the key under which commands are routed (see CommandRouter).
class MenuBar1 : public QMenuBar {
    Q_OBJECT
  public:
    // Checkable items show a check mark; the window sets it when the menu
    // opens (Event_EnableMenuItems).
    enum class Kind { Ordinary, Separator, ApplicationMenu, Preferences, Quit, Checkable };

    struct ItemSpec {
        const char* menuName;
        const char* menuCaption;
        const char* itemName;
        const char* caption;
        const char* shortcut;  // Qt key notation; Ctrl is the platform's command key
        Kind kind;
    };

    // Builds the bar for `window`; commands of its items go to `router`
    // with this window as the front window. The router outlives the bar.
    MenuBar1(QWidget* window, const CommandRouter& router);

    static std::span<const ItemSpec> Items();

    // The item of this bar with that name; null for an unknown name.
    QAction* Item(const QString& itemName) const;
    QMenu* Menu(const QString& menuName) const;

    // Enables exactly the items the router would find a handler for, lets
    // the window adjust its bar, then enables what its focused text field
    // edits itself.
    void UpdateEnabling();

    // Names the document change Undo and Redo would take back or make again
    // ("Undo Delete Shunt Capacitor") and enables them when there is one;
    // empty when there is none. Windows call it from Event_EnableMenuItems.
    void ShowUndoRedo(const std::string& undoName, const std::string& redoName);

    QWidget* OwnerWindow() const { return owner_; }

  private:
    QWidget* owner_ = nullptr;
    const CommandRouter& router_;
};
