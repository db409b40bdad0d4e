/*
 * Builds a line element's cable controls at fixed places and keeps line_ and zlOhms_ as the
 * working cable. Choosing a built-in cable, or typing a velocity factor or loss, replaces line_
 * only when the result passes validation; otherwise problem_ is set and the last usable line
 * stays. After each user change the popup is matched against the list again and lineChanged is
 * emitted, while SetLine and MatchImpedance update the display without emitting. ShowReadouts
 * reports electrical length and matched loss from line_, or the pending problem instead.
 */
#include "windows/cable_group.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "calc/cable_list.h"
#include "calc/element.h"
#include "text/number_text.h"
#include "windows/placed_controls.h"

namespace {

using placed_controls::Make;
using placed_controls::Place;
using placed_controls::Read;
using placed_controls::Text;

constexpr Place kCableLabel{"CableLabel", 20, 8, 60, 20};
constexpr Place kCablePopup{"CablePopup", 84, 6, 194, 22};
constexpr Place kVfLabel{"VelocityFactorLabel", 20, 38, 110, 20};
constexpr Place kVfField{"VelocityFactorField", 132, 37, 60, 22};
constexpr Place kLossLabel{"LossLabel", 20, 68, 40, 20};
constexpr Place kLossField{"LossField", 62, 67, 60, 22};
constexpr Place kLossUnit{"LossUnitLabel", 128, 68, 80, 20};
constexpr Place kLossFreqField{"LossFrequencyField", 210, 67, 60, 22};
constexpr Place kLossFreqUnit{"LossFrequencyUnitLabel", 276, 68, 40, 20};
constexpr Place kLengthText{"ElectricalLengthText", 20, 94, 378, 20};
constexpr Place kLossText{"LineLossText", 20, 116, 378, 20};

// The loss figure's frequency until the user types another.
constexpr double kDefaultLossFrequencyMHz = 10;

QLabel* MakeLabel(QWidget* parent, const Place& p, const char* text) {
    return placed_controls::MakeLabel(parent, p, QLatin1String(text));
}

QString Masked(double v, const char* mask) {
    return QString::fromStdString(vantorel::FormatMask(v, mask));
}

// A loss shown for reading, not the stored constants: four decimals.
QString LossText(double dbPer100m) {
    return QString::fromStdString(vantorel::FormatMask(dbPer100m, "###.0000"));
}

}  // namespace

CableGroup::CableGroup(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CableGroup"));
    MakeLabel(this, kCableLabel, "Cable:");
    CablePopup = Make<QComboBox>(this, kCablePopup);
    for (const vantorel::CableType& cable : vantorel::BuiltInCables())
        CablePopup->addItem(
            QString::fromUtf8(cable.name.data(), static_cast<qsizetype>(cable.name.size())));
    // Custom follows the built-in cables, so it is the popup's last item, the one
    // SelectMatchingCable falls back to.
    CablePopup->addItem(QStringLiteral("Custom"));
    MakeLabel(this, kVfLabel, "Velocity factor:");
    VelocityFactorField = Make<QLineEdit>(this, kVfField);
    MakeLabel(this, kLossLabel, "Loss:");
    LossField = Make<QLineEdit>(this, kLossField);
    MakeLabel(this, kLossUnit, "dB/100 m at");
    LossFrequencyField = Make<QLineEdit>(this, kLossFreqField);
    LossFrequencyField->setText(Text(kDefaultLossFrequencyMHz));
    MakeLabel(this, kLossFreqUnit, "MHz");
    ElectricalLengthText = Make<QLabel>(this, kLengthText);
    LineLossText = Make<QLabel>(this, kLossText);
    setFixedSize(418, kHeight);

    // Only the user's edits count: text set here changes no constant.
    connect(CablePopup, &QComboBox::activated, this, [this](int index) { CableChosen(index); });
    connect(VelocityFactorField, &QLineEdit::textEdited, this,
            [this](const QString&) { VelocityFactorEdited(); });
    for (QLineEdit* field : {LossField, LossFrequencyField})
        connect(field, &QLineEdit::textEdited, this, [this](const QString&) { LossEdited(); });
    // A default line at impedance 0 fills the fields and picks a popup item before the editor's
    // first SetLine.
    SetLine({}, 0);
}

void CableGroup::SetLine(const vantorel::LineProperties& line, double zlOhms) {
    line_ = line;
    zlOhms_ = zlOhms;
    problem_.clear();
    ShowFields();
    SelectMatchingCable(zlOhms);
}

void CableGroup::MatchImpedance(double zlOhms) {
    // Repeating the same impedance does nothing, not even a new match.
    if (zlOhms == zlOhms_) return;
    zlOhms_ = zlOhms;
    SelectMatchingCable(zlOhms);
}

void CableGroup::ShowFields() {
    VelocityFactorField->setText(Text(line_.vf));
    const double f = Read(LossFrequencyField);
    // The loss shown is line_'s loss at the frequency in the field; a frequency of 0 or less shows
    // 0.
    LossField->setText(f > 0 ? LossText(vantorel::LineLossDbPer100m(line_, f)) : Text(0));
}

void CableGroup::SelectMatchingCable(double zlOhms) {
    const int match = vantorel::MatchingCable(zlOhms, line_);
    // A negative result means no cable of the list matches line_ and the impedance; the popup then
    // shows Custom.
    CablePopup->setCurrentIndex(match >= 0 ? match : CablePopup->count() - 1);
}

void CableGroup::CableChosen(int index) {
    const auto cables = vantorel::BuiltInCables();
    // Custom lies past the built-in cables, so choosing it returns here, leaving line_ as it was
    // and emitting nothing.
    if (index < 0 || static_cast<size_t>(index) >= cables.size()) return;
    const vantorel::CableType& cable = cables[static_cast<size_t>(index)];
    line_ = vantorel::CableLine(cable);
    problem_.clear();
    ShowFields();
    // A cable with no nominal impedance (0 or less) keeps the line's impedance and sends no
    // impedanceChosen.
    if (cable.impedanceOhms > 0) {
        zlOhms_ = cable.impedanceOhms;
        emit impedanceChosen(cable.impedanceOhms);
    }
    emit lineChanged();
}

void CableGroup::VelocityFactorEdited() {
    vantorel::LineProperties typed = line_;
    typed.vf = Read(VelocityFactorField);
    // Validation runs on a copy, so a refused velocity factor such as 1.2 leaves line_ unchanged
    // while problem_ reports it.
    if (vantorel::IsValidLineProperties(typed)) {
        line_ = typed;
        problem_.clear();
    } else {
        problem_ = QStringLiteral("The velocity factor must lie above 0 and at most 1.");
    }
    // lineChanged goes out whether or not the typed value was taken.
    SelectMatchingCable(zlOhms_);
    emit lineChanged();
}

void CableGroup::LossEdited() {
    // One figure gives the conductor term alone; the list's cables carry
    // both terms from several figures.
    const double f = Read(LossFrequencyField);
    const double loss = Read(LossField);
    vantorel::LineProperties typed = line_;
    // A frequency of 0 or less gives k1 0 without calling K1FromOneFigure; k2 is cleared in every
    // case.
    typed.k1 = f > 0 ? vantorel::K1FromOneFigure({f, loss}) : 0;
    typed.k2 = 0;
    // A negative loss is refused here even when the derived line would validate.
    if (loss >= 0 && vantorel::IsValidLineProperties(typed)) {
        line_ = typed;
        problem_.clear();
    } else {
        problem_ = QStringLiteral("The loss must be 0 or more.");
    }
    SelectMatchingCable(zlOhms_);
    emit lineChanged();
}

void CableGroup::ShowReadouts(double lengthM, double fMHz) {
    // A pending problem replaces both readouts until an accepted edit, a chosen cable or SetLine
    // clears it.
    if (!problem_.isEmpty()) {
        ElectricalLengthText->setText(problem_);
        LineLossText->setText(QString());
        return;
    }
    // Written as a negated comparison so that a NaN frequency shows dashes too.
    if (!(fMHz > 0)) {
        ElectricalLengthText->setText(QStringLiteral("-"));
        LineLossText->setText(QStringLiteral("-"));
        return;
    }
    const vantorel::LineLengthFigures figures = vantorel::LineAlone(lengthM, fMHz, line_);
    ElectricalLengthText->setText(Masked(figures.degrees, "-#####.00") +
                                  QStringLiteral(" degrees (") +
                                  Masked(figures.wavelengths, "-###.00000") +
                                  QStringLiteral(" wavelengths) electrical length"));
    LineLossText->setText(Masked(figures.lossDb, "-###.0000") +
                          QStringLiteral(" dB matched loss at ") + Text(fMHz) +
                          QStringLiteral(" MHz"));
}
