#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vantorel {

// `vantorel-cli plot FILE -o OUT.png|OUT.svg [--step K] [--previous]
// [--rl | --gamma] [--log] [--size WxH]`: draws the frequency-response plot
// of a step as the band plot window shows it. `args` follows the word
// "plot". Returns 0 on success, 1 for a usage error, 2 when the document
// cannot be read or the picture cannot be written.
int RunPlotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

const char* PlotCommandUsage();

}  // namespace vantorel
