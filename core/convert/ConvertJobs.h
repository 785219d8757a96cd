#pragma once
// How many pages a conversion renders at once. Every rendering thread holds a page bitmap and a raster of its
// own, so the number is bounded by the cores and by the memory the machine has free, whatever was asked for.

#include <cstdint>

namespace folivra {

// Bytes one rendering thread needs for a page of width x height pixels (negative sizes count as 0): the 32-bit
// page bitmap, and a raster with a row for every pixel row of the page and a cell for every pixel of one row.
// Sizes past 2^64 bytes give UINT64_MAX.
uint64_t ConvertJobBytes(int32_t width, int32_t height);

// The number of rendering threads for `requested` (0 or less: one per core) on `cores` cores (0 or less:
// unknown, taken as 1) with `availableBytes` of free memory (0: unknown, no bound) when each needs `jobBytes`:
// at most the cores, at most as many as three quarters of the free memory hold, and at least one.
int BoundConvertJobs(int requested, int cores, uint64_t availableBytes, uint64_t jobBytes);

// The threads a conversion of `pages` pages runs when none were asked for: one per core (`cores`, 0 or less taken
// as 1), but no more than one per 40 pages, as a thread renders fewer than that in the time the others take to
// start, and no more than 8, past which the pages come no faster while the processor time doubles. At least 1.
inline constexpr int kMaxDefaultConvertJobs = 8;
inline constexpr int kPagesPerDefaultConvertJob = 40;
int DefaultConvertJobs(int cores, int64_t pages);

// The cores this process may run on (its affinity mask), at least 1.
int MachineCores();

}  // namespace folivra
