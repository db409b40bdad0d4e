#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/modal_services.h"

#include "shell/command_target.h"

class AboutDialog;
class MenuBar1;
class PrefsWindow;
class QLineEdit;
class QWidget;
class Window1;

// The application object: version data, the settings every window reads
// (until the preferences file takes them over: 50 ohms, SWR 2, previous step
// off), the application's own command handlers and the routing of menu
// commands. Exactly one exists while the application runs; the QApplication
// itself is created before it (see main.cpp).
class App : public QObject, public CommandTarget {
    Q_OBJECT
  public:
    explicit App(QObject* parent = nullptr);
    ~App() override;

    // The running application object; null when none exists.
    static App* Instance();

    static QString ShortVersion() { return QStringLiteral("2.0.0"); }
    static QString LongVersion() { return QStringLiteral("Vantorel 2.0.0"); }

    // Called before the QApplication is created.
    static void EnableHighDensityDisplays();

    double prefsDefaultImpedance = 50;
    double prefsDefaultSWR = 2;
    bool prefsDisplayPreviousStep = false;
    bool noUpdateCheck = false;
    int lastUpdateCheckVersion = 0;
    QString pageSetupSettings;

    // A new, empty document window, shown.
    Window1* Event_NewDocument();

    // --- documents (document_lifecycle.cpp) ------------------------------
    // Registers the application's New and Open handlers (at start-up).
    void AddFileMenuHandlers();
    // A document file handed over by the desktop, always in a new window
    // (or the window that already shows that file). Null when the file
    // could not be read: the failure is reported and no window is left.
    Window1* Event_OpenDocument(const QString& file);
    bool _FileNew_Action();
    bool _FileOpen_Action();
    // Closes the editors that write into `window`.
    static void CloseAnyDaughterWindows(const Window1* window);
    // True while Quit is asking the windows to close.
    static bool Quitting();

    // Runs the command `itemName` for the window `front` (the window whose
    // menu bar or shortcut raised it): the focused text field's standard
    // editing for the editing items, else the window's handler, else the
    // application's. Returns true when something handled it.
    static bool Route(const QString& itemName, QWidget* front);
    // Enables exactly the items Route would find a handler for, then lets
    // the front window adjust its bar.
    static void UpdateMenuItems(MenuBar1& bar);

    // The framework's quit: every window is asked to close; the first one
    // that refuses ends the quit.
    static void Quit();

    // --- page set-up, preferences, help, About and web pages -------------
    // (app_shell.cpp)

    // The printer set-up of the run; none until the first page set-up.
    std::unique_ptr<vantorel::PrinterSetup> pageSetup;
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

    void OpenHelp();
    // The shipped help document, read on the first call of the run.
    QByteArray VantorelDocs();
    // Where help is copied to and where the shipped document is looked for;
    // by default the user's private folder and the Resources folders beside
    // the executable.
    void SetHelpFolders(const QString& tempFolder, const QStringList& resourceFolders);

    // The open preferences dialog and About box; null when closed.
    PrefsWindow* OpenPrefsWindow() const;
    AboutDialog* OpenAboutDialog() const;

    bool _FilePageSetup_Action();
    bool _EditPreferences_Action();
    bool _EditAboutVantorel_Action();
    bool _EditGoToVantorelWebsite_Action();
    bool _EditTutorial_Action();
    bool _EditCheckForLatestVersion_Action();
    bool _HelpOpenHelp_Action();

  private:
    void FocusChanged(QWidget* old, QWidget* now);
    void AddShellMenuHandlers();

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
};
