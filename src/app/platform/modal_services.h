#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QDialog;
class QWidget;
class QImage;
class QPagedPaintDevice;

namespace vantorel {

// The printer set-up the application keeps for a run: the serialised page
// set-up and the most dots per inch the printout asks for (0: no limit).
struct PrinterSetup {
    QString setupString;
    int maxHorizontalResolution = 0;
    int maxVerticalResolution = 0;
};

// Every modal interaction and desktop service of the application goes through
// here, so tests can answer it without a person. The application installs a
// Qt implementation; tests install a scripted one.
class ModalServices {
  public:
    enum class SavePromptAnswer { Save, DontSave, Cancel };

    virtual ~ModalServices() = default;

    // Standard open dialog; empty when cancelled. `filter` uses Qt's filter
    // syntax ("Vantorel Document (*.vtdc)"), empty for no filter.
    virtual QString GetOpenFileName(QWidget* parent, const QString& filter) = 0;
    // Standard save dialog proposing the file name of `proposedName` and
    // starting in its folder when it has one; empty when cancelled.
    virtual QString GetSaveFileName(QWidget* parent, const QString& proposedName,
                                    const QString& filter) = 0;
    // Modal message box with one OK button.
    virtual void ShowMessage(QWidget* parent, const QString& message) = 0;
    // The unsaved-changes question.
    virtual SavePromptAnswer AskSaveChanges(QWidget* parent) = 0;
    // Page set-up dialog on the serialised settings; returns true and the new
    // settings when confirmed.
    virtual bool PageSetup(QWidget* parent, QString& settings) = 0;
    // Opens a file with its default application / an address in the browser;
    // false when the platform reports a failure.
    virtual bool OpenFileExternally(const QString& path) = 0;
    virtual bool OpenUrl(const QString& url) = 0;
    // Puts a picture on the clipboard.
    virtual void CopyImage(const QImage& image) = 0;
    // The print dialog for `setup`; the device to paint the job's pages on
    // (the job ends when it is destroyed), null when cancelled. Services
    // that do not print cancel.
    virtual std::unique_ptr<QPagedPaintDevice> Print(QWidget* parent, const PrinterSetup& setup);
    // Runs a dialog of the application's own modally; true when accepted.
    // Tests answer it by working the dialog's controls and accepting it.
    virtual bool ExecDialog(QDialog& dialog);
    // Puts text on the clipboard.
    virtual void CopyText(const QString& text);

    // The services in force (never null after the application starts).
    static ModalServices& Instance();
    // Replaces the services; the caller keeps ownership. Passing nullptr
    // restores the Qt implementation.
    static void Install(ModalServices* services);
};

}  // namespace vantorel
