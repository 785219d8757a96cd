#pragma once
// The reader view's timers. Each keeps the number it always had (the Up and Down key codes for the held keys),
// which the tests and the frame know them by.

#include <QBasicTimer>

#include <array>
#include <cstddef>
#include <optional>

class QObject;

namespace folivra {

enum class ViewTimer {
  KeyUp = 38,            // the hand tool's held Up key: a pixel up each tick
  KeyDown = 40,          // and Down
  SelectionDrag = 1000,  // a selection dragged outside the window scrolls towards the pointer
  SmoothScroll = 1001,   // works off the distance still to scroll smoothly
  AutoScroll = 1002,     // the automatic scroll
};

// The automatic scroll's tick.
inline constexpr int kAutoScrollTickMs = 40;

// One QBasicTimer per view timer, firing at the timer's own interval at the owner.
class ViewTimers {
 public:
  explicit ViewTimers(QObject* owner) : m_owner(owner) {}

  // Starts the timer, or starts it over when it runs.
  void Start(ViewTimer timer);
  void Stop(ViewTimer timer);
  bool IsRunning(ViewTimer timer) const;
  // The view timer a timer event is from, if it is from one of them.
  std::optional<ViewTimer> Find(int timerId) const;

 private:
  static constexpr size_t kCount = 5;
  static size_t Slot(ViewTimer timer);

  QObject* m_owner;
  std::array<QBasicTimer, kCount> m_timers;
};

}  // namespace folivra
