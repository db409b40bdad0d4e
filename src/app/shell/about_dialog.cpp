/*
 * Builds the About box by hand at fixed pixel positions: three labels made by one helper, and an
 * OK button that accepts. The version label is filled from App::ShortVersion once the layout is
 * built. The dialog's size is fixed, so these coordinates never have to adapt to a resize.
 */
#include "shell/about_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "shell/app.h"

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect place,
                  int pointSize, bool bold, Qt::Alignment alignment) {
    // Created as a child of `parent`, which owns it and deletes it along with the dialog.
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    // Vertical centring is always added to the horizontal alignment the caller chose.
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(QStringLiteral("About Vantorel"));
    setWindowModality(Qt::ApplicationModal);
    // The label and button coordinates below assume exactly this 347 by 234 area.
    setFixedSize(347, 234);

    MakeLabel(this, "StaticText1", QStringLiteral("RF Vantorel"), QRect(47, 8, 249, 36), 24, true,
              Qt::AlignHCenter);
    MakeLabel(this, "StaticText6", QStringLiteral("RF Impedance Matching Tools"),
              QRect(36, 50, 271, 19), 12, false, Qt::AlignHCenter);
    // Only the version label is kept in a member, so that StaticText3_Open can set its text after
    // construction.
    staticText3_ = MakeLabel(this, "StaticText3", QString(), QRect(13, 157, 115, 20), 12, false,
                             Qt::AlignLeft);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(265, 194, 62, 20);
    QFont font = ok->font();
    font.setPointSize(12);
    ok->setFont(font);
    // Default button for Return; QDialog closes on Escape by itself.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &AboutDialog::OKButton_Action);

    StaticText3_Open();
}

void AboutDialog::StaticText3_Open() {
    staticText3_->setText(QStringLiteral("Version ") + App::ShortVersion());
}

void AboutDialog::OKButton_Action() {
    accept();
}
