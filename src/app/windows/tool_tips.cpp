/*
 * Holds the tool-tip texts of the application's windows and applies them. kTips pairs a window's
 * object name and a control's object name with a text, and Apply gives that text to each matching
 * control in the window passed in. FirstValue chooses the tip of a matching element's first value
 * field from its kind and appends the tuning hint that TuningTip returns.
 */
#include "windows/tool_tips.h"

#include <QWidget>

#include "calc/transformation_type.h"

namespace tool_tips {

namespace {

// Window and control are object names matched exactly; text is UTF-8.
struct Tip {
    const char* window;
    const char* control;
    const char* text;
};

// A label and its field may share one text; if a window and control pair were listed twice, the
// later entry would win, since Apply walks the table in order.
constexpr Tip kTips[] = {
    {"Window1", "ChartTypePopup", "Draws the impedance chart or the admittance chart."},
    {"Window1", "ResTypePopup",
     "Shows the results in ohms and mhos or normalized to the characteristic impedance."},
    {"Window1", "StaticText4", "Characteristic impedance Z0 of the chart, in ohms."},
    {"Window1", "CharImpedanceTextField", "Characteristic impedance Z0 of the chart, in ohms."},
    {"Window1", "StaticText3", "SWR of the circle drawn on the chart, as a ratio."},
    {"Window1", "SWRCircleTextField", "SWR of the circle drawn on the chart, as a ratio."},
    {"Window1", "PointsListbox",
     "Results of the selected step: frequency in MHz, values in ohms or mhos, and SWR."},
    {"Window1", "TransformationsListbox",
     "The loads and the matching chain: click a row to show its step, double-click to edit it."},
    {"Window1", "BevelButton1", "Adds a matching element at the end of the chain."},
    {"Window1", "BevelButton2", "Deletes the selected matching element."},
    {"Window1", "CheckBox1", "Also draws the step before the selected one, in blue."},
    {"Window1", "Canvas1", "Smith chart of the selected step, in red."},
    {"Window1", "StaticText1", "Value and SWR under the pointer on the chart."},

    {"TransformationEditWindow", "PopupMenu1", "Kind of matching element."},
    {"TransformationEditWindow", "TextField2",
     "Length of the line, in metres; the wheel or Up and Down tune it live."},
    {"TransformationEditWindow", "TuningHintLabel",
     "Tuning applies each step at once; a burst of tuning is one step of Undo."},
    {"TransformationEditWindow", "TuningStepLabel",
     "The step of the wheel and the Up and Down keys; right-click the field to change it."},
    {"TransformationEditWindow", "TextField3", "Test frequency for the calculated values, in MHz."},
    {"TransformationEditWindow", "StaticText5",
     "Reactance of the element at the test frequency, in ohms and normalized to Z0."},
    {"TransformationEditWindow", "StaticText6",
     "Susceptance of the element at the test frequency, in mhos and normalized to Z0."},
    {"TransformationEditWindow", "PushButton1",
     "Writes the element into the document and keeps the editor open."},
    {"TransformationEditWindow", "PushButton2", "Closes the editor without applying."},
    {"TransformationEditWindow", "CablePopup",
     "Cable of the line: sets its impedance, velocity factor and loss."},
    {"TransformationEditWindow", "VelocityFactorField",
     "Velocity factor of the cable, above 0 and at most 1."},
    {"TransformationEditWindow", "LossField",
     "Matched loss of the cable, in dB per 100 m at the frequency beside it."},
    {"TransformationEditWindow", "LossFrequencyField", "Frequency of the loss figure, in MHz."},
    {"TransformationEditWindow", "ElectricalLengthText",
     "Length of the line as its wave sees it at the test frequency."},
    {"TransformationEditWindow", "LineLossText",
     "Matched loss of the line at the test frequency, in dB."},

    {"LoadDataWindow", "Listbox1",
     "The loads: frequency in MHz, resistance and reactance in ohms, one row each."},
    {"LoadDataWindow", "PushButton1", "Hands the loads to the document and closes."},
    {"LoadDataWindow", "PushButton2", "Closes without changing the document."},
    {"LoadDataWindow", "PushButton3", "Adds a row of zeros at the end."},
    {"LoadDataWindow", "PushButton4", "Replaces the rows with loads read from a text file."},

    {"ImportLoadsWindow", "RadioButton1", "How the fields of each line are separated."},
    {"ImportLoadsWindow", "PushButton1",
     "Chooses the text file: one load per line, in MHz, ohms and ohms."},
    {"ImportLoadsWindow", "PushButton2", "Closes without importing."},
};

}  // namespace

// The window's object name must be set before this call; a window whose name matches no entry is
// left unchanged.
void Apply(QWidget& window) {
    const QString windowName = window.objectName();
    for (const Tip& tip : kTips) {
        // The whole table is scanned on every call, and entries for other windows are skipped by
        // name.
        if (windowName != QLatin1String(tip.window)) continue;
        const QString text = QString::fromUtf8(tip.text);
        // findChildren searches all descendants by object name, so every control of that name gets
        // the tip, and a name with no control is simply passed over.
        for (QWidget* control : window.findChildren<QWidget*>(QLatin1String(tip.control)))
            control->setToolTip(text);
    }
}

QString FirstValue(vantorel::TransformationType kind) {
    using vantorel::TransformationType;
    QString what;
    // Line kinds are tested first; any kind not named in a later branch falls through to
    // inductance.
    if (vantorel::IsLineTransformationType(kind))
        what = QStringLiteral("Characteristic impedance of the line, in ohms");
    else if (kind == TransformationType::kSeriesCapacitor ||
             kind == TransformationType::kShuntCapacitor)
        what = QStringLiteral("Capacitance, in pF");
    else if (kind == TransformationType::kSeriesResistor ||
             kind == TransformationType::kShuntResistor)
        what = QStringLiteral("Resistance, in ohms");
    else if (kind == TransformationType::kIdealTransformer)
        what = QStringLiteral("Impedance ratio, load side to generator side (4 for a 4:1 balun)");
    else
        what = QStringLiteral("Inductance, in uH");
    // Example: kSeriesResistor yields "Resistance, in ohms; the wheel or Up and Down tune it
    // live."
    return what + TuningTip();
}

// The hint begins with a semicolon and space so it reads on after a field's description.
QString TuningTip() {
    return QStringLiteral("; the wheel or Up and Down tune it live.");
}

}  // namespace tool_tips
