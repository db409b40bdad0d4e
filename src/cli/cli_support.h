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

inline constexpr const char* kCliTool = "vantorel-cli";

// The streams a command works with: `in` is read for the file name "-".
struct CliIo {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// Reports a usage error of COMMAND in one line and returns kExitUsage.
int CliUsageError(std::ostream& err, std::string_view command, const std::string& message);

// Reports a file that cannot be read or written as "vantorel-cli: FILE: reason"
// and returns kExitUnreadable.
int CliFileError(std::ostream& err, const std::string& file, const std::string& reason);

// "standard input" for "-", else the name itself.
std::string CliInputName(const std::string& file);

// The reason `output` must not be written when it names the file `input`
// names (directly or through links): a command would replace its own input
// with another format. None when they are different files, or either is
// "-" or missing.
std::optional<std::string> OutputIsInput(const std::string& input, const std::string& output);

// A whole decimal number from min to max and nothing else, or none.
std::optional<int> ReadWholeNumber(std::string_view text, int min, int max);
// The whole of `text` as a decimal number (C locale), or none.
std::optional<double> ReadRealNumber(std::string_view text);
// Comma-separated frequencies in MHz, each finite and above 0, at most
// `maxCount` of them ("2400,2450,2500"), or none.
std::optional<std::vector<double>> ReadFrequencyList(std::string_view text, size_t maxCount);

// Reads FILE ('-' reads `in`) into a document as a window opens it. A file
// that cannot be read is reported on `err` as "PREFIX: FILE: reason" and
// gives none; a file whose Z0 cannot be used is read with the one
// ChooseDocumentZ0 gives and reported in one line the same way.
std::optional<Document> OpenCliDocument(const std::string& file, std::istream& in,
                                        std::ostream& err, std::string_view prefix);

}  // namespace vantorel
