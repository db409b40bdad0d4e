/*
 * Turns the dialog keys into button clicks; the result tells the caller whether the key was used.
 */
#include "windows/dialog_keys.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

bool HandleDialogKey(QWidget* window, QKeyEvent* event, QPushButton* defaultButton,
                     QPushButton* cancelButton) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A focused button wins over the default, so Return on the cancel button cancels
            // instead of confirming.
            if (auto* button = qobject_cast<QPushButton*>(window->focusWidget()))
                button->click();
            else
                defaultButton->click();
            return true;
        case Qt::Key_Escape:
            cancelButton->click();
            return true;
        default:
            return false;
    }
}
