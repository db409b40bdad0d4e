/*
 * Reads a marker at one step of a data set store and formats it for the marker table. ReadMarker
 * picks the load nearest the marker's frequency and takes its impedance and SWR. It then builds
 * Gamma from the normalised values and lets ComputePointerDetails supply |Gamma|, the return loss
 * and the series equivalent. MarkerCellTexts and MarkerCellExactTexts turn one MarkerReading into
 * the person-facing and the exact cells; both leave every cell but the first empty when the
 * reading holds no load.
 */
#include "chart/marker_readout.h"

#include <cmath>

#include "calc/impedance.h"
#include "chart/match_path.h"
#include "chart/pointer_details.h"
#include "text/number_text.h"

namespace vantorel {

int NearestLoad(const DataSetStore& store, double fMHz) {
    if (store.HighestSet() < 0) return -1;
    // The point is chosen among set 0's frequencies, and ReadMarker uses that same index at
    // whatever step it reads.
    return NearestPoint(store.Freqs(0), static_cast<int>(store.PointCount()), fMHz);
}

MarkerReading ReadMarker(const DataSetStore& store, int step, double z0, double fMHz) {
    MarkerReading m;
    m.markerMHz = fMHz;
    // A step outside 0..HighestSet() returns a reading with only markerMHz set and point still -1.
    if (step < 0 || step > store.HighestSet()) return m;
    m.point = NearestLoad(store, fMHz);
    if (m.point < 0) return m;
    const auto i = static_cast<size_t>(m.point);
    m.fMHz = store.Freqs(step)[i];
    store.PointOhms(step, i, z0, m.rOhms, m.xOhms);
    m.swr = ComputeSWR(m.rOhms, m.xOhms, z0);
    // Gamma = (z - 1) / (z + 1) of the normalised impedance: the pointer
    // details then give |Gamma|, the return loss and the series part.
    const std::complex<double> z(store.Resistances(step)[i], store.Reactances(step)[i]);
    const std::complex<double> gamma = (z - 1.0) / (z + 1.0);
    // Passed as an impedance chart, so Gamma is used as it is and the equivalent comes out as a
    // series C or L; without a positive finite frequency or a positive z0, hasEquivalent stays
    // false.
    const PointerDetails d =
        ComputePointerDetails(gamma.real(), gamma.imag(), ChartType::Impedance, z0, m.fMHz);
    m.gammaMagnitude = d.gammaMagnitude;
    m.returnLossDb = d.returnLossDb;
    m.hasEquivalent = d.hasEquivalent;
    m.capacitor = d.capacitor;
    m.equivalent = d.equivalent;
    return m;
}

std::array<std::string, kMarkerColumnCount> MarkerHeadings() {
    return {"Marker", "Frequency", "R", "X", "|\u0393|", "SWR", "Return Loss", "Series Equivalent"};
}

std::array<std::string, kMarkerColumnCount> MarkerCellTexts(int number, const MarkerReading& m) {
    std::array<std::string, kMarkerColumnCount> cells;
    cells[0] = std::to_string(number);
    if (m.point < 0) return cells;
    cells[1] = FrequencyText(m.fMHz);
    cells[2] = EngineeringText(m.rOhms, "\u03A9");
    cells[3] = EngineeringText(m.xOhms, "\u03A9");
    cells[4] = FixedOrNonFinite(m.gammaMagnitude, 4);
    cells[5] = FixedOrNonFinite(m.swr, 3);
    cells[6] = FixedOrNonFinite(m.returnLossDb, 2) + " dB";
    if (m.hasEquivalent)
        cells[7] = m.capacitor ? "C " + CapacitanceText(m.equivalent)
                               : "L " + InductanceText(m.equivalent);
    return cells;
}

std::array<std::string, kMarkerColumnCount> MarkerCellExactTexts(const MarkerReading& m) {
    std::array<std::string, kMarkerColumnCount> cells;
    cells[0] = "placed at " + GeneralNumberText(m.markerMHz) + " MHz";
    if (m.point < 0) return cells;
    cells[1] = GeneralNumberText(m.fMHz) + " MHz";
    cells[2] = GeneralNumberText(m.rOhms) + " ohms";
    cells[3] = GeneralNumberText(m.xOhms) + " ohms";
    cells[4] = GeneralNumberText(m.gammaMagnitude);
    cells[5] = GeneralNumberText(m.swr);
    cells[6] = GeneralNumberText(m.returnLossDb) + " dB";
    if (m.hasEquivalent) cells[7] = GeneralNumberText(m.equivalent) + (m.capacitor ? " pF" : " uH");
    return cells;
}

}  // namespace vantorel
