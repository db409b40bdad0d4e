/*
 * Keeps the application's settings in two layers: values held only in memory (new-document
 * defaults, page set-up, printer set-up) and values stored in an INI file through QSettings. Each
 * INI accessor opens the file named by IniFile() for that one read or write, so a change made by
 * another run shows on the next read. The exceptions are the chart aids and the tuning rule, which
 * are cached in members and refreshed only by reloadChartAids, SetIniFile or their own setters.
 * Most setters compare first and signal only a real change; the recent-file, tuning and
 * window-size setters do not compare.
 */
#include "platform/app_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cstdio>
#include <utility>

#include "chart/q_values.h"
#include "platform/modal_services.h"
#include "platform/settings_file_check.h"

namespace {

const QString kRecentFiles = QStringLiteral("RecentFiles/files");
const QString kOtherGrid = QStringLiteral("Chart/otherGrid");
const QString kQArcs = QStringLiteral("Chart/qArcs");
const QString kQValues = QStringLiteral("Chart/qValues");
const QString kGridValues = QStringLiteral("Chart/gridValues");
const QString kFrequencyLabels = QStringLiteral("Chart/frequencyLabels");
const QString kLabelEveryPoint = QStringLiteral("Chart/labelEveryPoint");
const QString kTuningStep = QStringLiteral("Tuning/step");
const QString kTuningSliders = QStringLiteral("Tuning/sliders");
const QString kWindowSize = QStringLiteral("Window/documentSize");

// Maps each aid to the ChartOptions member it switches, so isAidOn and setAid share one lookup.
// FrequencyLabels, and any value outside the enum, both end at frequencyLabels, so every path
// returns a member pointer.
bool vantorel::ChartOptions::*FieldOf(AppSettings::Aid aid) {
    switch (aid) {
        case AppSettings::Aid::OtherGrid:
            return &vantorel::ChartOptions::otherGrid;
        case AppSettings::Aid::QArcs:
            return &vantorel::ChartOptions::qArcs;
        case AppSettings::Aid::GridValues:
            return &vantorel::ChartOptions::gridValues;
        case AppSettings::Aid::LabelEveryPoint:
            return &vantorel::ChartOptions::labelEveryPoint;
        case AppSettings::Aid::FrequencyLabels:
            break;
    }
    return &vantorel::ChartOptions::frequencyLabels;
}

}  // namespace

// The config folder's Vantorel.conf, passed through UsableSettingsFile before anyone uses it.
QString AppSettingsFile() {
    return UsableSettingsFile(
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
            .filePath(QStringLiteral("Vantorel.conf")));
}

AppSettings::AppSettings(QString iniFile, QObject* parent)
    : QObject(parent), iniFile_(std::move(iniFile)) {
    // Fills chartAids_ from the file before the first caller can read it; no receiver can be
    // connected yet, so any signal sent here goes unheard.
    reloadChartAids();
}

AppSettings::~AppSettings() = default;

QString AppSettings::IniFile() const {
    // An empty name means the default file, worked out again on every call.
    return iniFile_.isEmpty() ? AppSettingsFile() : iniFile_;
}

void AppSettings::SetIniFile(const QString& iniFile) {
    iniFile_ = iniFile;
    // Drops the cached tuning rule so the next tuningRule() reads the new file. Recent files need
    // no reset because they are read each time, but listeners are still told, since the list may
    // differ.
    tuningRule_.reset();
    reloadChartAids();
    emit recentFilesChanged();
    emit tuningChanged();
}

// --- the preferences file's values -------------------------------------------

void AppSettings::setDefaultImpedance(double ohms) {
    // Exact comparison: setting the same value twice emits nothing.
    if (ohms == defaultImpedance_) return;
    defaultImpedance_ = ohms;
    emit defaultsChanged();
}

void AppSettings::setDefaultSwr(double swr) {
    if (swr == defaultSwr_) return;
    defaultSwr_ = swr;
    emit defaultsChanged();
}

void AppSettings::setDisplayPreviousStep(bool on) {
    if (on == displayPreviousStep_) return;
    displayPreviousStep_ = on;
    emit displayPreviousStepChanged(on);
}

// --- page set-up ---------------------------------------------------------------

void AppSettings::setPageSetup(const QString& text) {
    if (text == pageSetup_) return;
    pageSetup_ = text;
    // Keeps an already started printer set-up in step with the text.
    if (printerSetup_) printerSetup_->setupString = text;
    emit pageSetupChanged();
}

vantorel::PrinterSetup& AppSettings::startPrinterSetup() {
    printerSetup_ = std::make_unique<vantorel::PrinterSetup>();
    printerSetup_->setupString = pageSetup_;
    return *printerSetup_;
}

// --- recent files ----------------------------------------------------------------

QStringList AppSettings::recentFiles() const {
    const QSettings settings(IniFile(), QSettings::IniFormat);
    QStringList files = settings.value(kRecentFiles).toStringList();
    // Blanks and duplicates go first, then the list is cut. For example, 12 stored names with one
    // repeated keep the first 10 of the 11 distinct ones, in file order.
    files.removeAll(QString());
    files.removeDuplicates();
    // A file edited by hand may hold more than the menu shows.
    if (files.size() > kMaxRecentFiles) files.resize(kMaxRecentFiles);
    return files;
}

void AppSettings::addRecentFile(const QString& file) {
    if (file.isEmpty()) return;
    // Made absolute so that the same file opened from two working folders has a single entry.
    const QString path = QFileInfo(file).absoluteFilePath();
    QStringList files = recentFiles();
    files.removeAll(path);
    files.prepend(path);
    // Prepending to a full list of 10 makes 11; the cut drops the oldest.
    if (files.size() > kMaxRecentFiles) files.resize(kMaxRecentFiles);
    StoreRecentFiles(files);
}

void AppSettings::removeRecentFile(const QString& file) {
    QStringList files = recentFiles();
    // Writes and signals only when the path was actually listed.
    if (files.removeAll(QFileInfo(file).absoluteFilePath()) > 0) StoreRecentFiles(files);
}

void AppSettings::clearRecentFiles() {
    StoreRecentFiles({});
}

void AppSettings::StoreRecentFiles(const QStringList& files) {
    {
        QSettings settings(IniFile(), QSettings::IniFormat);
        settings.setValue(kRecentFiles, files);
    }
    emit recentFilesChanged();
}

// --- the chart's reading aids -------------------------------------------------

void AppSettings::reloadChartAids() {
    const QSettings s(IniFile(), QSettings::IniFormat);
    vantorel::ChartOptions o;
    o.otherGrid = s.value(kOtherGrid, false).toBool();
    o.qArcs = s.value(kQArcs, false).toBool();
    o.gridValues = s.value(kGridValues, false).toBool();
    o.frequencyLabels = s.value(kFrequencyLabels, false).toBool();
    o.labelEveryPoint = s.value(kLabelEveryPoint, false).toBool();
    // The list is written as one text, "0.5, 1, 2"; typed by hand without
    // quotes QSettings hands it back as a list of texts, which reads the same.
    // A list that is unreadable keeps the default, said once.
    const QVariant stored = s.value(kQValues);
    if (stored.isValid()) {
        // A hand-typed list becomes one comma-joined text, so ReadQValues sees the same form in
        // both cases.
        const std::string text = (stored.typeId() == QMetaType::QStringList
                                      ? stored.toStringList().join(QLatin1Char(','))
                                      : stored.toString())
                                     .toStdString();
        if (const auto qs = vantorel::ReadQValues(text)) {
            o.qValues = *qs;
        } else {
            // A function-level static, so the warning appears at most once per process, however
            // many reloads or files. The quoted problem is cut to 80 characters.
            static bool said = false;
            if (!std::exchange(said, true))
                std::fprintf(stderr,
                             "vantorel: %s: the constant-Q list is not readable (%s); the "
                             "default is used\n",
                             QFile::encodeName(IniFile()).constData(),
                             vantorel::QValuesProblem(text).substr(0, 80).c_str());
        }
    }
    // A missing or unreadable list leaves qValues at ChartOptions's default. A reload that finds
    // nothing new emits nothing.
    if (o == chartAids_) return;
    chartAids_ = o;
    emit chartAidsChanged();
}

void AppSettings::StoreChartAids() const {
    QSettings s(IniFile(), QSettings::IniFormat);
    s.setValue(kOtherGrid, chartAids_.otherGrid);
    s.setValue(kQArcs, chartAids_.qArcs);
    s.setValue(kGridValues, chartAids_.gridValues);
    s.setValue(kFrequencyLabels, chartAids_.frequencyLabels);
    s.setValue(kLabelEveryPoint, chartAids_.labelEveryPoint);
    // The Q values are written as one text through QValuesText, the form reloadChartAids parses
    // back.
    s.setValue(kQValues, QString::fromStdString(vantorel::QValuesText(chartAids_.qValues)));
}

bool AppSettings::isAidOn(Aid aid) const {
    return chartAids_.*FieldOf(aid);
}

void AppSettings::setAid(Aid aid, bool on) {
    if (isAidOn(aid) == on) return;
    // Written through the member pointer and stored at once, so another run's reload sees it.
    chartAids_.*FieldOf(aid) = on;
    StoreChartAids();
    emit chartAidsChanged();
}

void AppSettings::setQValues(const std::vector<double>& qs) {
    // An empty list is ignored and the current values stay.
    if (qs.empty() || qs == chartAids_.qValues) return;
    chartAids_.qValues = qs;
    StoreChartAids();
    emit chartAidsChanged();
}

// --- tuning ----------------------------------------------------------------------

vantorel::TuningRule AppSettings::tuningRule() const {
    // Read lazily on the first call and kept in the mutable cache. Later edits to the file by
    // another run go unseen until SetIniFile or setTuningRule replaces the cache.
    if (!tuningRule_) {
        const QSettings settings(IniFile(), QSettings::IniFormat);
        tuningRule_ = std::make_unique<vantorel::TuningRule>(
            vantorel::ParseTuningRule(settings.value(kTuningStep).toString().toStdString()));
    }
    return *tuningRule_;
}

void AppSettings::setTuningRule(const vantorel::TuningRule& rule) {
    // The cache is set before the write, so tuningRule() returns the new rule without reading the
    // file again.
    tuningRule_ = std::make_unique<vantorel::TuningRule>(rule);
    {
        QSettings settings(IniFile(), QSettings::IniFormat);
        settings.setValue(kTuningStep, QString::fromStdString(vantorel::TuningRuleName(rule)));
    }
    emit tuningChanged();
}

bool AppSettings::tuningSlidersShown() const {
    const QSettings settings(IniFile(), QSettings::IniFormat);
    return settings.value(kTuningSliders, false).toBool();
}

void AppSettings::setTuningSlidersShown(bool shown) {
    {
        QSettings settings(IniFile(), QSettings::IniFormat);
        settings.setValue(kTuningSliders, shown);
    }
    emit tuningChanged();
}

QSize AppSettings::documentWindowSize() const {
    const QSettings settings(IniFile(), QSettings::IniFormat);
    const QSize size = settings.value(kWindowSize).toSize();
    // A missing key, or a stored size with a negative side, comes back as an empty QSize().
    return size.isValid() ? size : QSize();
}

void AppSettings::setDocumentWindowSize(const QSize& size) {
    QSettings settings(IniFile(), QSettings::IniFormat);
    // An invalid size removes the key rather than storing it, so the next read returns none.
    // Nothing is emitted.
    if (size.isValid())
        settings.setValue(kWindowSize, size);
    else
        settings.remove(kWindowSize);
}
