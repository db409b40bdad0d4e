#pragma once

class Window1;

// Tools > Match... as the document window sees it: the window only asks
// whether the assistant can serve it and opens it, without knowing the
// dialog itself.
bool OpenMatchDialog(Window1& window);
bool CanOpenMatchDialog(const Window1& window);
