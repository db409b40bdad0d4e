#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About box: product name, subtitle and version. Application-modal;
// OK, Return and Escape close it.
class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    explicit AboutDialog(QWidget* parent = nullptr);

    void OKButton_Action();

  private:
    void StaticText3_Open();

    QLabel* staticText3_ = nullptr;
};
