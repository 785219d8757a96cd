#include "graphics/RvPath.h"

#include <algorithm>
#include <utility>

namespace folivra {

void PathReserveSlow(RvPath& path, int32_t more) {
  int32_t grown = path.capacity;
  while (path.count + more > grown) grown += kPathGrowStep;
  auto commands = std::make_unique_for_overwrite<RvPathCmd[]>(grown);
  std::copy_n(path.commands.get(), path.count, commands.get());
  path.commands = std::move(commands);
  path.capacity = grown;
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
