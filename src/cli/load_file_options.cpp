/*
 * Parses the options shared by commands that read a load file, and reads that file into a DataSet.
 * TakeLoadFileOption is called for each word of a CliArgs loop and fills one LoadFileOptions.
 * ReadCliLoads then hands the columns, and the selection only when --every or --range set thinned,
 * to ReadLoadFile. An unreadable file, a range that keeps nothing or too many kept points each
 * become a single error line and no result.
 */
#include "load_file_options.h"

#include <algorithm>
#include <ostream>

#include "document/document_file.h"
#include "exchange/imported_loads.h"
#include "text/number_text.h"

namespace vantorel {

// Returns true whenever the word was one of the four options, even when its value is refused, so
// the caller's loop does not also treat it as a positional; the problem is left in args.
bool TakeLoadFileOption(CliArgs& args, LoadFileOptions& o) {
    std::string v;
    // Records the problem and returns true, so each branch can end with return fail(...).
    const auto fail = [&args](std::string problem) {
        args.Fail(std::move(problem));
        return true;
    };
    if (args.Value("--every", v)) {
        // When Value already left a problem, the value is not checked further.
        if (args.Problem()) return true;
        double n = 0;
        // Refuses zero, negatives and fractions: 2.5 fails because the int cast gives 2 and 2 !=
        // 2.5.
        if (!ReadDecimal(v, n) || n < 1 || n != static_cast<int>(n)) {
            return fail("--every needs a whole number of 1 or more, not '" + v + "'");
        }
        o.selection.every = static_cast<int>(n);
        o.thinned = true;
        return true;
    }
    if (args.Value("--range", v)) {
        if (args.Problem()) return true;
        // The text splits at the first colon: '3.5:7' gives 3.5 to 7 MHz. Equal ends are allowed,
        // and '7:3.5' is refused because a > b.
        const size_t colon = v.find(':');
        double a = 0;
        double b = 0;
        if (colon == std::string::npos || !ReadDecimal(v.substr(0, colon), a) ||
            !ReadDecimal(v.substr(colon + 1), b) || a > b) {
            return fail("--range needs A:B in MHz with A <= B, not '" + v + "'");
        }
        o.selection.fromMHz = a;
        o.selection.toMHz = b;
        o.thinned = true;
        return true;
    }
    if (args.Value("--unit", v)) {
        if (args.Problem()) return true;
        // Only these spellings are accepted, in two casings each; 'KHZ' is refused.
        if (v == "Hz" || v == "hz") {
            o.columns.unitHz = 1;
        } else if (v == "kHz" || v == "khz") {
            o.columns.unitHz = 1e3;
        } else if (v == "MHz" || v == "mhz") {
            o.columns.unitHz = 1e6;
        } else if (v == "GHz" || v == "ghz") {
            o.columns.unitHz = 1e9;
        } else {
            return fail("--unit needs Hz, kHz, MHz or GHz, not '" + v + "'");
        }
        return true;
    }
    if (args.Value("--columns", v)) {
        if (args.Problem()) return true;
        // Column numbers are read 1-based and stored 0-based.
        int c[3] = {};
        size_t pos = 0;
        bool ok = true;
        for (int k = 0; k < 3 && ok; ++k) {
            // The first two numbers end at the next comma, and the third takes the rest of the
            // text; a missing comma makes end npos and fails the check below.
            const size_t end = k < 2 ? v.find(',', pos) : v.size();
            double n = 0;
            // Each column must be a whole number from 1 to 1000; a failure ends the loop through
            // ok, so '2,3,5' gives columns 1, 2 and 4 while '2,x,5' is refused.
            ok = end != std::string::npos && ReadDecimal(v.substr(pos, end - pos), n) && n >= 1 &&
                 n <= 1000 && n == static_cast<int>(n);
            c[k] = static_cast<int>(n) - 1;
            pos = end + 1;
        }
        if (!ok) {
            return fail("--columns needs F,R,X (column numbers from 1), not '" + v + "'");
        }
        o.columns.freqColumn = c[0];
        o.columns.resistanceColumn = c[1];
        o.columns.reactanceColumn = c[2];
        return true;
    }
    return false;
}

// Returns the loads, or nullopt after writing exactly one line to err.
std::optional<DataSet> ReadCliLoads(const std::string& file, const LoadFileOptions& o,
                                    std::ostream& err) {
    // Thinned while it is read: only what a document can take is stored.
    ImportResult read = ReadLoadFile(file, o.columns, o.thinned ? o.selection : PointSelection{},
                                     kMaxDocumentItems);
    if (!read.ok) {
        err << "vantorel-cli: " << file << ": " << read.error.Text() << '\n';
        return std::nullopt;
    }
    const ImportedLoads& data = read.data;
    if (data.keptCount == 0 && data.pointCount > 0) {
        // Only --range can keep nothing of loads there are.
        err << "vantorel-cli: " << file << ": no load lies within --range "
            << GeneralNumberText(o.selection.fromMHz.value_or(0)) << ':'
            << GeneralNumberText(o.selection.toMHz.value_or(0)) << "; the file spans "
            << GeneralNumberText(data.lowMHz) << " to " << GeneralNumberText(data.highMHz)
            << " MHz\n";
        return std::nullopt;
    }
    if (data.keptCount > kMaxDocumentItems) {
        // The hint is the --every to give, not a factor on top of the one
        // given: the points in range are at most keptCount times that.
        const size_t every = o.thinned ? static_cast<size_t>(std::max(o.selection.every, 1)) : 1;
        err << "vantorel-cli: " << file << ": " << data.keptCount
            << " points, but a document holds at most " << kMaxDocumentItems
            << "; keep fewer with --every "
            << EveryNeededFor(data.keptCount * every, kMaxDocumentItems) << " or --range A:B\n";
        return std::nullopt;
    }
    // The loads are moved out of the local result rather than copied.
    return std::move(read.data.loads);
}

}  // namespace vantorel
