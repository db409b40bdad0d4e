#pragma once

#include <functional>
#include <string>

#include "calc/data_set.h"
#include "calc/element.h"
#include "calc/two_port.h"

// Loads measured through a fixture (a cable, an adapter, a test board)
// turned into the loads at its far side.
namespace vantorel {

// S of the fixture at fMHz against `referenceOhms`, port 1 on the load's
// side and port 2 where the loads were measured; false where the fixture
// has no value (outside its table).
using FixtureS = std::function<bool(double fMHz, SParameters& s)>;

// Each measured load Zm (ohms) becomes the load behind the fixture:
// gammaM = (Zm - R) / (Zm + R), gammaL = (gammaM - S22) / (S21 S12 + S11
// (gammaM - S22)), ZL = R (1 + gammaL) / (1 - gammaL). False, with a reason
// naming the frequency and `loads` untouched, where the fixture has no
// value, passes nothing (S21 S12 = 0: its far side is unknowable), or a
// load comes out not finite.
bool RemoveFixture(const DataSet& measured, const FixtureS& fixture, double referenceOhms,
                   DataSet& loads, std::string& error);

// A measured two-port as a fixture: interpolated in its table, its ports
// swapped when `reversed` (loads measured at port 1).
bool RemoveTwoPort(const DataSet& measured, const TwoPortTable& table, bool reversed,
                   DataSet& loads, std::string& error);

// A port extension: `lengthM` metres of a line of zl ohms on cable `line`
// (ideal: lossless in free space) between the loads and the measuring port.
bool RemoveLine(const DataSet& measured, double zl, double lengthM, const LineProperties& line,
                DataSet& loads, std::string& error);

}  // namespace vantorel
