/*
 * Base-class defaults for the two services that are not pure: a plain modal exec and the
 * application clipboard.
 */
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>

#include "platform/modal_services.h"

namespace vantorel {

bool ModalServices::ExecDialog(QDialog& dialog) {
    return dialog.exec() == QDialog::Accepted;
}

void ModalServices::CopyText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

}  // namespace vantorel
