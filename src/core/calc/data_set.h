#pragma once

#include <cstddef>
#include <vector>

namespace vantorel {

// One step's points as they travel in and out of the store: parallel lists of
// frequency (MHz), resistance and reactance (ohms, or normalised where said).
struct DataSet {
    std::vector<double> freqs;
    std::vector<double> resistances;
    std::vector<double> reactances;

    size_t size() const { return freqs.size(); }
    void clear() {
        freqs.clear();
        resistances.clear();
        reactances.clear();
    }
};

}  // namespace vantorel
