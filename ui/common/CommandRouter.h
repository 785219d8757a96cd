#pragma once
// Routes commands by id. A command goes to the first target that takes it: the view target (the reader view),
// then, for ids in a range target's range, that target only (the theme list for 20000-20099), then the
// handler table the features fill with On(). A command nobody takes is disabled and does nothing.
//
// The router also holds the command table: what each command shows (status-bar text, tooltip) and whether it
// is checkable. Each feature describes and handles its own commands (see the Register*Commands functions);
// the window chrome builds its actions from the table. Nothing here needs a widget.

#include <functional>
#include <map>
#include <span>
#include <vector>

#include "ui/common/CommandTarget.h"

class QAction;

namespace folivra {

struct CommandInfo {
  int id = 0;
  const char* statusText = nullptr;  // shown in the status bar while the item is highlighted; null: none
  const char* toolTip = nullptr;
  bool checkable = false;
};

class CommandRouter final : public CommandTarget {
 public:
  using Run = std::function<void()>;
  using Update = std::function<CommandState()>;

  // Adds to the command table (a later entry for the same id replaces the earlier one).
  void Describe(std::span<const CommandInfo> infos);
  void Describe(const CommandInfo& info);
  // Every id from `first` to `last` checkable, without a prompt (the looks, the theme list).
  void DescribeRange(int first, int last, bool checkable);
  // The table's entry for a command; null when none was given.
  const CommandInfo* Info(int id) const;
  bool IsCheckable(int id) const;

  // A handler of the table: `run` does the command, `update` tells its state (null: enabled, unchecked).
  void On(int id, Run run, Update update = {});

  // The target asked before anything else (the reader view); null for none. Must outlive the router or be
  // detached.
  void SetViewTarget(CommandTarget* target) { m_view = target; }
  // The only target of ids in [first, last] after the view; null: those ids stay disabled.
  void SetRangeTarget(int first, int last, CommandTarget* target);

  // The state the routing gives a command.
  CommandState Query(int id);
  // Runs a command when it is enabled; false when it is disabled or nobody takes it.
  bool Dispatch(int id);

  // The handler table's side (what the frame answers itself).
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

 private:
  struct Handler {
    Run run;
    Update update;
  };
  struct Range {
    int first;
    int last;
    CommandTarget* target;
    bool checkable;
  };

  CommandTarget* m_view = nullptr;
  std::map<int, CommandInfo> m_infos;
  std::vector<Range> m_checkableRanges;
  std::vector<Range> m_ranges;
  std::map<int, Handler> m_handlers;
};

// Sets every action's enabled (and, when checkable, checked) state from the router; the actions carry their
// command id as data.
void SyncActions(CommandRouter& router, const std::map<int, QAction*>& actions);

}  // namespace folivra
