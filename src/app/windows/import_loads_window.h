#pragma once

#include <QPointer>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "exchange/column_reader.h"

class QButtonGroup;
class QPushButton;
class QRadioButton;

// Reads loads from a file into a load editor's rows (never into the
// document). There is at most one; it serves the editor whose "Import"
// asked last, and hands the rows over through LoadsRead. Delimited text is
// read leniently with the delimiter chosen; lines that are not loads are
// skipped and their count is said. A Touchstone file goes through the
// import dialog of File > Import Loads, which shows what was read and gives
// the same loads.
//
// The three delimiter buttons form the control array RadioButton1: each has
// the object name "RadioButton1" and its array index in the dynamic property
// "index" (0 Space, 1 Comma, 2 Tab).
class ImportLoadsWindow : public QWidget {
    Q_OBJECT

  public:
    // The open import window, created (with "Space" selected) if there is none.
    static ImportLoadsWindow* Instance();
    // The open import window or null; never creates one.
    static ImportLoadsWindow* Existing();
    // Closes the import window when it serves `editor`.
    static void CloseIfServing(const QObject* editor);

    // From now on the window serves `editor`: whoever was connected to
    // LoadsRead before is disconnected; the editor connects itself.
    // `documentWindow`: the window of the document the loads go to, whose
    // name titles this one (null: the title stays as it is).
    void init(QObject* editor, QWidget* documentWindow = nullptr);
    void PushButton1_Action();  // "Select File..."
    void PushButton2_Action();  // "Cancel"
    // Runs the import with the delimiter `choice`; nothing for a code without
    // a name.
    void OpenFile(vantorel::LoadDelimiter choice);

    // The editor the import fills; null once that editor is destroyed.
    QPointer<QObject> wind;
    // Set by the served editor: why its document could not take `rows`
    // loads, or empty. Asked before the rows replace the editor's.
    std::function<std::string(size_t)> rowsProblem;

  signals:
    // A file was read: the loads (MHz, ohms, ohms) for the served editor.
    void LoadsRead(const std::vector<double>& freqs, const std::vector<double>& resistances,
                   const std::vector<double>& reactances);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    explicit ImportLoadsWindow(QWidget* parent = nullptr);

    QRadioButton* RadioButton1[3] = {nullptr, nullptr, nullptr};
    QButtonGroup* group_ = nullptr;
    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton2 = nullptr;
};
