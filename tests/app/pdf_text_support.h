#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace pdf_test {

// What a PDF says, through poppler's tools (scripts/install-deps.sh): its
// text with the layout kept, and one field of its information ("Title",
// "Pages").
inline QString Text(const QString& pdf) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!tool.waitForFinished(30000)) return QStringLiteral("<pdftotext did not finish>");
    return QString::fromUtf8(tool.readAllStandardOutput());
}

inline QString Info(const QString& pdf, const QString& field) {
    QProcess tool;
    tool.start(QStringLiteral("pdfinfo"), {pdf});
    if (!tool.waitForFinished(30000)) return QStringLiteral("<pdfinfo did not finish>");
    for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(field + QLatin1Char(':'))) return line.mid(field.size() + 1).trimmed();
    }
    return {};
}

// The text with every run of white space made one space, so that words
// wrapped or spread by the layout still read as a phrase.
inline QString Flat(const QString& text) {
    return text.simplified();
}

}  // namespace pdf_test
