/*
 * Maps a view timer to its slot in a fixed table and drives the QBasicTimer at the same index.
 * Start, Stop and IsRunning go from timer to slot and ignore an unknown timer; Find goes back from
 * the id in a timer event.
 */
#include "ui/view/ViewTimers.h"

#include <iterator>

namespace folivra {
namespace {

struct TimerInfo {
  ViewTimer timer;
  int intervalMs;
};

// Slot order of ViewTimers::m_timers.
constexpr TimerInfo kTimers[] = {
    {ViewTimer::KeyUp, 10},        {ViewTimer::KeyDown, 10},    {ViewTimer::SelectionDrag, 50},
    {ViewTimer::SmoothScroll, 20}, {ViewTimer::AutoScroll, kAutoScrollTickMs},
};

}  // namespace

// kCount for a number that is no view timer.
size_t ViewTimers::Slot(ViewTimer timer) {
  // The table and m_timers share one index, so their sizes must agree.
  static_assert(std::size(kTimers) == kCount);
  size_t slot = 0;
  while (slot < kCount && kTimers[slot].timer != timer) ++slot;
  return slot;
}

void ViewTimers::Start(ViewTimer timer) {
  const size_t slot = Slot(timer);
  if (slot < kCount) m_timers[slot].start(kTimers[slot].intervalMs, Qt::PreciseTimer, m_owner);
}

void ViewTimers::Stop(ViewTimer timer) {
  const size_t slot = Slot(timer);
  if (slot < kCount) m_timers[slot].stop();
}

bool ViewTimers::IsRunning(ViewTimer timer) const {
  const size_t slot = Slot(timer);
  return slot < kCount && m_timers[slot].isActive();
}

std::optional<ViewTimer> ViewTimers::Find(int timerId) const {
  for (size_t slot = 0; slot < kCount; ++slot) {
    // The active check keeps a stopped timer's id from matching.
    if (m_timers[slot].isActive() && m_timers[slot].timerId() == timerId) return kTimers[slot].timer;
  }
  return std::nullopt;
}

}  // namespace folivra
