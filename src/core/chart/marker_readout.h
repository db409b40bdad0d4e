#pragma once

#include <array>
#include <string>
#include <vector>

#include "calc/data_set_store.h"

namespace vantorel {

// What a marker reads at one step: the load nearest the marker's frequency
// and the impedance the step gives there. Values that do not exist there
// (the return loss of a perfect match) are infinite or NaN, never made up.
struct MarkerReading {
    double markerMHz = 0;  // where the marker was placed
    int point = -1;        // the load read; -1 when the step holds none
    double fMHz = 0;       // that load's frequency
    double rOhms = 0;
    double xOhms = 0;
    double gammaMagnitude = 0;
    double swr = 0;
    double returnLossDb = 0;
    // The reactance as the series capacitor or inductor that has it at fMHz;
    // none at zero or without a usable frequency.
    bool hasEquivalent = false;
    bool capacitor = false;  // pF, else uH
    double equivalent = 0;
};

// The index of the load nearest fMHz (the first of equally near ones) among
// the points of `store`, or -1 when it holds none.
int NearestLoad(const DataSetStore& store, double fMHz);

// The marker at fMHz read at `step` of `store` (normalised to z0 ohms).
MarkerReading ReadMarker(const DataSetStore& store, int step, double z0, double fMHz);

// The marker table's columns, as the marker window heads them.
inline constexpr int kMarkerColumnCount = 8;
std::array<std::string, kMarkerColumnCount> MarkerHeadings();
// The cells of marker `number` (1-based) for a person: engineering units,
// four significant digits ("2.450 GHz", "48.21 Ω", "L 2.400 nH").
std::array<std::string, kMarkerColumnCount> MarkerCellTexts(int number, const MarkerReading& m);
// The exact values behind the cells (their tooltips).
std::array<std::string, kMarkerColumnCount> MarkerCellExactTexts(const MarkerReading& m);

}  // namespace vantorel
