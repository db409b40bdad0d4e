#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The document file types the application declares. The desktop side of the
// declaration (MIME type and .desktop entry) is installed from resources/.
struct FileType {
    QString name;
    QString extension;  // with the point
    QString typeCode;
    QString creatorCode;
    QString mimeType;  // the MIME type the desktop files register
    QString typeIdentifier;
    QString conformsTo;
    bool exported = true;

    // Filter text for the open and save dialogs, "Vantorel Document (*.vtdc)".
    QString DialogFilter() const;
};

class FileTypes1 {
  public:
    static const FileType& VTDC();
    // Every declared type; the open and save dialogs offer these.
    static const std::vector<FileType>& All();
    // All types in one filter string for the file dialogs.
    static QString DialogFilter();

    // Files of measured loads the importer reads (Touchstone and column
    // text), as a dialog filter, and whether a file's name is one of them.
    static QString LoadsFilter();
    static bool IsLoadFile(const QString& path);
    // File > Open: documents first, then files of loads, which open as new
    // documents through the import dialog.
    static QString OpenDialogFilter();
};
