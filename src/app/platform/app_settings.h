#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "chart/chart_geometry.h"
#include "tune/tuning_step.h"

namespace vantorel {
struct PrinterSetup;
}

// The application's own settings file beyond the preferences file (recent
// files, the chart's reading aids, the tuning step): one INI file in the
// user's configuration folder.
QString AppSettingsFile();

// Every setting of the application, in one object with typed getters,
// setters and change signals. The application owns it and hands it to its
// windows (DocumentHost::Settings) and their editors (EditorHost::Settings);
// nothing else opens a settings file.
//
// Two files stand behind it. The preferences file (its layout is fixed)
// holds the defaults of a new document, "Display Previous Step" and the
// update-check values: the application reads it into this object at
// start-up and writes it from here at quit (core/prefs). Everything added
// since lives in the INI file and is written at once on every change.
class AppSettings : public QObject {
    Q_OBJECT
  public:
    static constexpr int kMaxRecentFiles = 10;

    // The reading aids the View menu switches.
    enum class Aid { OtherGrid, QArcs, GridValues, FrequencyLabels, LabelEveryPoint };

    // Settings kept in `iniFile` (empty: AppSettingsFile()).
    explicit AppSettings(QString iniFile = QString(), QObject* parent = nullptr);
    ~AppSettings() override;

    QString IniFile() const;
    // Keeps the INI settings in `iniFile` from now on (empty: the default)
    // and reads them from there.
    void SetIniFile(const QString& iniFile);

    // --- the preferences file's values ----------------------------------
    double defaultImpedance() const { return defaultImpedance_; }
    void setDefaultImpedance(double ohms);
    double defaultSwr() const { return defaultSwr_; }
    void setDefaultSwr(double swr);
    // The last state of "Display Previous Step", for the next window.
    bool displayPreviousStep() const { return displayPreviousStep_; }
    void setDisplayPreviousStep(bool on);
    bool noUpdateCheck() const { return noUpdateCheck_; }
    void setNoUpdateCheck(bool on) { noUpdateCheck_ = on; }
    int lastUpdateCheckVersion() const { return lastUpdateCheckVersion_; }
    void setLastUpdateCheckVersion(int version) { lastUpdateCheckVersion_ = version; }

    // --- page set-up (for the run only) ---------------------------------
    // The page set-up as one line of text (PageLayoutToSettings).
    const QString& pageSetup() const { return pageSetup_; }
    void setPageSetup(const QString& text);
    // The printer set-up of the run: none until the first page set-up.
    vantorel::PrinterSetup* printerSetup() const { return printerSetup_.get(); }
    // A new printer set-up of the run, from pageSetup().
    vantorel::PrinterSetup& startPrinterSetup();

    // --- recent files (INI) ----------------------------------------------
    // Newest first, at most kMaxRecentFiles; read from the file each time,
    // as another run may have changed it.
    QStringList recentFiles() const;
    // Puts `file` (made absolute) at the top; an earlier entry for it goes.
    void addRecentFile(const QString& file);
    void removeRecentFile(const QString& file);
    void clearRecentFiles();

    // --- the chart's reading aids (INI) -----------------------------------
    // The aids and Q values; markedPoint stays -1 (the window's view state
    // fills it in).
    const vantorel::ChartOptions& chartAids() const { return chartAids_; }
    bool isAidOn(Aid aid) const;
    void setAid(Aid aid, bool on);
    void setQValues(const std::vector<double>& qs);
    // Reads the aids again from the file (another run may have changed it).
    void reloadChartAids();

    // --- tuning (INI) -----------------------------------------------------
    // The editors' tuning step ("1 %" unless another was chosen).
    vantorel::TuningRule tuningRule() const;
    void setTuningRule(const vantorel::TuningRule& rule);
    // Whether the editors show their tuning sliders.
    bool tuningSlidersShown() const;
    void setTuningSlidersShown(bool shown);

    // --- the document window (INI) ---------------------------------------
    // The size a new document window opens at: the one the last document
    // window had when it closed, when that was larger than the designed
    // size; otherwise none (empty), and the window opens at its designed
    // size.
    QSize documentWindowSize() const;
    void setDocumentWindowSize(const QSize& size);

  signals:
    void defaultsChanged();
    void displayPreviousStepChanged(bool on);
    void pageSetupChanged();
    void recentFilesChanged();
    void chartAidsChanged();
    void tuningChanged();

  private:
    void StoreRecentFiles(const QStringList& files);
    void StoreChartAids() const;

    QString iniFile_;
    double defaultImpedance_ = 50;
    double defaultSwr_ = 2;
    bool displayPreviousStep_ = false;
    bool noUpdateCheck_ = false;
    int lastUpdateCheckVersion_ = 0;
    QString pageSetup_;
    std::unique_ptr<vantorel::PrinterSetup> printerSetup_;
    vantorel::ChartOptions chartAids_;
    // Read once: every wheel notch asks for it.
    mutable std::unique_ptr<vantorel::TuningRule> tuningRule_;
};
