/*
 * Declares the ModalServices backed by real Qt dialogs, the desktop and the clipboard. It
 * overrides every pure service plus Print, while ExecDialog and CopyText keep the base class
 * versions. ModalServices::Instance falls back to it when nothing is installed.
 */
#pragma once

#include "platform/modal_services.h"

namespace vantorel {

// The real dialogs and desktop services.
class QtModalServices : public ModalServices {
  public:
    QString GetOpenFileName(QWidget* parent, const QString& filter) override;
    QString GetSaveFileName(QWidget* parent, const QString& proposedName,
                            const QString& filter) override;
    void ShowMessage(QWidget* parent, const QString& message) override;
    SavePromptAnswer AskSaveChanges(QWidget* parent) override;
    bool PageSetup(QWidget* parent, QString& settings) override;
    bool OpenFileExternally(const QString& path) override;
    bool OpenUrl(const QString& url) override;
    void CopyImage(const QImage& image) override;
    std::unique_ptr<QPagedPaintDevice> Print(QWidget* parent, const PrinterSetup& setup) override;
};

}  // namespace vantorel
