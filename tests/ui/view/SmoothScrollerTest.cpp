// The smooth scroll's arithmetic on its own: the steps a distance is worked off in, how distances add up while
// a run is on, page moves, the wheel and the drag's scroll outside the window.

#include <gtest/gtest.h>

#include <limits>
#include <numeric>

#include "SmoothScrollTable.h"
#include "ui/view/SmoothScroller.h"

namespace folivra::testing {
namespace {

std::vector<int32_t> RunOut(SmoothScroller& s) {
  std::vector<int32_t> steps;
  for (int guard = 0; s.Running() && guard < 10000; ++guard) steps.push_back(s.Tick());
  return steps;
}

TEST(SmoothScroller, WorksOffEachDistanceInTheTabledSteps) {
  for (const SmoothScrollCase& c : SmoothScrollCases()) {
    SmoothScroller s;
    EXPECT_TRUE(s.Add(c.distance)) << c.distance;
    EXPECT_EQ(s.Pending(), c.distance);
    EXPECT_EQ(RunOut(s), c.steps) << c.distance;
    EXPECT_EQ(std::accumulate(c.steps.begin(), c.steps.end(), 0), c.distance) << "the table adds up";
    EXPECT_EQ(s.Pending(), 0);
    EXPECT_FALSE(s.Running());
  }
}

TEST(SmoothScroller, ARunTakesMoreDistanceWithoutStartingAgain) {
  SmoothScroller s;
  EXPECT_FALSE(s.Running());
  EXPECT_EQ(s.Tick(), 0) << "nothing to do";
  ASSERT_TRUE(s.Wheel(-120));
  EXPECT_EQ(s.Tick(), -30);
  EXPECT_FALSE(s.Wheel(-120)) << "the ticks are already running";
  EXPECT_EQ(s.Pending(), -210);
  EXPECT_EQ(s.Tick(), -53);
  // A turn the other way eats into what is left.
  EXPECT_FALSE(s.Wheel(240));
  EXPECT_EQ(s.Pending(), 83);
  EXPECT_EQ(s.Tick(), 20);

  // Dropped, the run ends at its next tick, which moves nothing.
  s.DropPending();
  EXPECT_TRUE(s.Running());
  EXPECT_EQ(s.Tick(), 0);
  EXPECT_FALSE(s.Running());

  // Stopped, it ends at once; the next distance starts a new run.
  s.Add(50);
  s.Stop();
  EXPECT_FALSE(s.Running());
  EXPECT_EQ(s.Pending(), 0);
  EXPECT_TRUE(s.Add(8));
}

TEST(SmoothScroller, PagesAreFourFifthsOfTheWindowAndTheWheelItsTurn) {
  const struct {
    int32_t height;
    int32_t page;
  } cases[] = {{500, 400}, {499, 399}, {4, 3}, {1, 0}, {0, 0}, {std::numeric_limits<int32_t>::max(), 1717986917}};
  for (const auto& c : cases) {
    SmoothScroller up;
    EXPECT_TRUE(up.PageUp(c.height));
    EXPECT_EQ(up.Pending(), c.page) << c.height;
    SmoothScroller down;
    EXPECT_TRUE(down.PageDown(c.height));
    EXPECT_EQ(down.Pending(), -c.page) << c.height;
  }
  // A page of nothing still runs one tick.
  SmoothScroller none;
  ASSERT_TRUE(none.PageDown(0));
  EXPECT_EQ(RunOut(none), std::vector<int32_t>{0});

  // A wheel that did not turn starts nothing.
  SmoothScroller wheel;
  EXPECT_FALSE(wheel.Wheel(0));
  EXPECT_FALSE(wheel.Running());
  EXPECT_TRUE(wheel.Wheel(-360));
  EXPECT_EQ(wheel.Pending(), -360);
}

TEST(SmoothScroller, DistanceStaysWithin32BitsAndStillRunsOut) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  SmoothScroller s;
  s.Add(kMax);
  s.Add(kMax);
  EXPECT_EQ(s.Pending(), kMax);
  EXPECT_EQ(s.Tick(), kMax >> 2);
  s.Stop();
  s.Add(int64_t{kMin} * 3);
  EXPECT_EQ(s.Pending(), kMin);
  EXPECT_EQ(s.Tick(), kMin / 4);
  const std::vector<int32_t> rest = RunOut(s);
  EXPECT_EQ(std::accumulate(rest.begin(), rest.end(), int64_t{kMin / 4}), int64_t{kMin});
}

TEST(SmoothScroller, SelectionDragScrollsByHowFarOutsideThePointerIs) {
  const struct {
    int32_t y;
    int32_t step;
  } cases[] = {{-30, -30}, {-1, -1}, {0, 0}, {200, 0}, {400, 0}, {401, 1}, {440, 40}};
  for (const auto& c : cases) EXPECT_EQ(SmoothScroller::DragScrollStep(c.y, 400), c.step) << c.y;
}

}  // namespace
}  // namespace folivra::testing
