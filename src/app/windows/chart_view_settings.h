#pragma once

#include <QObject>
#include <QString>

#include "chart/chart_geometry.h"

// The chart's reading aids as the View menu sets them: one choice for the
// whole application, kept in the application's settings file (with the
// recent files), not in a document or the preferences file. Every document
// window follows a change at once.
class ChartViewSettings : public QObject {
    Q_OBJECT
  public:
    enum class Aid { OtherGrid, QArcs, GridValues, FrequencyLabels };

    // The settings of the running application, in RecentFiles' file.
    static ChartViewSettings& ForApplication();

    // Read from `settingsFile` (empty: the application's settings file).
    explicit ChartViewSettings(QString settingsFile = QString());

    // The aids and Q values; markedPoint is left at -1 for the window to
    // fill in.
    const vantorel::ChartOptions& Options() const { return options_; }
    bool IsOn(Aid aid) const;
    void Set(Aid aid, bool on);
    void SetQValues(const std::vector<double>& qs);
    // Reads the file again (another run may have changed it).
    void Reload();

  signals:
    void Changed();

  private:
    // The option an aid switches.
    static bool vantorel::ChartOptions::*FieldOf(Aid aid);
    QString File() const;
    void Store() const;

    QString settingsFile_;
    vantorel::ChartOptions options_;
};
