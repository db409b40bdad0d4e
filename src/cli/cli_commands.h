#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vantorel {

// Exit statuses of vantorel-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitUnreadable = 2;

// The whole tool minus `render`: `args` are the words after the program
// name. Output goes to `out`, one-line errors to `err`; `in` is read for the
// file name "-".
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err);

// `table FILE [--step K | --all] [--normalized] [--admittance]`; `args`
// are the words after "table".
int RunTableCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                    std::ostream& err);

// `info FILE`; `args` are the words after "info".
int RunInfoCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);

void PrintCliHelp(std::ostream& out);

}  // namespace vantorel
