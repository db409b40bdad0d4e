#include "exchange/two_port_reader.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "exchange/load_file.h"
#include "exchange/network_values.h"
#include "exchange/touchstone_syntax.h"
#include "io/utf8.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

// A frequency and up to four pairs.
constexpr size_t kMaxRecordValues = 9;

bool IsFinite(const SParameters& s) {
    const auto finite = [](Complex c) {
        return std::isfinite(c.real()) && std::isfinite(c.imag());
    };
    return finite(s.s11) && finite(s.s21) && finite(s.s12) && finite(s.s22);
}

// Above this (the 1e6 its refusal names) an S-parameter's magnitude is no
// network's, 120 dB of gain: a fault in the file, whose products would
// overflow in the chain.
constexpr double kMaxSMagnitude = 1e6;

// The first of S11, S21, S12, S22 whose magnitude is above the largest read,
// and that magnitude; 0 when none is.
int TooLargeS(const SParameters& s, double& magnitude) {
    const Complex values[4] = {s.s11, s.s21, s.s12, s.s22};
    for (int k = 0; k < 4; ++k) {
        magnitude = std::abs(values[k]);
        if (magnitude > kMaxSMagnitude) return k + 1;
    }
    return 0;
}

// How the pairs of a record map onto the matrix.
struct RecordLayout {
    std::string matrix = "full";
    bool order12First = false;  // N12 before N21 (2.x "12_21")

    size_t Pairs() const { return matrix == "full" ? 4 : 3; }
    size_t Values() const { return 1 + 2 * Pairs(); }
};

// The matrix of a complete record's pairs, as the file holds it (S, Z or
// Y; normalised or not).
SParameters RecordMatrix(const RecordLayout& layout, ValueFormat format, const double* v) {
    Complex c[4];
    for (size_t k = 0; k < layout.Pairs(); ++k) {
        double re = 0;
        double im = 0;
        PairToComplex(format, v[1 + 2 * k], v[2 + 2 * k], re, im);
        c[k] = {re, im};
    }
    if (layout.matrix == "lower") return {c[0], c[1], c[1], c[2]};
    if (layout.matrix == "upper") return {c[0], c[1], c[1], c[2]};
    if (layout.order12First) return {c[0], c[2], c[1], c[3]};
    return {c[0], c[1], c[2], c[3]};
}

// The references of the two ports: [Reference] in 2.x (one value for both,
// or one each), else R.
void PortReferences(const TouchstoneScanner& scanner, double& r1, double& r2) {
    const std::vector<double>& given = scanner.References();
    if (scanner.Version2() && !given.empty()) {
        r1 = given.front();
        r2 = given.back();
    } else {
        r1 = r2 = scanner.Options().reference;
    }
}

}  // namespace

TwoPortImportResult ParseTouchstoneTwoPort(std::string_view text, size_t limit,
                                           std::stop_token stop) {
    TwoPortImportResult result;
    TwoPortTable& table = result.data.table;
    TouchstoneScanner scanner(2);
    RecordLayout layout;
    bool orderSeen = false;
    bool inNoise = false;
    double record[kMaxRecordValues] = {};
    size_t recordHave = 0;
    size_t recordLine = 0;
    double previousFileFreq = 0;
    size_t previousLine = 0;

    const auto fail = [&](size_t line, std::string reason) {
        result.ok = false;
        result.error = {line, std::move(reason)};
        return false;
    };
    const auto missing = [&] {
        return "a value is missing: a two-port record holds a frequency and " +
               std::to_string(layout.Values() - 1) + " values";
    };

    // A complete record: checked, turned into S and stored.
    const auto finishRecord = [&]() -> bool {
        const size_t n = recordLine;
        recordHave = 0;
        const TouchstoneOptions& o = scanner.Options();
        const double fileFreq = record[0];
        const double freqMHz = FrequencyToMHz(fileFreq, o.unitHz);
        if (fileFreq < 0) return fail(n, "a negative frequency");
        if (!std::isfinite(freqMHz)) return fail(n, "the frequency is out of range");
        if (!table.freqs.empty() && fileFreq < previousFileFreq)
            return fail(n, "frequency " + GeneralNumberText(fileFreq) +
                               " is lower than the one on line " + std::to_string(previousLine) +
                               "; frequencies must increase");
        if (table.freqs.size() >= limit)
            return fail(n, "more than " + std::to_string(limit) +
                               " frequencies; a two-port holds at most that many");
        const SParameters m = RecordMatrix(layout, o.format, record);
        double r1 = 0;
        double r2 = 0;
        PortReferences(scanner, r1, r2);
        SParameters s;
        if (o.parameter == 'S') {
            s = Renormalize(m, r1, r2, r1);
        } else if (o.parameter == 'Z') {
            // Version 1.x holds Z / R; version 2.x holds Z itself.
            s = SFromZ(m, scanner.Version2() ? r1 : 1.0);
        } else {
            // Version 1.x holds Y R; version 2.x holds Y in siemens.
            s = SFromY(m, scanner.Version2() ? r1 : 1.0);
        }
        if (!IsFinite(s))
            return fail(n,
                        "the values give no finite S-parameters (numbers beyond the range of a "
                        "double, or a matrix without S-parameters)");
        double magnitude = 0;
        if (const int k = TooLargeS(s, magnitude)) {
            static constexpr const char* kNames[] = {"", "S11", "S21", "S12", "S22"};
            return fail(n, std::string("|") + kNames[k] + "| is " + GeneralNumberText(magnitude) +
                               ": an S-parameter above 1e6 in magnitude is no network's");
        }
        table.freqs.push_back(freqMHz);
        table.s.push_back(s);
        previousFileFreq = fileFreq;
        previousLine = n;
        return true;
    };

    const bool read = ForEachLine(text, [&](size_t n, std::string_view raw) {
        if (n % kLinesBetweenStopChecks == 0 && stop.stop_requested())
            return fail(0, std::string(kReadingStopped));
        ScannedLine line;
        if (!scanner.Scan(n, raw, line, result.error)) return false;
        if (line.role == ScannedLine::Role::kNothing) return true;
        // A keyword, or anything the scanner took, ends no record: only data
        // lines may carry one on.
        if (line.role == ScannedLine::Role::kKeyword) {
            if (recordHave != 0) return fail(recordLine, missing());
            if (line.keyword == "two-port data order") {
                const std::string order = LowerAscii(line.rest);
                if (order != "12_21" && order != "21_12")
                    return fail(n, "[Two-Port Data Order] must be 12_21 or 21_12");
                layout.order12First = order == "12_21";
                orderSeen = true;
            } else if (line.keyword == "network data") {
                if (!orderSeen)
                    return fail(n, "[Two-Port Data Order] must come before [Network Data]");
            } else if (line.keyword == "noise data") {
                inNoise = true;
            } else if (line.keyword == "number of noise frequencies") {
                double count = 0;
                if (!ReadDecimal(line.rest, count))
                    return fail(n, "[Number of Noise Frequencies] needs a number");
            } else if (line.keyword == "mixed-mode order") {
                return fail(n,
                            "[" + std::string(line.name) + "] has no meaning for a two-port file");
            } else {
                return fail(n, "unknown keyword [" + std::string(line.name) + "]");
            }
            return true;
        }

        scanner.NoteData();
        if (inNoise) {
            ++result.data.noiseLines;
            return true;
        }
        layout.matrix = scanner.Matrix();
        std::string_view tokens[kMaxRecordValues];
        const size_t count = DataTokens(line.text, tokens, kMaxRecordValues);
        const size_t needed = layout.Values();
        double values[kMaxRecordValues] = {};
        for (size_t k = 0; k < count && k < kMaxRecordValues; ++k) {
            if (!ReadDecimal(tokens[k], values[k])) return fail(n, NotANumber(tokens[k]));
        }
        if (recordHave == 0) {
            // Version 1.x gives no keyword for its noise parameters: they
            // begin with a frequency not above the last one, five numbers a
            // line.
            if (!scanner.Version2() && !table.freqs.empty() && count == 5 &&
                values[0] <= previousFileFreq) {
                inNoise = true;
                ++result.data.noiseLines;
                return true;
            }
            // A version 1.x record of a frequency and one pair is the
            // likeliest mistake: a one-port file (loads) given as a two-port.
            // Joining its lines would read three frequencies as one record.
            if (!scanner.Version2() && count == 3)
                return fail(n,
                            "3 values: one-port data, which join the document as loads "
                            "(File > Import Loads..., vantorel-cli import) rather than as a "
                            "two-port");
            recordLine = n;
        }
        if (recordHave + count > needed) {
            if (recordHave == 0)
                return fail(n, std::to_string(count) +
                                   " values: a two-port line holds a frequency and " +
                                   std::to_string(needed - 1) + " values");
            return fail(
                n, "too many values for the record begun on line " + std::to_string(recordLine));
        }
        for (size_t k = 0; k < count; ++k) record[recordHave + k] = values[k];
        recordHave += count;
        if (recordHave == needed) return finishRecord();
        return true;
    });
    if (read && recordHave != 0) fail(recordLine, missing());
    if (!read || recordHave != 0 || !scanner.Finish(table.freqs.size(), result.error)) {
        // A refused file hands over nothing of what was read before.
        result.ok = false;
        result.data = {};
        return result;
    }

    const TouchstoneOptions& o = scanner.Options();
    result.ok = true;
    result.data.kind = scanner.Version2() ? LoadFileKind::Touchstone2 : LoadFileKind::Touchstone1;
    PortReferences(scanner, result.data.reference1, result.data.reference2);
    table.referenceOhms = result.data.reference1;
    result.data.unit = o.unit;
    result.data.parameter = std::string(1, o.parameter);
    result.data.format = o.formatText;
    return result;
}

TwoPortImportResult ReadTwoPortFile(const std::string& path) {
    TwoPortImportResult result;
    std::string text;
    std::string error;
    if (!ReadLoadText(path, ColumnMode::Strict, text, error)) {
        result.error = {0, error};
        return result;
    }
    result = ParseTouchstoneTwoPort(text);
    if (result.ok) {
        const size_t slash = path.find_last_of("/\\");
        // A name in another encoding is kept readable: the document stores
        // it as UTF-8 text.
        result.data.table.sourceName =
            ValidUtf8(slash == std::string::npos ? path : path.substr(slash + 1));
    }
    return result;
}

}  // namespace vantorel
