/*
 * Builds and reads the losses panel of a capacitor or inductor. It holds a Q and the frequency it
 * applies at, a popup for how Q follows frequency, a self-resonant frequency, and a readout of the
 * part at a test frequency. Controls sit at fixed positions taken from the Place table. SetLoss
 * fills the fields from a PartLoss, and Loss parses them back, dropping any value that is not
 * finite and positive. ShowReadout evaluates the parsed loss through the lossy impedance
 * functions. User edits only emit lossChanged; the owner decides when to call Loss or ShowReadout.
 */
#include "windows/loss_group.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "text/number_text.h"
#include "windows/placed_controls.h"

namespace {

using placed_controls::Make;
using placed_controls::MakeLabel;
using placed_controls::Place;
using placed_controls::Read;
using placed_controls::Text;

// Each control's object name, position and size; the widget's fixed 418-pixel width and kHeight
// are laid out around these.
constexpr Place kTitle{"LossesLabel", 20, 4, 100, 20};
constexpr Place kQLabel{"QualityLabel", 20, 30, 24, 20};
constexpr Place kQField{"QualityField", 46, 29, 60, 22};
constexpr Place kAtLabel{"QualityAtLabel", 112, 30, 20, 20};
constexpr Place kQFreqField{"QualityFrequencyField", 134, 29, 60, 22};
constexpr Place kQFreqUnit{"QualityFrequencyUnitLabel", 198, 30, 30, 20};
constexpr Place kLawPopup{"QLawPopup", 232, 28, 166, 24};
constexpr Place kSrfLabel{"SrfLabel", 20, 58, 36, 20};
constexpr Place kSrfField{"SrfField", 58, 57, 60, 22};
constexpr Place kSrfUnit{"SrfUnitLabel", 122, 58, 30, 20};
constexpr Place kReadout{"LossReadoutText", 160, 58, 250, 20};

// Rejects NaN, infinities, zero and negatives; the panel treats any of these as an empty field.
bool Usable(double v) {
    return std::isfinite(v) && v > 0;
}

}  // namespace

LossGroup::LossGroup(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LossGroup"));
    QLabel* title = MakeLabel(this, kTitle, QStringLiteral("Losses"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    MakeLabel(this, kQLabel, QStringLiteral("Q:"));
    QualityField = Make<QLineEdit>(this, kQField);
    QualityField->setToolTip(
        QStringLiteral("Quality factor of the part; empty for a lossless part."));
    MakeLabel(this, kAtLabel, QStringLiteral("at"));
    QualityFrequencyField = Make<QLineEdit>(this, kQFreqField);
    QualityFrequencyField->setToolTip(
        QStringLiteral("Frequency in MHz where the part has this Q; empty for every frequency."));
    MakeLabel(this, kQFreqUnit, QStringLiteral("MHz"));
    QLawPopup = Make<QComboBox>(this, kLawPopup);
    QLawPopup->addItem(QStringLiteral("Q constant"));
    QLawPopup->addItem(QStringLiteral("Q rising as \u221Af"));
    QLawPopup->addItem(QStringLiteral("Q rising as f"));
    QLawPopup->setToolTip(
        QStringLiteral("How Q follows frequency: a wire coil's rises about as \u221Af, a fixed "
                       "resistance's as f."));
    MakeLabel(this, kSrfLabel, QStringLiteral("SRF:"));
    SrfField = Make<QLineEdit>(this, kSrfField);
    SrfField->setToolTip(QStringLiteral("Self-resonant frequency in MHz; empty for none."));
    MakeLabel(this, kSrfUnit, QStringLiteral("MHz"));
    LossReadoutText = Make<QLabel>(this, kReadout);
    // A fixed size, so the editor can grow by exactly kHeight while the group is shown.
    setFixedSize(418, kHeight);

    // textEdited fires only for the user's typing, not for setText, so filling the fields in
    // SetLoss does not emit lossChanged.
    for (QLineEdit* field : {QualityField, QualityFrequencyField, SrfField})
        connect(field, &QLineEdit::textEdited, this,
                [this](const QString&) { emit lossChanged(); });
    // activated fires only when the user picks an item, so setCurrentIndex in SetLoss stays
    // silent.
    connect(QLawPopup, &QComboBox::activated, this, [this](int) { emit lossChanged(); });
}

void LossGroup::SetLoss(const vantorel::PartLoss& loss) {
    QualityField->setText(loss.HasQ() ? Text(loss.q) : QString());
    QualityFrequencyField->setText(loss.qMHz > 0 ? Text(loss.qMHz) : QString());
    // The popup's item order must match the QLaw values, since the index is cast to the law here
    // and back in Loss.
    QLawPopup->setCurrentIndex(static_cast<int>(loss.law));
    SrfField->setText(loss.HasSrf() ? Text(loss.srfMHz) : QString());
}

vantorel::PartLoss LossGroup::Loss() const {
    vantorel::PartLoss loss;
    const double q = Read(QualityField);
    // f0 and the law are read only when Q is usable; with Q empty, a typed f0 and the chosen law
    // are ignored. Without a usable f0, the law stays as a default-constructed PartLoss has it.
    if (Usable(q)) {
        loss.q = q;
        const double f0 = Read(QualityFrequencyField);
        if (Usable(f0)) {
            loss.qMHz = f0;
            loss.law = static_cast<vantorel::QLaw>(QLawPopup->currentIndex());
        }
    }
    const double srf = Read(SrfField);
    if (Usable(srf)) loss.srfMHz = srf;
    return loss;
}

void LossGroup::ShowReadout(bool capacitor, double value, double fMHz) {
    const vantorel::PartLoss loss = Loss();
    // The !(x > 0) form also catches NaN. An ideal loss shows "lossless"; otherwise a missing
    // frequency or value shows "-".
    if (!(fMHz > 0) || !(value > 0) || loss.IsIdeal()) {
        LossReadoutText->setText(loss.IsIdeal() ? QStringLiteral("lossless") : QStringLiteral("-"));
        return;
    }
    const std::complex<double> z = capacitor ? vantorel::LossyCapacitorImpedance(fMHz, value, loss)
                                             : vantorel::LossyInductorImpedance(fMHz, value, loss);
    // Q of the part as a whole at the test frequency, self-resonance
    // included: |X| / R.
    QString text = QStringLiteral("ESR ") +
                   QString::fromStdString(vantorel::EngineeringText(z.real(), "ohms"));
    // Q is shown only when the ESR is positive, which avoids dividing by zero: |X| of 50 with R of
    // 0.5 shows "Q 100.0".
    if (z.real() > 0)
        text += QStringLiteral(", Q ") + QString::fromStdString(vantorel::FormatMask(
                                             std::fabs(z.imag()) / z.real(), "#0.0"));
    LossReadoutText->setText(text);
}
