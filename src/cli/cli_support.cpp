/*
 * Shared helpers for the vantorel-cli commands: one-line error reports that return the tool's exit
 * statuses, strict parsers for numbers and frequency lists given as option values, a check that an
 * output path does not name an input file, and the reader that turns a document file or standard
 * input into a Document. A command checks its words with the parsers, opens its input with
 * OpenCliDocument, and ends on CliUsageError or CliFileError, whose return value becomes its exit
 * status. No state is kept between calls; every result goes to the caller's streams or return
 * value.
 */
#include "cli_support.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "document/document_file.h"

namespace vantorel {

// With command "export" and message "FILE is missing" this writes "vantorel-cli: export: FILE is
// missing (try 'vantorel-cli export --help')"; an empty command leaves out both command parts, so
// the hint points at the tool's own help.
int CliUsageError(std::ostream& err, std::string_view command, const std::string& message) {
    err << kCliTool << ": ";
    if (!command.empty()) err << command << ": ";
    err << message << " (try '" << kCliTool << ' ';
    if (!command.empty()) err << command << ' ';
    err << "--help')\n";
    return kExitUsage;
}

int CliFileError(std::ostream& err, const std::string& file, const std::string& reason) {
    err << kCliTool << ": " << file << ": " << reason << '\n';
    return kExitUnreadable;
}

std::string CliInputName(const std::string& file) {
    return file == "-" ? "standard input" : file;
}

std::optional<std::string> OutputIsInput(const std::string& input, const std::string& output) {
    if (input == "-" || output == "-") return std::nullopt;
    struct stat in {};
    struct stat out {};
    // A path that cannot be stat'ed, such as an output not yet created, cannot be the input, so
    // nothing is refused; a failing stat of the input likewise leaves the error to the later read.
    if (::stat(input.c_str(), &in) != 0 || ::stat(output.c_str(), &out) != 0) return std::nullopt;
    // Device and inode together identify the file itself, so two spellings of one path, or a link
    // to it, are still caught.
    if (in.st_dev != out.st_dev || in.st_ino != out.st_ino) return std::nullopt;
    return "the output " + output + " is the input " + input + "; name another file";
}

std::optional<double> ReadRealNumber(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars takes no leading spaces or '+' and ignores the locale, and `ptr` must reach the
    // end, so "2.5x" and " 2" give none.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<std::vector<double>> ReadFrequencyList(std::string_view text, size_t maxCount) {
    std::vector<double> values;
    while (true) {
        const size_t comma = text.find(',');
        const std::optional<double> f = ReadRealNumber(text.substr(0, comma));
        // The count is checked before the push, so with maxCount 2 "1,2" gives both values but
        // "1,2,3" fails on the third; an empty piece ("2400,,2500" or a trailing comma), zero, a
        // negative, infinity or NaN also gives none.
        if (!f || !std::isfinite(*f) || !(*f > 0) || values.size() == maxCount) return std::nullopt;
        values.push_back(*f);
        if (comma == std::string_view::npos) return values;
        text.remove_prefix(comma + 1);
    }
}

std::optional<int> ReadWholeNumber(std::string_view text, int min, int max) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // An out-of-range text makes from_chars report an error rather than wrap, so it gives none as
    // well; min and max are both allowed.
    if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

namespace {

constexpr std::string_view kNotADocumentButTouchstone =
    "a Touchstone file, not a Vantorel document: import reads loads from it, add --s2p puts a "
    "two-port from it into a chain";

bool IsTouchstoneName(std::string_view file) {
    // Only the text after the last dot counts, so "a.b.s2p" is judged by "s2p".
    const size_t dot = file.find_last_of('.');
    if (dot == std::string_view::npos) return false;
    std::string ext(file.substr(dot + 1));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Besides "ts", an extension matches when it starts with 's', ends with 'p' and has only
    // digits between them: "s1p", "S2P" and "s10p" match, "sp" (too short) and "s2xp" do not.
    return ext == "ts" || (ext.size() >= 3 && ext.front() == 's' && ext.back() == 'p' &&
                           ext.find_first_not_of("0123456789", 1) == ext.size() - 1);
}

}  // namespace

std::optional<Document> OpenCliDocument(const std::string& file, std::istream& in,
                                        std::ostream& err, std::string_view prefix) {
    const ReadResult read = file == "-" ? ReadDocumentStream(in) : ReadDocumentFile(file);
    if (!read.ok()) {
        // Read as a document, a Touchstone file gives a count of loads out
        // of its text; say what it is and what reads it instead.
        err << prefix << ": " << CliInputName(file) << ": "
            << (IsTouchstoneName(file) ? std::string(kNotADocumentButTouchstone) : read.detail)
            << '\n';
        return std::nullopt;
    }
    // The application reads the file with the same Z0 and says so too.
    const DocumentZ0 z0 = ChooseDocumentZ0(read.data.z0, read.data.loads);
    // A substituted Z0 is only a note on `err`; the read still succeeds and the document is
    // returned.
    if (z0.substituted) err << prefix << ": " << CliInputName(file) << ": " << z0.reason << '\n';
    // The Document is built in place inside the optional so LoadFromFile can fill it before it is
    // returned.
    std::optional<Document> doc(std::in_place);
    // As a document window does when it opens: the element formulas use it.
    doc->LoadFromFile(read.data.z0, read.data.swrCircle, read.data.loads, read.data.chain,
                      read.data.markers);
    return doc;
}

}  // namespace vantorel
