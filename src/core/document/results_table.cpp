/*
 * Produces the text of the results table on demand. ResultsStepFor turns a requested step into one
 * the store holds, falling back to 0, and ResultsRowCount sizes the table from that step.
 * ResultsCellText formats one cell straight from the store according to the view's chart type,
 * value type and z0. The heading and mask functions give the labels and number formats that go
 * with those same popup choices.
 */
#include "document/results_table.h"

#include "calc/impedance.h"
#include "text/number_text.h"

namespace vantorel {

int ResultsStepFor(const DataSetStore& store, int step, bool& fellBack) {
    // With HighestSet 3, step 5 sets fellBack and gives 0.
    fellBack = step < 0 || step > store.HighestSet();
    return fellBack ? 0 : step;
}

int ResultsRowCount(const DataSetStore& store, int step) {
    // An out-of-range step gives zero rows, which ResultsCellText relies on to return empty text.
    if (step < 0 || step > store.HighestSet()) return 0;
    return static_cast<int>(store.PointCount());
}

std::string ResultsCellText(const DataSetStore& store, const ResultsView& view, int point,
                            int column) {
    // This one check covers both a bad point and a bad step, since a bad step has no rows.
    if (point < 0 || point >= ResultsRowCount(store, view.step)) return {};
    const auto i = static_cast<size_t>(point);
    const double r = store.Resistances(view.step)[i];
    const double x = store.Reactances(view.step)[i];
    // The loads step shows the loads in ohms as they were entered.
    double rOhms = 0;
    double xOhms = 0;
    store.PointOhms(view.step, i, view.z0, rOhms, xOhms);
    // Every chart type other than Impedance shows admittance.
    const bool admittance = view.chartType != ChartType::Impedance;
    const bool normalised = view.valueType == ValueType::Normalized;

    switch (column) {
        case 0:
            return GeneralNumberText(store.Freqs(view.step)[i]);
        case 1:
        case 2: {
            double a = normalised ? r : rOhms;
            double b = normalised ? x : xOhms;
            // The converted values replace a and b.
            if (admittance) ConvertImpedanceToAdmittance(a, b, a, b);
            const auto masks = ResultsValueMasks(view.chartType);
            // Admittance columns get six decimals and impedance columns four, by the same
            // chart-type test.
            return column == 1 ? FormatMask(a, masks[0]) : FormatMask(b, masks[1]);
        }
        case 3:
            // The SWR is the point's own, whatever the popups show.
            return FormatMask(ComputeSWR(rOhms, xOhms, view.z0), "###.000");
        default:
            return {};
    }
}

std::array<std::string, kResultsColumnCount> ResultsOpenHeadings() {
    return {"MHz", "Resistance \u03A9", "Reactance \u03A9", "SWR"};
}

std::array<std::string, 2> ResultsValueHeadings(ChartType chartType, ValueType valueType) {
    if (chartType != ChartType::Impedance) return {"Conductance", "Susceptance"};
    if (valueType == ValueType::Normalized) return {"Resistance", "Reactance"};
    return {"Resistance (\u03A9)", "Reactance (\u03A9)"};
}

std::array<const char*, 2> ResultsValueMasks(ChartType chartType) {
    if (chartType != ChartType::Impedance) return {"###.000000", "-###.000000"};
    return {"###.0000", "-###.0000"};
}

}  // namespace vantorel
