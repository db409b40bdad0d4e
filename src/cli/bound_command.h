#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vantorel {

// `bound FILE --band LOW:HIGH [--band ...] [--step K]`: the Bode-Fano limit
// of the step's loads in the bands, as CSV.
int RunBoundCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                    std::ostream& err);
const char* BoundCommandHelp();

}  // namespace vantorel
