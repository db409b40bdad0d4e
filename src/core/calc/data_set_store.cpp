/*
 * Keeps the per-step sets normalised to Z0, alongside a copy of set 0 in the ohms it was written
 * in. Every write goes through Resize, which holds all sets at one point count and keeps the copy
 * the same length. The writers refresh the copy when they write set 0, and PrepareSetForWrite
 * drops it. Reads of set 0 with the same Z0 return the copy, and every other read multiplies by
 * the Z0 given.
 */
#include "calc/data_set_store.h"

namespace vantorel {

void DataSetStore::ClearArrays() {
    sets_.clear();
    points_ = 0;
    loadsOhms_.clear();
    haveLoadsOhms_ = false;
}

// A smaller `sets` drops the sets above, which is how SetDataArraysForSet discards them. With no
// sets left, the point count and the kept loads go too.
void DataSetStore::Resize(size_t points, size_t sets) {
    sets_.resize(sets);
    for (DataSet& s : sets_) {
        s.freqs.resize(points, 0.0);
        s.resistances.resize(points, 0.0);
        s.reactances.resize(points, 0.0);
    }
    points_ = sets == 0 ? 0 : points;
    if (sets == 0) {
        loadsOhms_.clear();
        haveLoadsOhms_ = false;
    } else if (haveLoadsOhms_) {
        // Padding with 0 in ohms is padding with 0 normalised.
        loadsOhms_.freqs.resize(points, 0.0);
        loadsOhms_.resistances.resize(points, 0.0);
        loadsOhms_.reactances.resize(points, 0.0);
    }
}

void DataSetStore::KeepLoads(const DataSet& ohms, double z0) {
    const size_t n = ohms.freqs.size();
    loadsOhms_.freqs = ohms.freqs;
    loadsOhms_.resistances.assign(n, 0.0);
    loadsOhms_.reactances.assign(n, 0.0);
    for (size_t i = 0; i < n && i < ohms.resistances.size(); ++i)
        loadsOhms_.resistances[i] = ohms.resistances[i];
    for (size_t i = 0; i < n && i < ohms.reactances.size(); ++i)
        loadsOhms_.reactances[i] = ohms.reactances[i];
    loadsZ0_ = z0;
    haveLoadsOhms_ = true;
}

bool DataSetStore::HasLoadsFor(double z0) const {
    // The same Z0 to the bit: with another one the normalised set times
    // that Z0 is what the loads are in it.
    return haveLoadsOhms_ && z0 == loadsZ0_;
}

namespace {
// Expects `target` already sized to ohms.freqs.size() by Resize. Where a resistance or reactance
// list is shorter than the frequencies, those points are written as 0.0 / z0.
void WriteColumn(DataSet& target, const DataSet& ohms, double z0) {
    const size_t n = ohms.freqs.size();
    for (size_t i = 0; i < n; ++i) {
        target.freqs[i] = ohms.freqs[i];
        target.resistances[i] = i < ohms.resistances.size() ? ohms.resistances[i] / z0 : 0.0 / z0;
        target.reactances[i] = i < ohms.reactances.size() ? ohms.reactances[i] / z0 : 0.0 / z0;
    }
}
}  // namespace

void DataSetStore::AddValueToArrays(const DataSet& ohms, double z0) {
    const size_t set = sets_.size();
    // The new set's length becomes every set's length: appending 3 points to sets of 5 truncates
    // those sets to 3.
    Resize(ohms.freqs.size(), set + 1);
    WriteColumn(sets_[set], ohms, z0);
    if (set == 0) KeepLoads(ohms, z0);
}

void DataSetStore::SetDataArraysForSet(int set, const DataSet& ohms, double z0) {
    // A negative index changes nothing. Otherwise, resizing to set + 1 drops the sets above and
    // creates any missing ones below, filled with 0.
    if (set < 0) return;
    Resize(ohms.freqs.size(), static_cast<size_t>(set) + 1);
    WriteColumn(sets_[static_cast<size_t>(set)], ohms, z0);
    if (set == 0) KeepLoads(ohms, z0);
}

void DataSetStore::GetDataArraysForSet(int set, DataSet& ohms, double z0) const {
    if (set < 0 || set > HighestSet()) {
        ohms.clear();
        return;
    }
    // Only an unchanged Z0 hands back the kept ohms; with another Z0 the normalised values are
    // scaled, as for every other set.
    if (set == 0 && HasLoadsFor(z0)) {
        ohms = loadsOhms_;
        return;
    }
    const DataSet& s = sets_[static_cast<size_t>(set)];
    ohms.freqs.resize(points_);
    ohms.resistances.resize(points_);
    ohms.reactances.resize(points_);
    for (size_t i = 0; i < points_; ++i) {
        ohms.freqs[i] = s.freqs[i];
        ohms.resistances[i] = s.resistances[i] * z0;
        ohms.reactances[i] = s.reactances[i] * z0;
    }
}

void DataSetStore::PointOhms(int set, size_t point, double z0, double& resistance,
                             double& reactance) const {
    if (set == 0 && HasLoadsFor(z0)) {
        resistance = loadsOhms_.resistances[point];
        reactance = loadsOhms_.reactances[point];
        return;
    }
    const DataSet& s = sets_[static_cast<size_t>(set)];
    resistance = s.resistances[point] * z0;
    reactance = s.reactances[point] * z0;
}

DataSet& DataSetStore::PrepareSetForWrite(int set) {
    const size_t needed = static_cast<size_t>(set) + 1;
    if (sets_.size() < needed) Resize(points_, needed);
    // The caller overwrites set 0 in place, so the kept ohms would no longer match it. Dropping
    // them makes reads scale the new values instead.
    if (set == 0) haveLoadsOhms_ = false;
    return sets_[static_cast<size_t>(set)];
}

void DataSetStore::DropSetsAbove(int set) {
    const size_t keep = set < 0 ? 0 : static_cast<size_t>(set) + 1;
    if (sets_.size() > keep) sets_.resize(keep);
    if (sets_.empty()) points_ = 0;
}

}  // namespace vantorel
