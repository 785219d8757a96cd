/*
 * Ties four command ids to the contents pane: the router first gets their texts, then for each id
 * a function that runs the command and one that reports its state. States are worked out afresh
 * from the pane and the view at each call, so no copy has to follow changes of book or chapter.
 */
#include "ui/contents/ContentsCommands.h"

#include <QAction>

#include "ui/common/CommandRouter.h"
#include "ui/common/ReaderViewBase.h"
#include "ui/contents/ContentsPane.h"

namespace folivra {

void RegisterContentsCommands(CommandRouter& router, ContentsPane& pane, ReaderViewBase& view) {
  static constexpr CommandInfo kInfos[] = {
      {kCmdContents, QT_TRANSLATE_NOOP("Command", "Show or hide the chapters of the book"),
       QT_TRANSLATE_NOOP("Command", "Contents"), true},
      {kCmdNextChapter, QT_TRANSLATE_NOOP("Command", "Go to the next chapter"),
       QT_TRANSLATE_NOOP("Command", "Next chapter"), false},
      {kCmdPreviousChapter, QT_TRANSLATE_NOOP("Command", "Go to the previous chapter"),
       QT_TRANSLATE_NOOP("Command", "Previous chapter"), false},
      {kCmdChapterPattern, QT_TRANSLATE_NOOP("Command", "Give the pattern that chapter headings follow"),
       QT_TRANSLATE_NOOP("Command", "Chapter pattern"), false},
  };
  router.Describe(kInfos);
  ContentsPane* p = &pane;
  ReaderViewBase* v = &view;
  // Triggering the dock's own toggle action keeps its check mark, which the state below reads, in
  // step with the pane's visibility.
  router.On(
      kCmdContents, [p] { p->toggleViewAction()->trigger(); },
      [p] {
        return CommandState{true, p->toggleViewAction()->isChecked()};
      });
  router.On(
      kCmdNextChapter, [p] { p->Step(true); },
      [p, v] {
        // CanStep(true) is not enough by itself: without a document the current chapter is -1, so
        // chapters still listed would make index 0 look reachable.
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
