#pragma once

namespace vantorel {

// The two popups of the document window as the chart, the readout and the
// results table read them. The enumerators are the popups' indices; a code
// without a name (from a caller that passes through a stored or typed
// number) keeps its value, and each reader says what it makes of it.
enum class ChartType : int { Impedance = 0, Admittance = 1 };
enum class ValueType : int { Absolute = 0, Normalized = 1 };

}  // namespace vantorel
