/*
 * Turns the mouse wheel and the Up and Down keys on a line edit into calls to `step_(count,
 * scale)`. The scale comes from the modifier keys held down. The tuner is owned by the field it
 * watches. An event filter catches wheel turns and arrow keys on that field, and losing focus ends
 * the burst through `end_`. The field's right-click menu gains a "Tuning Step" submenu, which
 * reads and stores the rule through the `settings` callback.
 */
#include "windows/value_tuner.h"

#include <QActionGroup>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QWheelEvent>
#include <optional>

#include "platform/app_settings.h"

namespace {

// Wheel deltas come in eighths of a degree, and one notch of 15 degrees is 120.
constexpr int kEighthsPerNotch = 120;

double ScaleFor(Qt::KeyboardModifiers modifiers) {
    // Shift is checked first, so Shift+Ctrl steps by 10.
    if (modifiers & Qt::ShiftModifier) return 10;
    if (modifiers & Qt::ControlModifier) return 0.1;
    return 1;
}

}  // namespace

ValueTuner::ValueTuner(QLineEdit* field, std::function<void(int, double)> step,
                       std::function<void()> end)
    : QObject(field), field_(field), step_(std::move(step)), end_(std::move(end)) {
    field->installEventFilter(this);
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(field, &QWidget::customContextMenuRequested, this, &ValueTuner::ShowContextMenu);
}

bool ValueTuner::eventFilter(QObject* watched, QEvent* event) {
    if (watched != field_) return false;
    switch (event->type()) {
        case QEvent::Wheel: {
            // Only the field being edited tunes: a wheel passing over other
            // fields must not change them.
            if (!field_->hasFocus()) return false;
            auto* wheel = static_cast<QWheelEvent*>(event);
            // Some systems turn Shift+wheel into a sideways turn.
            const QPoint delta = wheel->angleDelta();
            // Partial turns add up across events. Three deltas of 40 make one notch with nothing
            // left over, and -130 makes -1 notch, since the division rounds toward zero, leaving
            // -10 for later.
            wheelRemainder_ += delta.y() != 0 ? delta.y() : delta.x();
            const int notches = wheelRemainder_ / kEighthsPerNotch;
            wheelRemainder_ -= notches * kEighthsPerNotch;
            if (notches != 0) step_(notches, ScaleFor(wheel->modifiers()));
            // The wheel event is used up even when no full notch has built up, so the field gets
            // no wheel scroll.
            wheel->accept();
            return true;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down) return false;
            // Up steps by +1 and Down by -1. Any other key goes on to the field as usual.
            step_(key->key() == Qt::Key_Up ? 1 : -1, ScaleFor(key->modifiers()));
            return true;
        }
        case QEvent::FocusOut:
            // The leftover partial turn is cleared so it does not carry into the next burst.
            // Returning false still lets the field handle losing focus.
            wheelRemainder_ = 0;
            end_();
            return false;
        default:
            return false;
    }
}

void ValueTuner::ShowContextMenu(const QPoint& position) {
    QMenu* menu = field_->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    QMenu* steps = menu->addMenu(QStringLiteral("Tuning Step"));
    steps->setObjectName(QStringLiteral("TuningStepMenu"));
    auto* group = new QActionGroup(steps);
    AppSettings* settings = this->settings ? this->settings() : nullptr;
    // Without settings, the submenu is disabled and no item is checked, because `current` is
    // empty.
    steps->setEnabled(settings != nullptr);
    const std::string current =
        settings != nullptr ? vantorel::TuningRuleName(settings->tuningRule()) : std::string();
    for (const char* name : {"1 %", "E12", "E24", "E96"}) {
        QAction* action = steps->addAction(QString::fromUtf8(name));
        action->setCheckable(true);
        action->setChecked(current == name);
        group->addAction(action);
        // The rule is parsed once for each item and captured by value. The settings are looked up
        // again when the item is clicked.
        const vantorel::TuningRule rule = vantorel::ParseTuningRule(name);
        connect(action, &QAction::triggered, this, [this, rule] {
            if (AppSettings* s = this->settings ? this->settings() : nullptr)
                s->setTuningRule(rule);
            if (ruleChanged) ruleChanged();
        });
    }
    // Anything added by `extendMenu` comes after the "Tuning Step" submenu.
    if (extendMenu) extendMenu(*menu);
    // A popup, not a modal loop: the menu closes itself.
    menu->popup(field_->mapToGlobal(position));
}
