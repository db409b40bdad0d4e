#pragma once

#include <QHash>
#include <QString>
#include <functional>

class MenuBar1;

// A window that handles menu commands. Handlers are registered under the
// menu item's name and return true when they handled the command; the
// application looks them up in the front window before its own.
class CommandTarget {
  public:
    using MenuHandler = std::function<bool()>;

    virtual ~CommandTarget() = default;

    // Null when this window has no handler for the item.
    const MenuHandler* FindMenuHandler(const QString& itemName) const {
        const auto it = menuHandlers_.constFind(itemName);
        return it == menuHandlers_.constEnd() ? nullptr : &it.value();
    }

    // Called after the automatic enabling, while this window is in front; it
    // may disable items of its bar.
    virtual void Event_EnableMenuItems(MenuBar1& /*bar*/) {}

  protected:
    void AddMenuHandler(const QString& itemName, const MenuHandler& handler) {
        menuHandlers_.insert(itemName, handler);
    }

  private:
    QHash<QString, MenuHandler> menuHandlers_;
};
