/*
 * Maps command ids to theme indexes by subtracting the first theme id, so the menu state always
 * follows the session's current list. Registration joins the id range to that mapping and the
 * editor command to its own callback.
 */
#include "ui/themes/ThemeCommands.h"

#include "ui/common/CommandIds.h"
#include "ui/common/CommandRouter.h"
#include "session/ReaderSession.h"

namespace folivra {

bool ThemeCommands::OnCommand(int id) { return m_select(id - kCmdThemeFirst); }

bool ThemeCommands::OnUpdateCommand(int id, CommandState& state) {
  const int index = id - kCmdThemeFirst;
  const ThemeList& themes = m_session.Themes();
  // On false, state is left untouched.
  if (index < 0 || index >= themes.Count() || index >= kThemeCommandCount) return false;
  state = CommandState{true, index == themes.selected};
  return true;
}

void RegisterThemeCommands(CommandRouter& router, ThemeCommands& themes, std::function<void()> editThemes) {
  router.Describe({kCmdThemes, nullptr, nullptr, false});
  router.DescribeRange(kCmdThemeFirst, kCmdThemeLast, true);
  router.SetRangeTarget(kCmdThemeFirst, kCmdThemeLast, &themes);
  router.On(kCmdThemes, std::move(editThemes));
}

}  // namespace folivra
