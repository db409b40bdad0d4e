#pragma once

#include <string>
#include <string_view>

namespace vantorel {

// Text for values that are not finite, the same wherever a number is shown:
// tables, readout, editors, printout and the command-line tool.
inline constexpr std::string_view kInfinityText = "inf";
inline constexpr std::string_view kNanText = "nan";

// Formats v with a digit mask such as "###.0000" or "-#####.000".
// '#' is a digit shown only where significant, '0' a digit always shown,
// '.' the decimal point. The count of '0's after the point is the number of
// decimals (rounded); integer digits beyond the mask are all shown. A
// negative value always shows its minus sign, with or without a leading '-'
// in the mask: a mask without one would show R = -0.5 as ".5000", which
// reads as a positive resistance. With only '#' before the point a magnitude
// below 1 has no leading zero (0.5 with "###.00000" is ".50000"). A value
// that rounds to zero never shows a sign. Non-finite values show as "inf",
// "-inf" and "nan".
std::string FormatMask(double v, std::string_view mask);

// The shortest decimal text that reads back to the same double, in plain
// notation for everyday magnitudes ("14.2", "100", "0.25") and exponent
// form ("1.5e+20", "2e-07") outside 1e-5 <= |v| < 1e15. Negative zero is
// "0"; non-finite values are "inf", "-inf", "nan". Never locale-dependent.
std::string GeneralNumberText(double v);

// Lenient reading: optional leading white space, optional sign, digits with
// an optional point and exponent, in the C locale; the number formed by the
// leading characters is returned and anything else reads as 0
// ("50 ohms" -> 50, "j10" -> 0, "" -> 0, " 14.2" -> 14.2). Magnitudes beyond
// the double range read as +-infinity or 0, as the digits say.
double LenientRead(std::string_view text);

// A result for a person to read: a quantity in its SI unit written with an
// engineering prefix (f p n µ m k M G T) and `significantDigits` significant
// digits, trailing zeros kept so neighbouring values line up: "2.400 nH",
// "100.0 pF", "1.500 µH", "47.00 kΩ". Zero is "0 <unit>"; non-finite values
// are "inf", "-inf" or "nan" before the unit. Exact values stay in files,
// CSV and tooltips; this is for labels, summaries and readouts only.
std::string EngineeringText(double siValue, std::string_view unit, int significantDigits = 4);

// The same for the units the chain stores: picofarads and microhenries.
std::string CapacitanceText(double pF, int significantDigits = 4);
std::string InductanceText(double uH, int significantDigits = 4);
// And for frequencies, which the chain stores in MHz: "2.450 GHz".
std::string FrequencyText(double fMHz, int significantDigits = 4);

}  // namespace vantorel
