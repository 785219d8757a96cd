#include "graphics/RvPath.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace folivra {

void PathReserveSlow(RvPath& path, int32_t more) {
  // Small paths grow by one step; larger ones by half their size (in whole steps), so that a line of many
  // thousands of glyphs (a tiny horizontal scale, a long paragraph) is not copied again every 256 records.
  const int64_t needed = int64_t{path.count} + more;
  int64_t grown = int64_t{path.capacity} + std::max<int64_t>(kPathGrowStep, path.capacity / 2);
  grown = std::max(grown, needed);
  grown = std::min<int64_t>((grown + kPathGrowStep - 1) / kPathGrowStep * kPathGrowStep, INT32_MAX);
  auto commands = std::make_unique_for_overwrite<RvPathCmd[]>(grown);
  std::copy_n(path.commands.get(), path.count, commands.get());
  path.commands = std::move(commands);
  path.capacity = static_cast<int32_t>(grown);
}

void PathReset(RvPath& path) {
  if (!path.commands) return;
  path.commands.reset();
  path.count = 0;
  path.capacity = 0;
  PathClear(path);
}

void PathClear(RvPath& path) {
  path.count = 0;
  path.minX = kPathEmptyMin;
  path.minY = kPathEmptyMin;
  path.maxX = kPathEmptyMax;
  path.maxY = kPathEmptyMax;
}

void PathAddRect(RvPath& path, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  PathMoveTo(path, x0, y1);
  PathLineTo(path, x0, y0);
  PathLineTo(path, x1, y0);
  PathLineTo(path, x1, y1);
  PathClose(path);
}

}  // namespace folivra
