#pragma once

#include <string>
#include <string_view>

#include "calc/data_set_store.h"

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

}  // namespace vantorel
