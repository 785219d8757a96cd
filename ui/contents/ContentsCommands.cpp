#include "ui/contents/ContentsCommands.h"

#include <QAction>

#include "ui/common/CommandRouter.h"
#include "ui/common/ReaderViewBase.h"
#include "ui/contents/ContentsPane.h"

namespace folivra {

void RegisterContentsCommands(CommandRouter& router, ContentsPane& pane, ReaderViewBase& view) {
  static constexpr CommandInfo kInfos[] = {
      {kCmdContents, "Show or hide the chapters of the book", "Contents", true},
      {kCmdNextChapter, "Go to the next chapter", "Next chapter", false},
      {kCmdPreviousChapter, "Go to the previous chapter", "Previous chapter", false},
      {kCmdChapterPattern, "Give the pattern that chapter headings follow", "Chapter pattern", false},
  };
  router.Describe(kInfos);
  ContentsPane* p = &pane;
  ReaderViewBase* v = &view;
  router.On(
      kCmdContents, [p] { p->toggleViewAction()->trigger(); },
      [p] {
        return CommandState{true, p->toggleViewAction()->isChecked()};
      });
  router.On(
      kCmdNextChapter, [p] { p->Step(true); },
      [p, v] {
        return CommandState{v->HasDocument() && p->CanStep(true), false};
      });
  router.On(
      kCmdPreviousChapter, [p] { p->Step(false); },
      [p, v] {
        return CommandState{v->HasDocument() && p->CanStep(false), false};
      });
  router.On(
      kCmdChapterPattern, [p] { p->AskPattern(); },
      [v] {
        return CommandState{v->HasDocument(), false};
      });
}

}  // namespace folivra
