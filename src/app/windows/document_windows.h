#pragma once

#include <QString>
#include <vector>

class DocumentHost;
class Window1;

// The application's document windows: which exist, which was in front most
// recently, and opening a file into one. No list is kept: Qt's top-level
// windows are the list, and the Window1s among them are the documents.
class DocumentWindows {
  public:
    // Visible document windows, the one in front most recently first.
    static std::vector<Window1*> FrontToBack();
    // The open window whose document is `file`; null when none.
    static Window1* ShowingFile(const QString& file);
    // Opens `file`: the window already showing it comes to the front;
    // otherwise, when `reuseUntouched` is set and the first document window
    // without a file is untouched, the document is read into that one, else
    // into a new window of `host`. Null when the file could not be read: the
    // failure has been reported and no new window remains. A file of loads
    // (FileTypes1::IsLoadFile) goes through the import dialog into the
    // window instead of being read as a document; a cancelled import counts
    // as not read.
    static Window1* Open(DocumentHost& host, const QString& file, bool reuseUntouched);
    // A new document window of `host`, not yet shown, deleted when it
    // closes.
    static Window1* Create(DocumentHost& host);
};
