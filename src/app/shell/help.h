#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// The user manual: a PDF shipped beside the application and shown through
// a copy in the user's private folder (see private_folder.h). The copy keeps
// the shipped file out of the viewer's reach, and it lasts beyond the run,
// so a viewer still showing it when the application quits keeps working.
namespace help {

inline constexpr char kDocsName[] = "Vantorel Docs.pdf";
inline constexpr char kCopyName[] = "docs.pdf";
// The HTML edition with its figures, in a folder "help" of the same
// Resources folder.
inline constexpr char kHtmlManual[] = "help/manual.html";

// Where the shipped manual is looked for, in order: "Resources" beside the
// executable's folder (the build tree), then share/vantorel/Resources under
// it (an installed tree).
QStringList ResourceFolders();

// The manual's bytes from the first folder that holds it; empty when none
// can be read.
QByteArray ReadDocs(const QStringList& folders);

// The HTML manual in the first folder that holds it; empty when none does.
QString FindHtmlManual(const QStringList& folders);

enum class Outcome {
    Shown,
    CouldNotDisplay,  // no copy could be made
    ViewerFailed,     // the copy is there, but the viewer did not start
    Failed,           // an input/output error while writing: nothing shown
};

// Replaces "docs.pdf" in `tempFolder` with `docs()` (asked only when a new
// copy is written) and opens it with the default viewer. A copy that cannot
// be deleted is opened as it is. A folder that is not private to the user
// is refused.
Outcome ShowCopy(const QString& tempFolder, const std::function<QByteArray()>& docs);

}  // namespace help
