#pragma once
// Something that can take commands by id. The main frame offers every command to the reader view first,
// then theme commands to the theme list, then to its own handlers; the first target that answers true wins.

namespace folivra {

struct CommandState {
  bool enabled = false;
  bool checked = false;
};

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  // Runs the command; false when this target does not take it.
  virtual bool OnCommand(int id) = 0;
  // Fills the command's state; false when this target does not decide it (state untouched).
  virtual bool OnUpdateCommand(int id, CommandState& state) = 0;
};

}  // namespace folivra
