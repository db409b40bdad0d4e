#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli_args.h"
#include "cli_commands.h"
#include "cli_test_support.h"
#include "document/document_file.h"

namespace vantorel {
namespace {

const std::string kData = VANTOREL_TEST_DATA;

std::string Bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

int CountLines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

TEST(CliTable, ColumnsFollowTheOptions) {
    const std::string file = kData + "/two_loads_line.vtdc";
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const std::string header = "step,freq_mhz,real,imag,swr\n";
    // The loads (14.2 MHz: 25 - j10, 7.1 MHz: 50 + j0) behind a matched
    // 50-ohm line: the 50-ohm load stays put.
    const Case cases[] = {
        {{"table", file, "--step", "0"},
         header + "0,14.2,25,-10,2.1049233092751733\n0,7.1,50,0,1\n"},
        {{"table", file, "--step=0", "--normalized"},
         header + "0,14.2,0.5,-0.2,2.1049233092751733\n0,7.1,1,0,1\n"},
        {{"table", "--admittance", file, "--step", "0"},
         header + "0,14.2,0.034482758620689655,0.013793103448275862,2.1049233092751733\n"
                  "0,7.1,0.02,0,1\n"},
        {{"table", kData + "/loads_as_typed.vtdc", "--step", "0"},
         // Z0 75: the loads as stored, not 21.000000000000004 and -28.750000000000004.
         header + "0,3.5,21,-28.75,4.134354427581235\n0,7,33.3,21,2.467572195715368\n"},
        {{"table", file, "--step", "0", "--admittance", "--normalized"},
         header + "0,14.2,1.7241379310344827,0.689655172413793,2.1049233092751733\n"
                  "0,7.1,1,0,1\n"},
    };
    for (const Case& c : cases) {
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, kExitOk) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }

    // Default: the last step only; --all: every step.
    const CliRun last = Cli({"table", file});
    EXPECT_EQ(CountLines(last.out), 3);
    EXPECT_EQ(last.out.substr(header.size(), 2), "1,");
    EXPECT_NE(last.out.find("\n1,7.1,50,0,1\n"), std::string::npos) << last.out;
    const CliRun all = Cli({"table", file, "--all"});
    EXPECT_EQ(CountLines(all.out), 5);
    EXPECT_NE(all.out.find(last.out.substr(header.size())), std::string::npos);
}

// --at writes the rows of the loads nearest the frequencies, in the order
// given, at each step written: the same rows the whole table has.
TEST(CliTable, AtWritesTheRowsOfTheNearestLoads) {
    const std::string file = kData + "/two_loads_line.vtdc";  // 14.2 MHz, then 7.1 MHz
    const std::string header = "step,freq_mhz,real,imag,swr\n";
    const std::string row0At14 = "0,14.2,25,-10,2.1049233092751733\n";
    const std::string row0At7 = "0,7.1,50,0,1\n";
    CliRun r = Cli({"table", file, "--step", "0", "--at", "7,100,10.6"});
    EXPECT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.out, header + row0At7 + row0At14 + row0At7);

    const CliRun all = Cli({"table", file, "--all"});
    r = Cli({"table", file, "--all", "--at=14"});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    ASSERT_EQ(CountLines(r.out), 3);
    size_t from = header.size();
    for (int line = 0; line < 2; ++line) {
        const size_t end = r.out.find('\n', from) + 1;
        const std::string row = r.out.substr(from, end - from);
        EXPECT_NE(all.out.find(row), std::string::npos) << row;
        EXPECT_EQ(row.substr(1, 6), ",14.2,") << row;
        from = end;
    }
    // Default step: the last one, as without --at.
    r = Cli({"table", file, "--at", "7.1"});
    EXPECT_EQ(r.out, header + "1,7.1,50,0,1\n");

    for (const char* bad : {"", "7,", "x", "0", "-3", "7,inf", "7;8"}) {
        r = Cli({"table", file, "--at", bad});
        EXPECT_EQ(r.status, kExitUsage) << bad;
        EXPECT_NE(r.err.find("--at"), std::string::npos) << r.err;
    }
    EXPECT_EQ(Cli({"table", file, "--at", "7", "--summary"}).status, kExitUsage);
}

TEST(CliTable, NonFiniteValuesAndStandardInput) {
    const std::string doc = Bytes(kData + "/fuzz_corpus/every_kind_nonfinite");
    const CliRun r = Cli({"table", "-", "--step", "1"}, doc);
    ASSERT_EQ(r.status, kExitOk) << r.err;
    // 0 MHz behind a series capacitor: -inf of reactance, SWR undefined.
    EXPECT_NE(r.out.find("\n1,0,50,-inf,nan\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n1,inf,1e+308,-1e+308,nan\n"), std::string::npos) << r.out;
}

TEST(CliErrors, OneLineAndTheRightStatus) {
    const std::string good = kData + "/two_loads_line.vtdc";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string mention;
    };
    const Case cases[] = {
        {{"table", good, "--step", "2"}, kExitUsage, "beyond the last step 1"},
        {{"table", good, "--step", "x"}, kExitUsage, "'x'"},
        {{"table", good, "--step"}, kExitUsage, "--step"},
        {{"table", good, "--step", "1", "--all"}, kExitUsage, "--all"},
        {{"table", good, "--bogus"}, kExitUsage, "--bogus"},
        {{"table"}, kExitUsage, "FILE"},
        {{"info"}, kExitUsage, "FILE"},
        {{"frobnicate"}, kExitUsage, "frobnicate"},
        {{}, kExitUsage, "command"},
        {{"table", kData + "/missing.vtdc"}, kExitUnreadable, "missing.vtdc: No such file"},
        {{"info", kData + "/truncated.vtdc"}, kExitUnreadable, "truncated.vtdc: the file is 86"},
        {{"table", kData}, kExitUnreadable, "directory"},
        {{"table", "-"}, kExitUnreadable, "standard input"},
    };
    for (const Case& c : cases) {
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(CountLines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(c.mention), std::string::npos) << r.err;
    }
}

TEST(CliInfo, ShowsTheDocumentAndItsChain) {
    const CliRun r = Cli({"info", kData + "/two_loads_line.vtdc"});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.out,
              "Z0: 50 ohms\n"
              "SWR circle: 2\n"
              "Loads: 2\n"
              "Elements: 1\n"
              "0 Load Impedances\n"
              "1 Transmission Line 50 ohms, 0.25 m\n");
    // Markers, when there are any, in the order placed.
    ReadResult read = ReadDocumentFile(kData + "/two_loads_line.vtdc");
    ASSERT_TRUE(read.ok());
    read.data.markers = {14.2, 7.05};
    const std::string marked = testing::TempDir() + "info_markers.vtdc";
    ASSERT_TRUE(WriteDocumentFile(marked, read.data).ok());
    EXPECT_EQ(Cli({"info", marked}).out, r.out + "Markers: 14.2, 7.05 MHz\n");
    std::remove(marked.c_str());
    const CliRun odd = Cli({"info", kData + "/fuzz_corpus/every_kind_nonfinite"});
    // A Z0 that cannot be used is replaced as in the application, and said
    // once, on standard error.
    EXPECT_NE(odd.out.find("Z0: 50 ohms\n"), std::string::npos);
    EXPECT_EQ(odd.err, "vantorel-cli: " + kData +
                           "/fuzz_corpus/every_kind_nonfinite: the characteristic impedance it "
                           "holds, nan ohms, cannot be used (it must be a finite number other "
                           "than 0); 50 ohms is used instead\n");
    EXPECT_NE(odd.out.find("\n10 UNKNOWN\n"), std::string::npos);
}

// 30 m of RG-58 (VF 0.66, 1.3856 sqrt(f) + 0.0218 f dB/100 m) at 14.2 MHz
// feeding a 150-ohm antenna: info lists the cable, and the table's SWR at
// the transmitter is that of |Gamma| 0.5 x 10^(-2L/20).
TEST(CliInfo, ListsTheCableAndTheTableUsesIt) {
    const std::string file = kData + "/rg58_feed_line.vtdc";
    const CliRun info = Cli({"info", file});
    ASSERT_EQ(info.status, kExitOk) << info.err;
    EXPECT_NE(info.out.find("\n1 Transmission Line 50 ohms, 30 m, VF 0.66, loss 1.386 sqrt(f) + "
                            "0.0218 f dB/100 m\n"),
              std::string::npos)
        << info.out;

    const CliRun table = Cli({"table", file});
    ASSERT_EQ(table.status, kExitOk) << table.err;
    const std::string row = table.out.substr(table.out.find('\n') + 1);
    const double swr = std::stod(row.substr(row.rfind(',') + 1));
    const double lossDb = (1.3856 * std::sqrt(14.2) + 0.0218 * 14.2) * 0.3;
    const double gamma = 0.5 * std::pow(10, -2 * lossDb / 20);
    EXPECT_NEAR(swr, (1 + gamma) / (1 - gamma), 1e-9) << table.out;
    EXPECT_LT(swr, 2.1);
}

TEST(CliHelp, DocumentsEveryCommand) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"table", "--help"}, {"-h"}}) {
        const CliRun r = Cli(args);
        EXPECT_EQ(r.status, kExitOk);
        for (const char* word : {"table", "info", "render", "--step", "--all", "--normalized",
                                 "--admittance", "standard input", "Exit status"})
            EXPECT_NE(r.out.find(word), std::string::npos) << word;
    }
}

// The help and the parser come from one place: the options a command's
// synopsis and help name are exactly those its parser takes, and both the
// tool's help and the command's own show them.
TEST(CliHelp, EachCommandNamesExactlyTheOptionsItsParserTakes) {
    std::ostringstream all;
    PrintCliHelp(all);
    ASSERT_GE(CliCommands().size(), 9u);
    for (const CliCommand* c : CliCommands()) {
        const std::string name(c->name);
        SCOPED_TRACE(name);
        std::string own(c->synopsis);
        for (std::string_view part : c->help) own += part;
        // Every word "-o" or "--name" that starts after a space, '[', '|' or
        // '(' (not inside "vantorel-cli" or "step-by-step").
        std::set<std::string> named;
        for (size_t i = 0; i < own.size(); ++i) {
            if (own[i] != '-' ||
                (i > 0 && std::string_view(" [|(").find(own[i - 1]) == std::string_view::npos))
                continue;
            size_t end = i + 1;
            while (end < own.size() &&
                   (std::isalnum(static_cast<unsigned char>(own[end])) || own[end] == '-'))
                ++end;
            const std::string word = own.substr(i, end - i);
            if (word == "-o" || (word.size() > 2 && word.rfind("--", 0) == 0)) named.insert(word);
            i = end;
        }

        NotedOptions accepted;
        const CliRun r = Cli({name, "--no-such-option"});
        EXPECT_EQ(r.status, kExitUsage);
        EXPECT_NE(r.err.find("'--no-such-option'"), std::string::npos) << r.err;
        EXPECT_EQ(named, accepted.names);

        const std::string firstLine(c->synopsis.substr(0, c->synopsis.find('\n')));
        EXPECT_EQ(firstLine.rfind(name + (firstLine.size() > name.size() ? " " : ""), 0), 0u);
        EXPECT_NE(all.str().find("\n  " + firstLine + "\n"), std::string::npos);
        const CliRun help = Cli({name, "--help"});
        EXPECT_EQ(help.status, kExitOk);
        EXPECT_EQ(help.out.rfind("Usage: vantorel-cli " + firstLine + "\n", 0), 0u) << help.out;
        EXPECT_NE(help.out.find(own.substr(own.find("      "))), std::string::npos);
    }
}

// The installed program: exit statuses and standard input as a shell sees them.
TEST(CliProgram, ExitStatusesAndStandardInput) {
    const std::string cli = VANTOREL_CLI_PATH;
    const std::string file = kData + "/two_loads_line.vtdc";
    auto status = [](const std::string& command) {
        const int raw = std::system((command + " >/dev/null 2>&1").c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    EXPECT_EQ(status(cli + " table '" + file + "'"), 0);
    EXPECT_EQ(status(cli + " table - < '" + file + "'"), 0);
    EXPECT_EQ(status(cli + " table - < /dev/null"), 2);
    EXPECT_EQ(status(cli + " table '" + file + "' --step 9"), 1);
    EXPECT_EQ(status(cli + " --help"), 0);

    std::FILE* pipe = popen((cli + " table - --step 0 < '" + file + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr) out += buf;
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(out, "step,freq_mhz,real,imag,swr\n0,14.2,25,-10,2.1049233092751733\n0,7.1,50,0,1\n");
}

}  // namespace
}  // namespace vantorel
