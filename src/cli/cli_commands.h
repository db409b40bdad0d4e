#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"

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

// `table FILE [--step K | --all] [--normalized] [--admittance] [--loads
// LOADFILE [load file options]]`; `args`
// are the words after "table".
int RunTableCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                    std::ostream& err);

// `info FILE`; `args` are the words after "info".
int RunInfoCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);

void PrintCliHelp(std::ostream& out);

// Reports a usage error in one line and returns kExitUsage.
int CliUsageError(std::ostream& err, const std::string& message);

// A whole decimal number from min to max and nothing else, or none.
std::optional<int> ReadWholeNumber(std::string_view text, int min, int max);
// The whole of `text` as a decimal number (C locale), or none.
std::optional<double> ReadRealNumber(std::string_view text);

// Reads FILE ('-' reads `in`) into a document as a window opens it. A file
// that cannot be read is reported on `err` as "PREFIX: FILE: reason" and
// gives none; a file whose Z0 cannot be used is read with the one
// ChooseDocumentZ0 gives and reported in one line the same way.
std::optional<Document> OpenCliDocument(const std::string& file, std::istream& in,
                                        std::ostream& err, std::string_view prefix);

}  // namespace vantorel
