#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vantorel {

// `match FILE [--step K] [--freq MHZ] [--families l,stub,qw]
// [--series E12,E24,...] [--append N -o OUT.vtdc]`: proposes matching
// networks for one step at one load frequency and writes one CSV row per
// network with its figures over every load. `args` follows the word
// "match".
int RunMatchCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                    std::ostream& err);

// The lines of the tool's help that describe the command.
const char* MatchCommandHelp();

}  // namespace vantorel
