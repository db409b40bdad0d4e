#pragma once

#include <string>
#include <string_view>

#include <vector>

#include "calc/data_set_store.h"
#include "calc/element.h"

namespace vantorel {

// The comment line of an exported step: the program, the document's file
// name (without folders) and the step.
std::string TouchstoneComment(std::string_view documentPath, int step, int elementCount);

// One-port Touchstone 1.1 text of step `step` of `store` (normalised values):
// a comment line (valid UTF-8 on one line, whatever `comment` holds),
// "# MHz S RI R <z0>", then frequency and the reflection coefficient against
// z0 in increasing frequency, every number at full precision (the shortest
// text that reads back to the same double). An open circuit (+inf
// resistance) is 1 + j0. False with a reason, and nothing the importer would
// refuse written, when z0 is not a positive number, the store has no such
// step or no points, or a point has a negative frequency or no finite
// reflection coefficient.
bool TouchstoneText(const DataSetStore& store, int step, double z0, std::string_view comment,
                    std::string& text, std::string& error);

// The comment line of an exported network: the program, the document's file
// name and the steps the network spans.
std::string NetworkComment(std::string_view documentPath, int fromStep, int toStep);

// Two-port Touchstone 1.1 text of elements fromStep + 1 to toStep of
// `chain` (steps as the results table counts them: the network that takes
// step fromStep to step toStep): a comment line, "# MHz S RI R <z0>", then
// per frequency "f S11 S21 S12 S22" as real and imaginary parts, port 1 on
// the load side and port 2 on the generator side, at `freqsMHz` in
// increasing order with each frequency once, every number at full
// precision. False with a reason when z0 is no positive number, the steps
// are not 0 <= fromStep <= toStep <= chain size, there is no frequency, a
// frequency is negative or not finite, or the network has no finite
// S-parameters at one of them (an element without a value there).
bool NetworkTouchstoneText(const std::vector<Element>& chain, int fromStep, int toStep,
                           std::vector<double> freqsMHz, double z0, std::string_view comment,
                           std::string& text, std::string& error);

}  // namespace vantorel
