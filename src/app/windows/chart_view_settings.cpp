#include "windows/chart_view_settings.h"

#include <QSettings>

#include "chart/q_values.h"
#include "shell/recent_files.h"

namespace {

const QString kOtherGrid = QStringLiteral("Chart/otherGrid");
const QString kQArcs = QStringLiteral("Chart/qArcs");
const QString kQValues = QStringLiteral("Chart/qValues");
const QString kGridValues = QStringLiteral("Chart/gridValues");
const QString kFrequencyLabels = QStringLiteral("Chart/frequencyLabels");

}  // namespace

ChartViewSettings& ChartViewSettings::ForApplication() {
    static ChartViewSettings settings;
    return settings;
}

ChartViewSettings::ChartViewSettings(QString settingsFile)
    : settingsFile_(std::move(settingsFile)) {
    Reload();
}

QString ChartViewSettings::File() const {
    return settingsFile_.isEmpty() ? RecentFiles::ForApplication().SettingsFile() : settingsFile_;
}

void ChartViewSettings::Reload() {
    const QSettings s(File(), QSettings::IniFormat);
    vantorel::ChartOptions o;
    o.otherGrid = s.value(kOtherGrid, false).toBool();
    o.qArcs = s.value(kQArcs, false).toBool();
    o.gridValues = s.value(kGridValues, false).toBool();
    o.frequencyLabels = s.value(kFrequencyLabels, false).toBool();
    // A list edited by hand into something unreadable keeps the default.
    if (const auto qs = vantorel::ReadQValues(s.value(kQValues).toString().toStdString()))
        o.qValues = *qs;
    options_ = o;
}

void ChartViewSettings::Store() const {
    QSettings s(File(), QSettings::IniFormat);
    s.setValue(kOtherGrid, options_.otherGrid);
    s.setValue(kQArcs, options_.qArcs);
    s.setValue(kGridValues, options_.gridValues);
    s.setValue(kFrequencyLabels, options_.frequencyLabels);
    s.setValue(kQValues, QString::fromStdString(vantorel::QValuesText(options_.qValues)));
}

bool ChartViewSettings::IsOn(Aid aid) const {
    switch (aid) {
        case Aid::OtherGrid:
            return options_.otherGrid;
        case Aid::QArcs:
            return options_.qArcs;
        case Aid::GridValues:
            return options_.gridValues;
        case Aid::FrequencyLabels:
            return options_.frequencyLabels;
    }
    return false;
}

void ChartViewSettings::Set(Aid aid, bool on) {
    if (IsOn(aid) == on) return;
    switch (aid) {
        case Aid::OtherGrid:
            options_.otherGrid = on;
            break;
        case Aid::QArcs:
            options_.qArcs = on;
            break;
        case Aid::GridValues:
            options_.gridValues = on;
            break;
        case Aid::FrequencyLabels:
            options_.frequencyLabels = on;
            break;
    }
    Store();
    emit Changed();
}

void ChartViewSettings::SetQValues(const std::vector<double>& qs) {
    if (qs.empty() || qs == options_.qValues) return;
    options_.qValues = qs;
    Store();
    emit Changed();
}
