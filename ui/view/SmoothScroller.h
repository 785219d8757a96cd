#pragma once
// The reader view's scrolling arithmetic, free of any toolkit: the distance still to scroll smoothly and the
// step each tick takes off it, how far Page Up, Page Down and the wheel add, and the steady scrolls of the
// automatic scroll, the held Up and Down keys and a selection dragged outside the window. The view runs the
// ticks from its timers and moves the window; distances are in pixels, positive towards the document's start.

#include <cstdint>

namespace folivra {

class SmoothScroller {
 public:
  // What the automatic scroll and a held Up or Down key move the window each tick.
  static constexpr int32_t kSteadyStep = 1;

  // The step a tick takes off `pending`: a quarter of it, rounded towards the larger move. Up that is at least
  // one pixel; down the arithmetic shift makes every step at least one pixel anyway.
  static int32_t StepFor(int32_t pending);
  // What a page move scrolls: four fifths of the window's extent, truncated.
  static int64_t PageDistance(int32_t extent);
  // A selection dragged outside the window scrolls each tick by how far outside the pointer is: negative above
  // the top, positive below the bottom, 0 within.
  static int32_t DragScrollStep(int32_t pointerY, int32_t windowHeight);

  // The distance still to go.
  int32_t Pending() const { return m_pending; }
  // From the first distance added until a tick finds nothing left.
  bool Running() const { return m_running; }

  // Adds to the distance, held within 32 bits. True when the ticks have to start.
  bool Add(int64_t distance);
  bool PageUp(int32_t windowHeight) { return Add(PageDistance(windowHeight)); }
  bool PageDown(int32_t windowHeight) { return Add(-PageDistance(windowHeight)); }
  // 120 per notch, positive when the wheel turns away from the user; a turn of 0 adds nothing.
  bool Wheel(int32_t angleDelta) { return angleDelta != 0 && Add(angleDelta); }
  // One tick: takes the next step off the distance and returns it (the window moves the other way). The
  // distance is worked off whether or not the window could still move; the tick that finds nothing left ends
  // the run.
  int32_t Tick();
  // Forgets the distance; a run in progress ends at its next tick.
  void DropPending() { m_pending = 0; }
  // Forgets the distance and ends the run at once.
  void Stop();

 private:
  int32_t m_pending = 0;
  bool m_running = false;
};

}  // namespace folivra
