// A path of a great many records (one line of thousands of glyphs) is built without copying its records again
// every few hundred appends.

#include <gtest/gtest.h>

#include "graphics/RvPath.h"

namespace folivra {
namespace {

TEST(PathGrowth, ALongPathIsReallocatedOnlyAFewTimes) {
  RvPath path;
  PathMoveTo(path, 0, 0);
  const RvPathCmd* array = path.commands.get();
  int reallocations = 0;
  constexpr int kRecords = 1000 * 1000;
  for (int i = 1; i < kRecords; ++i) {
    PathLineTo(path, int64_t{i} * kOne, (i & 1) * kOne);
    if (path.commands.get() != array) {
      array = path.commands.get();
      ++reallocations;
      ASSERT_EQ(path.capacity % kPathGrowStep, 0) << "whole steps";
    }
  }
  ASSERT_EQ(path.count, kRecords);
  // Growing by a fixed step would take kRecords / 256 (about 3900) copies of an ever longer array.
  EXPECT_LT(reallocations, 64);
  EXPECT_LE(path.capacity, 2 * kRecords) << "no more than twice what is used";
  EXPECT_EQ(path.commands[kRecords - 1].x, int64_t{kRecords - 1} * kOne);
  EXPECT_EQ(path.commands[12345].y, kOne);
  EXPECT_EQ(path.maxX, int64_t{kRecords - 1} * kOne);
}

}  // namespace
}  // namespace folivra
