#pragma once
// The reader view's commands, run through ReaderViewBase: the two tools, scrolling by a screen, auto scroll,
// paging by page image and copying the selection to the clipboard.

namespace folivra {

class CommandRouter;
class ReaderViewBase;

// Describes the commands and adds their handlers; the view must outlive the router's use of them.
void RegisterReaderCommands(CommandRouter& router, ReaderViewBase& view);

}  // namespace folivra
