/*
 * Builds one row per value field, each with a name label, a "-50 %" and a "+50 %" label around a
 * slider, and a readout, and keeps the rows in step with the fields. Moving a slider works out a
 * new value from a centre read out of the field when the slider is first moved, and passes that
 * value to `apply_`. Letting go calls `end_` and moves the slider back to zero without applying
 * anything. Each row keeps plain pointers to its field and widgets. The slider handlers hold
 * references into `rows_`, so `rows_` must not grow after the constructor.
 */
#include "windows/tuning_strip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

#include "text/number_text.h"

TuningStrip::TuningStrip(QWidget* parent, std::vector<QLineEdit*> fields,
                         std::function<void(QLineEdit*, double)> apply, std::function<void()> end)
    : QWidget(parent), apply_(std::move(apply)), end_(std::move(end)) {
    setObjectName(QStringLiteral("TuningStrip"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 0, 20, 12);
    rows_.reserve(fields.size());
    int number = 1;
    for (QLineEdit* field : fields) {
        auto* row = new QWidget(this);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        // What the slider tunes, before its span: the editor names it for
        // the element's kind.
        auto* name = new QLabel(row);
        name->setObjectName(QStringLiteral("TuningSliderLabel%1").arg(number));
        name->setMinimumWidth(110);
        auto* low = new QLabel(QStringLiteral("-50 %"), row);
        auto* slider = new QSlider(Qt::Horizontal, row);
        // `number` goes up here, so the readout on the next line uses `number - 1` to match its
        // slider: the first row gets TuningSlider1 and TuningReadout1.
        slider->setObjectName(QStringLiteral("TuningSlider%1").arg(number++));
        slider->setRange(-kHalfSpan, kHalfSpan);
        slider->setValue(0);
        // One slider unit is a thousandth of the centre, so a page step of 50 moves the value by 5
        // %.
        slider->setPageStep(kHalfSpan / 10);
        slider->setToolTip(QStringLiteral("Tunes the value above it live, up to 50 % either way"));
        auto* high = new QLabel(QStringLiteral("+50 %"), row);
        auto* readout = new QLabel(row);
        readout->setObjectName(QStringLiteral("TuningReadout%1").arg(number - 1));
        // The readout's width is set from a wide sample text, so the slider keeps its length as
        // the readout text changes.
        readout->setMinimumWidth(
            readout->fontMetrics().horizontalAdvance(QStringLiteral("-000.0 \u00B5H")));
        readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rowLayout->addWidget(name);
        rowLayout->addWidget(low);
        rowLayout->addWidget(slider, 1);
        rowLayout->addWidget(high);
        rowLayout->addWidget(readout);
        layout->addWidget(row);
        rows_.push_back(Row{field, slider, row, readout, name});
        // Any field's edit refreshes the readouts of all rows.
        connect(field, &QLineEdit::textChanged, this, &TuningStrip::UpdateReadouts);
    }
    // The handlers are connected only after every row is in `rows_`, because they capture `&row`
    // and a later `push_back` could move the rows.
    for (Row& row : rows_) {
        connect(row.slider, &QSlider::valueChanged, this,
                [this, &row](int position) { Moved(row, position); });
        connect(row.slider, &QSlider::sliderReleased, this, [this, &row] { Released(row); });
    }
    FollowFields();
}

void TuningStrip::UpdateReadouts() {
    for (Row& row : rows_) {
        // With no `readout` callback set, the text and tooltip are cleared.
        const Readout r = readout ? readout(row.field) : Readout{};
        row.readout->setText(r.text);
        row.readout->setToolTip(r.exact);
    }
}

void TuningStrip::FollowFields() {
    // `isHidden` reads the field's own hidden flag, so this works before the window is shown.
    for (Row& row : rows_) row.row->setVisible(!row.field->isHidden());
}

void TuningStrip::Name(size_t row, const QString& what) {
    if (row >= rows_.size()) return;
    rows_[row].name->setText(what);
    rows_[row].slider->setToolTip(
        QStringLiteral("Tunes the %1 live, up to 50 % either way").arg(what.toLower()));
}

void TuningStrip::Moved(Row& row, int position) {
    if (std::isnan(row.centre)) {
        // Taken up: the span is around the value the field holds now.
        row.centre = vantorel::LenientRead(row.field->text().toStdString());
        // A centre that is zero, negative, NaN or infinite is dropped. The move does nothing, and
        // the next move reads the field again.
        if (!(row.centre > 0) || !std::isfinite(row.centre)) {
            row.centre = NAN;
            return;
        }
    }
    // With centre 10: position 250 gives 10 × 1.25 = 12.5, and the ends of the slider, -500 and
    // +500, give 5 and 15.
    apply_(row.field, row.centre * (1 + static_cast<double>(position) / (2 * kHalfSpan)));
    // Keys move the slider without taking it up: each key steps around the
    // new value, and the steps stay one burst until another change.
    if (!row.slider->isSliderDown()) Centre(row);
}

void TuningStrip::Centre(Row& row) {
    row.centre = NAN;
    // Signals are blocked so that resetting the slider does not call `Moved` and apply the centre
    // value again.
    const QSignalBlocker block(row.slider);
    row.slider->setValue(0);
}

void TuningStrip::Released(Row& row) {
    end_();
    Centre(row);
}
