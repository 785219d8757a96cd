/*
 * Finds a command's state and runs it along the same path: the view target, then the first range
 * holding the id, then the handler table. Dispatch goes through Query first, so a command whose
 * state is disabled is not run, whereas OnCommand called directly makes no such check. The
 * descriptions take no part in this routing.
 */
#include "ui/common/CommandRouter.h"

#include <QAction>

namespace folivra {

void CommandRouter::Describe(std::span<const CommandInfo> infos) {
  for (const CommandInfo& info : infos) Describe(info);
}

void CommandRouter::Describe(const CommandInfo& info) { m_infos[info.id] = info; }

void CommandRouter::DescribeRange(int first, int last, bool checkable) {
  m_checkableRanges.push_back(Range{first, last, nullptr, checkable});
}

const CommandInfo* CommandRouter::Info(int id) const {
  const auto it = m_infos.find(id);
  return it == m_infos.end() ? nullptr : &it->second;
}

bool CommandRouter::IsCheckable(int id) const {
  // A described entry decides even when it says not checkable; the ranges are asked only for ids
  // without one, in the order they were added.
  if (const CommandInfo* info = Info(id)) return info->checkable;
  for (const Range& r : m_checkableRanges) {
    if (id >= r.first && id <= r.last) return r.checkable;
  }
  return false;
}

void CommandRouter::On(int id, Run run, Update update) { m_handlers[id] = Handler{std::move(run), std::move(update)}; }

void CommandRouter::SetRangeTarget(int first, int last, CommandTarget* target) {
  for (Range& r : m_ranges) {
    // Only a range with the same two ends is retargeted. An overlapping one is appended, and the
    // earlier range keeps answering for the ids they share.
    if (r.first == first && r.last == last) {
      r.target = target;
      return;
    }
  }
  m_ranges.push_back(Range{first, last, target, false});
}

CommandState CommandRouter::Query(int id) {
  CommandState state;
  if (m_view && m_view->OnUpdateCommand(id, state)) return state;
  for (const Range& r : m_ranges) {
    if (id < r.first || id > r.last) continue;
    if (r.target && r.target->OnUpdateCommand(id, state)) return state;
    // A range owns its ids: with no target, or one that declines, the search ends here and the
    // handler table is not asked. The fresh state is the disabled one.
    return CommandState{};
  }
  if (OnUpdateCommand(id, state)) return state;
  return CommandState{};
}

bool CommandRouter::Dispatch(int id) {
  if (!Query(id).enabled) return false;
  if (m_view && m_view->OnCommand(id)) return true;
  for (const Range& r : m_ranges) {
    if (id >= r.first && id <= r.last) return r.target && r.target->OnCommand(id);
  }
  return OnCommand(id);
}

bool CommandRouter::OnCommand(int id) {
  const auto it = m_handlers.find(id);
  if (it == m_handlers.end() || !it->second.run) return false;
  // A copy: the handler may replace the table's entries while it runs.
  const Run run = it->second.run;
  run();
  return true;
}

bool CommandRouter::OnUpdateCommand(int id, CommandState& state) {
  const auto it = m_handlers.find(id);
  if (it == m_handlers.end()) return false;
  state = it->second.update ? it->second.update() : CommandState{true, false};
  return true;
}

void SyncActions(CommandRouter& router, const std::map<int, QAction*>& actions) {
  for (const auto& [id, action] : actions) {
    const CommandState state = router.Query(id);
    action->setEnabled(state.enabled);
    if (action->isCheckable()) action->setChecked(state.checked);
  }
}

}  // namespace folivra
