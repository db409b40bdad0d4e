// The load editor's lenient reading of delimited load text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/column_reader.h"
#include "exchange/load_file.h"

namespace vantorel {
namespace {

struct Row {
    double f, r, x;
};

std::vector<Row> Rows(const DataSet& loads) {
    EXPECT_EQ(loads.resistances.size(), loads.freqs.size());
    EXPECT_EQ(loads.reactances.size(), loads.freqs.size());
    std::vector<Row> rows;
    for (size_t i = 0; i < loads.size(); ++i)
        rows.push_back({loads.freqs[i], loads.resistances[i], loads.reactances[i]});
    return rows;
}

void ExpectRows(const DataSet& loads, const std::vector<Row>& expected, const std::string& what) {
    const auto rows = Rows(loads);
    ASSERT_EQ(rows.size(), expected.size()) << what;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].f, expected[i].f) << what << " row " << i;
        EXPECT_EQ(rows[i].r, expected[i].r) << what << " row " << i;
        EXPECT_EQ(rows[i].x, expected[i].x) << what << " row " << i;
    }
}

// Decodes and reads `bytes` as the load editor does.
ImportResult Lenient(std::string_view bytes, LoadDelimiter delimiter = LoadDelimiter::Space) {
    std::string text;
    std::string error;
    if (!DecodeLoadText(bytes, ColumnMode::Lenient, text, error)) return {false, {0, error}, {}};
    return ParseColumnText(text, LenientColumns(delimiter));
}

struct FileCase {
    const char* file;
    LoadDelimiter delimiter;
    std::vector<Row> expected;
    size_t skipped;
};

// The files are shared with the import window's tests.
const FileCase kFileCases[] = {
    {"space.txt", LoadDelimiter::Space, {{14.2, 50, -25}}, 0},
    {"comma.txt", LoadDelimiter::Comma, {{14.2, 50, -25}}, 0},
    {"tab.txt", LoadDelimiter::Tab, {{14.2, 50, -25}}, 0},
    // The empty field between two spaces is the resistance; -25 is field 4.
    {"double_space.txt", LoadDelimiter::Space, {{14.2, 0, 50}}, 0},
    // Space-delimited reading of a tab-separated line: one field.
    {"tab.txt", LoadDelimiter::Space, {{14.2, 0, 0}}, 0},
    // The header is no load and the blank line nothing: neither is a row.
    {"header_and_empty_line.txt", LoadDelimiter::Space, {{7, 25, -10}}, 1},
    {"two_fields.txt", LoadDelimiter::Comma, {{7.1, 50, 0}}, 0},
    // Lenient reading skips the space after each comma.
    {"comma_space.txt", LoadDelimiter::Comma, {{14.2, 50, -25}}, 0},
    {"bom_crlf.txt", LoadDelimiter::Space, {{7, 25, -10}, {14.2, 50, 0}}, 0},
    {"cr_no_final_break.txt", LoadDelimiter::Space, {{7, 25, -10}, {14.2, 50, 0}}, 0},
    {"empty.txt", LoadDelimiter::Space, {}, 0},
};

TEST(LenientLoadText, ReadsEveryLoadLineAndCountsTheOthers) {
    for (const auto& c : kFileCases) {
        const std::string path = std::string(VANTOREL_TEST_DATA) + "/loads/" + c.file;
        const ImportResult result = ReadLoadFile(path, LenientColumns(c.delimiter));
        const std::string what =
            std::string(c.file) + " / code " + std::to_string(static_cast<int>(c.delimiter));
        ASSERT_TRUE(result.ok) << what << ": " << result.error.Text();
        ExpectRows(result.data.loads, c.expected, what);
        EXPECT_EQ(result.data.skippedLines, c.skipped) << what;
    }
}

TEST(LenientLoadText, LineBreaksAndLinesThatAreNoLoads) {
    const struct {
        const char* text;
        std::vector<Row> expected;
        size_t skipped;
    } cases[] = {
        {"", {}, 0},
        {"\n", {}, 0},
        {"1 2 3", {{1, 2, 3}}, 0},
        {"1 2 3\n", {{1, 2, 3}}, 0},
        {"1 2 3\n\n", {{1, 2, 3}}, 0},
        {"1 2 3\r\n4 5 6\r\n", {{1, 2, 3}, {4, 5, 6}}, 0},
        {"1 2 3\r4 5 6\n7 8 9", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 0},
        // CR LF is one break, LF CR two.
        {"1\n\r2", {{1, 0, 0}, {2, 0, 0}}, 0},
        {"\xEF\xBB\xBF"
         "5 6 7",
         {{5, 6, 7}},
         0},
        // A mark later in the text is no mark: the line does not begin with a number.
        {"1\n\xEF\xBB\xBF"
         "5",
         {{1, 0, 0}},
         1},
        {"50ohms j10 -3e1x", {{50, 0, -30}}, 0},
        // Comments and an option line are not loads; a quoted number is one.
        {"! comment\n# MHz Z RI R 50\n7 25 -10", {{7, 25, -10}}, 2},
        {"\"7\" 25 -10", {{7, 25, -10}}, 0},
        // A leading delimiter leaves the frequency empty: no load.
        {" 1 2 3\n7 8 9", {{7, 8, 9}}, 1},
    };
    for (const auto& c : cases) {
        const ImportResult result = Lenient(c.text);
        ASSERT_TRUE(result.ok) << c.text << ": " << result.error.Text();
        ExpectRows(result.data.loads, c.expected, c.text);
        EXPECT_EQ(result.data.skippedLines, c.skipped) << c.text;
    }
}

TEST(LenientLoadText, TextWithoutALoadIsRefusedNotEmptied) {
    // Only a leading delimiter, a header or comments: the editor keeps its
    // rows rather than losing them to nothing.
    for (const char* text : {" 1 2 3 4 5", "Freq R X\n\n", "! a\n! b\n"}) {
        const ImportResult result = Lenient(text);
        EXPECT_FALSE(result.ok) << text;
        EXPECT_NE(result.error.reason.find("no line holds a load"), std::string::npos)
            << result.error.reason;
        EXPECT_EQ(result.data.loads.size(), 0u);
    }
    EXPECT_NE(Lenient("Freq R X").error.reason.find("(1 line "), std::string::npos);
}

TEST(LoadDelimiterChar, MapsTheThreeCodes) {
    EXPECT_EQ(LoadDelimiterChar(LoadDelimiter::Space), ' ');
    EXPECT_EQ(LoadDelimiterChar(LoadDelimiter::Comma), ',');
    EXPECT_EQ(LoadDelimiterChar(LoadDelimiter::Tab), '\t');
    EXPECT_EQ(LoadDelimiterChar(static_cast<LoadDelimiter>(0)), '\0');
    EXPECT_EQ(LoadDelimiterChar(static_cast<LoadDelimiter>(4)), '\0');
}

TEST(LenientLoadText, UnreadablePathsReportAndYieldNoLoads) {
    const std::string missing = std::string(VANTOREL_TEST_DATA) + "/loads/no_such_file.txt";
    const std::string directory = std::string(VANTOREL_TEST_DATA) + "/loads";
    for (const std::string& path : {missing, directory}) {
        const ImportResult result = ReadLoadFile(path, LenientColumns(LoadDelimiter::Space));
        EXPECT_FALSE(result.ok) << path;
        EXPECT_FALSE(result.error.reason.empty()) << path;
        EXPECT_EQ(result.data.loads.size(), 0u) << path;
    }
}

}  // namespace
}  // namespace vantorel
