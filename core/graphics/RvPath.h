#pragma once
// Paths of moves, lines, quadratic and cubic curves and closes, the input of the rasterizer.
// Units: signed 64-bit fixed point, 2^20 per pixel (kPathOne). y points up from the bottom edge of the page.
// The path owns its record array; it grows by 256 records and is kept for reuse by PathClear.

#include <cstdint>
#include <memory>

namespace folivra {

constexpr int64_t kPathOne = int64_t{1} << 20;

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
constexpr int64_t kPathEmptyMin = (int64_t{1} << 51) - kPathOne;  // 2147483647 pixels
constexpr int64_t kPathEmptyMax = -(int64_t{1} << 51);            // -2147483648 pixels
constexpr int kPathGrowStep = 256;

struct RvPath {
  // Bounding box of every point appended, control points included.
  int64_t minX = kPathEmptyMin;
  int64_t minY = kPathEmptyMin;
  int64_t maxX = kPathEmptyMax;
  int64_t maxY = kPathEmptyMax;
  int32_t count = 0;     // records in use
  int32_t capacity = 0;  // records allocated
  std::unique_ptr<RvPathCmd[]> commands;  // none until the first append
};

// Frees the records; the path is empty afterwards.
void PathReset(RvPath& path);
// Empties the path but keeps its records allocated.
void PathClear(RvPath& path);
// Starts a subpath. Widens the box. A move to the point the path already ends at adds no record; a move right
// after a move replaces that move's point.
void PathMoveTo(RvPath& path, int64_t x, int64_t y);
// A line to (x, y); nothing at all (box included) when the path already ends at that point.
void PathLineTo(RvPath& path, int64_t x, int64_t y);
// A quadratic curve from the current point through control (cx, cy) to (x, y).
void PathQuadTo(RvPath& path, int64_t cx, int64_t cy, int64_t x, int64_t y);
// A cubic curve from the current point with controls (c1x, c1y), (c2x, c2y) to (x, y).
void PathCubicTo(RvPath& path, int64_t c1x, int64_t c1y, int64_t c2x, int64_t c2y, int64_t x, int64_t y);
// Closes the current subpath unless the path is empty or already ends with a close.
void PathClose(RvPath& path);
// A closed rectangle with corners (x0, y0) and (x1, y1): from (x0, y1) down to (x0, y0), across, up, back.
void PathAddRect(RvPath& path, int64_t x0, int64_t y0, int64_t x1, int64_t y1);

}  // namespace folivra
