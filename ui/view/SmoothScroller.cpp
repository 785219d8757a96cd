/*
 * Keeps one signed distance that Add changes and Tick shrinks by about a quarter, so scrolling
 * slows towards its end.
 */
#include "ui/view/SmoothScroller.h"

#include <algorithm>
#include <limits>

namespace folivra {

int32_t SmoothScroller::StepFor(int32_t pending) {
  // Without the minimum, 1 to 3 would shift to 0 and never finish; -1 >> 2 stays -1.
  if (pending > 0) return std::max(pending >> 2, 1);
  return pending >> 2;
}

int64_t SmoothScroller::PageDistance(int32_t extent) { return int64_t{4} * extent / 5; }

int32_t SmoothScroller::DragScrollStep(int32_t pointerY, int32_t windowHeight) {
  if (pointerY < 0) return pointerY;
  if (pointerY > windowHeight) return pointerY - windowHeight;
  return 0;
}

bool SmoothScroller::Add(int64_t distance) {
  m_pending = static_cast<int32_t>(std::clamp<int64_t>(
      int64_t{m_pending} + distance, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  // Ticks already running absorb the new distance, so the caller must not start them again.
  if (m_running) return false;
  m_running = true;
  return true;
}

int32_t SmoothScroller::Tick() {
  const int32_t step = StepFor(m_pending);
  m_pending -= step;
  if (m_pending == 0) m_running = false;
  return step;
}

void SmoothScroller::Stop() {
  m_pending = 0;
  m_running = false;
}

}  // namespace folivra
