#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "calc/data_set.h"
#include "cli_args.h"
#include "exchange/load_file.h"

namespace vantorel {

// The options every command that reads a file of loads shares:
// --every N, --range A:B (MHz), --unit Hz|kHz|MHz|GHz and --columns F,R,X
// (1-based; both for column text only).
struct LoadFileOptions {
    PointSelection selection;
    ColumnOptions columns;
    bool thinned = false;  // --every or --range was given
};

// Takes the word `args` stands at (and its value) when it is one of the
// above; a wrong value is the reader's problem.
bool TakeLoadFileOption(CliArgs& args, LoadFileOptions& o);

// Reads the loads of FILE as the options say. Errors go to `err` as one line
// ("vantorel-cli: FILE: line N: reason"); none is returned then. More points
// than a document holds are refused unless --every or --range brings them
// down.
std::optional<DataSet> ReadCliLoads(const std::string& file, const LoadFileOptions& o,
                                    std::ostream& err);

// The help lines of the options above.
inline constexpr const char* kLoadFileOptionsHelp =
    "      --every N      keep every N-th point (the first, the N+1-th, ...)\n"
    "      --range A:B    keep the points from A to B MHz (before --every)\n"
    "      --unit U       frequency unit of column text: Hz, kHz, MHz (default)\n"
    "                     or GHz\n"
    "      --columns F,R,X  columns of column text holding frequency,\n"
    "                     resistance and reactance (default 1,2,3)\n";

}  // namespace vantorel
