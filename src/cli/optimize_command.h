#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vantorel {

// `optimize FILE --band LOW:HIGH [--band ...] [--step K] [--max-parts N]
// [--series E12,E24,...] [--kinds lc] [--append N -o OUT.vtdc]`: the best
// ladders over the bands, as CSV.
int RunOptimizeCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                       std::ostream& err);
const char* OptimizeCommandHelp();

}  // namespace vantorel
