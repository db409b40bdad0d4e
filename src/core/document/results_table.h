#pragma once

#include <array>
#include <string>

#include "calc/constants.h"
#include "calc/data_set_store.h"

namespace vantorel {

// The results table shows one step of the store: frequency, the two parts of
// the impedance or admittance (absolute or normalised) and the SWR. The text
// of every cell is computed here on demand, so the table keeps no copy of the
// data and a refill costs only what is visible.

// Popup indices as the window holds them: chart type 0 is the impedance
// chart and anything else the admittance chart; value type 1 is normalised
// and anything else absolute.
struct ResultsView {
    int step = 0;
    int chartType = 0;
    int valueType = 0;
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
std::array<std::string, 2> ResultsValueHeadings(int chartType, int valueType);

}  // namespace vantorel
