// The files an installation adds beside the programs: the desktop entry and
// MIME type agree with the declared document type, and the bash completion
// offers what the installed tool understands.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include "platform/file_types.h"

namespace {

const QString kResources = QStringLiteral(VANTOREL_SOURCE_DIR "/resources");
const QString kPackaging = QStringLiteral(VANTOREL_SOURCE_DIR "/packaging");

QString Text(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(InstalledFiles, DesktopEntryAndMimeTypeDeclareTheDocumentType) {
    const FileType& vtdc = FileTypes1::VTDC();
    const QString desktop = Text(kResources + "/vantorel.desktop");
    const QString mime = Text(kResources + "/vantorel-mime.xml");
    EXPECT_TRUE(desktop.contains("\nMimeType=" + vtdc.mimeType + ";\n")) << qPrintable(desktop);
    EXPECT_TRUE(desktop.contains("\nExec=vantorel %F\n"));
    EXPECT_TRUE(desktop.contains("\nIcon=vantorel\n"));
    EXPECT_TRUE(mime.contains("<mime-type type=\"" + vtdc.mimeType + "\">"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*" + vtdc.extension + "\"/>"));
    EXPECT_TRUE(mime.contains("<comment>" + vtdc.name + "</comment>"));

    const QString validate =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validate.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed";
    QProcess check;
    check.start(validate, {kResources + "/vantorel.desktop"});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().constData();
    EXPECT_TRUE(check.readAllStandardOutput().isEmpty());
}

// What the completion offers after `words` (the last one being completed).
QStringList Complete(const QStringList& words) {
    const QString script = QStringLiteral(
        "source /usr/share/bash-completion/bash_completion\n"
        "source \"$1\"\n"
        "shift\n"
        "COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1))\n"
        "COMP_LINE=\"$*\"; COMP_POINT=${#COMP_LINE}\n"
        "_vantorel_cli\n"
        "printf '%s\\n' \"${COMPREPLY[@]}\"\n");
    QProcess bash;
    bash.start(QStringLiteral("bash"),
               QStringList{"-c", script, "bash", kPackaging + "/vantorel-cli.bash"} + words);
    if (!bash.waitForFinished(30000)) return {};
    return QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(InstalledFiles, BashCompletionOffersTheToolsCommandsAndOptions) {
    if (!QFile::exists(QStringLiteral("/usr/share/bash-completion/bash_completion")))
        GTEST_SKIP() << "bash-completion is not installed";
    const QString cli = QStringLiteral(VANTOREL_CLI_PATH);
    // The commands come from the tool's own help, so new ones appear by
    // themselves; the tool's global options follow them.
    const QStringList commands = Complete({cli, ""});
    for (const char* word : {"table", "info", "render", "--help", "--version"})
        EXPECT_TRUE(commands.contains(QString::fromLatin1(word))) << word;
    for (const QString& word : commands)
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^(--)?[a-z][a-z-]*$")).match(word).hasMatch())
            << qPrintable(word);
    EXPECT_EQ(Complete({cli, "ta"}), QStringList{"table"});

    const QStringList table = Complete({cli, "table", "x.vtdc", "--"});
    for (const char* option : {"--step", "--all", "--normalized", "--admittance"})
        EXPECT_TRUE(table.contains(QString::fromLatin1(option))) << option;
    const QStringList render = Complete({cli, "render", "x.vtdc", "--"});
    for (const char* option : {"--size", "--previous", "--output"})
        EXPECT_TRUE(render.contains(QString::fromLatin1(option))) << option;
}

}  // namespace
