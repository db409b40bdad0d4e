#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>

namespace vantorel::app {

// File names between the file system's bytes and the application's text.
// Qt's own conversion turns bytes that are not UTF-8 into U+FFFD, after which
// the file cannot be found again; these keep every byte (see
// vantorel::DecodeFileName). Names that come from Qt (its file dialogs)
// convert as they are.
QString FileNameFromBytes(const QByteArray& bytes);
std::string FileNameBytes(const QString& name);

// The documents named on the command line (argv[1] onwards, after Qt took
// its own options), made absolute from the bytes of the working folder so
// that no conversion through Qt's text ever touches them.
QStringList DocumentArguments(int argc, const char* const* argv);

}  // namespace vantorel::app
