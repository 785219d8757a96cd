#include <gtest/gtest.h>

#include "convert/ConvertJobs.h"
#include "convert/ConvertWorker.h"
#include "graphics/RvRaster.h"
#include "platform/Memory.h"

namespace folivra {
namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t kGiB = uint64_t{1} << 30;

TEST(ConvertJobs, OneJobHoldsThePageBitmapAndARasterForIt) {
  EXPECT_EQ(ConvertJobBytes(0, 0), 0u);
  EXPECT_EQ(ConvertJobBytes(-5, 100), 100 * sizeof(RvRasterRow));
  EXPECT_EQ(ConvertJobBytes(800, 600), 800u * 600 * 4 + 600 * sizeof(RvRasterRow) + 800 * sizeof(RvCell));
  // The largest page a theme can ask for does not wrap round to a small number.
  EXPECT_EQ(ConvertJobBytes(INT32_MAX, INT32_MAX), UINT64_MAX);
  EXPECT_EQ(ConvertJobBytes(INT32_MAX, 1 << 20), uint64_t{INT32_MAX} * (1 << 20) * 4 + (1 << 20) * sizeof(RvRasterRow) +
                                                     uint64_t{INT32_MAX} * sizeof(RvCell));
  EXPECT_GE(ConvertJobBytes(16384, 16384), 1 * kGiB);
}

TEST(ConvertJobs, TheJobsAreBoundedByTheCoresAndTheFreeMemory) {
  const uint64_t a4 = ConvertJobBytes(794, 1123);       // about 3.4 MiB
  const uint64_t huge = ConvertJobBytes(16384, 16384);  // a little over 1 GiB
  const struct {
    int requested;
    int cores;
    uint64_t available;
    uint64_t jobBytes;
    int jobs;
  } cases[] = {
      {0, 4, 8 * kGiB, a4, 4},  // the default: one per core
      {2, 4, 8 * kGiB, a4, 2},  // fewer than the cores: as asked
      {4, 4, 8 * kGiB, a4, 4},
      {256, 4, 8 * kGiB, a4, 4},  // more than the cores: the cores
      {8, 0, 8 * kGiB, a4, 1},    // cores unknown: one
      {-3, -1, 8 * kGiB, a4, 1},
      {3, 8, 3 * kGiB, huge, 2},  // three quarters of 3 GiB hold two huge pages
      {0, 8, 3 * kGiB, huge, 2},
      {3, 8, 1 * kGiB, huge, 1},  // not even one fits: one all the same
      {3, 8, 0, huge, 3},         // memory unknown: the cores' bound only
      {3, 8, 4 * kMiB, 0, 3},     // an empty page needs nothing
      {16, 16, 64 * kGiB, huge, 16},
      {16, 16, 16 * kGiB, huge, 11},
      {1, 1, 1, a4, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BoundConvertJobs(c.requested, c.cores, c.available, c.jobBytes), c.jobs)
        << "requested " << c.requested << ", cores " << c.cores << ", available " << c.available << ", job "
        << c.jobBytes;
  }
}

TEST(ConvertJobs, TheDefaultIsTheCoresButOnePer40PagesAndAtMost8) {
  const struct {
    int cores;
    int64_t pages;
    int jobs;
  } cases[] = {
      {16, 1, 1},      {16, 0, 1},         {16, -5, 1},  {16, 39, 1},  {16, 40, 1},    {16, 79, 1},
      {16, 80, 2},     {16, 119, 2},       {16, 120, 3}, {16, 319, 7}, {16, 320, 8},   {16, 350, 8},
      {16, 100000, 8}, {64, INT64_MAX, 8}, {4, 350, 4},  {4, 120, 3},  {1, 100000, 1}, {0, 1000, 1},
      {-2, 1000, 1},   {8, 1000, 8},       {6, 240, 6},  {6, 200, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DefaultConvertJobs(c.cores, c.pages), c.jobs) << "cores " << c.cores << ", pages " << c.pages;
  }
}

TEST(ConvertJobs, TheWorkersThreadCountIsBoundedOnThisMachine) {
  ASSERT_GT(AvailableMemory(), 0u) << "the machine says how much memory is free";
  const int cores = MachineCores();
  ASSERT_GE(cores, 1);
  EXPECT_EQ(ConvertThreadCount(0, 1000000, 794, 1123), std::min(cores, kMaxDefaultConvertJobs));
  EXPECT_EQ(ConvertThreadCount(0, 1, 794, 1123), 1);
  // Asked for: as many as the cores take, whatever the pages.
  EXPECT_EQ(ConvertThreadCount(256, 1, 794, 1123), cores);
  EXPECT_EQ(ConvertThreadCount(1, 1000000, 794, 1123), 1);
  // Pages of 2^31 - 1 squared pixels: no machine holds two of them.
  EXPECT_EQ(ConvertThreadCount(256, 1000, INT32_MAX, INT32_MAX), 1);
}

}  // namespace
}  // namespace folivra
