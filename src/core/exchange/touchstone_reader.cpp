#include "exchange/touchstone_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "exchange/network_values.h"
#include "exchange/touchstone_syntax.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

// The impedance of one data line's pair of values; false when they give
// none the document can hold (an exact open, infinite resistance with no
// reactance, is one it can).
bool ToImpedance(const TouchstoneOptions& o, bool version2, double reference, double a, double b,
                 double& r, double& x) {
    if (o.parameter == 'S') {
        if (o.format == ValueFormat::RealImaginary) {
            ImpedanceFromReflection(a, b, reference, r, x);
        } else {
            const double magnitude =
                o.format == ValueFormat::DecibelAngle ? std::pow(10.0, a / 20.0) : a;
            ImpedanceFromPolarReflection(magnitude, b, reference, r, x);
        }
    } else {
        double re = 0;
        double im = 0;
        PairToComplex(o.format, a, b, re, im);
        if (o.parameter == 'Z') {
            // Version 1.x holds z = Z / R; version 2.x holds Z itself.
            r = version2 ? re : re * o.reference;
            x = version2 ? im : im * o.reference;
        } else {
            // Version 1.x holds y = Y R; version 2.x holds Y in siemens.
            ImpedanceFromAdmittance(re, im, r, x);
            if (!version2) {
                r *= o.reference;
                x *= o.reference;
            }
        }
    }
    const bool open = r == std::numeric_limits<double>::infinity() && x == 0;
    return open || (std::isfinite(r) && std::isfinite(x));
}

// The reference S data are relative to: [Reference] in 2.x, else R.
double ReferenceOf(const TouchstoneScanner& scanner) {
    return scanner.Version2() && !scanner.References().empty() ? scanner.References()[0]
                                                               : scanner.Options().reference;
}

}  // namespace

ImportResult ParseTouchstone(std::string_view text, const PointSelection& keep, size_t limit,
                             std::stop_token stop) {
    ImportResult result;
    TouchstoneScanner scanner(1);
    PointCollector points(result.data, keep, limit);
    double previousFreq = 0;
    size_t previousLine = 0;

    const auto fail = [&](size_t line, std::string reason) {
        result.ok = false;
        result.error = {line, std::move(reason)};
        return false;
    };

    const bool read = ForEachLine(text, [&](size_t n, std::string_view raw) {
        if (n % kLinesBetweenStopChecks == 0 && stop.stop_requested())
            return fail(0, std::string(kReadingStopped));
        ScannedLine line;
        if (!scanner.Scan(n, raw, line, result.error)) return false;
        if (line.role == ScannedLine::Role::kKeyword) {
            if (line.keyword == "network data") return true;
            if (line.keyword == "two-port data order" || line.keyword == "mixed-mode order" ||
                line.keyword == "noise data" || line.keyword == "number of noise frequencies")
                return fail(n,
                            "[" + std::string(line.name) + "] has no meaning for a one-port file");
            return fail(n, "unknown keyword [" + std::string(line.name) + "]");
        }
        if (line.role != ScannedLine::Role::kData) return true;

        scanner.NoteData();
        const TouchstoneOptions& o = scanner.Options();
        std::string_view tokens[3];
        const size_t count = DataTokens(line.text, tokens, 3);
        double values[3] = {};
        for (size_t k = 0; k < count && k < 3; ++k) {
            if (!ReadDecimal(tokens[k], values[k])) return fail(n, NotANumber(tokens[k]));
        }
        if (count < 3)
            return fail(n, "a value is missing: a one-port line holds a frequency and two values");
        // A two-port's line (frequency and four pairs) is the likeliest
        // mistake: an .s2p opened as loads.
        if (count == 9)
            return fail(n,
                        "9 values: two-port data, which joins the chain as a measured two-port "
                        "(Tools > Add Two-Port..., vantorel-cli add --s2p) rather than as loads");
        if (count > 3)
            return fail(n, std::to_string(count) +
                               " values: a one-port line holds a frequency and two values");
        const double freqMHz = FrequencyToMHz(values[0], o.unitHz);
        if (values[0] < 0) return fail(n, "a negative frequency");
        if (!std::isfinite(freqMHz)) return fail(n, "the frequency is out of range");
        if (result.data.pointCount > 0 && freqMHz < previousFreq)
            return fail(n, "frequency " + GeneralNumberText(values[0]) +
                               " is lower than the one on line " + std::to_string(previousLine) +
                               "; frequencies must increase");
        const double reference = ReferenceOf(scanner);
        double r = 0;
        double x = 0;
        if (!ToImpedance(o, scanner.Version2(), reference, values[1], values[2], r, x))
            return fail(n,
                        "the values give no finite impedance (numbers beyond the range of a "
                        "double, or no point of the chart)");
        points.Add(freqMHz, r, x);
        previousFreq = freqMHz;
        previousLine = n;
        return true;
    });
    if (!read || !scanner.Finish(result.data.pointCount, result.error)) {
        // A refused file hands over nothing of what was read before.
        result.ok = false;
        result.data = {};
        return result;
    }

    const TouchstoneOptions& o = scanner.Options();
    result.ok = true;
    result.data.kind = scanner.Version2() ? LoadFileKind::Touchstone2 : LoadFileKind::Touchstone1;
    result.data.referenceOhms = ReferenceOf(scanner);
    result.data.unit = o.unit;
    result.data.parameter = std::string(1, o.parameter);
    result.data.format = o.formatText;
    return result;
}

}  // namespace vantorel
