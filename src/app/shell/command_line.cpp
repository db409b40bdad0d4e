#include "shell/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>
#include <iterator>

#include "shell/app.h"

namespace command_line {

namespace {

// Options the QApplication takes for itself; they must not be mistaken for
// documents or refused as unknown.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},      {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true},
    {"qwindowicon", true},   {"qwindowtitle", true},
    {"session", true},       {"style", true},
    {"stylesheet", true},    {"display", true},
    {"geometry", true},      {"title", true},
    {"name", true},          {"visual", true},
    {"ncols", true},         {"cmap", true},
    {"reverse", false},      {"widgetcount", false},
    {"nograb", false},       {"dograb", false},
    {"sync", false},
};

QString ProgramName(const QStringList& arguments) {
    const QString name = arguments.isEmpty() ? QString() : QFileInfo(arguments[0]).fileName();
    return name.isEmpty() ? QStringLiteral("vantorel") : name;
}

}  // namespace

Outcome Parse(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's options are written with one dash ("-platform offscreen").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Smith-chart calculator for RF impedance matching: enter the loads, build "
                       "a chain of matching elements and see every step on the chart."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version and exits."));
    parser.addOption(help);
    parser.addOption(version);
    for (const QtOption& qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.takesValue) option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(
        QStringLiteral("documents"),
        QStringLiteral("Vantorel documents (.vtdc) to open, each in a window of its own. "
                       "Without one an empty document opens."),
        QStringLiteral("[documents...]"));

    // Before the QApplication exists the parser does not know the program's
    // name: the usage line gets it from the arguments.
    QString usage = parser.helpText();
    const QString usagePrefix = QStringLiteral("Usage: ");
    const qsizetype nameEnd = usage.indexOf(QStringLiteral(" [options]"));
    if (usage.startsWith(usagePrefix) && nameEnd > 0)
        usage.replace(usagePrefix.size(), nameEnd - usagePrefix.size(), ProgramName(arguments));
    Outcome outcome;
    if (!parser.parse(arguments)) {
        outcome.exitStatus = 1;
        outcome.err = ProgramName(arguments) + QStringLiteral(": ") + parser.errorText() +
                      QStringLiteral("\n\n") + usage;
        return outcome;
    }
    if (parser.isSet(help)) {
        outcome.exitStatus = 0;
        outcome.out = usage;
        return outcome;
    }
    if (parser.isSet(version)) {
        outcome.exitStatus = 0;
        outcome.out = App::LongVersion() + QLatin1Char('\n');
        return outcome;
    }
    outcome.documents = parser.positionalArguments();
    return outcome;
}

QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void Print(const Outcome& outcome) {
    std::fputs(outcome.out.toLocal8Bit().constData(), stdout);
    std::fputs(outcome.err.toLocal8Bit().constData(), stderr);
    std::fflush(stdout);
}

}  // namespace command_line
