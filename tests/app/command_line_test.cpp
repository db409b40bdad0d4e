#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <sstream>

#include "cli_commands.h"
#include "shell/app.h"
#include "vantorel_version.h"

namespace {

const QString kVersion = QString::fromUtf8(vantorel::kVersion.data());

struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

// A built program as a user starts it from a terminal without any display.
ProgramRun RunWithoutDisplay(const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForFinished(60000)) return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

TEST(CommandLine, OptionsDocumentsAndMistakes) {
    struct Case {
        QStringList arguments;  // after the program name
        int status;             // -1: the application runs
        QStringList documents;
        const char* out;  // a part of standard output ("" for none at all)
        const char* err;  // a part of standard error ("" for none at all)
    };
    const Case cases[] = {
        {{}, -1, {}, "", ""},
        {{"a.vtdc", "b c.vtdc"}, -1, {"a.vtdc", "b c.vtdc"}, "", ""},
        // Qt's own options stay with the QApplication and open nothing.
        {{"-platform", "offscreen", "a.vtdc", "-style", "fusion", "-reverse"},
         -1,
         {"a.vtdc"},
         "",
         ""},
        // After "--" even a name that starts with a dash is a document.
        {{"--", "--odd.vtdc"}, -1, {"--odd.vtdc"}, "", ""},
        {{"--help"}, 0, {}, "Usage: vantorel [options] [documents...]", ""},
        {{"-h"}, 0, {}, "--version", ""},
        {{"--version"}, 0, {}, "Vantorel 2.0.0\n", ""},
        {{"-v", "a.vtdc"}, 0, {}, "Vantorel 2.0.0\n", ""},
        {{"--foo", "a.vtdc"}, 1, {}, "", "vantorel: Unknown option 'foo'."},
        {{"-x"}, 1, {}, "", "Usage: vantorel"},
        {{"-style"}, 1, {}, "", "Missing value after '-style'."},
    };
    for (const Case& c : cases) {
        const command_line::Outcome o =
            command_line::Parse(QStringList{QStringLiteral("/usr/bin/vantorel")} + c.arguments);
        const QString what = c.arguments.join(u' ');
        EXPECT_EQ(o.exitStatus.value_or(-1), c.status) << qPrintable(what);
        EXPECT_EQ(o.documents, c.documents) << qPrintable(what);
        if (*c.out == '\0') {
            EXPECT_TRUE(o.out.isEmpty()) << qPrintable(what);
        } else {
            EXPECT_TRUE(o.out.contains(QString::fromUtf8(c.out))) << qPrintable(o.out);
        }
        if (*c.err == '\0') {
            EXPECT_TRUE(o.err.isEmpty()) << qPrintable(what);
        } else {
            EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.err))) << qPrintable(o.err);
            // A mistake shows the usage too.
            EXPECT_TRUE(o.err.contains(QStringLiteral("--help"))) << qPrintable(o.err);
        }
    }
}

// The one version of the build reaches the application, its command line
// and the command-line tool alike.
TEST(CommandLine, EveryPlaceShowsTheBuildsVersion) {
    EXPECT_EQ(App::ShortVersion(), kVersion);
    EXPECT_EQ(App::LongVersion(), QStringLiteral("Vantorel ") + kVersion);

    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(vantorel::RunCli({"--version"}, in, out, err), vantorel::kExitOk);
    EXPECT_EQ(out.str(), "vantorel-cli " + std::string(vantorel::kVersion) + "\n");
    EXPECT_EQ(err.str(), "");
    std::ostringstream help;
    vantorel::PrintCliHelp(help);
    EXPECT_NE(help.str().find("--version"), std::string::npos);
}

TEST(CommandLine, ProgramsAnswerWithoutADisplay) {
    const ProgramRun app = RunWithoutDisplay(QStringLiteral(VANTOREL_APP_PATH), {"--version"});
    EXPECT_EQ(app.status, 0) << qPrintable(app.err);
    EXPECT_EQ(app.out, QStringLiteral("Vantorel ") + kVersion + QLatin1Char('\n'));

    const ProgramRun help = RunWithoutDisplay(QStringLiteral(VANTOREL_APP_PATH), {"--help"});
    EXPECT_EQ(help.status, 0) << qPrintable(help.err);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: vantorel [options]")))
        << qPrintable(help.out);

    const ProgramRun wrong = RunWithoutDisplay(QStringLiteral(VANTOREL_APP_PATH), {"--foo"});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_TRUE(wrong.out.isEmpty());
    EXPECT_TRUE(wrong.err.startsWith(QStringLiteral("vantorel: Unknown option 'foo'.")))
        << qPrintable(wrong.err);

    const ProgramRun cli = RunWithoutDisplay(QStringLiteral(VANTOREL_CLI_PATH), {"--version"});
    EXPECT_EQ(cli.status, 0) << qPrintable(cli.err);
    EXPECT_EQ(cli.out, QStringLiteral("vantorel-cli ") + kVersion + QLatin1Char('\n'));
}

}  // namespace
