#include "exchange/load_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

struct FileCase {
    const char* file;
    int delimiterCode;
    std::vector<Row> expected;
};

// The files are shared with the import window's tests.
const FileCase kFileCases[] = {
    {"space.txt", kDelimiterSpace, {{14.2, 50, -25}}},
    {"comma.txt", kDelimiterComma, {{14.2, 50, -25}}},
    {"tab.txt", kDelimiterTab, {{14.2, 50, -25}}},
    // The empty field between two spaces is the resistance; -25 is field 4.
    {"double_space.txt", kDelimiterSpace, {{14.2, 0, 50}}},
    // Space-delimited reading of a tab-separated line: one field.
    {"tab.txt", kDelimiterSpace, {{14.2, 0, 0}}},
    {"header_and_empty_line.txt", kDelimiterSpace, {{0, 0, 0}, {0, 0, 0}, {7, 25, -10}}},
    {"two_fields.txt", kDelimiterComma, {{7.1, 50, 0}}},
    // Lenient reading skips the space after each comma.
    {"comma_space.txt", kDelimiterComma, {{14.2, 50, -25}}},
    {"bom_crlf.txt", kDelimiterSpace, {{7, 25, -10}, {14.2, 50, 0}}},
    {"cr_no_final_break.txt", kDelimiterSpace, {{7, 25, -10}, {14.2, 50, 0}}},
    {"empty.txt", kDelimiterSpace, {}},
    // A leading delimiter makes the frequency empty; fields 4 and 5 are ignored.
    {"leading_delimiter.txt", kDelimiterSpace, {{0, 1, 2}}},
};

TEST(ReadLoadFile, ReadsEveryLineAsOneLoad) {
    for (const auto& c : kFileCases) {
        const std::string path = std::string(VANTOREL_TEST_DATA) + "/loads/" + c.file;
        const LoadFileResult result = ReadLoadFile(path, LoadDelimiterChar(c.delimiterCode));
        ASSERT_EQ(result.error, LoadFileError::None) << c.file << ": " << result.detail;
        ExpectRows(result.loads, c.expected,
                   std::string(c.file) + " / code " + std::to_string(c.delimiterCode));
    }
}

TEST(ParseLoadText, LineBreaksAndEmptyLines) {
    const struct {
        const char* text;
        std::vector<Row> expected;
    } cases[] = {
        {"", {}},
        {"\n", {{0, 0, 0}}},
        {"1 2 3", {{1, 2, 3}}},
        {"1 2 3\n", {{1, 2, 3}}},
        {"1 2 3\n\n", {{1, 2, 3}, {0, 0, 0}}},
        {"1 2 3\r\n4 5 6\r\n", {{1, 2, 3}, {4, 5, 6}}},
        {"1 2 3\r4 5 6\n7 8 9", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
        // CR LF is one break, LF CR two.
        {"1\n\r2", {{1, 0, 0}, {0, 0, 0}, {2, 0, 0}}},
        {"\xEF\xBB\xBF"
         "5 6 7",
         {{5, 6, 7}}},
        // A mark later in the text is no mark: the line does not begin with a number.
        {"1\n\xEF\xBB\xBF"
         "5",
         {{1, 0, 0}, {0, 0, 0}}},
        {"50ohms j10 -3e1x", {{50, 0, -30}}},
    };
    for (const auto& c : cases) ExpectRows(ParseLoadText(c.text, ' '), c.expected, c.text);
}

TEST(LoadDelimiterChar, MapsTheThreeCodes) {
    EXPECT_EQ(LoadDelimiterChar(kDelimiterSpace), ' ');
    EXPECT_EQ(LoadDelimiterChar(kDelimiterComma), ',');
    EXPECT_EQ(LoadDelimiterChar(kDelimiterTab), '\t');
    EXPECT_EQ(LoadDelimiterChar(0), '\0');
    EXPECT_EQ(LoadDelimiterChar(4), '\0');
}

TEST(ReadLoadFile, UnreadablePathsReportAndYieldNoLoads) {
    const std::string missing = std::string(VANTOREL_TEST_DATA) + "/loads/no_such_file.txt";
    const std::string directory = std::string(VANTOREL_TEST_DATA) + "/loads";
    for (const std::string& path : {missing, directory}) {
        const LoadFileResult result = ReadLoadFile(path, ' ');
        EXPECT_EQ(result.error, LoadFileError::CannotOpen) << path;
        EXPECT_FALSE(result.detail.empty()) << path;
        EXPECT_EQ(result.loads.size(), 0u) << path;
    }
}

}  // namespace
}  // namespace vantorel
