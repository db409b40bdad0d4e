#pragma once

#include <array>
#include <string>

#include "calc/constants.h"
#include "calc/data_set_store.h"
#include "chart/chart_modes.h"

namespace vantorel {

// The results table shows one step of the store: frequency, the two parts of
// the impedance or admittance (absolute or normalised) and the SWR. The text
// of every cell is computed here on demand, so the table keeps no copy of the
// data and a refill costs only what is visible.

// The window's popups: any chart type but Impedance shows admittances; only
// Normalized shows normalised values.
struct ResultsView {
    int step = 0;
    ChartType chartType = ChartType::Impedance;
    ValueType valueType = ValueType::Absolute;
    double z0 = kDefaultImpedanceOhms;
};

inline constexpr int kResultsColumnCount = 4;

// The step a refill shows: `step` itself when the store holds it, otherwise
// the loads (0). `fellBack` tells the caller to select the load row.
int ResultsStepFor(const DataSetStore& store, int step, bool& fellBack);

// Rows of the table for a step already passed through ResultsStepFor.
int ResultsRowCount(const DataSetStore& store, int step);

// Text of one cell; empty for a point or step the store does not hold.
std::string ResultsCellText(const DataSetStore& store, const ResultsView& view, int point,
                            int column);

// Headings the table starts with, before either popup changes.
std::array<std::string, kResultsColumnCount> ResultsOpenHeadings();

// Headings of columns 1 and 2 after a popup change.
std::array<std::string, 2> ResultsValueHeadings(ChartType chartType, ValueType valueType);

// Masks of columns 1 and 2: admittances get six decimals, impedances four.
std::array<const char*, 2> ResultsValueMasks(ChartType chartType);

}  // namespace vantorel
