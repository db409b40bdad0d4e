#include "platform/file_types.h"

#include <QFileInfo>

namespace {

// Two-port Touchstone is listed so that such a file reaches the import
// dialog, which says why it cannot be used, rather than the document reader.
const char* const kLoadExtensions[] = {"s1p", "s2p", "z1p", "y1p", "ts", "csv", "txt"};

}  // namespace

QString FileType::DialogFilter() const {
    return QStringLiteral("%1 (*%2)").arg(name, extension);
}

const FileType& FileTypes1::VTDC() {
    return All().front();
}

const std::vector<FileType>& FileTypes1::All() {
    static const std::vector<FileType> types = {{
        QStringLiteral("Vantorel Document"),
        QStringLiteral(".vtdc"),
        QStringLiteral("Vtdc"),
        QStringLiteral("Vtrl"),
        QStringLiteral("application/x-vantorel-document"),
        QStringLiteral("org.vantorel.Vantorel-Vantorel-Document"),
        QStringLiteral("public.data"),
        true,
    }};
    return types;
}

QString FileTypes1::DialogFilter() {
    QStringList filters;
    for (const FileType& type : All()) filters << type.DialogFilter();
    return filters.join(QStringLiteral(";;"));
}

namespace {

QString LoadPatterns() {
    QStringList patterns;
    for (const char* extension : kLoadExtensions) {
        const QString e = QString::fromLatin1(extension);
        patterns << QStringLiteral("*.") + e << QStringLiteral("*.") + e.toUpper();
    }
    return patterns.join(QLatin1Char(' '));
}

}  // namespace

QString FileTypes1::LoadsFilter() {
    return QStringLiteral("Loads (%1)").arg(LoadPatterns());
}

bool FileTypes1::IsLoadFile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const char* extension : kLoadExtensions)
        if (suffix == QLatin1String(extension)) return true;
    return false;
}

QString FileTypes1::OpenDialogFilter() {
    // Open reads both documents and sweeps: the first filter, the one the
    // dialog starts with, shows both.
    return QStringLiteral("Documents and loads (*%1 %2);;").arg(VTDC().extension, LoadPatterns()) +
           DialogFilter() + QStringLiteral(";;") + LoadsFilter() +
           QStringLiteral(";;All files (*)");
}
