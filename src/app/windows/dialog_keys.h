#pragma once

class QKeyEvent;
class QPushButton;
class QWidget;

// Return and Enter press the focused button, else the default one; Escape
// presses the cancel button. Returns false for any other key. Editor
// windows are plain windows, so they do what a dialog would do here.
bool HandleDialogKey(QWidget* window, QKeyEvent* event, QPushButton* defaultButton,
                     QPushButton* cancelButton);
