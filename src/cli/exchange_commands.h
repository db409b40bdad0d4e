#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vantorel {

// `import FILE -o DOC.vtdc [--z0 OHMS] [--chain-from OTHER.vtdc] [load file
// options]`: writes a document whose loads are the file's (sorted as the
// load editor stores them), with Z0 50 and SWR circle 2, or the Z0, SWR
// circle and chain of OTHER; --z0 overrides either.
int RunImportCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                     std::ostream& err);

// `export DOC.vtdc [--step K] -o OUT.s1p`: the step (default: the last) as a
// Touchstone 1.1 file of reflection coefficients against the document's Z0.
int RunExportCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                     std::ostream& err);

// `dump DOC.vtdc`: the document as JSON on standard output.
int RunDumpCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);

// `build DOC.json -o DOC.vtdc`: the document that JSON describes.
int RunBuildCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                    std::ostream& err);

// Help lines of the four commands.
const char* ExchangeCommandsHelp();

}  // namespace vantorel
