#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/modal_services.h"
#include "windows/window1.h"

namespace editors_test {

// The child of `parent` with this object name; a test failure when there is
// none.
template <typename T>
T* Child(QWidget* parent, const char* name) {
    auto* child = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Replaces the text of a line edit as a user does: select, delete, type.
inline void TypeInto(QWidget* editor, const char* field, const QString& text) {
    auto* edit = Child<QLineEdit>(editor, field);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

template <typename T>
T* Child(QDialog& dialog, const char* name) {
    return Child<T>(static_cast<QWidget*>(&dialog), name);
}

// Presses a dialog's button as a user would (nothing happens while it is
// disabled); true when that accepted the dialog.
inline bool Press(QDialog& dialog, const char* button) {
    QPushButton* b = Child<QPushButton>(dialog, button);
    if (!b->isEnabled()) return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return dialog.result() == QDialog::Accepted;
}

inline void Click(QWidget* parent, const char* button) {
    QTest::mouseClick(Child<QPushButton>(parent, button), Qt::LeftButton);
}

inline QString Text(QWidget* editor, const char* label) {
    return Child<QLabel>(editor, label)->text();
}

// Answers the dialogs from a script and records the messages, the name a
// save dialog proposed and the text put on the clipboard.
class ScriptedServices : public vantorel::ModalServices {
  public:
    // The open dialog answers these in turn, then `openAnswer` every time.
    std::deque<QString> openAnswers;
    QString openAnswer;
    QString saveAnswer;
    QString proposedName;
    QString copiedText;
    QStringList messages;
    int openDialogs = 0;
    QString lastOpenFilter = QStringLiteral("<none>");

    QString GetOpenFileName(QWidget*, const QString& filter) override {
        ++openDialogs;
        lastOpenFilter = filter;
        if (openAnswers.empty()) return openAnswer;
        QString answer = openAnswers.front();
        openAnswers.pop_front();
        return answer;
    }
    QString GetSaveFileName(QWidget*, const QString& proposed, const QString&) override {
        proposedName = proposed;
        return saveAnswer;
    }
    void ShowMessage(QWidget*, const QString& message) override { messages << message; }
    void CopyText(const QString& text) override { copiedText = text; }
    SavePromptAnswer AskSaveChanges(QWidget*) override { return SavePromptAnswer::DontSave; }
    bool PageSetup(QWidget*, QString&) override { return false; }
    bool OpenFileExternally(const QString&) override { return true; }
    bool OpenUrl(const QString&) override { return true; }
    void CopyImage(const QImage&) override {}
    // A modal dialog is shown and worked by `dialogScript` (without one it
    // is cancelled); the answer is what the script returns.
    std::function<bool(QDialog&)> dialogScript;
    int dialogs = 0;
    bool ExecDialog(QDialog& dialog) override {
        ++dialogs;
        dialog.show();
        return dialogScript && dialogScript(dialog);
    }
};

// One shown document window with scripted dialogs; every window is gone
// after each test.
class EditorsFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    QListWidget* List() const;
    // Click and double-click on a row of the transformation list.
    void ClickRow(int row) const;
    void DoubleClickRow(int row) const;
    // Rows of the transformation list.
    QStringList RowTexts() const;
    // A menu command as a user gives it: the menu's enabling is computed as
    // it opens.
    void Trigger(const char* item) const;
    // Appends elements straight to the document.
    void AddElements(const std::vector<vantorel::Element>& elements) const;
    // Lets deferred deletions of closed windows happen.
    static void Settle();

    ScriptedServices services;
    std::unique_ptr<Window1> window;
};

}  // namespace editors_test
