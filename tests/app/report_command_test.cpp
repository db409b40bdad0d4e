/*
 * Runs the report subcommand of RunCli in-process against a document that SetUp writes into a
 * fresh temporary directory for each test. The resulting PDF's text and metadata are then read
 * through the pdf_test helpers. The checks cover the summary page's wording, the step description
 * and the extra table page. They also cover one-line errors, with status 2 for files that cannot
 * be read or written and status 1 for bad arguments.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <vector>

#include "calc/transformation_type.h"
#include "cli_commands.h"
#include "document/document_file.h"
#include "pdf_text_support.h"

namespace vantorel {
namespace {

struct RunResult {
    int code;
    std::string out, err;
};

// Same harness as the render tests: the subcommand name is prepended and standard input is empty.
RunResult Report(std::vector<std::string> args) {
    args.insert(args.begin(), "report");
    std::istringstream in;
    std::ostringstream out, err;
    const int code = RunCli(args, in, out, err);
    return {code, out.str(), err.str()};
}

class ReportCommand : public testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here skips the test body, so no test runs without its document.
        ASSERT_TRUE(dir.isValid());
        // Z0 75, SWR circle 2.5, three loads and a chain of one element of
        // each family: lumped parts in engineering notation, a real cable.
        DocumentFileData data;
        data.z0 = 75;
        data.swrCircle = 2.5;
        data.loads = {{7, 14.2, 21}, {25, 30, 40}, {-10, 5, 12}};
        // The values print converted: 10 as 10.00 pF, 0.056 as 56.00 nH, and the line's 50 and 3.2
        // as 50 Ω, 3.200 m with VF 0.66.
        data.chain = {{CodeOf(TransformationType::kSeriesCapacitor), 10, 0},
                      {CodeOf(TransformationType::kShuntInductor), 0.056, 0},
                      {CodeOf(TransformationType::kTransmissionLine), 50, 3.2, {0.66, 1.4, 0}}};
        ASSERT_TRUE(WriteDocumentFile(doc, data).ok());
    }
    std::string Out(const char* name) const {
        return QDir(dir.path()).filePath(QString::fromLatin1(name)).toStdString();
    }
    // Reads the PDF's text through the pdf_test helpers into one QString that the tests search
    // with contains.
    static QString Flat(const std::string& pdf) {
        return pdf_test::Flat(pdf_test::Text(QString::fromStdString(pdf)));
    }

    // Declared before doc, whose initialiser calls Out and so needs dir already constructed;
    // swapping the two fields would read a directory not yet built.
    QTemporaryDir dir;
    // The space in the name must survive into both the summary text and the PDF title.
    const std::string doc = Out("antenna match.vtdc");
};

// The summary names the document, its Z0 and SWR circle, the step, every
// element of the chain with its value, and numbers its page; the PDF is
// titled with the document's name.
TEST_F(ReportCommand, TheSummaryPageExplainsItself) {
    const RunResult r = Report({doc, "-o", Out("report.pdf")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_TRUE(r.out.empty());
    const QString text = Flat(Out("report.pdf"));
    for (const char* expected :
         {"antenna match.vtdc", "Z0 75 \u03A9", "SWR circle 2.5", "3 loads", "Step shown: 3 of 3",
          "1 Series Capacitor 10.00 pF", "2 Shunt Inductor 56.00 nH",
          "3 Transmission Line 50 \u03A9, 3.200 m", "VF 0.66", "Worst SWR", "Page 1 of 1"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    }
    EXPECT_EQ(pdf_test::Info(QString::fromStdString(Out("report.pdf")), "Title"),
              "antenna match.vtdc");
    EXPECT_EQ(pdf_test::Info(QString::fromStdString(Out("report.pdf")), "Pages"), "1");
}

TEST_F(ReportCommand, StepAndTablePages) {
    // At step 1 the description names the element just applied, and --table adds a second page.
    ASSERT_EQ(Report({doc, "-o", Out("step.pdf"), "--step", "1", "--table"}).code, 0);
    const QString text = Flat(Out("step.pdf"));
    EXPECT_TRUE(text.contains("Step shown: 1 of 3 (after Series Capacitor 10.00 pF)"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Page 1 of 2"));
    EXPECT_TRUE(text.contains("Page 2 of 2"));
    // The table page of step 1 in the printout's columns.
    EXPECT_TRUE(
        text.contains(QString::fromUtf8("Frequency MHz Resistance \u03A9 Reactance \u03A9 SWR")))
        << text.toStdString();
    // 7.000 is the first load's frequency of 7 as the table prints it.
    EXPECT_TRUE(text.contains("7.000")) << text.toStdString();
    EXPECT_EQ(pdf_test::Info(QString::fromStdString(Out("step.pdf")), "Pages"), "2");

    ASSERT_EQ(Report({doc, "-o", Out("loads.pdf"), "--step", "0"}).code, 0);
    EXPECT_TRUE(Flat(Out("loads.pdf")).contains("Step shown: 0 of 3 (the loads)"));
}

TEST_F(ReportCommand, ErrorsAreOneLineWithTheirStatus) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string mentions;
    };
    const std::string missing = Out("missing.vtdc");
    // Step 4 lies past the last step of this three-element chain.
    const Case cases[] = {
        {{missing, "-o", Out("x.pdf")}, 2, missing},
        {{doc, "-o", Out("x.pdf"), "--step", "4"}, 1, "last step, 3"},
        {{doc, "-o", Out("x.pdf"), "--step", "two"}, 1, "--step"},
        {{doc}, 1, "no output"},
        {{"-o", Out("x.pdf")}, 1, "no document"},
        {{doc, "-o", Out("x.pdf"), "--bogus"}, 1, "--bogus"},
        {{doc, "-o", "/nonexistent-dir/x.pdf"}, 2, "/nonexistent-dir/x.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const RunResult r = Report(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    // The failing cases that write into the temporary directory all name x.pdf there, and none may
    // leave that file behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Out("x.pdf"))));
    const RunResult help = Report({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--table"), std::string::npos);
}

}  // namespace
}  // namespace vantorel
