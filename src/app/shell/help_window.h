#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QTreeWidget;

// The user manual inside the application: the HTML edition that ships beside
// the PDF, in a browser with its contents (the manual's section headings)
// and a search field. It needs nothing outside the application, so help
// works where no PDF viewer is installed; the PDF stays for printing and is
// one button away.
class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    // `manualFile`: the HTML manual; `openPdf` shows the PDF edition.
    HelpWindow(const QString& manualFile, std::function<void()> openPdf, QWidget* parent = nullptr);

    // Finds `text` after the selection, wrapping to the top once; the status
    // line says how many places hold it, or that none does.
    bool FindNext(const QString& text);
    // Scrolls to contents entry `index` (in the order of the headings).
    void ShowSection(int index);
    QTextBrowser* Browser() const { return browser_; }

  private:
    void FillContents();

    QTextBrowser* browser_ = nullptr;
    QTreeWidget* contents_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QLabel* searchStatus_ = nullptr;
    QPushButton* pdfButton_ = nullptr;
};
