#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/imported_loads.h"
#include "exchange/network_values.h"

namespace vantorel {

// The pieces of Touchstone text that the one-port and the two-port readers
// read alike: the option line, references, keywords' numbers and the tokens
// of a data line.

// ASCII lower case; keywords and options are compared in any letter case.
std::string LowerAscii(std::string_view s);

// The blank-separated tokens of `s` (spaces and tabs).
std::vector<std::string_view> SplitBlanks(std::string_view s);

// The first `max` blank-separated tokens of a data line into `tokens`, and
// how many there are in all; no allocation, as it runs once for every line
// of a sweep.
size_t DataTokens(std::string_view s, std::string_view* tokens, size_t max);

// Why `token` is no number, naming a decimal comma when there is one.
std::string NotANumber(std::string_view token);

// The option line "# <unit> <parameter> <format> R <n>" as understood;
// without one: GHz, S, MA, R 50.
struct TouchstoneOptions {
    double unitHz = 1e9;
    char parameter = 'S';
    ValueFormat format = ValueFormat::MagnitudeAngle;
    double reference = 50;
    std::string unit = "GHz";
    std::string formatText = "MA";
};

// Reads the option line's body (after '#') for a file of `ports` ports:
// tokens in any order and letter case, each at most once. G and H
// parameters, an unknown token and a reference that is not a positive
// number are refused. Returns the reason, empty on success.
std::string ParseOptionLine(std::string_view body, TouchstoneOptions& o, int ports);

// The values of [Reference] (one per port, or one for all): positive numbers.
// Returns the reason, empty on success.
std::string ParseReferenceValues(std::string_view text, int ports, std::vector<double>& values);

// [Version]: only 2.x is read. Returns the reason, empty on success.
std::string CheckVersion2(std::string_view rest);

// [Number of Frequencies]: a whole number above 0. Returns the reason, empty
// on success.
std::string ParseFrequencyCount(std::string_view rest, std::optional<long long>& count);

// [Matrix Format]: "full", "lower" or "upper" in lower case, or empty when it
// is none of them.
std::string MatrixFormat(std::string_view rest);

// What a line of Touchstone text is for the reader, once the scanner took
// what all readers take alike.
struct ScannedLine {
    enum class Role {
        kNothing,  // blank, comment, option line, a shared keyword, information
        kData,     // a data line, in `text`
        kKeyword,  // a keyword the scanner leaves to the reader
    };
    Role role = Role::kNothing;
    std::string_view text;  // the line without its comment and outer blanks
    std::string keyword;    // lower case
    std::string_view name;  // as written
    std::string_view rest;  // the keyword's value
};

// The line rules of Touchstone text for a file of `ports` ports: comments,
// the option line (only the first counts, before the data), and the
// version 2.x keywords [Version] (first), [Number of Ports] (`ports`),
// [Number of Frequencies], [Reference] (before the data, its values on the
// same or the next line), [Matrix Format], [Begin Information] ...
// [End Information], [Network Data] (after [Number of Ports]; handed on as
// well) and [End] (lines after it are ignored).
class TouchstoneScanner {
  public:
    explicit TouchstoneScanner(int ports) : ports_(ports) {}

    // Reads line `n`; false with `error` set when the line refuses the file.
    bool Scan(size_t n, std::string_view line, ScannedLine& out, ImportError& error);
    // The reader took a data line.
    void NoteData() { dataSeen_ = true; }
    // The checks at the end of the text, with the number of frequencies
    // read; false with `error` set.
    bool Finish(size_t frequencies, ImportError& error) const;

    const TouchstoneOptions& Options() const { return options_; }
    bool Version2() const { return version2_; }
    // [Reference] as given (version 2.x only), or empty.
    const std::vector<double>& References() const { return references_; }
    // "full", "lower" or "upper".
    const std::string& Matrix() const { return matrix_; }

  private:
    int ports_;
    TouchstoneOptions options_;
    bool optionSeen_ = false;
    bool version2_ = false;
    bool anythingSeen_ = false;
    bool portsSeen_ = false;
    bool inNetworkData_ = false;
    bool inInformation_ = false;
    bool ended_ = false;
    bool dataSeen_ = false;
    size_t referencePendingLine_ = 0;
    std::vector<double> references_;
    std::optional<long long> expectedCount_;
    size_t expectedCountLine_ = 0;
    std::string matrix_ = "full";
};

}  // namespace vantorel
