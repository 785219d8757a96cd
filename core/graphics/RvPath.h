#pragma once
// Paths of moves, lines, quadratic and cubic curves and closes, the input of the rasterizer.
// Units: signed 64-bit fixed point, 2^20 per pixel (kOne, FixedPoint.h). y points up from the bottom edge of
// the page.
// The path owns its record array; it grows in steps of 256 records (by half its size once it holds more than
// 512) and is kept for reuse by PathClear.

#include <cstdint>
#include <memory>

#include "graphics/FixedPoint.h"

namespace folivra {

// Record kinds. A quadratic is (kPathQuad, control) then (kPathLine, end); a cubic is (kPathCubic, control 1),
// (kPathCubic, control 2), (kPathLine, end). Every curve starts at the current point.
enum : uint32_t {
  kPathMove = 0,
  kPathLine = 1,
  kPathQuad = 2,
  kPathCubic = 3,
  kPathClose = 4,
};

struct RvPathCmd {
  uint32_t kind = kPathMove;
  int64_t x = 0;  // a close carries (0, 0)
  int64_t y = 0;
};

// An empty box is inverted, so that the first point sets both corners.
constexpr int64_t kPathEmptyMin = (int64_t{1} << 51) - kOne;  // 2147483647 pixels
constexpr int64_t kPathEmptyMax = -(int64_t{1} << 51);        // -2147483648 pixels
constexpr int kPathGrowStep = 256;

struct RvPath {
  // Bounding box of every point appended, control points included.
  int64_t minX = kPathEmptyMin;
  int64_t minY = kPathEmptyMin;
  int64_t maxX = kPathEmptyMax;
  int64_t maxY = kPathEmptyMax;
  int32_t count = 0;                      // records in use
  int32_t capacity = 0;                   // records allocated
  std::unique_ptr<RvPathCmd[]> commands;  // none until the first append
};

// Frees the records; the path is empty afterwards.
void PathReset(RvPath& path);
// Empties the path but keeps its records allocated.
void PathClear(RvPath& path);
// Starts a subpath. Widens the box. A move to the point the path already ends at adds no record; a move right
// after a move replaces that move's point.
inline void PathMoveTo(RvPath& path, int64_t x, int64_t y);
// A line to (x, y); nothing at all (box included) when the path already ends at that point.
inline void PathLineTo(RvPath& path, int64_t x, int64_t y);
// A quadratic curve from the current point through control (cx, cy) to (x, y).
inline void PathQuadTo(RvPath& path, int64_t cx, int64_t cy, int64_t x, int64_t y);
// A cubic curve from the current point with controls (c1x, c1y), (c2x, c2y) to (x, y).
inline void PathCubicTo(RvPath& path, int64_t c1x, int64_t c1y, int64_t c2x, int64_t c2y, int64_t x, int64_t y);
// Closes the current subpath unless the path is empty or already ends with a close.
inline void PathClose(RvPath& path);
// A closed rectangle with corners (x0, y0) and (x1, y1): from (x0, y1) down to (x0, y0), across, up, back.
void PathAddRect(RvPath& path, int64_t x0, int64_t y0, int64_t x1, int64_t y1);

// ---- Inline parts: glyph outlines append several records per point ----------------------------------------

// Makes room for `more` records, keeping them: capacity + max(kPathGrowStep, capacity / 2), at least what is
// needed, rounded up to whole steps.
void PathReserveSlow(RvPath& path, int32_t more);

inline void PathReserve(RvPath& path, int32_t more) {
  if (path.count + more > path.capacity) PathReserveSlow(path, more);
}

inline void PathAddToBox(RvPath& path, int64_t x, int64_t y) {
  if (x < path.minX) path.minX = x;
  if (x > path.maxX) path.maxX = x;
  if (y < path.minY) path.minY = y;
  if (y > path.maxY) path.maxY = y;
}

// True when the last record is a point (not a close) equal to (x, y).
inline bool PathEndsAt(const RvPath& path, int64_t x, int64_t y) {
  if (path.count == 0) return false;
  const RvPathCmd& last = path.commands[path.count - 1];
  return last.kind != kPathClose && last.x == x && last.y == y;
}

inline void PathMoveTo(RvPath& path, int64_t x, int64_t y) {
  PathAddToBox(path, x, y);
  if (PathEndsAt(path, x, y)) return;
  if (path.count > 0 && path.commands[path.count - 1].kind == kPathMove) {
    path.commands[path.count - 1].x = x;
    path.commands[path.count - 1].y = y;
    return;
  }
  PathReserve(path, 1);
  path.commands[path.count++] = RvPathCmd{kPathMove, x, y};
}

inline void PathLineTo(RvPath& path, int64_t x, int64_t y) {
  if (PathEndsAt(path, x, y)) return;
  PathAddToBox(path, x, y);
  PathReserve(path, 1);
  path.commands[path.count++] = RvPathCmd{kPathLine, x, y};
}

inline void PathQuadTo(RvPath& path, int64_t cx, int64_t cy, int64_t x, int64_t y) {
  PathAddToBox(path, cx, cy);
  PathAddToBox(path, x, y);
  PathReserve(path, 2);
  path.commands[path.count++] = RvPathCmd{kPathQuad, cx, cy};
  path.commands[path.count++] = RvPathCmd{kPathLine, x, y};
}

inline void PathCubicTo(RvPath& path, int64_t c1x, int64_t c1y, int64_t c2x, int64_t c2y, int64_t x, int64_t y) {
  PathAddToBox(path, c1x, c1y);
  PathAddToBox(path, c2x, c2y);
  PathAddToBox(path, x, y);
  PathReserve(path, 3);
  path.commands[path.count++] = RvPathCmd{kPathCubic, c1x, c1y};
  path.commands[path.count++] = RvPathCmd{kPathCubic, c2x, c2y};
  path.commands[path.count++] = RvPathCmd{kPathLine, x, y};
}

inline void PathClose(RvPath& path) {
  if (path.count == 0 || path.commands[path.count - 1].kind == kPathClose) return;
  PathReserve(path, 1);
  path.commands[path.count++] = RvPathCmd{kPathClose, 0, 0};
}

}  // namespace folivra
