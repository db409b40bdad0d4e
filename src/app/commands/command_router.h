#pragma once

#include <QString>
#include <functional>

class CommandTarget;
class QWidget;

// Where a menu command goes: the focused text field's standard editing for
// the editing items, else the front window's handler, else the
// application's. Every menu bar is handed the router of its application;
// a window made without an application gets one with no application
// handlers.
class MenuBar1;

class CommandRouter {
  public:
    // `application` handles what no window handles (may be null); `quit`
    // runs the Quit item when nobody handles it.
    explicit CommandRouter(const CommandTarget* application = nullptr,
                           std::function<void()> quit = {});

    // Runs the command `itemName` for the window `front` (the window whose
    // menu bar or shortcut raised it). Returns true when something handled
    // it.
    bool Route(const QString& itemName, QWidget* front) const;
    // True when `front` or the application has a handler for the item (the
    // Quit item always has one).
    bool HasHandler(const QString& itemName, QWidget* front) const;
    // True when the focused text field of `front` would handle the editing
    // item itself.
    static bool FieldEdits(const QString& itemName, QWidget* front);

    static QString QuitItem() { return QStringLiteral("FileQuit"); }

    // Adds what the application puts into every menu bar beyond the menu
    // table (File > Open Recent); called once by each new bar.
    std::function<void(MenuBar1&)> decorateMenuBar;

  private:
    const CommandTarget* application_;
    std::function<void()> quit_;
};
