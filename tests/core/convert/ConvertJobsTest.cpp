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

TEST(ConvertJobs, TheWorkersThreadCountIsBoundedOnThisMachine) {
  ASSERT_GT(AvailableMemory(), 0u) << "the machine says how much memory is free";
  const int cores = std::max(MachineCores(), 1);
  EXPECT_EQ(ConvertThreadCount(0, 794, 1123), cores);
  EXPECT_EQ(ConvertThreadCount(256, 794, 1123), cores);
  EXPECT_EQ(ConvertThreadCount(1, 794, 1123), 1);
  // Pages of 2^31 - 1 squared pixels: no machine holds two of them.
  EXPECT_EQ(ConvertThreadCount(256, INT32_MAX, INT32_MAX), 1);
}

}  // namespace
}  // namespace folivra
