#pragma once

#include <QObject>
#include <functional>

#include "tune/tuning_step.h"

class AppSettings;
class QLineEdit;
class QMenu;

// Live tuning of a value field: while the field has the focus, each notch of
// the mouse wheel and each Up or Down key calls `step(notches, scale)` (up
// positive); Shift makes a step ten times larger (scale 10), Ctrl ten times
// finer (0.1). Leaving the field calls `end()`, which ends the burst of
// tuning. The field's context menu offers the tuning step.
class ValueTuner : public QObject {
  public:
    ValueTuner(QLineEdit* field, std::function<void(int, double)> step, std::function<void()> end);

    // The settings that keep the tuning step the context menu offers (one
    // for every editor); null while the field belongs to no application.
    std::function<AppSettings*()> settings;

    // Adds the owner's own items to the field's context menu.
    std::function<void(QMenu&)> extendMenu;
    // Called after the user chose another tuning step in the menu.
    std::function<void()> ruleChanged;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowContextMenu(const QPoint& position);

    QLineEdit* field_;
    std::function<void(int, double)> step_;
    std::function<void()> end_;
    // Eighths of a degree the wheel turned that make no whole notch yet
    // (fine-grained wheels and touchpads).
    int wheelRemainder_ = 0;
};
