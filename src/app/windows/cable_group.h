#pragma once

#include <QWidget>

#include "calc/real_line.h"

class QComboBox;
class QLabel;
class QLineEdit;

// The cable of a line element in the transformation editor: a choice from
// the built-in cable list, the velocity factor, one loss figure (dB per
// 100 m at a frequency) and what the line amounts to at the test frequency
// (electrical length in degrees and wavelengths, loss in dB). It sits below
// the designed controls and is shown for the line kinds only, so the
// designed window keeps every control where it was.
class CableGroup : public QWidget {
    Q_OBJECT

  public:
    // Height the editor grows by while the group is shown.
    static constexpr int kHeight = 140;

    explicit CableGroup(QWidget* parent);

    // Shows `line` for a line of impedance zlOhms: the list's cable when the
    // values are exactly one of its cables, else "Custom".
    void SetLine(const vantorel::LineProperties& line, double zlOhms);
    // The cable as chosen or typed. A velocity factor outside (0, 1] or a
    // negative loss is not taken: the last usable value stays.
    vantorel::LineProperties Line() const { return line_; }
    // The line's impedance as typed: the list's cable is shown only while
    // it matches.
    void MatchImpedance(double zlOhms);
    // The readouts for a line of lengthM metres at fMHz.
    void ShowReadouts(double lengthM, double fMHz);

  signals:
    // A cable of the list was chosen: the line's impedance becomes its
    // nominal one.
    void impedanceChosen(double ohms);
    // The cable changed by the user's hand.
    void lineChanged();

  private:
    void CableChosen(int index);
    void VelocityFactorEdited();
    void LossEdited();
    void ShowFields();
    void SelectMatchingCable(double zlOhms);

    vantorel::LineProperties line_;
    double zlOhms_ = 0;
    QString problem_;
    QComboBox* CablePopup = nullptr;
    QLineEdit* VelocityFactorField = nullptr;
    QLineEdit* LossField = nullptr;
    QLineEdit* LossFrequencyField = nullptr;
    QLabel* ElectricalLengthText = nullptr;
    QLabel* LineLossText = nullptr;
};
