#pragma once
// The reader's bookmark command: "Add to book marks" puts the open document, at the reading position, into the
// bookmark pane.

#include <QString>

#include <functional>

namespace folivra {

class CFileView;
class CommandRouter;
class ReaderViewBase;

// Describes the command and adds its handler; `documentPath` gives the open document's path. The pane and the
// view must outlive the router's use of them.
void RegisterBookmarkCommands(CommandRouter& router, CFileView& pane, ReaderViewBase& view,
                              std::function<QString()> documentPath);

}  // namespace folivra
