#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPdfWriter>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "platform/modal_services.h"
#include "shell/app.h"

namespace shell_test {

// Answers every dialog and desktop service from a script and records what
// was asked. Print hands out a PDF writer into the test's folder.
class ScriptedServices : public vantorel::ModalServices {
  public:
    QStringList messages;
    QStringList openedFiles;
    QStringList openedUrls;
    bool viewerWorks = true;
    int pageSetups = 0;
    bool confirmPageSetup = true;
    QString pageSetupAnswer;
    int printDialogs = 0;
    bool confirmPrint = true;
    QString printPath;        // where a confirmed print goes
    QPageRanges printRanges;  // the pages chosen in the print dialog; empty: all
    QPageLayout printLayout{QPageSize(QPageSize::A4), QPageLayout::Portrait,
                            QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter};
    vantorel::PrinterSetup lastSetup;
    QImage clipboard;
    int copies = 0;

    QString GetOpenFileName(QWidget*, const QString&) override { return {}; }
    QString GetSaveFileName(QWidget*, const QString&, const QString&) override { return {}; }
    void ShowMessage(QWidget*, const QString& message) override { messages << message; }
    SavePromptAnswer AskSaveChanges(QWidget*) override { return SavePromptAnswer::DontSave; }
    bool PageSetup(QWidget*, QString& settings) override {
        ++pageSetups;
        if (!confirmPageSetup) return false;
        settings = pageSetupAnswer;
        return true;
    }
    bool OpenFileExternally(const QString& path) override {
        openedFiles << path;
        return viewerWorks;
    }
    bool OpenUrl(const QString& url) override {
        openedUrls << url;
        return true;
    }
    void CopyImage(const QImage& image) override {
        clipboard = image;
        ++copies;
    }
    std::unique_ptr<QPagedPaintDevice> Print(QWidget*,
                                             const vantorel::PrinterSetup& setup) override {
        ++printDialogs;
        lastSetup = setup;
        if (!confirmPrint) return nullptr;
        auto writer = std::make_unique<QPdfWriter>(printPath);
        writer->setResolution(300);
        writer->setPageLayout(printLayout);
        writer->setPageRanges(printRanges);
        return writer;
    }
};

// Deletes windows closed with WA_DeleteOnClose.
inline void Settle() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// An application object with scripted services, its preferences file and
// help folders in a temporary folder of its own.
class ShellFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        vantorel::ModalServices::Install(&services);
        services.printPath = dir.filePath(QStringLiteral("printout.pdf"));
        app = std::make_unique<App>();
        app->SetPrefsFolder(dir.filePath(QStringLiteral("prefs")));
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        Settle();
        app.reset();
        vantorel::ModalServices::Install(nullptr);
    }

    QTemporaryDir dir;
    ScriptedServices services;
    std::unique_ptr<App> app;
};

}  // namespace shell_test
