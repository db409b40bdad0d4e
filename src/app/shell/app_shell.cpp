// The application's own commands that need no document: page set-up,
// preferences, help, About and the web pages; and the preferences file at
// start-up and quit.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <cstdio>

#include "platform/file_names.h"
#include "platform/modal_services.h"
#include "prefs/preferences_file.h"
#include "shell/about_dialog.h"
#include "shell/app.h"
#include "shell/help.h"
#include "shell/help_window.h"
#include "shell/prefs_window.h"
#include "shell/private_folder.h"
#include "shell/web_commands.h"

namespace {

// The file name inside the preferences folder; PrefsFilePath joins the two.
const QString kPrefsFileName = QStringLiteral("Vantorel Preferences");

QWidget* FrontWindow() {
    // Null when the application has no active window; dialogs parented to it then open without a
    // parent.
    return QApplication::activeWindow();
}

// Brings an open dialog forward, else makes and shows one; either way it is
// the only one.
template <typename Dialog, typename Make>
void ShowSingle(QPointer<Dialog>& slot, Make make) {
    // A QPointer clears itself when its dialog is deleted. Because each dialog is deleted on
    // close, the slot is null again after the user closes it, and the next call builds a new one.
    if (slot == nullptr) {
        slot = make();
        slot->setAttribute(Qt::WA_DeleteOnClose);
        slot->show();
    }
    // Runs for both a new and an existing dialog, so repeating the command brings the same dialog
    // forward.
    slot->raise();
    slot->activateWindow();
}

}  // namespace

// Each menu item name maps to its _Action method, and each handler returns that method's result.
void App::AddShellMenuHandlers() {
    AddMenuHandler(QStringLiteral("FilePageSetup"), [this] { return FilePageSetup_Action(); });
    AddMenuHandler(QStringLiteral("EditPreferences"), [this] { return EditPreferences_Action(); });
    AddMenuHandler(QStringLiteral("EditAboutVantorel"),
                   [this] { return EditAboutVantorel_Action(); });
    AddMenuHandler(QStringLiteral("EditGoToVantorelWebsite"),
                   [this] { return EditGoToVantorelWebsite_Action(); });
    AddMenuHandler(QStringLiteral("EditTutorial"), [this] { return EditTutorial_Action(); });
    AddMenuHandler(QStringLiteral("EditCheckForLatestVersion"),
                   [this] { return EditCheckForLatestVersion_Action(); });
    AddMenuHandler(QStringLiteral("HelpOpenHelp"), [this] { return HelpOpenHelp_Action(); });
}

// --- page set-up -------------------------------------------------------------

void App::DoPageSetup(QWidget* parent) {
    // Called before the dialog and whatever its answer, so even a cancelled page set-up goes
    // through it.
    settings_.startPrinterSetup();
    QString text = settings_.pageSetup();
    // An explicit parent wins, else the active window. Only a confirmed dialog stores the edited
    // text; on cancel, the page set-up text stays as it was.
    if (vantorel::ModalServices::Instance().PageSetup(parent != nullptr ? parent : FrontWindow(),
                                                      text)) {
        settings_.setPageSetup(text);
    }
}

vantorel::PrinterSetup* App::PrinterSetupForPrint(QWidget* window) {
    // The first print of a run shows the page set-up first; the set-up
    // lasts until the application quits.
    if (settings_.printerSetup() == nullptr) DoPageSetup(window);
    return settings_.printerSetup();
}

bool App::FilePageSetup_Action() {
    DoPageSetup();
    return true;
}

// --- preferences ---------------------------------------------------------------

void App::Event_Open() {
    ReadPrefs();
}

void App::Event_Close() {
    // Event_Close is public and also connected to aboutToQuit. The flag turns every later call
    // into a no-op, so the preferences are written at most once.
    if (closed_) return;
    closed_ = true;
    WritePrefs();
}

QString App::PrefsFilePath() const {
    // An empty prefsFolder_ means the platform's per-application configuration folder, which
    // QStandardPaths derives from the application name set in App's constructor.
    const QString folder = prefsFolder_.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                               : prefsFolder_;
    return QDir(folder).filePath(kPrefsFileName);
}

void App::ReadPrefs() {
    const QString path = PrefsFilePath();
    const vantorel::PrefsReadResult result =
        vantorel::ReadPreferencesFile(vantorel::app::FileNameBytes(path));
    if (result.status != vantorel::PrefsReadStatus::Read) {
        // Missing or unreadable: the defaults; the other settings keep the
        // values they start with.
        if (result.status == vantorel::PrefsReadStatus::Unreadable) {
            // One glitch (a permission, a full disk) must not cost the user
            // the settings: the file stays as it is, also at quit.
            prefsUnreadable_ = true;
            std::fprintf(stderr,
                         "Vantorel: cannot read the preferences %s (%s); using defaults, and the "
                         "file will not be overwritten\n",
                         qPrintable(QDir::toNativeSeparators(path)), result.detail.c_str());
        }
        settings_.setDefaultImpedance(50);
        settings_.setDefaultSwr(2);
        return;
    }
    // A successful read clears the flag, so a later ReadPrefs that succeeds makes the file
    // writable again.
    prefsUnreadable_ = false;
    // Exactly these five fields are copied; WritePrefs saves the same five.
    const vantorel::Preferences& p = result.prefs;
    settings_.setNoUpdateCheck(p.noUpdateCheck);
    settings_.setLastUpdateCheckVersion(p.lastUpdateCheckVersion);
    settings_.setDisplayPreviousStep(p.displayPreviousStep);
    settings_.setDefaultImpedance(p.defaultImpedance);
    settings_.setDefaultSwr(p.defaultSWR);
}

bool App::WritePrefs() {
    const QString path = PrefsFilePath();
    // Declining to write here stops an unreadable file from being replaced by this run's values.
    if (prefsUnreadable_) {
        std::fprintf(stderr,
                     "Vantorel: the preferences %s could not be read at start-up; they are left as "
                     "they are and this run's settings are not saved\n",
                     qPrintable(QDir::toNativeSeparators(path)));
        return false;
    }
    vantorel::Preferences p;
    p.defaultImpedance = settings_.defaultImpedance();
    p.defaultSWR = settings_.defaultSwr();
    p.displayPreviousStep = settings_.displayPreviousStep();
    p.noUpdateCheck = settings_.noUpdateCheck();
    p.lastUpdateCheckVersion = settings_.lastUpdateCheckVersion();
    // The folder may not exist yet on the first run; the result of mkpath is not checked here.
    QDir().mkpath(QFileInfo(path).absolutePath());
    std::string error;
    if (vantorel::WritePreferencesFile(vantorel::app::FileNameBytes(path), p, error)) {
        return true;
    }
    // The application is on its way out: no message box, only a note.
    std::fprintf(stderr, "Vantorel: cannot write the preferences %s: %s\n",
                 qPrintable(QDir::toNativeSeparators(path)), error.c_str());
    return false;
}

PrefsWindow* App::OpenPrefsWindow() const {
    return prefsWindow_.data();
}

bool App::EditPreferences_Action() {
    // The factory runs only when no preferences window is open.
    ShowSingle(prefsWindow_, [this] { return new PrefsWindow(*this); });
    return true;
}

// --- help --------------------------------------------------------------------------

void App::SetHelpFolders(const QString& tempFolder, const QStringList& resourceFolders) {
    helpTempFolder_ = tempFolder;
    helpResourceFolders_ = resourceFolders;
}

QByteArray App::VantorelDocs() {
    // The flag is set before reading, so a failed or empty read is not retried during the run.
    if (!docsLoaded_) {
        docsLoaded_ = true;
        // Folders set through SetHelpFolders replace the default resource folders; an empty list
        // means the defaults are used.
        docs_ = help::ReadDocs(helpResourceFolders_.isEmpty() ? help::ResourceFolders()
                                                              : helpResourceFolders_);
    }
    return docs_;
}

void App::OpenHelp() {
    const QString temp = helpTempFolder_.isEmpty() ? private_folder::ForUser() : helpTempFolder_;
    QString message;
    // The documents go in as a callback, so they are read only when ShowCopy calls it.
    switch (help::ShowCopy(temp, [this] { return VantorelDocs(); })) {
        case help::Outcome::CouldNotDisplay:
            message = QStringLiteral("Could not display help");
            break;
        case help::Outcome::ViewerFailed:
            message = QStringLiteral("Could not display help. The manual is at \"%1\".")
                          .arg(QDir::toNativeSeparators(
                              QDir(temp).filePath(QString::fromLatin1(help::kCopyName))));
            break;
        case help::Outcome::Shown:
        // Shown and Failed both return without a message box.
        case help::Outcome::Failed:
            return;
    }
    // When the help window is the active one, the message is parented to it; otherwise it goes to
    // the front window.
    QWidget* parent = helpWindow_ != nullptr && helpWindow_->isActiveWindow() ? helpWindow_.data()
                                                                              : FrontWindow();
    vantorel::ModalServices::Instance().ShowMessage(parent, message);
}

HelpWindow* App::OpenHelpWindow() const {
    return helpWindow_.data();
}

bool App::HelpOpenHelp_Action() {
    // When an HTML manual is found in the resource folders, it opens in the single help window;
    // otherwise the PDF route of OpenHelp is taken.
    const QString manual = help::FindHtmlManual(
        helpResourceFolders_.isEmpty() ? help::ResourceFolders() : helpResourceFolders_);
    if (manual.isEmpty()) {
        OpenHelp();
    } else {
        ShowSingle(helpWindow_,
                   [this, manual] { return new HelpWindow(manual, [this] { OpenHelp(); }); });
    }
    return true;
}

// --- About and the web pages ---------------------------------------------------------

AboutDialog* App::OpenAboutDialog() const {
    return aboutDialog_.data();
}

bool App::EditAboutVantorel_Action() {
    // Made without a parent, so the About box is a top-level window tied to no document window.
    ShowSingle(aboutDialog_, [] { return new AboutDialog(); });
    return true;
}

bool App::EditGoToVantorelWebsite_Action() {
    // Like the other two web commands, this returns true whatever web_commands::Open does.
    web_commands::Open(web_commands::Page::Website);
    return true;
}

bool App::EditTutorial_Action() {
    web_commands::Open(web_commands::Page::Tutorial);
    return true;
}

bool App::EditCheckForLatestVersion_Action() {
    web_commands::Open(web_commands::Page::LatestVersion);
    return true;
}
