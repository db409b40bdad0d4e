/*
 * Implements the modal services with Qt's real dialogs, QDesktopServices and the clipboard, and
 * holds the registry of the services in force. Page set-up and printing both load the serialised
 * layout into a QPrinter before the dialog runs. Page set-up writes the confirmed layout back as
 * text, while printing hands the configured printer itself to the caller. Instance returns
 * whatever Install last set, else a QtModalServices built on first use.
 */
#include "platform/qt_modal_services.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>

#include "platform/page_settings.h"

namespace vantorel {

QString QtModalServices::GetOpenFileName(QWidget* parent, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

QString QtModalServices::GetSaveFileName(QWidget* parent, const QString& proposedName,
                                         const QString& filter) {
    // The proposed name is passed as the dialog's directory argument, which opens its folder and
    // fills in its file name.
    QFileDialog dialog(parent, QString(), proposedName, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets the proposed name's, so the
    // document keeps its type.
    dialog.setDefaultSuffix(QFileInfo(proposedName).suffix());
    if (dialog.exec() != QDialog::Accepted) return QString();
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog with no selected file still yields the empty result, just as a cancel
    // does.
    return chosen.isEmpty() ? QString() : chosen.front();
}

void QtModalServices::ShowMessage(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), message,
                    QMessageBox::Ok, parent);
    box.exec();
}

ModalServices::SavePromptAnswer QtModalServices::AskSaveChanges(QWidget* parent) {
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    // The prompt names the document: with several windows open, "this
    // document" may not be the one the user thinks of.
    QString name = parent != nullptr ? parent->windowTitle() : QString();
    // The title may carry Qt's "[*]" modified marker. It is removed so that only the name shows;
    // for example, "Untitled[*]" becomes "Untitled".
    name.remove(QStringLiteral("[*]"));
    box.setText(name.isEmpty()
                    ? QStringLiteral("Do you want to save changes to this document before closing?")
                    : QStringLiteral("Save changes to \"%1\" before closing?").arg(name));
    box.setInformativeText(QStringLiteral("If you don't save, your changes will be lost. "));
    QPushButton* save = box.addButton(QStringLiteral("Save"), QMessageBox::AcceptRole);
    QPushButton* dontSave =
        box.addButton(QStringLiteral("Don't Save"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    // Only Save and Don't Save are matched. Escape and any other way of closing the box give
    // Cancel.
    if (box.clickedButton() == save) return SavePromptAnswer::Save;
    if (box.clickedButton() == dontSave) return SavePromptAnswer::DontSave;
    return SavePromptAnswer::Cancel;
}

bool QtModalServices::PageSetup(QWidget* parent, QString& settings) {
    QPrinter printer;
    // The dialog edits the printer's layout, so the stored text is loaded into it first and read
    // back from it only after confirmation. On cancel, `settings` is left untouched.
    printer.setPageLayout(PageLayoutFromSettings(settings));
    QPageSetupDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    settings = PageLayoutToSettings(printer.pageLayout());
    return true;
}

bool QtModalServices::OpenFileExternally(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool QtModalServices::OpenUrl(const QString& url) {
    return QDesktopServices::openUrl(QUrl(url));
}

void QtModalServices::CopyImage(const QImage& image) {
    QGuiApplication::clipboard()->setImage(image);
}

std::unique_ptr<QPagedPaintDevice> QtModalServices::Print(QWidget* parent,
                                                          const PrinterSetup& setup) {
    // HighResolution makes the printer work at the printer's resolution rather than the screen's.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageLayout(PageLayoutFromSettings(setup.setupString));
    QPrintDialog dialog(printer.get(), parent);
    // On cancel, the printer is destroyed here when it goes out of scope, and nothing is printed.
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return printer;
}

std::unique_ptr<QPagedPaintDevice> ModalServices::Print(QWidget* /*parent*/,
                                                        const PrinterSetup& /*setup*/) {
    return nullptr;
}

namespace {
// This pointer is not owned. Install stores it as given, and nullptr makes Instance fall back to
// the built-in Qt services.
ModalServices* g_installed = nullptr;
}

ModalServices& ModalServices::Instance() {
    if (g_installed != nullptr) return *g_installed;
    // Built on first use and kept until the program exits, even if other services are installed
    // later.
    static QtModalServices qtServices;
    return qtServices;
}

void ModalServices::Install(ModalServices* services) {
    g_installed = services;
}

}  // namespace vantorel
