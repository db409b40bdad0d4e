// Measured loads in, results out: the import dialog, dropping a file on the
// window, the Touchstone and CSV exports and the table on the clipboard.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <sstream>

#include "document/document_file.h"
#include "document/results_csv.h"
#include "exchange/load_file.h"
#include "exchange/touchstone_writer.h"
#include "io/atomic_file.h"
#include "io/text_file.h"
#include "platform/file_types.h"
#include "platform/modal_services.h"
#include "windows/load_data_window.h"
#include "windows/load_file_import_dialog.h"
#include "windows/points_table_model.h"
#include "windows/window1.h"

namespace {

using vantorel::ModalServices;

// The document's name without its extension, for proposed file names.
QString DocumentBaseName(const QString& ourDataFile_) {
    // An empty file name gives "Untitled"; otherwise completeBaseName drops only the last suffix,
    // so "amp.v2.vtdc" proposes names starting "amp.v2".
    return ourDataFile_.isEmpty() ? QStringLiteral("Untitled")
                                  : QFileInfo(ourDataFile_).completeBaseName();
}

// A dropped local file that is not a document of our own.
QString DroppedLoadFile(const QMimeData* mime) {
    // Exactly one URL is taken: two files dropped together give an empty path, so neither the drag
    // nor the drop is accepted.
    if (mime == nullptr || !mime->hasUrls() || mime->urls().size() != 1) return {};
    const QUrl url = mime->urls().first();
    if (!url.isLocalFile()) return {};
    QString path = url.toLocalFile();
    // A document file (".vtdc" in any case, e.g. "A.VTDC") is refused here so that it is never
    // read as a file of loads.
    if (path.endsWith(QStringLiteral(".vtdc"), Qt::CaseInsensitive)) return {};
    return path;
}

// Writes `text` to `path` and, on failure, shows the error filled in by ReplaceFileContents with
// the file's name; returns whether the write succeeded.
bool WriteText(QWidget* parent, const QString& path, const std::string& text) {
    std::string error;
    if (vantorel::ReplaceFileContents(path.toStdString(), text, error)) return true;
    ModalServices::Instance().ShowMessage(
        parent, QStringLiteral("Cannot write %1: %2")
                    .arg(QFileInfo(path).fileName(), QString::fromStdString(error)));
    return false;
}

}  // namespace

// Each handler is registered by its menu item's name; the handlers all return true, so a cancelled
// dialog or a failed write still counts as handled.
void Window1::AddLoadExchangeMenuHandlers() {
    AddMenuHandler(QStringLiteral("FileImportLoads"), [this] { return FileImportLoads_Action(); });
    AddMenuHandler(QStringLiteral("FileExportTouchstone"),
                   [this] { return FileExportTouchstone_Action(); });
    AddMenuHandler(QStringLiteral("FileExportNetwork"),
                   [this] { return FileExportNetwork_Action(); });
    AddMenuHandler(QStringLiteral("FileExportTableCsv"),
                   [this] { return FileExportTableCsv_Action(); });
    AddMenuHandler(QStringLiteral("EditCopyTable"), [this] { return EditCopyTable_Action(); });
}

bool Window1::FileImportLoads_Action() {
    // "All files" lets the user pick a file with any extension; whether it is usable is decided by
    // the strict reading in ImportLoadsFile.
    const QString file = ModalServices::Instance().GetOpenFileName(
        this, FileTypes1::LoadsFilter() + QStringLiteral(";;All files (*)"));
    if (!file.isEmpty()) ImportLoadsFile(file);
    return true;
}

// Three stages, each of which can stop with the document untouched: reading the text, the user's
// OK in the import dialog, then the checks on the selected loads.
bool Window1::ImportLoadsFile(const QString& file) {
    std::string text;
    std::string error;
    // Read, checked and held once, however large.
    if (!vantorel::ReadLoadText(file.toStdString(), vantorel::ColumnMode::Strict, text, error)) {
        ModalServices::Instance().ShowMessage(
            this, QStringLiteral("Cannot import %1: %2")
                      .arg(QFileInfo(file).fileName(), QString::fromStdString(error)));
        return false;
    }
    LoadFileImportDialog dialog(file, std::move(text), this);
    // Cancelling the dialog returns false and leaves the loads as they were.
    if (!ModalServices::Instance().ExecDialog(dialog)) return false;
    vantorel::DataSet loads = dialog.SelectedLoads();
    // A reading with errors, an empty selection, or more rows than kMaxDocumentItems is dropped
    // silently here; no loads are replaced.
    if (!dialog.Reading().ok || loads.size() == 0 || loads.size() > vantorel::kMaxDocumentItems)
        return false;
    // UpdatePoints takes non-const references, which is why `loads` is a mutable copy rather than
    // a const one.
    UpdatePoints(loads.freqs, loads.resistances, loads.reactances);
    // Recorded only while the document has no file; SaveProposal then proposes the first save in
    // this file's folder, under its base name.
    if (ourDataFile_.isEmpty()) sweepFile_ = QFileInfo(file).absoluteFilePath();
    // An open load editor of this document shows the new loads.
    const vantorel::DataSet stored = document_.Loads();
    if (LoadDataWindow* editor = editors_.LoadEditor())
        editor->PopulateWindow(stored.freqs, stored.resistances, stored.reactances);
    return true;
}

void Window1::dragEnterEvent(QDragEnterEvent* event) {
    // The drag is accepted only when the drop would import something, so the cursor shows whether
    // a drop will work.
    if (!DroppedLoadFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void Window1::dropEvent(QDropEvent* event) {
    const QString file = DroppedLoadFile(event->mimeData());
    if (file.isEmpty()) return;
    event->acceptProposedAction();
    ImportLoadsFile(file);
}

bool Window1::FileExportTouchstone_Action() {
    // With no selected row, -1 becomes step 0, the loads; for "amp.vtdc" and step 2 the proposed
    // name is "amp-step2.s1p".
    const int step = std::max(0, TransformationsSelection());
    const QString file = ModalServices::Instance().GetSaveFileName(
        this, QStringLiteral("%1-step%2.s1p").arg(DocumentBaseName(ourDataFile_)).arg(step),
        QStringLiteral("Touchstone (*.s1p)"));
    if (file.isEmpty()) return true;
    std::string text;
    std::string error;
    const std::string comment = vantorel::TouchstoneComment(
        ourDataFile_.isEmpty() ? std::string("Untitled") : ourDataFile_.toStdString(), step,
        document_.ElementCount());
    // On failure the message is shown and no file is written; the handler still returns true.
    if (!vantorel::TouchstoneText(document_.Store(), step, document_.CharacteristicImpedance(),
                                  comment, text, error)) {
        ModalServices::Instance().ShowMessage(
            this, QStringLiteral("Cannot export the step: %1").arg(QString::fromStdString(error)));
        return true;
    }
    WriteText(this, file, text);
    return true;
}

bool Window1::FileExportNetwork_Action() {
    const QString file = ModalServices::Instance().GetSaveFileName(
        this, DocumentBaseName(ourDataFile_) + QStringLiteral("-network.s2p"),
        QStringLiteral("Touchstone (*.s2p)"));
    if (file.isEmpty()) return true;
    // The whole chain, elements 0 to count, is exported at each load frequency, whatever step is
    // selected.
    const int count = document_.ElementCount();
    const vantorel::DataSet loads = document_.Loads();
    std::string text;
    std::string error;
    const std::string comment = vantorel::NetworkComment(
        ourDataFile_.isEmpty() ? std::string("Untitled") : ourDataFile_.toStdString(), 0, count);
    if (!vantorel::NetworkTouchstoneText(document_.Chain(), 0, count, loads.freqs,
                                         document_.CharacteristicImpedance(), comment, text,
                                         error)) {
        ModalServices::Instance().ShowMessage(
            this,
            QStringLiteral("Cannot export the network: %1").arg(QString::fromStdString(error)));
        return true;
    }
    WriteText(this, file, text);
    return true;
}

bool Window1::FileExportTableCsv_Action() {
    const QString file = ModalServices::Instance().GetSaveFileName(
        this, DocumentBaseName(ourDataFile_) + QStringLiteral(".csv"),
        QStringLiteral("CSV (*.csv)"));
    if (file.isEmpty()) return true;
    std::ostringstream out;
    out << vantorel::kResultsCsvHeader << '\n';
    const vantorel::DataSetStore& store = document_.Store();
    // Every stored set from 0 to HighestSet is written, taken from Store() rather than from the
    // table as shown.
    vantorel::WriteResultsCsvRows(store, document_.CharacteristicImpedance(), 0, store.HighestSet(),
                                  {}, out);
    WriteText(this, file, out.str());
    return true;
}

// A heading line, then one line per model row, with cells separated by tabs and every line ending
// in a newline; 3 columns and 2 rows give 3 lines with 2 tabs each.
QString Window1::TableAsText() const {
    QString text;
    const int columns = pointsModel_->columnCount();
    for (int c = 0; c < columns; ++c) {
        if (c > 0) text += QLatin1Char('\t');
        text += pointsModel_->headerData(c, Qt::Horizontal).toString();
    }
    text += QLatin1Char('\n');
    for (int r = 0; r < pointsModel_->rowCount(); ++r) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0) text += QLatin1Char('\t');
            text += pointsModel_->data(pointsModel_->index(r, c)).toString();
        }
        text += QLatin1Char('\n');
    }
    return text;
}

bool Window1::EditCopyTable_Action() {
    ModalServices::Instance().CopyText(TableAsText());
    return true;
}
