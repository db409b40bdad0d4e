#include "platform/file_types.h"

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
