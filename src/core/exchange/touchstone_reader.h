#pragma once

#include <stop_token>
#include <string_view>

#include "exchange/imported_loads.h"

namespace vantorel {

// Reads one-port Touchstone data (versions 1.x and 2.x) from decoded text
// into loads in ohms, or refuses the whole text with the line and reason.
//
// Rules, beyond the plain format:
// - Option line "# <unit> <parameter> <format> R <n>": tokens in any order
//   and letter case, each at most once; only the first option line counts.
//   G and H parameters, an unknown token, a reference that is not a positive
//   number, and an option line after the first data line are refused.
// - Without an option line: GHz, S, MA, R 50.
// - S data are converted with the file's own reference ([Reference] in 2.x,
//   else R). Z and Y data are normalised to R in version 1.x and absolute
//   (ohms, siemens) in version 2.x, where R and [Reference] do not apply.
// - Frequencies must not decrease; equal neighbours are kept (segmented
//   sweeps repeat their band edges). A negative frequency is refused.
// - A data line holds exactly three numbers; a decimal comma is named.
// - Version 2.x: [Version] first; [Number of Ports] 1 before
//   [Network Data]; [Number of Frequencies] must match the data when given;
//   [Reference] before the data; [Matrix Format] and
//   [Begin Information]...[End Information] are
//   accepted; noise, mixed-mode and two-port keywords are refused; lines
//   after [End] are ignored.
// - A file without any data line is refused.
// Every point is checked; those `keep` selects are stored, at most `limit`
// (see PointCollector). Once `stop` fires, the reading ends, refused with
// kReadingStopped.
ImportResult ParseTouchstone(std::string_view text, const PointSelection& keep = {},
                             size_t limit = kStoreAllPoints, std::stop_token stop = {});

}  // namespace vantorel
