#pragma once

namespace vantorel {

// The core is built for the x86-64 baseline, so its arithmetic runs as
// legacy SSE code, and that runs several times slower (seven times for the
// matching assistant, measured) while the upper halves of the AVX
// registers are left dirty by code that did not clear them on its way out,
// as parts of the GUI toolkit do. Long loops entered from such code call
// this first; it costs a few cycles, and nothing on other machines.
void ClearUpperVectorState();

}  // namespace vantorel
