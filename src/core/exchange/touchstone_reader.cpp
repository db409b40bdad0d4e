#include "exchange/touchstone_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "exchange/network_values.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::vector<std::string_view> SplitBlanks(std::string_view s) {
    std::vector<std::string_view> tokens;
    size_t pos = 0;
    while (true) {
        pos = s.find_first_not_of(" \t", pos);
        if (pos == std::string_view::npos) break;
        size_t end = s.find_first_of(" \t", pos);
        if (end == std::string_view::npos) end = s.size();
        tokens.push_back(s.substr(pos, end - pos));
        pos = end;
    }
    return tokens;
}

std::string NotANumber(std::string_view token) {
    if (token.find(',') != std::string_view::npos)
        return "'" + std::string(token) + "' has a decimal comma; numbers need a point";
    return "'" + std::string(token) + "' is not a number";
}

struct Options {
    double unitHz = 1e9;
    char parameter = 'S';
    ValueFormat format = ValueFormat::MagnitudeAngle;
    double reference = 50;
    std::string unit = "GHz";
    std::string format_text = "MA";
};

// Returns an error reason, empty on success.
std::string ParseOptionLine(std::string_view body, Options& o) {
    bool unitSeen = false;
    bool parameterSeen = false;
    bool formatSeen = false;
    bool referenceSeen = false;
    const std::vector<std::string_view> tokens = SplitBlanks(body);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string t = Lower(tokens[i]);
        const auto once = [&](bool& seen, const char* what) -> std::string {
            if (seen) return std::string("two ") + what + " in the option line";
            seen = true;
            return {};
        };
        std::string problem;
        if (t == "hz" || t == "khz" || t == "mhz" || t == "ghz") {
            problem = once(unitSeen, "frequency units");
            o.unitHz = t == "hz" ? 1 : t == "khz" ? 1e3 : t == "mhz" ? 1e6 : 1e9;
            o.unit = t == "hz" ? "Hz" : t == "khz" ? "kHz" : t == "mhz" ? "MHz" : "GHz";
        } else if (t == "s" || t == "y" || t == "z") {
            problem = once(parameterSeen, "parameters");
            o.parameter = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
        } else if (t == "g" || t == "h") {
            return std::string(1,
                               static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])))) +
                   " parameters describe two-port networks; a one-port file holds S, Y or Z";
        } else if (t == "ri" || t == "ma" || t == "db") {
            problem = once(formatSeen, "formats");
            o.format = t == "ri"   ? ValueFormat::RealImaginary
                       : t == "ma" ? ValueFormat::MagnitudeAngle
                                   : ValueFormat::DecibelAngle;
            o.format_text = t == "ri" ? "RI" : t == "ma" ? "MA" : "DB";
        } else if (t == "r") {
            problem = once(referenceSeen, "reference resistances");
            if (i + 1 == tokens.size()) return "R without a reference resistance";
            double r = 0;
            if (!ReadDecimal(tokens[i + 1], r))
                return "reference resistance " + NotANumber(tokens[i + 1]);
            if (!(r > 0)) return "the reference resistance must be positive";
            o.reference = r;
            ++i;
        } else {
            return "unknown option '" + std::string(tokens[i]) + "'";
        }
        if (!problem.empty()) return problem;
    }
    return {};
}

// The value of [Reference]; returns an error reason, empty on success.
std::string ParseReference(std::string_view text, std::optional<double>& reference) {
    const std::vector<std::string_view> values = SplitBlanks(text);
    double r = 0;
    if (values.size() != 1) return "[Reference] of a one-port file holds one resistance";
    if (!ReadDecimal(values[0], r)) return "[Reference] " + NotANumber(values[0]);
    if (!(r > 0)) return "the reference resistance must be positive";
    reference = r;
    return {};
}

// The impedance of one data line's pair of values; false when they give
// none the document can hold (an exact open, infinite resistance with no
// reactance, is one it can).
bool ToImpedance(const Options& o, bool version2, double reference, double a, double b, double& r,
                 double& x) {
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

// The first `max` blank-separated tokens of a data line and how many there
// are in all; no allocation, as it runs once for every line of a sweep.
size_t DataTokens(std::string_view s, std::string_view* tokens, size_t max) {
    size_t count = 0;
    size_t pos = 0;
    while (true) {
        pos = s.find_first_not_of(" \t", pos);
        if (pos == std::string_view::npos) return count;
        size_t end = s.find_first_of(" \t", pos);
        if (end == std::string_view::npos) end = s.size();
        if (count < max) tokens[count] = s.substr(pos, end - pos);
        ++count;
        pos = end;
    }
}

}  // namespace

ImportResult ParseTouchstone(std::string_view text, const PointSelection& keep, size_t limit,
                             std::stop_token stop) {
    ImportResult result;
    Options o;
    bool optionSeen = false;
    bool version2 = false;
    bool anythingSeen = false;
    bool portsSeen = false;
    bool inNetworkData = false;
    bool ended = false;
    bool inInformation = false;
    size_t referencePendingLine = 0;
    std::optional<double> reference2;
    std::optional<long long> expectedCount;
    size_t expectedCountLine = 0;
    PointCollector points(result.data, keep, limit);
    double previousFreq = 0;
    size_t previousLine = 0;

    const auto fail = [&](size_t line, std::string reason) {
        result.ok = false;
        result.error = {line, std::move(reason)};
        return false;
    };

    const bool read = ForEachLine(text, [&](size_t n, std::string_view line) {
        if (n % kLinesBetweenStopChecks == 0 && stop.stop_requested())
            return fail(0, std::string(kReadingStopped));
        const size_t bang = line.find('!');
        if (bang != std::string_view::npos) line = line.substr(0, bang);
        line = TrimBlanks(line);
        if (line.empty() || ended) return true;

        if (line[0] == '[') {
            const size_t close = line.find(']');
            if (close == std::string_view::npos)
                return fail(n, "a keyword without its closing ']'");
            const std::string keyword = Lower(line.substr(1, close - 1));
            const std::string_view rest = TrimBlanks(line.substr(close + 1));
            if (inInformation) {
                if (keyword == "end information") inInformation = false;
                return true;
            }
            if (keyword == "version") {
                if (anythingSeen) return fail(n, "[Version] must come before everything else");
                double v = 0;
                if (!ReadDecimal(rest, v) || v < 2 || v >= 3)
                    return fail(n, "version '" + std::string(rest) + "' is not supported (2.0 is)");
                version2 = true;
                anythingSeen = true;
                return true;
            }
            anythingSeen = true;
            if (!version2)
                return fail(n, "keyword [" + std::string(line.substr(1, close - 1)) +
                                   "] in a file without [Version] 2.0");
            if (keyword == "number of ports") {
                double ports = 0;
                if (!ReadDecimal(rest, ports)) return fail(n, "[Number of Ports] needs a number");
                if (ports != 1)
                    return fail(n, "a " + std::string(rest) +
                                       "-port file; only one-port data describe a load");
                portsSeen = true;
            } else if (keyword == "number of frequencies") {
                double count = 0;
                if (!ReadDecimal(rest, count) || count < 1 || count != std::floor(count) ||
                    count > 1e15)
                    return fail(n, "[Number of Frequencies] needs a whole number above 0");
                expectedCount = static_cast<long long>(count);
                expectedCountLine = n;
            } else if (keyword == "reference") {
                // Each point is converted as it is read, with the reference
                // in force.
                if (result.data.pointCount > 0)
                    return fail(n, "[Reference] must come before the network data");
                if (rest.empty()) {
                    referencePendingLine = n;
                    return true;
                }
                const std::string problem = ParseReference(rest, reference2);
                if (!problem.empty()) return fail(n, problem);
            } else if (keyword == "matrix format") {
                const std::string m = Lower(rest);
                if (m != "full" && m != "lower" && m != "upper")
                    return fail(n, "[Matrix Format] must be Full, Lower or Upper");
            } else if (keyword == "begin information") {
                inInformation = true;
            } else if (keyword == "network data") {
                if (!portsSeen) return fail(n, "[Number of Ports] must come before [Network Data]");
                inNetworkData = true;
            } else if (keyword == "end") {
                ended = true;
            } else if (keyword == "two-port data order" || keyword == "mixed-mode order" ||
                       keyword == "noise data" || keyword == "number of noise frequencies") {
                return fail(n, "[" + std::string(line.substr(1, close - 1)) +
                                   "] has no meaning for a one-port file");
            } else {
                return fail(n, "unknown keyword [" + std::string(line.substr(1, close - 1)) + "]");
            }
            return true;
        }
        if (inInformation) return true;

        if (referencePendingLine != 0) {
            // [Reference] may give its value on the next line.
            const std::string problem = ParseReference(line, reference2);
            if (!problem.empty()) return fail(n, problem);
            referencePendingLine = 0;
            return true;
        }

        if (line[0] == '#') {
            anythingSeen = true;
            if (optionSeen) return true;  // only the first option line counts
            if (result.data.pointCount > 0)
                return fail(n, "the option line must come before the data");
            const std::string problem = ParseOptionLine(line.substr(1), o);
            if (!problem.empty()) return fail(n, problem);
            optionSeen = true;
            return true;
        }

        anythingSeen = true;
        if (version2 && !inNetworkData) return fail(n, "data before [Network Data]");
        std::string_view tokens[3];
        const size_t count = DataTokens(line, tokens, 3);
        double values[3] = {};
        for (size_t k = 0; k < count && k < 3; ++k) {
            if (!ReadDecimal(tokens[k], values[k])) return fail(n, NotANumber(tokens[k]));
        }
        if (count < 3)
            return fail(n, "a value is missing: a one-port line holds a frequency and two values");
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
        const double reference = version2 && reference2 ? *reference2 : o.reference;
        double r = 0;
        double x = 0;
        if (!ToImpedance(o, version2, reference, values[1], values[2], r, x))
            return fail(n,
                        "the values give no finite impedance (numbers beyond the range of a "
                        "double, or no point of the chart)");
        points.Add(freqMHz, r, x);
        previousFreq = freqMHz;
        previousLine = n;
        return true;
    });
    if (!read) {
        // A refused file hands over nothing of what was read before.
        result.data = {};
        return result;
    }

    if (referencePendingLine != 0)
        return {false, {referencePendingLine, "[Reference] without a value"}, {}};
    if (version2 && !inNetworkData)
        return {false, {0, "no [Network Data] in a version 2.0 file"}, {}};
    const size_t pointCount = result.data.pointCount;
    if (pointCount == 0) return {false, {0, "no data lines: the file holds no loads"}, {}};
    if (expectedCount && static_cast<unsigned long long>(*expectedCount) != pointCount)
        return {
            false,
            {expectedCountLine, "[Number of Frequencies] says " + std::to_string(*expectedCount) +
                                    " but the file holds " + std::to_string(pointCount)},
            {}};

    result.ok = true;
    result.data.kind = version2 ? LoadFileKind::Touchstone2 : LoadFileKind::Touchstone1;
    result.data.referenceOhms = version2 && reference2 ? *reference2 : o.reference;
    result.data.unit = o.unit;
    result.data.parameter = std::string(1, o.parameter);
    result.data.format = o.format_text;
    return result;
}

}  // namespace vantorel
