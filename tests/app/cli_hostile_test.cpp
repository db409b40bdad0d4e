// The command-line tool under hostile input: every attack gets a clear
// refusal with its status and writes nothing, or a sound result.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "cli_commands.h"
#include "cli_test_support.h"
#include "document/document_file.h"
#include "exchange/load_file.h"

namespace vantorel {
namespace {

// The test data root, passed in by the build; load files lie under its loadfiles folder.
const std::string kData = VANTOREL_TEST_DATA;

// Zero bytes without end, as /dev/zero gives them.
class EndlessZeros : public std::streambuf {
  public:
    // The get area starts as the whole zeroed block.
    EndlessZeros() { setg(block_, block_, block_ + sizeof block_); }

  protected:
    // Refilling with the same block on every underflow means the stream never reaches end of file,
    // so a reader must stop at its own size bound.
    int_type underflow() override {
        setg(block_, block_, block_ + sizeof block_);
        return traits_type::to_int_type(block_[0]);
    }

  private:
    // A 64 KiB block of zero bytes, reused for every refill.
    char block_[1 << 16] = {};
};

class CliHostile : public testing::Test {
  protected:
    std::string Path(const std::string& name) const {
        return dir.path().toStdString() + "/" + name;
    }
    // Without an input stream, the command reads an empty standard input.
    int Run(const std::vector<std::string>& args, std::istream* input = nullptr) {
        out.str({});
        err.str({});
        std::istringstream none;
        return RunCli(args, input != nullptr ? *input : none, out, err);
    }
    bool Exists(const std::string& path) const { return std::filesystem::exists(path); }
    // One line on standard error, naming `mention`.
    void ExpectOneLine(const std::string& mention) {
        // Beyond naming the place, the message must be a single line under 400 bytes, so that
        // inputs like the 1 MiB word are never echoed whole.
        const std::string e = err.str();
        EXPECT_NE(e.find(mention), std::string::npos) << e;
        EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
        EXPECT_LT(e.size(), 400u) << e.substr(0, 400);
    }

    QTemporaryDir dir;
    std::ostringstream out;
    std::ostringstream err;
};

// Numbers beyond a double, kinds that would wrap, NUL bytes and megabytes of
// text: each a one-line reason naming the place, quoting at most a short
// excerpt; nothing written.
TEST_F(CliHostile, BuildRefusesWithThePlaceAndAShortReason) {
    struct Case {
        std::string json;
        std::string mention;
    };
    // The head ends just before the chain member. The tail follows z0 and swr, supplying loads and
    // an empty chain.
    const std::string head = R"({"z0": 50, "swr": 2, "loads": [], )";
    const std::string tail = R"(, "loads": [], "chain": []})";
    // Twenty thousand nines exceed any double; the expected text shows the number is quoted only
    // as a short excerpt ending in an ellipsis.
    const std::string bigDigits(20000, '9');
    const std::string longWord(1 << 20, 'x');
    // The two chain kinds are 2^64 - 1 and 2^63, the largest unsigned 64-bit value and one past
    // the largest signed one. Columns count from 1, so the NUL after the 20-character prefix is
    // column 21.
    const Case cases[] = {
        {R"({"z0": 1e400, "swr": 2)" + tail, "line 1, column 12: the number 1e400"},
        {R"({"z0": -1e400, "swr": 2)" + tail, "-1e400"},
        {"{\"z0\": 50,\n \"swr\": 1e309" + tail, "line 2, column 13"},
        {R"({"z0": 50, "swr": 2, "loads": [[4e+308, 50, 0]], "chain": []})", "4e+308"},
        {R"({"z0": )" + bigDigits + R"(, "swr": 2)" + tail, "99999..."},
        {head + R"("chain": [{"kind": 18446744073709551615, "value": 1, "value2": 0}]})",
         "chain[0].kind"},
        {head + R"("chain": [{"kind": 9223372036854775808, "value": 1, "value2": 0}]})",
         "chain[0].kind"},
        {head + R"("chain": []})" + std::string(1, '\0') + "garbage", "NUL"},
        {std::string(R"({"z0": 50, "swr": 2,)") + '\0' + R"( "loads": [], "chain": []})",
         "line 1, column 21: a NUL byte"},
        {R"({"z0": ")" + longWord + R"(", "swr": 2, "loads": [], "chain": []})", "z0: \"xxx"},
        {R"({")" + longWord + R"(": 1, "z0": 50, "swr": 2, "loads": [], "chain": []})",
         "unknown member"},
        {R"({"z0": )" + longWord + "}", "line 1, column 8"},
    };
    // Every case must exit as unreadable, print one short line naming the place, and leave no
    // d.vtdc.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mention);
        WriteAll(Path("d.json"), c.json);
        EXPECT_EQ(Run({"build", Path("d.json"), "-o", Path("d.vtdc")}), kExitUnreadable);
        ExpectOneLine(c.mention);
        EXPECT_FALSE(Exists(Path("d.vtdc")));
    }
}

// The "-" path makes build read standard input. Fed endless zeros, it must refuse once more than
// 256 MiB has arrived rather than read forever.
TEST_F(CliHostile, BuildReadsStandardInputOnlyUpToTheBoundOfAFile) {
    EndlessZeros zeros;
    std::istream endless(&zeros);
    EXPECT_EQ(Run({"build", "-", "-o", Path("z.vtdc")}, &endless), kExitUnreadable);
    ExpectOneLine("standard input: more than 256 MiB");
    EXPECT_FALSE(Exists(Path("z.vtdc")));
}

// A chain of 1365 elements is fine alone; with 32767 loads its results would
// need more than the step budget.
TEST_F(CliHostile, StepBudgetRefusalsAreSaidAndWriteNothing) {
    // 1365 identical elements alone fit the step budget; only the product with 32767 loads exceeds
    // it.
    DocumentFileData chain;
    chain.z0 = 50;
    chain.swrCircle = 2;
    chain.chain.assign(1365, Element{1, 100, 0});
    ASSERT_TRUE(WriteDocumentFile(Path("chain.vtdc"), chain).ok());
    std::string csv;
    // Each CSV line is a frequency from 1 to 32767 with a load of 50 + 0j, reaching the document's
    // load limit.
    for (int i = 1; i <= 32767; ++i) csv += std::to_string(i) + ",50,0\n";
    WriteAll(Path("loads.csv"), csv);

    // The budget is checked before writing, so import refuses and a.vtdc never appears.
    EXPECT_EQ(Run({"import", Path("loads.csv"), "-o", Path("a.vtdc"), "--chain-from",
                   Path("chain.vtdc")}),
              kExitUnreadable);
    ExpectOneLine("32767 loads through 1365 elements would need");
    EXPECT_FALSE(Exists(Path("a.vtdc")));

    // Table gets the same refusal and prints no partial table to standard output.
    EXPECT_EQ(Run({"table", Path("chain.vtdc"), "--loads", Path("loads.csv")}), kExitUnreadable);
    ExpectOneLine("would need");
    EXPECT_EQ(out.str(), "");

    // Build is checked the same way from JSON holding the same 32767 loads and 1365 elements.
    std::string json = R"({"z0": 50, "swr": 2, "loads": [)";
    for (int i = 1; i <= 32767; ++i) json += (i > 1 ? ",[" : "[") + std::to_string(i) + ",50,0]";
    json += R"(], "chain": [)";
    for (int i = 0; i < 1365; ++i)
        json += std::string(i > 0 ? "," : "") + R"({"kind": 1, "value": 100, "value2": 0})";
    json += "]}";
    WriteAll(Path("big.json"), json);
    EXPECT_EQ(Run({"build", Path("big.json"), "-o", Path("big.vtdc")}), kExitUnreadable);
    ExpectOneLine("would need");
    EXPECT_FALSE(Exists(Path("big.vtdc")));
}

TEST_F(CliHostile, WriteProtectedTargetsAreNotReplaced) {
    const std::string doc = kData + "/two_loads_line.vtdc";
    // The dumped JSON of a real document gives build a valid input, so only the read-only target
    // can cause the refusal.
    ASSERT_EQ(Run({"dump", doc}), kExitOk);
    WriteAll(Path("d.json"), out.str());
    struct Case {
        std::vector<std::string> args;
        std::string target;
    };
    const std::vector<Case> cases = {
        {{"build", Path("d.json"), "-o", Path("ro.vtdc")}, Path("ro.vtdc")},
        {{"import", kData + "/loadfiles/s_ma_r50.s1p", "-o", Path("ro.vtdc")}, Path("ro.vtdc")},
        {{"export", doc, "-o", Path("ro.s1p")}, Path("ro.s1p")},
        {{"render", doc, "-o", Path("ro.svg")}, Path("ro.svg")},
        {{"plot", doc, "-o", Path("ro.png")}, Path("ro.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        WriteAll(c.target, "keep me");
        // Mode 0444 makes the existing target read-only. Each command must refuse, naming the
        // target, and leave "keep me" in place.
        ASSERT_EQ(::chmod(c.target.c_str(), 0444), 0);
        EXPECT_EQ(Run(c.args), kExitUnreadable);
        ExpectOneLine("the file is read-only");
        EXPECT_NE(err.str().find(c.target), std::string::npos) << err.str();
        EXPECT_EQ(ReadAll(c.target), "keep me");
    }
}

TEST_F(CliHostile, ExportWritesWhatImportReadsOrRefuses) {
    // The loads are stored 14.2 MHz first: the file lists 7.1 first.
    ASSERT_EQ(Run({"export", kData + "/two_loads_line.vtdc", "-o", Path("t.s1p")}), kExitOk)
        << err.str();
    const std::string text = ReadAll(Path("t.s1p"));
    // The document stores 14.2 MHz first, yet the exported file lists 7.1 first.
    EXPECT_LT(text.find("\n7.1 "), text.find("\n14.2 ")) << text;
    EXPECT_EQ(Run({"import", Path("t.s1p"), "-o", Path("back.vtdc")}), kExitOk) << err.str();

    // A file name that is no UTF-8 becomes valid UTF-8 in the comment.
    const std::string odd = Path("caf\xE9.vtdc");
    std::filesystem::copy_file(kData + "/two_loads_line.vtdc", odd);
    ASSERT_EQ(Run({"export", odd, "-o", Path("odd.s1p")}), kExitOk) << err.str();
    EXPECT_NE(ReadAll(Path("odd.s1p")).find("! Vantorel: caf\xEF\xBF\xBD.vtdc"), std::string::npos);
    EXPECT_EQ(Run({"import", Path("odd.s1p"), "-o", Path("back.vtdc")}), kExitOk) << err.str();

    DocumentFileData negative;
    negative.z0 = 50;
    negative.swrCircle = 2;
    negative.loads.freqs = {-5, 10};
    negative.loads.resistances = {50, 50};
    negative.loads.reactances = {0, 0};
    ASSERT_TRUE(WriteDocumentFile(Path("neg.vtdc"), negative).ok());
    // A negative frequency cannot be exported; the command refuses and writes no file.
    EXPECT_EQ(Run({"export", Path("neg.vtdc"), "-o", Path("neg.s1p")}), kExitUnreadable);
    ExpectOneLine("negative frequency");
    EXPECT_FALSE(Exists(Path("neg.s1p")));

    // A document without loads has nothing to export, so nothing is written.
    EXPECT_EQ(Run({"export", kData + "/empty.vtdc", "-o", Path("empty.s1p")}), kExitUnreadable);
    ExpectOneLine("no loads to export");
    EXPECT_FALSE(Exists(Path("empty.s1p")));
}

TEST_F(CliHostile, ARangeThatKeepsNothingSaysWhatTheFileSpans) {
    const std::string file = kData + "/loadfiles/s_ma_r50.s1p";
    // The s_ma_r50 file starts at 1, so 100:200 keeps no load. The message must give the file's
    // actual span.
    EXPECT_EQ(Run({"import", file, "-o", Path("r.vtdc"), "--range", "100:200"}), kExitUnreadable);
    ExpectOneLine("no load lies within --range 100:200; the file spans 1 to");
    EXPECT_FALSE(Exists(Path("r.vtdc")));
    // Table with the same range refuses too and prints nothing.
    EXPECT_EQ(Run({"table", kData + "/two_loads_line.vtdc", "--loads", file, "--range", "100:200"}),
              kExitUnreadable);
    ExpectOneLine("the file spans");
    EXPECT_EQ(out.str(), "");
}

TEST_F(CliHostile, AnOutputNamingTheInputIsRefused) {
    const std::string doc = Path("doc.vtdc");
    std::filesystem::copy_file(kData + "/two_loads_line.vtdc", doc);
    // link.s1p is a symbolic link to doc.vtdc. Writing to it would overwrite the input, so the
    // check has to see through links.
    std::filesystem::create_symlink(doc, Path("link.s1p"));
    // pic.png holds a document, so render and plot can read it as input while also naming it as
    // output.
    std::filesystem::copy_file(kData + "/two_loads_line.vtdc", Path("pic.png"));
    const std::string before = ReadAll(doc);
    ASSERT_EQ(Run({"dump", doc}), kExitOk);
    WriteAll(Path("d.json"), out.str());
    const std::vector<std::vector<std::string>> cases = {
        {"export", doc, "-o", Path("link.s1p")},
        {"import", Path("link.s1p"), "-o", doc},
        {"import", kData + "/loadfiles/s_ma_r50.s1p", "-o", doc, "--chain-from", Path("link.s1p")},
        {"build", Path("d.json"), "-o", Path("d.json")},
        {"render", Path("pic.png"), "-o", Path("pic.png")},
        {"plot", Path("pic.png"), "-o", Path("pic.png")},
        {"report", doc, "-o", Path("link.s1p")},
    };
    for (const std::vector<std::string>& c : cases) {
        SCOPED_TRACE(c[0]);
        // Naming the input as output is a usage error, not an unreadable input.
        EXPECT_EQ(Run(c), kExitUsage);
        ExpectOneLine("is the input");
    }
    // After all refusals, neither the linked document nor pic.png has changed.
    EXPECT_EQ(ReadAll(doc), before);
    EXPECT_EQ(ReadAll(Path("pic.png")), before);
}

}  // namespace
}  // namespace vantorel
