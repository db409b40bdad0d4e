#pragma once

#include <QString>

// Where the save dialog starts. Without a folder of its own the dialog would
// open in the folder the application happened to be started from, which is
// rarely where the user keeps documents.
namespace document_folders {

// `proposedName` in the folder the save dialog should start in: the
// folder of `documentFile` when the document has one, else the folder the
// user last saved a document to or opened one from in this run, else the
// user's documents folder (home when there is none).
QString SaveDialogProposal(const QString& documentFile, const QString& proposedName);

// Remembers the folder of `file`, a document just saved or opened.
void NoteUsed(const QString& file);

// Forgets the remembered folder.
void Forget();

}  // namespace document_folders
