// Measured two-ports in the chain and fixtures removed from the loads: the
// Tools commands of a document window.

#include <QFileInfo>
#include <QStringList>
#include <algorithm>

#include "exchange/two_port_reader.h"
#include "platform/modal_services.h"
#include "windows/load_data_window.h"
#include "windows/two_port_dialogs.h"
#include "windows/window1.h"

namespace {

using vantorel::ModalServices;

}  // namespace

void Window1::AddTwoPortMenuHandlers() {
    AddMenuHandler(QStringLiteral("ToolsAddTwoPort"), [this] { return ToolsAddTwoPort_Action(); });
    AddMenuHandler(QStringLiteral("ToolsRemoveFixture"),
                   [this] { return ToolsRemoveFixture_Action(); });
}

bool Window1::ToolsAddTwoPort_Action() {
    const QString file = ModalServices::Instance().GetOpenFileName(
        this, QStringLiteral("Touchstone two-port (*.s2p *.S2P *.ts);;All files (*)"));
    if (file.isEmpty()) return true;
    const vantorel::TwoPortImportResult read = vantorel::ReadTwoPortFile(file.toStdString());
    if (!read.ok) {
        ModalServices::Instance().ShowMessage(
            this, QStringLiteral("Cannot read %1: %2")
                      .arg(QFileInfo(file).fileName(), QString::fromStdString(read.error.Text())));
        return true;
    }
    const vantorel::Element element = vantorel::TwoPortElement(read.data.table);
    // After the selected step: between the loads and the network when the
    // loads are selected.
    const int at = std::clamp(TransformationsSelection(), 0, document_.ElementCount());
    if (document_.InsertTransformation(at, element) < 0) {
        ModalServices::Instance().ShowMessage(
            this, QStringLiteral("The element cannot be added: %1.")
                      .arg(QString::fromStdString(document_.AppendBudgetProblem())));
        return true;
    }
    view_.setSelectedStep(at + 1);
    // Loads the table does not reach have no result, and data with gain
    // gives a negative loss: said once, here, in one message.
    QStringList notes;
    for (const std::string& note : {vantorel::TwoPortCoverageNote(element, document_.Loads().freqs),
                                    vantorel::TwoPortGainNote(element)})
        if (!note.empty()) notes << QString::fromStdString(note);
    if (!notes.isEmpty())
        ModalServices::Instance().ShowMessage(this, notes.join(QStringLiteral("\n\n")));
    return true;
}

bool Window1::ToolsRemoveFixture_Action() {
    if (document_.Store().PointCount() == 0) return true;
    RemoveFixtureDialog dialog(document_.Loads(), document_.CharacteristicImpedance(), this);
    if (!ModalServices::Instance().ExecDialog(dialog) || !dialog.Loads()) return true;
    vantorel::DataSet loads = *dialog.Loads();
    UpdatePoints(loads.freqs, loads.resistances, loads.reactances);
    // An open load editor of this document shows the new loads.
    const vantorel::DataSet stored = document_.Loads();
    if (LoadDataWindow* editor = editors_.LoadEditor())
        editor->PopulateWindow(stored.freqs, stored.resistances, stored.reactances);
    return true;
}
