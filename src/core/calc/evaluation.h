#pragma once

#include <cstddef>

#include "calc/data_set_store.h"
#include "calc/element.h"

namespace vantorel {

// Applies one element to n points that are
// stored normalised to z0. Each point is taken into ohms (normalised * z0),
// transformed by the element's formula at its own frequency and divided by
// z0 again, exactly as reading a set from the store, transforming it and
// writing it back would do, so the results agree to the bit with a
// point-by-point evaluation. A code that names no kind passes the points
// through.
// The kind is chosen once per call, not once per point, and nothing is
// allocated.
void EvaluateStep(const Element& element, double z0, const double* freqs, const double* inR,
                  const double* inX, double* outR, double* outX, size_t n);

// Computes set index + 1 of the store from set index with the given element.
// Sets above index + 1 are kept (their buffers serve the next steps); the
// caller drops those the chain no longer reaches. Returns false, leaving the
// store untouched, when the store has no set index (no loads stored yet).
bool ComputeStep(DataSetStore& store, int index, const Element& element, double z0);

}  // namespace vantorel
