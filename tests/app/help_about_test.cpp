#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

#include "commands/menu_bar.h"
#include "shell/about_dialog.h"
#include "shell_test_support.h"

namespace {

class HelpTest : public shell_test::ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        temp = dir.filePath("temp");
        resources = dir.filePath("Resources");
        ASSERT_TRUE(QDir().mkpath(temp));
        ASSERT_TRUE(QDir().mkpath(resources));
        WriteFile(resources + "/Vantorel Docs.pdf", "%PDF-1.4 manual");
        app->SetHelpFolders(temp, {dir.filePath("missing"), resources});
    }
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    QString Copy() const { return temp + "/docs.pdf"; }

    QString temp;
    QString resources;
};

TEST_F(HelpTest, EveryOpenWritesTheCopyFromOneReading) {
    ASSERT_TRUE(app->HelpOpenHelp_Action());
    EXPECT_EQ(services.openedFiles, QStringList{Copy()});
    EXPECT_EQ(ReadFile(Copy()), "%PDF-1.4 manual");

    // The shipped file is not read again; the copy is written again.
    WriteFile(resources + "/Vantorel Docs.pdf", "changed");
    WriteFile(Copy(), "stale");
    app->OpenHelp();
    EXPECT_EQ(ReadFile(Copy()), "%PDF-1.4 manual");
    EXPECT_EQ(services.openedFiles.size(), 2);
    EXPECT_TRUE(services.messages.isEmpty());
}

TEST_F(HelpTest, ACopyThatCannotBeDeletedIsOpenedAsItIs) {
    // A folder in its place cannot be removed as a file.
    ASSERT_TRUE(QDir().mkpath(Copy() + "/inside"));
    app->OpenHelp();
    EXPECT_EQ(services.openedFiles, QStringList{Copy()});
    EXPECT_TRUE(QDir(Copy() + "/inside").exists());
    EXPECT_TRUE(services.messages.isEmpty());
}

TEST_F(HelpTest, FailuresToShowAreReported) {
    services.viewerWorks = false;
    app->OpenHelp();
    EXPECT_EQ(services.messages, QStringList{"Could not display help"});

    services.messages.clear();
    services.viewerWorks = true;
    app->SetHelpFolders(dir.filePath("no-such-folder"), {resources});
    app->OpenHelp();
    EXPECT_EQ(services.messages, QStringList{"Could not display help"});
}

TEST_F(HelpTest, MissingManualIsOpenedEmpty) {
    app->SetHelpFolders(temp, {dir.filePath("missing")});
    app->OpenHelp();
    EXPECT_EQ(ReadFile(Copy()), "");
    EXPECT_EQ(services.openedFiles.size(), 1);
}

TEST_F(HelpTest, TheCopyGoesToAFolderOnlyTheUserCanWriteTo) {
    app->SetHelpFolders(QString(), {resources});
    app->OpenHelp();
    ASSERT_EQ(services.openedFiles.size(), 1);
    const QFileInfo copy(services.openedFiles[0]);
    EXPECT_EQ(copy.fileName(), "docs.pdf");
    EXPECT_EQ(ReadFile(copy.filePath()), "%PDF-1.4 manual");
    const QFileInfo folder(copy.absolutePath());
    EXPECT_NE(folder.canonicalFilePath(), QDir(QDir::tempPath()).canonicalPath());
    EXPECT_FALSE(folder.isSymLink());
    EXPECT_EQ(folder.ownerId(), ::geteuid());
    EXPECT_FALSE(folder.permissions() & (QFile::WriteGroup | QFile::WriteOther));
    EXPECT_TRUE(services.messages.isEmpty());
}

TEST_F(HelpTest, AFolderOthersCanWriteToIsRefused) {
    // Another user's link planted under the copy's name in a shared folder.
    const QString victim = dir.filePath("victim");
    WriteFile(victim, "precious");
    ASSERT_TRUE(QFile::link(victim, Copy()));
    ASSERT_TRUE(QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::WriteGroup |
                                                QFile::ExeGroup | QFile::ReadOther |
                                                QFile::WriteOther | QFile::ExeOther));
    app->OpenHelp();
    EXPECT_EQ(services.messages, QStringList{"Could not display help"});
    EXPECT_TRUE(services.openedFiles.isEmpty());
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_TRUE(QFileInfo(Copy()).isSymLink());

    // A link in place of the folder itself is refused too.
    const QString linked = dir.filePath("linked");
    ASSERT_TRUE(QFile::link(resources, linked));
    app->SetHelpFolders(linked, {resources});
    app->OpenHelp();
    EXPECT_EQ(services.messages.size(), 2);
    EXPECT_TRUE(services.openedFiles.isEmpty());
}

TEST(ShippedHelp, TheBuildMakesTheManual) {
    QFile pdf(QStringLiteral(VANTOREL_HELP_PDF));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << VANTOREL_HELP_PDF;
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_GT(pdf.size(), 5000);
}

using AboutAndWebTest = shell_test::ShellFixture;

TEST_F(AboutAndWebTest, AboutShowsTheVersionAndStaysSingle) {
    ASSERT_TRUE(app->EditAboutVantorel_Action());
    AboutDialog* about = app->OpenAboutDialog();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isModal());
    EXPECT_EQ(about->size(), QSize(347, 234));
    EXPECT_EQ(about->findChild<QLabel*>("StaticText1")->text(), "RF Vantorel");
    EXPECT_EQ(about->findChild<QLabel*>("StaticText6")->text(), "RF Impedance Matching Tools");
    EXPECT_EQ(about->findChild<QLabel*>("StaticText3")->text(), "Version 2.0.0");
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    const struct {
        const char* name;
        QRect geometry;
        int pointSize;
        bool bold;
        Qt::Alignment horizontal;
    } controls[] = {
        {"StaticText1", {47, 8, 249, 36}, 24, true, Qt::AlignHCenter},
        {"StaticText6", {36, 50, 271, 19}, 12, false, Qt::AlignHCenter},
        {"StaticText3", {13, 157, 115, 20}, 12, false, Qt::AlignLeft},
        {"OKButton", {265, 194, 62, 20}, 12, false, {}},
    };
    for (const auto& c : controls) {
        auto* control = about->findChild<QWidget*>(c.name);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->geometry(), c.geometry) << c.name;
        EXPECT_EQ(control->font().pointSize(), c.pointSize) << c.name;
        EXPECT_EQ(control->font().bold(), c.bold) << c.name;
        if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, c.horizontal) << c.name;
        }
    }
    EXPECT_TRUE(about->findChild<QPushButton*>("OKButton")->isDefault());
    app->EditAboutVantorel_Action();
    EXPECT_EQ(app->OpenAboutDialog(), about);

    QTest::mouseClick(about->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    shell_test::Settle();
    EXPECT_EQ(app->OpenAboutDialog(), nullptr);
}

TEST_F(AboutAndWebTest, WebCommandsOpenTheirPagesFromTheMenu) {
    QWidget window;
    MenuBar1 bar(&window, app->Commands());
    for (const char* item :
         {"EditGoToVantorelWebsite", "EditTutorial", "EditCheckForLatestVersion"}) {
        bar.UpdateEnabling();
        ASSERT_TRUE(bar.Item(item)->isEnabled()) << item;
        bar.Item(item)->trigger();
    }
    EXPECT_EQ(services.openedUrls,
              (QStringList{"https://www.vantorel.org/software/vantorel.html",
                           "https://www.vantorel.org/software/vantorel/tutorial.html",
                           "https://www.vantorel.org/version.html?prog=vantorel&version=2.0.0"}));
}

}  // namespace
