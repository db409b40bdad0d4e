#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The application's command line. It is read before the QApplication exists,
// so --help, --version and a mistyped option are answered without a display.
namespace command_line {

struct Outcome {
    // The status to end with at once (after --help, --version or a usage
    // error); none when the application goes on to run.
    std::optional<int> exitStatus;
    QString out;  // for standard output
    QString err;  // for standard error
    // The documents to open, in the order given.
    QStringList documents;
};

// `arguments` as main() receives them, the program first. Qt's own options
// (-platform, -style, ...) are accepted and left to the QApplication.
Outcome Parse(const QStringList& arguments);

QStringList Arguments(int argc, char** argv);

// Writes the outcome's texts to standard output and standard error.
void Print(const Outcome& outcome);

}  // namespace command_line
