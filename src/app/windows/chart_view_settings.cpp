/*
 * Keeps the chart's reading aids and Q values in memory and mirrors them to an INI file. The
 * constructor reads the file once; each setter changes one value, writes the whole set back and
 * emits Changed. The file name is resolved on every read and write, so an empty name follows
 * whatever file RecentFiles names at that moment.
 */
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

// A function-local static, so the file is first read when some caller first asks for the
// application's settings.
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
    // Missing keys read as false, so a fresh settings file starts with every aid off.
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

// Frequency labels is also the fallback after the switch, so a value outside the enumeration maps
// to it rather than leaving the function without a return.
bool vantorel::ChartOptions::*ChartViewSettings::FieldOf(Aid aid) {
    switch (aid) {
        case Aid::OtherGrid:
            return &vantorel::ChartOptions::otherGrid;
        case Aid::QArcs:
            return &vantorel::ChartOptions::qArcs;
        case Aid::GridValues:
            return &vantorel::ChartOptions::gridValues;
        case Aid::FrequencyLabels:
            break;
    }
    return &vantorel::ChartOptions::frequencyLabels;
}

bool ChartViewSettings::IsOn(Aid aid) const {
    return options_.*FieldOf(aid);
}

void ChartViewSettings::Set(Aid aid, bool on) {
    // An unchanged value writes nothing and emits nothing, so windows redraw only on a real
    // change.
    if (IsOn(aid) == on) return;
    options_.*FieldOf(aid) = on;
    Store();
    emit Changed();
}

void ChartViewSettings::SetQValues(const std::vector<double>& qs) {
    // An empty list is refused as well as an unchanged one, so this call never clears the stored Q
    // values.
    if (qs.empty() || qs == options_.qValues) return;
    options_.qValues = qs;
    Store();
    emit Changed();
}
