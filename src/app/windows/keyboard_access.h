#pragma once

#include <QList>
#include <functional>

class QAbstractItemView;

// What the keyboard reaches beyond Qt's own keys: keys on the item views of
// the document window and the load editor that run a command, so nothing
// needs the mouse. (The windows' tab orders are set next to these, in
// keyboard_access.cpp.)
namespace keyboard_access {

inline const QList<int> kDeleteKeys{Qt::Key_Delete, Qt::Key_Backspace};
inline const QList<int> kOpenKeys{Qt::Key_Return, Qt::Key_Enter};

// Runs `command` when one of `keys` is pressed, without Ctrl, Alt or Shift,
// while `view` has the focus and none of its cells is being edited; the key
// then goes no further.
void OnKeys(QAbstractItemView* view, QList<int> keys, std::function<void()> command);

}  // namespace keyboard_access
