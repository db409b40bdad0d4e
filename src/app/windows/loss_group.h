#pragma once

#include <QWidget>

#include "calc/part_loss.h"

class QComboBox;
class QLabel;
class QLineEdit;

// The "Losses" section of a capacitor or inductor in the transformation
// editor: its Q at a frequency, how Q follows frequency, and its
// self-resonant frequency, with what the part amounts to at the test
// frequency. It sits below the designed controls and is shown for the
// capacitor and inductor kinds only, so the designed window keeps every
// control where it was. Empty fields (or 0) are the ideal part.
class LossGroup : public QWidget {
    Q_OBJECT

  public:
    // Height the editor grows by while the group is shown.
    static constexpr int kHeight = 86;

    explicit LossGroup(QWidget* parent);

    // Shows `loss`; an ideal part shows empty fields.
    void SetLoss(const vantorel::PartLoss& loss);
    // The loss as typed: a Q of 0 or less (or not a number) is none, an f0
    // of 0 or less holds at every frequency with the constant law, an SRF
    // of 0 or less is none.
    vantorel::PartLoss Loss() const;
    // What the part of `value` (pF or uH) amounts to at fMHz: Q and the
    // series resistance there.
    void ShowReadout(bool capacitor, double value, double fMHz);

  signals:
    // A field or the law changed by the user's hand.
    void lossChanged();

  private:
    QLineEdit* QualityField = nullptr;
    QLineEdit* QualityFrequencyField = nullptr;
    QComboBox* QLawPopup = nullptr;
    QLineEdit* SrfField = nullptr;
    QLabel* LossReadoutText = nullptr;
};
