#pragma once

#include <cstddef>
#include <vector>

#include "calc/data_set.h"

namespace vantorel {

// The per-step data sets: set 0 holds the loads, set k the points after the
// k-th element. Values are stored normalised to Z0 and handed out in ohms,
// multiplied by the Z0 of the moment of reading. Every set has the same
// number of points. Each set is stored contiguously, so the evaluation and
// the chart read one step as three plain arrays.
//
// Set 0 also keeps the ohms it was written from: dividing by Z0 and
// multiplying back is not exact (-28.75 / 50 * 50 is -28.749999999999996),
// and the loads must come back as the user typed or the file held them.
// Read with the Z0 they were normalised with, they are handed out as kept;
// the normalised set is derived from them, so every step computed from it
// is the same as before.
class DataSetStore {
  public:
    // Highest set index, -1 when empty (the "S" of the store).
    int HighestSet() const { return static_cast<int>(sets_.size()) - 1; }
    // Highest point index, -1 when there are no points.
    int HighestPoint() const { return static_cast<int>(points_) - 1; }
    size_t SetCount() const { return sets_.size(); }
    size_t PointCount() const { return points_; }

    void ClearArrays();
    // Appends the given set (ohms) as set HighestSet() + 1, divided by z0.
    // A list of another length than the stored points resizes every set
    // (keeping values, padding with 0).
    void AddValueToArrays(const DataSet& ohms, double z0);
    // Writes set `set` (ohms, divided by z0) and drops every set above it;
    // missing sets below it are created filled with 0.
    void SetDataArraysForSet(int set, const DataSet& ohms, double z0);
    // Set `set` in ohms; empty when the store has no such set.
    void GetDataArraysForSet(int set, DataSet& ohms, double z0) const;
    // Set 0 in ohms.
    void GetFreqArrays(DataSet& ohms, double z0) const { GetDataArraysForSet(0, ohms, z0); }
    // Point `point` of set `set` in ohms, as GetDataArraysForSet hands it
    // out; both indices must be within the store.
    void PointOhms(int set, size_t point, double z0, double& resistance, double& reactance) const;

    // Normalised, read-only views of one set for drawing and tables; `set`
    // must be within 0..HighestSet().
    const double* Freqs(int set) const { return sets_[static_cast<size_t>(set)].freqs.data(); }
    const double* Resistances(int set) const {
        return sets_[static_cast<size_t>(set)].resistances.data();
    }
    const double* Reactances(int set) const {
        return sets_[static_cast<size_t>(set)].reactances.data();
    }

    // Hands out the normalised arrays of `set` (PointCount() values each) for
    // writing in place, adding zero-filled sets up to it when missing. Sets
    // above it are kept, so a re-evaluation reuses every buffer instead of
    // dropping and reallocating the steps after the one it writes; the
    // caller drops what is left over with DropSetsAbove. `set` must be >= 0.
    DataSet& PrepareSetForWrite(int set);
    // Drops every set above `set`; the sets up to it keep their values.
    void DropSetsAbove(int set);

  private:
    void Resize(size_t points, size_t sets);
    void KeepLoads(const DataSet& ohms, double z0);
    bool HasLoadsFor(double z0) const;

    size_t points_ = 0;
    std::vector<DataSet> sets_;  // each DataSet here holds normalised values
    // Set 0 as written, in ohms, and the Z0 it was normalised with; kept
    // only while set 0 is the one derived from them.
    DataSet loadsOhms_;
    double loadsZ0_ = 0;
    bool haveLoadsOhms_ = false;
};

}  // namespace vantorel
