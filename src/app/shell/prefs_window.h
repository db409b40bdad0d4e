#pragma once

#include <QDialog>

class App;
class QLabel;
class QLineEdit;
class QPushButton;

// The preferences dialog: the default characteristic impedance and SWR
// circle of new documents. Application-modal; OK stores both values into the
// application object only when both are acceptable.
class PrefsWindow : public QDialog {
    Q_OBJECT
  public:
    explicit PrefsWindow(App& app, QWidget* parent = nullptr);

    void PushButton1_Action();
    void PushButton2_Action();

  private:
    void Event_Open();

    App& app_;
    QLineEdit* textField1_ = nullptr;
    QLineEdit* textField2_ = nullptr;
    QPushButton* pushButton1_ = nullptr;
    QPushButton* pushButton2_ = nullptr;
};
