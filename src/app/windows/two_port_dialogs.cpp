/*
 * Two dialogs built on measured two-port tables. `TwoPortDialog` works on its own copy of an
 * element: it shows the table's text, lets the user flip the orientation, and can replace the
 * table from a file. The caller reads the result back through `Element()`. `RemoveFixtureDialog`
 * keeps a copy of the measured loads and lets the user describe the fixture either as a two-port
 * file or as a length of line. On OK it computes the loads behind the fixture, and it accepts only
 * when that work gets through. The helpers here give both dialogs the same file filter, the same
 * way of reading a file and reporting a failure, and the same OK/Cancel buttons.
 */
#include "windows/two_port_dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "calc/fixture_removal.h"
#include "exchange/two_port_reader.h"
#include "platform/modal_services.h"
#include "text/number_text.h"
#include "windows/cable_group.h"

namespace {

using vantorel::ModalServices;

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

// In a Qt file dialog, ";;" separates the filters.
QString TwoPortFilter() {
    return QStringLiteral("Touchstone two-port (*.s2p *.S2P *.ts);;All files (*)");
}

// Reads a two-port file, saying why it cannot.
std::optional<vantorel::TwoPortTable> ReadTwoPort(QWidget* parent, const QString& file) {
    // A failed read shows only the file's name, not its directory, and returns nothing. Every
    // caller then stops without changing anything.
    const vantorel::TwoPortImportResult read = vantorel::ReadTwoPortFile(file.toStdString());
    if (!read.ok) {
        ModalServices::Instance().ShowMessage(
            parent, QStringLiteral("Cannot read %1: %2")
                        .arg(QFileInfo(file).fileName(), Text(read.error.Text())));
        return std::nullopt;
    }
    return read.data.table;
}

// Only Cancel is connected here. Each dialog connects OK itself, which lets `RemoveFixtureDialog`
// check its input before it accepts.
QDialogButtonBox* OkCancel(QDialog* dialog, const char* okName) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::fromLatin1(okName));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

}  // namespace

TwoPortDialog::TwoPortDialog(const vantorel::Element& element, QWidget* parent)
    : QDialog(parent), element_(element) {
    setObjectName(QStringLiteral("TwoPortDialog"));
    setWindowTitle(QStringLiteral("Two-Port"));
    auto* layout = new QVBoxLayout(this);
    TwoPortRange = new QLabel(this);
    TwoPortRange->setObjectName(QStringLiteral("TwoPortRange"));
    TwoPortRange->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(TwoPortRange);
    TwoPortReversed = new QCheckBox(QStringLiteral("Port 2 toward the load"), this);
    TwoPortReversed->setObjectName(QStringLiteral("TwoPortReversed"));
    // The check box starts from the element's orientation. `element_` itself is never changed by
    // the box; the box is read only in `Element()`.
    TwoPortReversed->setChecked(element_.IsReversed());
    layout->addWidget(TwoPortReversed);
    TwoPortReload = new QPushButton(QStringLiteral("Reload from File..."), this);
    TwoPortReload->setObjectName(QStringLiteral("TwoPortReload"));
    connect(TwoPortReload, &QPushButton::clicked, this, &TwoPortDialog::Reload);
    layout->addWidget(TwoPortReload, 0, Qt::AlignLeft);
    QDialogButtonBox* buttons = OkCancel(this, "TwoPortOk");
    // This dialog has nothing to check, so OK accepts at once.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    ShowTable();
}

vantorel::Element TwoPortDialog::Element() const {
    vantorel::Element e = element_;
    // The orientation goes back to the caller in `value`: 1 when the box is checked and 0 when it
    // is not. This happens in a copy, so the stored element keeps its own value.
    e.value = TwoPortReversed->isChecked() ? 1 : 0;
    return e;
}

void TwoPortDialog::ShowTable() {
    // The table only: the check box shows the orientation, and a label that
    // changed with it would move the buttons under the pointer.
    vantorel::Element e = element_;
    // The text is built from a copy with `value` at 0, so the label reads the same whichever way
    // the box is set.
    e.value = 0;
    QString text = Text(vantorel::TwoPortRowText(e));
    // An element with no table gets only the row text, with no reference-impedance line.
    if (e.twoPort)
        text += QStringLiteral("\nS-parameters against %1 ohms")
                    .arg(Text(vantorel::GeneralNumberText(e.twoPort->referenceOhms)));
    TwoPortRange->setText(text);
}

void TwoPortDialog::Reload() {
    const QString file = ModalServices::Instance().GetOpenFileName(this, TwoPortFilter());
    // An empty name from the file dialog, as on Cancel, leaves the table as it was.
    if (file.isEmpty()) return;
    std::optional<vantorel::TwoPortTable> table = ReadTwoPort(this, file);
    // A read that fails keeps the old table; its message has already been shown.
    if (!table) return;
    // Only the table is replaced. The orientation stays with the check box.
    element_.twoPort = std::make_shared<const vantorel::TwoPortTable>(std::move(*table));
    ShowTable();
}

RemoveFixtureDialog::RemoveFixtureDialog(const vantorel::DataSet& measured, double z0Ohms,
                                         QWidget* parent)
    : QDialog(parent), measured_(measured) {
    setObjectName(QStringLiteral("RemoveFixtureDialog"));
    setWindowTitle(QStringLiteral("Remove Fixture"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("The loads were measured through a fixture; they become the loads at "
                       "its far side."),
        this));
    FixtureFromFile = new QRadioButton(QStringLiteral("Measured fixture (.s2p)"), this);
    FixtureFromFile->setObjectName(QStringLiteral("FixtureFromFile"));
    FixtureFromFile->setChecked(true);
    layout->addWidget(FixtureFromFile);
    auto* fileRow = new QHBoxLayout;
    FixturePath = new QLineEdit(this);
    FixturePath->setObjectName(QStringLiteral("FixturePath"));
    FixtureBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    FixtureBrowse->setObjectName(QStringLiteral("FixtureBrowse"));
    connect(FixtureBrowse, &QPushButton::clicked, this, &RemoveFixtureDialog::Browse);
    fileRow->addWidget(FixturePath);
    fileRow->addWidget(FixtureBrowse);
    layout->addLayout(fileRow);
    FixtureReversed = new QCheckBox(QStringLiteral("Loads measured at port 1"), this);
    FixtureReversed->setObjectName(QStringLiteral("FixtureReversed"));
    layout->addWidget(FixtureReversed);

    FixturePortExtension =
        new QRadioButton(QStringLiteral("Port extension (a length of line)"), this);
    FixturePortExtension->setObjectName(QStringLiteral("FixturePortExtension"));
    layout->addWidget(FixturePortExtension);
    auto* form = new QFormLayout;
    // The line impedance starts at the `z0Ohms` the caller passes in. A cable chosen in the group
    // below writes its impedance into this field.
    FixtureLineImpedance = new QLineEdit(Text(vantorel::GeneralNumberText(z0Ohms)), this);
    FixtureLineImpedance->setObjectName(QStringLiteral("FixtureLineImpedance"));
    FixtureLength = new QLineEdit(QStringLiteral("0"), this);
    FixtureLength->setObjectName(QStringLiteral("FixtureLength"));
    form->addRow(QStringLiteral("Line impedance (ohms)"), FixtureLineImpedance);
    form->addRow(QStringLiteral("Length (meters)"), FixtureLength);
    layout->addLayout(form);
    FixtureCable = new CableGroup(this);
    FixtureCable->setObjectName(QStringLiteral("FixtureCable"));
    FixtureCable->SetLine({}, z0Ohms);
    connect(FixtureCable, &CableGroup::impedanceChosen, this, [this](double ohms) {
        FixtureLineImpedance->setText(Text(vantorel::GeneralNumberText(ohms)));
    });
    layout->addWidget(FixtureCable);

    QDialogButtonBox* buttons = OkCancel(this, "FixtureOk");
    // OK runs `Compute` instead of accepting. A failure therefore leaves the dialog open so the
    // input can be corrected.
    connect(buttons, &QDialogButtonBox::accepted, this, &RemoveFixtureDialog::Compute);
    layout->addWidget(buttons);
    // Radio buttons that share a parent exclude each other, so a switch to the port extension also
    // toggles the file button, and this one connection covers both choices.
    connect(FixtureFromFile, &QRadioButton::toggled, this, &RemoveFixtureDialog::ShowChoice);
    ShowChoice();
}

void RemoveFixtureDialog::ShowChoice() {
    // Only the inputs of the chosen option are enabled. With the file option chosen, the path,
    // Browse and the orientation box can be used, while the impedance, the length and the cable
    // group cannot.
    const bool file = FixtureFromFile->isChecked();
    FixturePath->setEnabled(file);
    FixtureBrowse->setEnabled(file);
    FixtureReversed->setEnabled(file);
    FixtureLineImpedance->setEnabled(!file);
    FixtureLength->setEnabled(!file);
    FixtureCable->setEnabled(!file);
}

void RemoveFixtureDialog::Browse() {
    const QString file = ModalServices::Instance().GetOpenFileName(this, TwoPortFilter());
    // Cancelling the file dialog keeps the path that was there.
    if (!file.isEmpty()) FixturePath->setText(file);
}

void RemoveFixtureDialog::Compute() {
    vantorel::DataSet loads;
    std::string error;
    if (FixtureFromFile->isChecked()) {
        // The path is read as it is typed, each time OK is pressed. An empty or wrong path gets
        // the read-error message, and the dialog stays open.
        std::optional<vantorel::TwoPortTable> table = ReadTwoPort(this, FixturePath->text());
        if (!table) return;
        // When the fixture cannot be taken out, the reason from `RemoveTwoPort` is shown and
        // nothing is kept.
        if (!vantorel::RemoveTwoPort(measured_, *table, FixtureReversed->isChecked(), loads,
                                     error)) {
            ModalServices::Instance().ShowMessage(
                this, QStringLiteral("The fixture cannot be removed: %1.").arg(Text(error)));
            return;
        }
    } else {
        const double zl = vantorel::LenientRead(FixtureLineImpedance->text().toStdString());
        const double length = vantorel::LenientRead(FixtureLength->text().toStdString());
        // `!(zl > 0)` also turns away a NaN, so an impedance of 0 is refused. The length only has
        // to be finite, so a length of 0 passes.
        if (!(zl > 0) || !std::isfinite(zl) || !std::isfinite(length)) {
            ModalServices::Instance().ShowMessage(
                this, QStringLiteral("The line needs a positive impedance and a length."));
            return;
        }
        vantorel::RemoveLine(measured_, zl, length, FixtureCable->Line(), loads, error);
    }
    // `loads_` is set only here, right before accepting, so `Loads()` stays empty after Cancel.
    loads_ = std::move(loads);
    accept();
}
