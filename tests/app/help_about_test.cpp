/*
 * Checks how the application opens its manual and runs its about and web commands. Open Help
 * either copies the shipped PDF into a help folder and hands that copy to the viewer through the
 * installed services, or, when an HTML edition sits beside the PDF, shows a help window of its own
 * with contents, search and a button for the PDF. The fixture points the application at temporary
 * folders, and the tests read back the copy, the files the services were asked to open and the
 * messages shown. Two further tests check the manual the build produced.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>

#include <unistd.h>

#include "commands/menu_bar.h"
#include "shell/about_dialog.h"
#include "shell/help_window.h"
#include "shell_test_support.h"

namespace {

class HelpTest : public shell_test::ShellFixture {
  protected:
    // The list of folders to search starts with one that does not exist, so the manual has to be
    // found in the second.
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
    // A file that cannot be opened reads as a marker, so an empty copy and an absent one are told
    // apart.
    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    QString Copy() const { return temp + "/docs.pdf"; }

    QString temp;
    QString resources;
};

TEST_F(HelpTest, EveryOpenWritesTheCopyFromOneReading) {
    // The first open writes the copy and opens exactly that one file.
    ASSERT_TRUE(app->HelpOpenHelp_Action());
    EXPECT_EQ(services.openedFiles, QStringList{Copy()});
    EXPECT_EQ(ReadFile(Copy()), "%PDF-1.4 manual");

    // The shipped file is not read again; the copy is written again.
    WriteFile(resources + "/Vantorel Docs.pdf", "changed");
    // Spoiling the copy shows the next open writes it again instead of reusing what is on disk;
    // its bytes must then be the first reading's, not the changed manual's.
    WriteFile(Copy(), "stale");
    app->OpenHelp();
    EXPECT_EQ(ReadFile(Copy()), "%PDF-1.4 manual");
    EXPECT_EQ(services.openedFiles.size(), 2);
    EXPECT_TRUE(services.messages.isEmpty());
}

TEST_F(HelpTest, ACopyThatCannotBeDeletedIsOpenedAsItIs) {
    // A folder in its place cannot be removed as a file.
    ASSERT_TRUE(QDir().mkpath(Copy() + "/inside"));
    // The copy cannot replace the folder, yet the path is still handed to the viewer with no
    // message, and the folder stays.
    app->OpenHelp();
    EXPECT_EQ(services.openedFiles, QStringList{Copy()});
    EXPECT_TRUE(QDir(Copy() + "/inside").exists());
    EXPECT_TRUE(services.messages.isEmpty());
}

TEST_F(HelpTest, FailuresToShowAreReported) {
    // The copy was written: the message says where it is.
    services.viewerWorks = false;
    app->OpenHelp();
    EXPECT_EQ(services.messages, QStringList{"Could not display help. The manual is at \"" +
                                             QDir::toNativeSeparators(Copy()) + "\"."});
    // The copy is written even though showing it failed, which is why the message can point to it.
    EXPECT_EQ(ReadFile(Copy()), "%PDF-1.4 manual");

    services.messages.clear();
    services.viewerWorks = true;
    // With a help folder that does not exist no copy can be written, so the message carries no
    // path.
    app->SetHelpFolders(dir.filePath("no-such-folder"), {resources});
    app->OpenHelp();
    EXPECT_EQ(services.messages, QStringList{"Could not display help"});
}

TEST_F(HelpTest, MissingManualIsOpenedEmpty) {
    app->SetHelpFolders(temp, {dir.filePath("missing")});
    app->OpenHelp();
    // An empty string rather than the unreadable marker: the copy exists with no bytes.
    EXPECT_EQ(ReadFile(Copy()), "");
    EXPECT_EQ(services.openedFiles.size(), 1);
}

TEST_F(HelpTest, TheCopyGoesToAFolderOnlyTheUserCanWriteTo) {
    // An empty help folder leaves the choice of folder to the application; the checks read that
    // folder back from the path the viewer was given.
    app->SetHelpFolders(QString(), {resources});
    app->OpenHelp();
    ASSERT_EQ(services.openedFiles.size(), 1);
    const QFileInfo copy(services.openedFiles[0]);
    EXPECT_EQ(copy.fileName(), "docs.pdf");
    EXPECT_EQ(ReadFile(copy.filePath()), "%PDF-1.4 manual");
    const QFileInfo folder(copy.absolutePath());
    // The folder must be a private one: not the shared temporary folder itself, not a link, owned
    // by the effective user, and without group or other write bits.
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
    // The link points at a file outside the help folders, and the folder is then opened to
    // everyone for writing.
    ASSERT_TRUE(QFile::link(victim, Copy()));
    ASSERT_TRUE(QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::WriteGroup |
                                                QFile::ExeGroup | QFile::ReadOther |
                                                QFile::WriteOther | QFile::ExeOther));
    // Refused outright: nothing is opened, the linked file keeps its bytes and the link stays in
    // place.
    app->OpenHelp();
    EXPECT_EQ(services.messages, QStringList{"Could not display help"});
    EXPECT_TRUE(services.openedFiles.isEmpty());
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_TRUE(QFileInfo(Copy()).isSymLink());

    // A link in place of the folder itself is refused too.
    const QString linked = dir.filePath("linked");
    ASSERT_TRUE(QFile::link(resources, linked));
    // The help folder given here is itself a link to a real folder; refusing it adds a second
    // message.
    app->SetHelpFolders(linked, {resources});
    app->OpenHelp();
    EXPECT_EQ(services.messages.size(), 2);
    EXPECT_TRUE(services.openedFiles.isEmpty());
}

// With the HTML edition beside the PDF, Open Help shows it in a window of the
// application's own: no viewer is asked, and the PDF is one button away.
TEST_F(HelpTest, OpenHelpShowsTheHtmlManualInItsOwnWindow) {
    ASSERT_TRUE(QDir().mkpath(resources + "/help"));
    QByteArray filler;
    // Eighty filler paragraphs between sections make the page taller than the 300-pixel-high
    // window, so going to a section must scroll.
    for (int i = 0; i < 80; ++i) filler += "<p>Filler line to make the page scroll.</p>";
    WriteFile(resources + "/help/manual.html",
              "<html><body><h1>Vantorel</h1><h2>Getting started</h2><p>Press Ctrl+I.</p>" + filler +
                  "<h2>Tuning</h2><h3>Steps</h3><p>The wheel tunes a value.</p>" + filler +
                  "<h3>Sliders</h3><p>A slider tunes too.</p></body></html>");
    ASSERT_TRUE(app->HelpOpenHelp_Action());
    HelpWindow* help = app->OpenHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    EXPECT_TRUE(services.openedFiles.isEmpty());

    auto* contents = help->findChild<QTreeWidget*>("HelpContents");
    ASSERT_NE(contents, nullptr);
    // The h1 title gives no entry: the two h2 headings are top-level and the h3 headings are their
    // children.
    ASSERT_EQ(contents->topLevelItemCount(), 2);
    EXPECT_EQ(contents->topLevelItem(0)->text(0), "Getting started");
    QTreeWidgetItem* tuning = contents->topLevelItem(1);
    EXPECT_EQ(tuning->text(0), "Tuning");
    ASSERT_EQ(tuning->childCount(), 2);
    EXPECT_EQ(tuning->child(1)->text(0), "Sliders");

    // A contents entry brings its section into view.
    auto* browser = help->findChild<QTextBrowser*>("HelpBrowser");
    ASSERT_NE(browser, nullptr);
    help->resize(600, 300);
    QApplication::processEvents();
    EXPECT_EQ(browser->verticalScrollBar()->value(), 0);
    QRect entry = contents->visualItemRect(tuning->child(1));
    // A collapsed parent leaves the child's rectangle empty, so the tree is expanded before
    // clicking.
    if (entry.isEmpty()) {
        contents->expandAll();
        entry = contents->visualItemRect(tuning->child(1));
    }
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, entry.center());
    EXPECT_GT(browser->verticalScrollBar()->value(), 0);
    EXPECT_EQ(browser->textCursor().block().text(), "Sliders");

    // Search: typed text and Return select the next place, wrapping once.
    auto* field = help->findChild<QLineEdit*>("HelpSearchField");
    auto* status = help->findChild<QLabel*>("HelpSearchStatus");
    ASSERT_NE(field, nullptr);
    ASSERT_NE(status, nullptr);
    // The word occurs twice, once under Steps and once under Sliders; after the first Return
    // selects one, two more Returns pass the second and wrap back to the first.
    QTest::keyClicks(field, "tunes");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(browser->textCursor().selectedText(), "tunes");
    EXPECT_EQ(status->text(), "2 places");
    const int first = browser->textCursor().position();
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(browser->textCursor().position(), first);
    field->clear();
    QTest::keyClicks(field, "absent words");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(status->text(), "Not found");

    // One help window at a time.
    ASSERT_TRUE(app->HelpOpenHelp_Action());
    EXPECT_EQ(app->OpenHelpWindow(), help);

    // The PDF, for printing, through the viewer as before.
    auto* pdf = help->findChild<QPushButton*>("HelpOpenPdfButton");
    ASSERT_NE(pdf, nullptr);
    // The PDF button goes the viewer's way: the copy is written and opened, with no message.
    QTest::mouseClick(pdf, Qt::LeftButton);
    EXPECT_EQ(services.openedFiles, QStringList{Copy()});
    EXPECT_TRUE(services.messages.isEmpty());
}

// The manual the build ships in HTML: every picture it shows is there.
TEST(ShippedHelp, TheHtmlManualAndItsPicturesShip) {
    const QString manual = QStringLiteral(VANTOREL_HELP_DIR "/help/manual.html");
    QFile file(manual);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << manual.toStdString();
    const QString html = QString::fromUtf8(file.readAll());
    const QRegularExpression image(QStringLiteral("<img[^>]*src=\"([^\"]+)\""));
    int pictures = 0;
    // Each img tag's src is captured and resolved beside the manual; each must be a file of more
    // than 1000 bytes, and the count rises after each check.
    for (auto it = image.globalMatch(html); it.hasNext(); ++pictures) {
        const QString source = it.next().captured(1);
        const QFileInfo picture(QFileInfo(manual).dir().filePath(source));
        EXPECT_TRUE(picture.isFile()) << source.toStdString();
        EXPECT_GT(picture.size(), 1000) << source.toStdString();
    }
    EXPECT_GE(pictures, 6);
}

TEST(ShippedHelp, TheBuildMakesTheManual) {
    QFile pdf(QStringLiteral(VANTOREL_HELP_PDF));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << VANTOREL_HELP_PDF;
    // The file must start with the PDF signature and exceed 5000 bytes, so a near-empty file does
    // not pass.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_GT(pdf.size(), 5000);
}

using AboutAndWebTest = shell_test::ShellFixture;

TEST_F(AboutAndWebTest, AboutShowsTheVersionAndStaysSingle) {
    ASSERT_TRUE(app->EditAboutVantorel_Action());
    AboutDialog* about = app->OpenAboutDialog();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isModal());
    // The size and the control table below fix exact pixel geometry and fonts; equal minimum and
    // maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(about->size(), QSize(347, 234));
    EXPECT_EQ(about->findChild<QLabel*>("StaticText1")->text(), "RF Vantorel");
    EXPECT_EQ(about->findChild<QLabel*>("StaticText6")->text(), "RF Impedance Matching Tools");
    EXPECT_EQ(about->findChild<QLabel*>("StaticText3")->text(), "Version 2.0.0");
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    // Expected geometry, font and horizontal alignment per control; alignment is checked only for
    // labels, so the button's empty value is never compared.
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
            // Masking keeps only the horizontal bits, so a label's vertical alignment does not
            // matter.
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, c.horizontal) << c.name;
        }
    }
    EXPECT_TRUE(about->findChild<QPushButton*>("OKButton")->isDefault());
    app->EditAboutVantorel_Action();
    EXPECT_EQ(app->OpenAboutDialog(), about);

    QTest::mouseClick(about->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    // Settling runs the dialog's deferred deletion, after which no about dialog is reported open.
    shell_test::Settle();
    EXPECT_EQ(app->OpenAboutDialog(), nullptr);
}

TEST_F(AboutAndWebTest, WebCommandsOpenTheirPagesFromTheMenu) {
    QWidget window;
    // A menu bar built over the application's commands inside a plain widget, with no document
    // window.
    MenuBar1 bar(&window, app->Commands());
    for (const char* item :
         {"EditGoToVantorelWebsite", "EditTutorial", "EditCheckForLatestVersion"}) {
        // Enabling is recomputed before each item, as a menu does when opened, and each command
        // must be enabled before it is triggered.
        bar.UpdateEnabling();
        ASSERT_TRUE(bar.Item(item)->isEnabled()) << item;
        bar.Item(item)->trigger();
    }
    // Pages open in trigger order; the third carries the program name and version in its query.
    EXPECT_EQ(services.openedUrls,
              (QStringList{"https://www.vantorel.org/software/vantorel.html",
                           "https://www.vantorel.org/software/vantorel/tutorial.html",
                           "https://www.vantorel.org/version.html?prog=vantorel&version=2.0.0"}));
}

}  // namespace
