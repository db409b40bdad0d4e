#include "exchange/touchstone_syntax.h"

#include <cctype>
#include <cmath>

#include "exchange/imported_loads.h"

namespace vantorel {

std::string LowerAscii(std::string_view s) {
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

std::string NotANumber(std::string_view token) {
    if (token.find(',') != std::string_view::npos)
        return "'" + std::string(token) + "' has a decimal comma; numbers need a point";
    return "'" + std::string(token) + "' is not a number";
}

std::string ParseOptionLine(std::string_view body, TouchstoneOptions& o, int ports) {
    bool unitSeen = false;
    bool parameterSeen = false;
    bool formatSeen = false;
    bool referenceSeen = false;
    const std::vector<std::string_view> tokens = SplitBlanks(body);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string t = LowerAscii(tokens[i]);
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
            const std::string name(
                1, static_cast<char>(std::toupper(static_cast<unsigned char>(t[0]))));
            if (ports == 1)
                return name +
                       " parameters describe two-port networks; a one-port file holds S, Y or Z";
            return name + " parameters are not read; a two-port file must hold S, Y or Z";
        } else if (t == "ri" || t == "ma" || t == "db") {
            problem = once(formatSeen, "formats");
            o.format = t == "ri"   ? ValueFormat::RealImaginary
                       : t == "ma" ? ValueFormat::MagnitudeAngle
                                   : ValueFormat::DecibelAngle;
            o.formatText = t == "ri" ? "RI" : t == "ma" ? "MA" : "DB";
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

std::string ParseReferenceValues(std::string_view text, int ports, std::vector<double>& values) {
    const std::vector<std::string_view> tokens = SplitBlanks(text);
    if (ports == 1 && tokens.size() != 1)
        return "[Reference] of a one-port file holds one resistance";
    if (ports != 1 && (tokens.empty() || tokens.size() > static_cast<size_t>(ports)))
        return "[Reference] of a two-port file holds one resistance or one for each port";
    values.clear();
    for (const std::string_view token : tokens) {
        double r = 0;
        if (!ReadDecimal(token, r)) return "[Reference] " + NotANumber(token);
        if (!(r > 0)) return "the reference resistance must be positive";
        values.push_back(r);
    }
    return {};
}

std::string CheckVersion2(std::string_view rest) {
    double v = 0;
    if (!ReadDecimal(rest, v) || v < 2 || v >= 3)
        return "version '" + std::string(rest) + "' is not supported (2.0 is)";
    return {};
}

std::string ParseFrequencyCount(std::string_view rest, std::optional<long long>& count) {
    double value = 0;
    if (!ReadDecimal(rest, value) || value < 1 || value != std::floor(value) || value > 1e15)
        return "[Number of Frequencies] needs a whole number above 0";
    count = static_cast<long long>(value);
    return {};
}

std::string MatrixFormat(std::string_view rest) {
    std::string m = LowerAscii(rest);
    if (m != "full" && m != "lower" && m != "upper") return {};
    return m;
}

bool TouchstoneScanner::Scan(size_t n, std::string_view line, ScannedLine& out,
                             ImportError& error) {
    const auto fail = [&](size_t at, std::string reason) {
        error = {at, std::move(reason)};
        return false;
    };
    out = {};
    const size_t bang = line.find('!');
    if (bang != std::string_view::npos) line = line.substr(0, bang);
    line = TrimBlanks(line);
    out.text = line;
    if (line.empty() || ended_) return true;

    if (line[0] == '[') {
        const size_t close = line.find(']');
        if (close == std::string_view::npos) return fail(n, "a keyword without its closing ']'");
        const std::string_view name = line.substr(1, close - 1);
        const std::string keyword = LowerAscii(name);
        const std::string_view rest = TrimBlanks(line.substr(close + 1));
        if (inInformation_) {
            if (keyword == "end information") inInformation_ = false;
            return true;
        }
        if (keyword == "version") {
            if (anythingSeen_) return fail(n, "[Version] must come before everything else");
            const std::string problem = CheckVersion2(rest);
            if (!problem.empty()) return fail(n, problem);
            version2_ = true;
            anythingSeen_ = true;
            return true;
        }
        anythingSeen_ = true;
        if (!version2_)
            return fail(n, "keyword [" + std::string(name) + "] in a file without [Version] 2.0");
        if (keyword == "number of ports") {
            double ports = 0;
            if (!ReadDecimal(rest, ports)) return fail(n, "[Number of Ports] needs a number");
            if (ports != ports_) {
                if (ports_ == 1)
                    return fail(n, "a " + std::string(rest) +
                                       "-port file; only one-port data describe a load");
                return fail(n, "a " + std::string(rest) + "-port file; a two-port file has 2");
            }
            portsSeen_ = true;
        } else if (keyword == "number of frequencies") {
            const std::string problem = ParseFrequencyCount(rest, expectedCount_);
            if (!problem.empty()) return fail(n, problem);
            expectedCountLine_ = n;
        } else if (keyword == "reference") {
            // Each point is converted as it is read, with the references in
            // force.
            if (dataSeen_) return fail(n, "[Reference] must come before the network data");
            if (rest.empty()) {
                referencePendingLine_ = n;
                return true;
            }
            const std::string problem = ParseReferenceValues(rest, ports_, references_);
            if (!problem.empty()) return fail(n, problem);
        } else if (keyword == "matrix format") {
            // A two-port record's length depends on it.
            if (dataSeen_ && ports_ > 1)
                return fail(n, "[Matrix Format] must come before the network data");
            matrix_ = MatrixFormat(rest);
            if (matrix_.empty()) return fail(n, "[Matrix Format] must be Full, Lower or Upper");
        } else if (keyword == "begin information") {
            inInformation_ = true;
        } else if (keyword == "end") {
            ended_ = true;
        } else {
            if (keyword == "network data") {
                if (!portsSeen_)
                    return fail(n, "[Number of Ports] must come before [Network Data]");
                inNetworkData_ = true;
            }
            out.role = ScannedLine::Role::kKeyword;
            out.keyword = keyword;
            out.name = name;
            out.rest = rest;
        }
        return true;
    }
    if (inInformation_) return true;

    if (referencePendingLine_ != 0) {
        // [Reference] may give its values on the next line.
        const std::string problem = ParseReferenceValues(line, ports_, references_);
        if (!problem.empty()) return fail(n, problem);
        referencePendingLine_ = 0;
        return true;
    }

    if (line[0] == '#') {
        anythingSeen_ = true;
        if (optionSeen_) return true;  // only the first option line counts
        if (dataSeen_) return fail(n, "the option line must come before the data");
        const std::string problem = ParseOptionLine(line.substr(1), options_, ports_);
        if (!problem.empty()) return fail(n, problem);
        optionSeen_ = true;
        return true;
    }

    anythingSeen_ = true;
    if (version2_ && !inNetworkData_) return fail(n, "data before [Network Data]");
    out.role = ScannedLine::Role::kData;
    return true;
}

bool TouchstoneScanner::Finish(size_t frequencies, ImportError& error) const {
    if (referencePendingLine_ != 0) {
        error = {referencePendingLine_, "[Reference] without a value"};
        return false;
    }
    if (version2_ && !inNetworkData_) {
        error = {0, "no [Network Data] in a version 2.0 file"};
        return false;
    }
    if (frequencies == 0) {
        error = {0, ports_ == 1 ? "no data lines: the file holds no loads"
                                : "no data lines: the file holds no two-port"};
        return false;
    }
    if (expectedCount_ && static_cast<unsigned long long>(*expectedCount_) != frequencies) {
        error = {expectedCountLine_, "[Number of Frequencies] says " +
                                         std::to_string(*expectedCount_) + " but the file holds " +
                                         std::to_string(frequencies)};
        return false;
    }
    return true;
}

}  // namespace vantorel
