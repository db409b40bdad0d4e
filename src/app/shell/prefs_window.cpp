#include "shell/prefs_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "platform/modal_services.h"
#include "shell/app.h"
#include "text/number_text.h"

PrefsWindow::PrefsWindow(App& app, QWidget* parent) : QDialog(parent), app_(app) {
    setObjectName(QStringLiteral("PrefsWindow"));
    setWindowTitle(QStringLiteral("Preferences"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(375, 171);

    auto* label1 = new QLabel(QStringLiteral("Default Impedance:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(42, 35, 135, 20);
    auto* label2 = new QLabel(QStringLiteral("Default SWR:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(37, 79, 113, 20);

    textField1_ = new QLineEdit(this);
    textField1_->setObjectName(QStringLiteral("TextField1"));
    textField1_->setGeometry(221, 34, 80, 22);
    textField2_ = new QLineEdit(this);
    textField2_->setObjectName(QStringLiteral("TextField2"));
    textField2_->setGeometry(221, 77, 80, 22);

    pushButton1_ = new QPushButton(QStringLiteral("OK"), this);
    pushButton1_->setObjectName(QStringLiteral("PushButton1"));
    pushButton1_->setGeometry(221, 131, 80, 20);
    pushButton1_->setDefault(true);
    pushButton2_ = new QPushButton(QStringLiteral("Cancel"), this);
    pushButton2_->setObjectName(QStringLiteral("PushButton2"));
    pushButton2_->setGeometry(53, 131, 80, 20);
    pushButton2_->setAutoDefault(false);

    // Tab follows the dialog from top to bottom, left to right.
    setTabOrder(textField2_, pushButton2_);
    setTabOrder(pushButton2_, pushButton1_);

    connect(pushButton1_, &QPushButton::clicked, this, &PrefsWindow::PushButton1_Action);
    connect(pushButton2_, &QPushButton::clicked, this, &PrefsWindow::PushButton2_Action);

    // The dialog edits the application object's settings and must not
    // outlive it.
    connect(&app, &QObject::destroyed, this, &QWidget::close);

    Event_Open();
}

void PrefsWindow::Event_Open() {
    textField1_->setText(
        QString::fromStdString(vantorel::GeneralNumberText(app_.Settings().defaultImpedance())));
    textField2_->setText(
        QString::fromStdString(vantorel::GeneralNumberText(app_.Settings().defaultSwr())));
}

void PrefsWindow::PushButton1_Action() {
    auto& services = vantorel::ModalServices::Instance();
    const double impedance = vantorel::LenientRead(textField1_->text().toStdString());
    // An infinite default would reach every new document, which refuses it.
    if (!(impedance > 0) || !std::isfinite(impedance)) {
        services.ShowMessage(this,
                             QStringLiteral("The default impedance must be larger than zero"));
        return;
    }
    const double swr = vantorel::LenientRead(textField2_->text().toStdString());
    if (!(swr >= 1) || !std::isfinite(swr)) {
        services.ShowMessage(this, QStringLiteral("The default SWR must be at least 1"));
        return;
    }
    app_.Settings().setDefaultImpedance(impedance);
    app_.Settings().setDefaultSwr(swr);
    accept();
}

void PrefsWindow::PushButton2_Action() {
    reject();
}
