/*
 * Connects the bookmark pane to two commands, one adding the open document and one undoing the
 * pane's last change.
 */
#include "ui/bookmarks/BookmarkCommands.h"

#include "ui/bookmarks/CFileView.h"
#include "ui/common/CommandIds.h"
#include "ui/common/CommandRouter.h"
#include "ui/common/ReaderViewBase.h"

namespace folivra {

void RegisterBookmarkCommands(CommandRouter& router, CFileView& pane, ReaderViewBase& view,
                              std::function<QString()> documentPath) {
  router.Describe({kCmdAddBookmark, QT_TRANSLATE_NOOP("Command", "Add current document to book marks"),
                   QT_TRANSLATE_NOOP("Command", "Add to book marks"), false});
  // The handlers run long after this call returns, so they keep pointers to the pane and view.
  CFileView* p = &pane;
  ReaderViewBase* v = &view;
  // Ctrl+Z takes back the last change of the book marks.
  router.On(
      kCmdUndo, [p] { p->Undo(); }, [p] { return CommandState{p->CanUndo(), false}; });
  // Path and position are asked for when the command runs, so they belong to the book open then.
  router.On(
      kCmdAddBookmark, [p, v, documentPath] { p->AddBookmark(documentPath(), v->ReadingPosition()); },
      [v] {
        return CommandState{v->HasDocument(), false};
      });
}

}  // namespace folivra
