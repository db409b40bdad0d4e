#include "load_file_options.h"

#include <ostream>

#include "document/document_file.h"
#include "exchange/imported_loads.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

// "--name VALUE" or "--name=VALUE"; false when args[i] is not that option.
bool OptionValue(const std::vector<std::string>& args, size_t& i, const std::string& name,
                 std::string& value, std::string& problem) {
    const std::string& a = args[i];
    if (a == name) {
        if (i + 1 == args.size()) {
            problem = name + " needs a value";
            return true;
        }
        value = args[++i];
        return true;
    }
    if (a.rfind(name + "=", 0) == 0) {
        value = a.substr(name.size() + 1);
        return true;
    }
    return false;
}

}  // namespace

bool TakeLoadFileOption(const std::vector<std::string>& args, size_t& i, LoadFileOptions& o,
                        std::string& problem) {
    std::string v;
    if (OptionValue(args, i, "--every", v, problem)) {
        double n = 0;
        if (problem.empty() && (!ReadDecimal(v, n) || n < 1 || n != static_cast<int>(n))) {
            problem = "--every needs a whole number of 1 or more, not '" + v + "'";
        }
        o.selection.every = problem.empty() ? static_cast<int>(n) : 1;
        o.thinned = true;
        return true;
    }
    if (OptionValue(args, i, "--range", v, problem)) {
        const size_t colon = v.find(':');
        double a = 0;
        double b = 0;
        if (problem.empty() && (colon == std::string::npos || !ReadDecimal(v.substr(0, colon), a) ||
                                !ReadDecimal(v.substr(colon + 1), b) || a > b)) {
            problem = "--range needs A:B in MHz with A <= B, not '" + v + "'";
        }
        o.selection.fromMHz = a;
        o.selection.toMHz = b;
        o.thinned = true;
        return true;
    }
    if (OptionValue(args, i, "--unit", v, problem)) {
        if (v == "Hz" || v == "hz") {
            o.columns.unitHz = 1;
        } else if (v == "kHz" || v == "khz") {
            o.columns.unitHz = 1e3;
        } else if (v == "MHz" || v == "mhz") {
            o.columns.unitHz = 1e6;
        } else if (v == "GHz" || v == "ghz") {
            o.columns.unitHz = 1e9;
        } else if (problem.empty()) {
            problem = "--unit needs Hz, kHz, MHz or GHz, not '" + v + "'";
        }
        return true;
    }
    if (OptionValue(args, i, "--columns", v, problem)) {
        int c[3] = {};
        size_t pos = 0;
        bool ok = problem.empty();
        for (int k = 0; k < 3 && ok; ++k) {
            const size_t end = k < 2 ? v.find(',', pos) : v.size();
            double n = 0;
            ok = end != std::string::npos && ReadDecimal(v.substr(pos, end - pos), n) && n >= 1 &&
                 n <= 1000 && n == static_cast<int>(n);
            c[k] = static_cast<int>(n) - 1;
            pos = end + 1;
        }
        if (!ok) {
            if (problem.empty())
                problem = "--columns needs F,R,X (column numbers from 1), not '" + v + "'";
            return true;
        }
        o.columns.freqColumn = c[0];
        o.columns.resistanceColumn = c[1];
        o.columns.reactanceColumn = c[2];
        return true;
    }
    return false;
}

std::optional<DataSet> ReadCliLoads(const std::string& file, const LoadFileOptions& o,
                                    std::ostream& err) {
    const ImportResult read = ReadLoadFile(file, o.columns);
    if (!read.ok) {
        err << "vantorel-cli: " << file << ": " << read.error.Text() << '\n';
        return std::nullopt;
    }
    DataSet loads = o.thinned ? SelectPoints(read.data.loads, o.selection) : read.data.loads;
    if (loads.size() > kMaxDocumentItems) {
        err << "vantorel-cli: " << file << ": " << loads.size()
            << " points, but a document holds at most " << kMaxDocumentItems
            << "; keep fewer with --every " << EveryNeededFor(loads.size(), kMaxDocumentItems)
            << " or --range A:B\n";
        return std::nullopt;
    }
    return loads;
}

const char* LoadFileOptionsHelp() {
    return "      --every N      keep every N-th point (the first, the N+1-th, ...)\n"
           "      --range A:B    keep the points from A to B MHz (before --every)\n"
           "      --unit U       frequency unit of column text: Hz, kHz, MHz (default)\n"
           "                     or GHz\n"
           "      --columns F,R,X  columns of column text holding frequency,\n"
           "                     resistance and reactance (default 1,2,3)\n";
}

}  // namespace vantorel
