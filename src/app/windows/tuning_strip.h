#pragma once

#include <QString>
#include <QWidget>
#include <cmath>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QSlider;

// Sliders that tune value fields live: one per field, each spanning 50 %
// below to 50 % above the value the field held when the slider was taken
// up. Every move applies at once through `apply(field, value)`; letting go
// calls `end()` (the burst of tuning is over) and centres the slider on the
// new value. A slider shows only while its field does.
class TuningStrip : public QWidget {
  public:
    TuningStrip(QWidget* parent, std::vector<QLineEdit*> fields,
                std::function<void(QLineEdit*, double)> apply, std::function<void()> end);

    // Shows a slider exactly where its field shows.
    void FollowFields();

    // What a field's value reads as for a person beside its slider
    // ("2.400 nH"), and its exact value for the tooltip; an empty text shows
    // nothing. The field itself keeps its own units.
    struct Readout {
        QString text;
        QString exact;
    };
    std::function<Readout(const QLineEdit*)> readout;
    // Brings the readouts up to date (the element kind changed).
    void UpdateReadouts();
    // Names what the slider of field `row` tunes ("Capacitance (pF)"), in
    // its label and tooltip.
    void Name(size_t row, const QString& what);

    // Half the span of a slider, in thousandths of the centre value.
    static constexpr int kHalfSpan = 500;

  private:
    struct Row {
        QLineEdit* field;
        QSlider* slider;
        QWidget* row;
        QLabel* readout;
        QLabel* name;
        double centre = NAN;  // NaN: not taken up
    };
    void Moved(Row& row, int position);
    void Released(Row& row);
    void Centre(Row& row);

    std::vector<Row> rows_;
    std::function<void(QLineEdit*, double)> apply_;
    std::function<void()> end_;
};
