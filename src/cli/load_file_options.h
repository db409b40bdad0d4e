#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "calc/data_set.h"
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

// Takes the option at args[i] (and its value, advancing i) when it is one of
// the above. Returns true when it was; `problem` is set when its value is
// wrong.
bool TakeLoadFileOption(const std::vector<std::string>& args, size_t& i, LoadFileOptions& o,
                        std::string& problem);

// Reads the loads of FILE as the options say. Errors go to `err` as one line
// ("vantorel-cli: FILE: line N: reason"); none is returned then. More points
// than a document holds are refused unless --every or --range brings them
// down.
std::optional<DataSet> ReadCliLoads(const std::string& file, const LoadFileOptions& o,
                                    std::ostream& err);

// The help lines of the options above.
const char* LoadFileOptionsHelp();

}  // namespace vantorel
