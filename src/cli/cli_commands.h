#pragma once

#include <array>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli_support.h"

namespace vantorel {

// One command of vantorel-cli. Its help is written from here both into the
// tool's --help and into COMMAND --help, and the manual page and the bash
// completion are made from those.
struct CliCommand {
    std::string_view name;
    // `args` are the words after the command's name.
    int (*run)(const std::vector<std::string>& args, CliIo& io);
    // The command's words as the parser accepts them, starting with its name;
    // a long one is broken into lines (the help indents the further ones).
    std::string_view synopsis;
    // What it does and its options, each line indented by six spaces; the
    // parts are written one after the other.
    std::array<std::string_view, 3> help;
};

// The commands, each defined in its own file. A new command is a file that
// defines its CliCommand and a line here and in CliCommands().
extern const CliCommand kTableCommand;
extern const CliCommand kInfoCommand;
extern const CliCommand kMatchCommand;
extern const CliCommand kOptimizeCommand;
extern const CliCommand kBoundCommand;
extern const CliCommand kImportCommand;
extern const CliCommand kExportCommand;
extern const CliCommand kDeembedCommand;
extern const CliCommand kAddCommand;
extern const CliCommand kDumpCommand;
extern const CliCommand kBuildCommand;
extern const CliCommand kRenderCommand;
extern const CliCommand kPlotCommand;
extern const CliCommand kReportCommand;
extern const CliCommand kToleranceCommand;

// Every command, in the order the help lists them.
std::span<const CliCommand* const> CliCommands();

// The whole tool: `args` are the words after the program name. Output goes
// to `out`, one-line errors to `err`; `in` is read for the file name "-".
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err);

// vantorel-cli --help.
void PrintCliHelp(std::ostream& out);
// vantorel-cli COMMAND --help.
void PrintCommandHelp(const CliCommand& command, std::ostream& out);

}  // namespace vantorel
