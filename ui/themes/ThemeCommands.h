#pragma once
// The theme list's commands: "Themes..." (the theme editor) and one command per theme, 20000 + its index, for
// the first hundred themes of the session's list. A theme command is enabled for a theme of the list and
// checked for the selected one; running it selects that theme.

#include <functional>

#include "ui/common/CommandTarget.h"

namespace folivra {

class CommandRouter;
class ReaderSession;

class ThemeCommands final : public CommandTarget {
 public:
  // `select` selects, shows and stores theme `index`; false when it did not. The session must outlive this.
  ThemeCommands(const ReaderSession& session, std::function<bool(int)> select)
      : m_session(session), m_select(std::move(select)) {}
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

 private:
  const ReaderSession& m_session;
  std::function<bool(int)> m_select;
};

// Describes the theme commands, routes 20000-20099 to `themes` and "Themes..." to `editThemes`.
void RegisterThemeCommands(CommandRouter& router, ThemeCommands& themes, std::function<void()> editThemes);

}  // namespace folivra
