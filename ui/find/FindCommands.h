#pragma once
// The find commands: "Find" opens the find bar; find next and previous (F3, Shift+F3) step through the hits of
// the bar's term, opening the bar when it has none.

namespace folivra {

class CommandRouter;
class FindBar;
class ReaderViewBase;

enum FindCommandId : int {
  kCmdFindNext = 32900,
  kCmdFindPrevious = 32901,
};

// Describes the commands and adds their handlers; the bar and the view must outlive the router's use of them.
void RegisterFindCommands(CommandRouter& router, FindBar& bar, ReaderViewBase& view);

}  // namespace folivra
