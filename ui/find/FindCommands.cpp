/*
 * Ties the find commands to the find bar: the router first gets their texts, then a handler for
 * each, all sharing one state test that asks the view whether it has a document.
 */
#include "ui/find/FindCommands.h"

#include "ui/common/CommandIds.h"
#include "ui/common/CommandRouter.h"
#include "ui/common/ReaderViewBase.h"
#include "ui/find/FindBar.h"

namespace folivra {

void RegisterFindCommands(CommandRouter& router, FindBar& bar, ReaderViewBase& view) {
  static constexpr CommandInfo kInfos[] = {
      {kCmdFind, QT_TRANSLATE_NOOP("Command", "Find the specified text"), QT_TRANSLATE_NOOP("Command", "Find"), false},
      {kCmdFindNext, QT_TRANSLATE_NOOP("Command", "Find the next occurrence of the text"),
       QT_TRANSLATE_NOOP("Command", "Find next"), false},
      {kCmdFindPrevious, QT_TRANSLATE_NOOP("Command", "Find the previous occurrence of the text"),
       QT_TRANSLATE_NOOP("Command", "Find previous"), false},
  };
  router.Describe(kInfos);
  // The handlers stay with the router after this call returns, so they capture plain pointers by
  // value and nothing of this function's own frame.
  FindBar* b = &bar;
  ReaderViewBase* v = &view;
  const auto withDocument = [v] { return CommandState{v->HasDocument(), false}; };
  router.On(
      kCmdFind, [b] { b->Open(); }, withDocument);
  router.On(
      kCmdFindNext, [b] { b->Step(true); }, withDocument);
  router.On(
      kCmdFindPrevious, [b] { b->Step(false); }, withDocument);
}

}  // namespace folivra
