#include "graphics/RvPath.h"

#include <algorithm>
#include <utility>

namespace folivra {

namespace {

void EmptyBox(RvPath& path) {
  path.minX = kPathEmptyMin;
  path.minY = kPathEmptyMin;
  path.maxX = kPathEmptyMax;
  path.maxY = kPathEmptyMax;
}

void AddToBox(RvPath& path, int64_t x, int64_t y) {
  path.minX = std::min(path.minX, x);
  path.minY = std::min(path.minY, y);
  path.maxX = std::max(path.maxX, x);
  path.maxY = std::max(path.maxY, y);
}

void Append(RvPath& path, uint32_t kind, int64_t x, int64_t y) {
  if (path.count >= path.capacity) {
    const int32_t grown = path.capacity + kPathGrowStep;
    auto commands = std::make_unique_for_overwrite<RvPathCmd[]>(grown);
    std::copy_n(path.commands.get(), path.count, commands.get());
    path.commands = std::move(commands);
    path.capacity = grown;
  }
  path.commands[path.count++] = RvPathCmd{kind, x, y};
}

// The last record when it is a point the path ends at (not a close).
const RvPathCmd* LastPoint(const RvPath& path) {
  if (path.count == 0) return nullptr;
  const RvPathCmd& last = path.commands[path.count - 1];
  return last.kind == kPathClose ? nullptr : &last;
}

bool EndsAt(const RvPath& path, int64_t x, int64_t y) {
  const RvPathCmd* last = LastPoint(path);
  return last && last->x == x && last->y == y;
}

}  // namespace

void PathReset(RvPath& path) {
  if (!path.commands) return;
  path.commands.reset();
  path.count = 0;
  path.capacity = 0;
  EmptyBox(path);
}

void PathClear(RvPath& path) {
  path.count = 0;
  EmptyBox(path);
}

void PathMoveTo(RvPath& path, int64_t x, int64_t y) {
  AddToBox(path, x, y);
  if (EndsAt(path, x, y)) return;
  if (path.count > 0 && path.commands[path.count - 1].kind == kPathMove) {
    path.commands[path.count - 1].x = x;
    path.commands[path.count - 1].y = y;
    return;
  }
  Append(path, kPathMove, x, y);
}

void PathLineTo(RvPath& path, int64_t x, int64_t y) {
  if (EndsAt(path, x, y)) return;
  AddToBox(path, x, y);
  Append(path, kPathLine, x, y);
}

void PathQuadTo(RvPath& path, int64_t cx, int64_t cy, int64_t x, int64_t y) {
  AddToBox(path, cx, cy);
  AddToBox(path, x, y);
  Append(path, kPathQuad, cx, cy);
  Append(path, kPathLine, x, y);
}

void PathCubicTo(RvPath& path, int64_t c1x, int64_t c1y, int64_t c2x, int64_t c2y, int64_t x, int64_t y) {
  AddToBox(path, c1x, c1y);
  AddToBox(path, c2x, c2y);
  AddToBox(path, x, y);
  Append(path, kPathCubic, c1x, c1y);
  Append(path, kPathCubic, c2x, c2y);
  Append(path, kPathLine, x, y);
}

void PathClose(RvPath& path) {
  if (path.count == 0 || path.commands[path.count - 1].kind == kPathClose) return;
  Append(path, kPathClose, 0, 0);
}

void PathAddRect(RvPath& path, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  PathMoveTo(path, x0, y1);
  PathLineTo(path, x0, y0);
  PathLineTo(path, x1, y0);
  PathLineTo(path, x1, y1);
  PathClose(path);
}

}  // namespace folivra
