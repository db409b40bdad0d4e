#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vantorel {

// `vantorel-cli render FILE -o OUT.png|OUT.svg [--size WxH] [--step K]
// [--previous] [--admittance]`: draws the document's chart as the document
// window would, without a display. `args` follows the word "render".
// Returns 0 on success, 1 for a usage error, 2 when the document cannot be
// read or the picture cannot be written; every error is one line on `err`.
int RunRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The usage text of the command, also printed by --help.
const char* RenderCommandUsage();

}  // namespace vantorel
