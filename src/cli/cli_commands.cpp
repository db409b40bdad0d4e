/*
 * Dispatches the command line. RunCli answers help and version itself, finds the command named by
 * the first word in a fixed table, and runs it with the remaining words and the three streams. If
 * --help or -h appears anywhere after the command, that command's help is shown instead. The same
 * table sets the order of the general help and of the "Other commands" list.
 */
#include "cli_commands.h"

#include <algorithm>
#include <ostream>

#include "vantorel_version.h"

namespace vantorel {

namespace {

// The order here is the order in which the help lists the commands.
constexpr const CliCommand* kCommands[] = {
    &kTableCommand,  &kInfoCommand,   &kMatchCommand,   &kOptimizeCommand, &kBoundCommand,
    &kImportCommand, &kExportCommand, &kDeembedCommand, &kAddCommand,      &kDumpCommand,
    &kBuildCommand,  &kRenderCommand, &kPlotCommand,    &kReportCommand,   &kToleranceCommand,
};

constexpr std::string_view kStandardInput = "FILE '-' reads the document from standard input.\n";
constexpr std::string_view kExitStatus =
    "Exit status: 0 success, 1 usage error (unknown command or option, a\n"
    "step beyond the last), 2 unreadable input or unwritable output (missing\n"
    "file, malformed document). Errors are reported in one line on standard\n"
    "error.\n";

// The synopsis after `lead`; its further lines are indented by eight spaces.
void PrintSynopsis(std::string_view lead, std::string_view synopsis, std::ostream& out) {
    out << lead;
    // Each newline becomes a newline plus eight spaces, so the second synopsis line of `add`,
    // "[--at K] -o OUT.vtdc", prints indented beneath the first.
    for (size_t nl = synopsis.find('\n'); nl != std::string_view::npos; nl = synopsis.find('\n')) {
        out << synopsis.substr(0, nl) << "\n        ";
        synopsis = synopsis.substr(nl + 1);
    }
    out << synopsis << '\n';
}

void PrintCommand(const CliCommand& c, std::ostream& out) {
    PrintSynopsis("  ", c.synopsis, out);
    for (std::string_view part : c.help) out << part;
}

const CliCommand* FindCommand(std::string_view name) {
    for (const CliCommand* c : kCommands) {
        if (c->name == name) return c;
    }
    return nullptr;
}

}  // namespace

std::span<const CliCommand* const> CliCommands() {
    return kCommands;
}

void PrintCliHelp(std::ostream& out) {
    out << "Usage: vantorel-cli COMMAND [ARGS]\n"
           "\n"
           "Evaluates Vantorel documents (.vtdc) without a display.\n"
           "\n"
           "Commands:\n";
    for (const CliCommand* c : kCommands) PrintCommand(*c, out);
    out << "  --help, -h\n"
           "      Shows this text; COMMAND --help shows one command's.\n"
           "  --version\n"
           "      Shows the version.\n"
           "\n"
        << kStandardInput << '\n'
        << kExitStatus;
}

void PrintCommandHelp(const CliCommand& command, std::ostream& out) {
    PrintSynopsis("Usage: vantorel-cli ", command.synopsis, out);
    for (std::string_view part : command.help) out << part;
    out << '\n' << kStandardInput << "Other commands:";
    for (const CliCommand* c : kCommands) {
        if (c != &command) out << ' ' << c->name;
    }
    out << "\n'vantorel-cli --help' describes them all.\n" << kExitStatus;
}

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err) {
    // With no words there is no command to name in the message.
    if (args.empty()) return CliUsageError(err, {}, "no command given");
    const std::string& name = args[0];
    // "help" is accepted only as the first word; after a command only --help and -h count.
    if (name == "--help" || name == "-h" || name == "help") {
        PrintCliHelp(out);
        return kExitOk;
    }
    if (name == "--version") {
        out << kCliTool << ' ' << kVersion << '\n';
        return kExitOk;
    }
    const CliCommand* command = FindCommand(name);
    if (command == nullptr) return CliUsageError(err, {}, "unknown command '" + name + "'");
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // Help wins over every other word, so "add --bogus --help" prints the help of `add` rather
    // than an error.
    if (std::any_of(rest.begin(), rest.end(),
                    [](const std::string& a) { return a == "--help" || a == "-h"; })) {
        PrintCommandHelp(*command, out);
        return kExitOk;
    }
    CliIo io{in, out, err};
    return command->run(rest, io);
}

}  // namespace vantorel
