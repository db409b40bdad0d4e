#pragma once

#include "chart/painter.h"

// The colour of a previewed proposal of the matching assistant, on the
// chart and in the band plot: neither the selected step's red nor the
// previous step's blue.
inline constexpr vantorel::Rgb kProposalPreviewColor{230, 120, 0};
