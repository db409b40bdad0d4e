#pragma once

class AppSettings;
class CommandRouter;
class QWidget;

namespace vantorel {
struct PrinterSetup;
}

// What a document window needs from the application it lives in: the
// defaults of a new document, the remembered "Display Previous Step", the
// application's settings, the page set-up of the run, whether the
// application is quitting, and the router its menu bar hands commands to.
// The application implements it; a window made without one uses
// Standalone().
class DocumentHost {
  public:
    virtual ~DocumentHost() = default;

    virtual double DefaultImpedance() const = 0;
    virtual double DefaultSwr() const = 0;
    virtual bool DisplayPreviousStep() const = 0;
    // Remembers the check box's last state for the next window and run.
    virtual void SetDisplayPreviousStep(bool on) = 0;
    // The application's one settings object (reading aids, recent files,
    // tuning), which the window hands on to its editors.
    virtual AppSettings& Settings() = 0;
    // The page set-up for a print from `window`: on the first print of a run
    // the page set-up dialog is shown first. Never null.
    virtual vantorel::PrinterSetup* PrinterSetupForPrint(QWidget* window) = 0;
    // True while the application asks its windows to close.
    virtual bool Quitting() const = 0;
    virtual const CommandRouter& Commands() const = 0;

    // The design's defaults (50 ohms, SWR 2, previous step off, not
    // remembered), settings of its own in the application's settings file,
    // a page set-up of its own and no application commands.
    static DocumentHost& Standalone();
};
