#pragma once
// The state of the Caps Lock, Num Lock and Scroll Lock lights, for the status bar.

#include <optional>

namespace folivra {

struct LockKeys {
  bool capsLock = false;
  bool numLock = false;
  bool scrollLock = false;
};

// Empty when the display server does not tell (Wayland, offscreen): the indicators then stay unlit.
std::optional<LockKeys> QueryLockKeys();

}  // namespace folivra
