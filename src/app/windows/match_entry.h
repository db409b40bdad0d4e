#pragma once

class DocumentView;
class QWidget;

// Tools > Match... as the document window sees it: the window only asks
// whether the assistant can serve its document and opens it, without
// knowing the dialog itself.
bool OpenMatchDialog(QWidget& owner, DocumentView& view);
bool CanOpenMatchDialog(const DocumentView& view);
