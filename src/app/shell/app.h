#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

#include "commands/command_router.h"
#include "commands/command_target.h"
#include "platform/app_settings.h"
#include "platform/modal_services.h"
#include "vantorel_version.h"
#include "windows/document_host.h"

class AboutDialog;
class HelpWindow;
class PrefsWindow;
class QWidget;
class Window1;

// The application object: version data, the one settings object every
// window reads (AppSettings; until the preferences file is read: 50 ohms,
// SWR 2, previous step off), the application's own command handlers and the
// router of menu commands. Its windows reach it only as their DocumentHost. The
// QApplication itself is created before it (see main.cpp).
//
// app.cpp: routing, quitting, the host interface; app_documents.cpp: New,
// Open and documents from the desktop; app_shell.cpp: page set-up,
// preferences, help, About and the web pages.
class App : public QObject, public CommandTarget, public DocumentHost {
    Q_OBJECT
  public:
    explicit App(QObject* parent = nullptr);
    ~App() override;

    static QString ShortVersion() {
        return QString::fromUtf8(vantorel::kVersion.data(),
                                 static_cast<qsizetype>(vantorel::kVersion.size()));
    }
    static QString LongVersion() { return QStringLiteral("Vantorel ") + ShortVersion(); }

    // Called before the QApplication is created.
    static void EnableHighDensityDisplays();

    // --- the document windows' host --------------------------------------
    double DefaultImpedance() const override { return settings_.defaultImpedance(); }
    double DefaultSwr() const override { return settings_.defaultSwr(); }
    bool DisplayPreviousStep() const override { return settings_.displayPreviousStep(); }
    void SetDisplayPreviousStep(bool on) override { settings_.setDisplayPreviousStep(on); }
    AppSettings& Settings() override { return settings_; }
    const AppSettings& Settings() const { return settings_; }
    vantorel::PrinterSetup* PrinterSetupForPrint(QWidget* window) override;
    // True while Quit is asking the windows to close.
    bool Quitting() const override;
    // Runs menu commands: the front window's handler, else the
    // application's; Quit when nobody else takes it.
    const CommandRouter& Commands() const override { return router_; }

    // --- documents (app_documents.cpp) -----------------------------------
    // A new, empty document window, shown.
    Window1* Event_NewDocument();
    // Registers the application's New and Open handlers (at start-up).
    void AddFileMenuHandlers();
    // A document file handed over by the desktop, always in a new window
    // (or the window that already shows that file). Null when the file
    // could not be read: the failure is reported and no window is left.
    // A file of loads opens as a new document through the import dialog.
    Window1* Event_OpenDocument(const QString& file);
    // Handlers of the items FileNew and FileOpen.
    bool FileNew_Action();
    bool FileOpen_Action();

    // The framework's quit: every window is asked to close; the first one
    // that refuses ends the quit.
    static void Quit();

    // --- page set-up, preferences, help, About and web pages -------------
    // (app_shell.cpp)

    // A new printer set-up of the run (AppSettings::printerSetup), from the
    // page set-up dialog.
    void DoPageSetup(QWidget* parent = nullptr);

    // Start-up and quit: read and write the preferences file. Event_Close
    // runs once, when the application is about to quit.
    void Event_Open();
    void Event_Close();
    void ReadPrefs();
    // False (and a line on standard error) when the file could not be
    // written, or was not because it could not be read at start-up; the
    // former file is then unchanged.
    bool WritePrefs();
    // "Vantorel Preferences" in the preferences folder.
    QString PrefsFilePath() const;
    // The folder of the preferences file; by default the user's
    // configuration folder for this application.
    void SetPrefsFolder(const QString& folder) { prefsFolder_ = folder; }

    // The PDF manual in the desktop's viewer, through a private copy. When
    // the viewer fails, the message says where the copy is, so it can be
    // opened or printed by other means.
    void OpenHelp();
    // Help > Open Help: the manual in the application's own help window
    // when its HTML edition ships, else the PDF.
    HelpWindow* OpenHelpWindow() const;
    // The shipped help document, read on the first call of the run.
    QByteArray VantorelDocs();
    // Where help is copied to and where the shipped document is looked for;
    // by default the user's private folder and the Resources folders beside
    // the executable.
    void SetHelpFolders(const QString& tempFolder, const QStringList& resourceFolders);

    // The open preferences dialog and About box; null when closed.
    PrefsWindow* OpenPrefsWindow() const;
    AboutDialog* OpenAboutDialog() const;

    // Handlers of the items of the same names.
    bool FilePageSetup_Action();
    bool EditPreferences_Action();
    bool EditAboutVantorel_Action();
    bool EditGoToVantorelWebsite_Action();
    bool EditTutorial_Action();
    bool EditCheckForLatestVersion_Action();
    bool HelpOpenHelp_Action();

  private:
    void FocusChanged(QWidget* old, QWidget* now);
    void AddShellMenuHandlers();

    AppSettings settings_;
    CommandRouter router_;
    QString prefsFolder_;
    // The preferences file exists but could not be read: it is not written.
    bool prefsUnreadable_ = false;
    bool closed_ = false;
    QString helpTempFolder_;
    QStringList helpResourceFolders_;
    bool docsLoaded_ = false;
    QByteArray docs_;
    QPointer<PrefsWindow> prefsWindow_;
    QPointer<AboutDialog> aboutDialog_;
    QPointer<HelpWindow> helpWindow_;
};
