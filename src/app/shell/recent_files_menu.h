#pragma once

#include <QString>

class DocumentHost;
class MenuBar1;

// File > "Open Recent": the documents of RecentFiles, newest first, and
// "Clear Menu". Every menu bar gets it right after "Open...".
namespace recent_files_menu {

void Install(MenuBar1& bar, DocumentHost& host);

// Opens a recent document as "Open..." does; one whose file has gone is
// reported and removed from the list.
void OpenEntry(DocumentHost& host, const QString& file);

}  // namespace recent_files_menu
