#pragma once
// The anti-aliased scanline rasterizer: turns an RvPath into 8-bit coverage composited into a CRvBmp32.
//
// Units: raster coordinates are 26.6 fixed point (64 per pixel), a path value shifted right by 14. y points up;
// raster row r covers y in [64 r, 64 r + 64) above the origin and lands on bitmap memory row r + offset y (rows are
// bottom-up, so that is the r-th row from the bottom). Cell c covers x in [64 c, 64 c + 64) right of the origin.
// Ownership: the raster owns its rows and their cell arrays; they survive RasterClear and RasterSetup and grow
// only, so that steady-state drawing allocates nothing. RasterFree (or destruction) releases them.
//
// How it works
// ------------
// Every edge of the outline is cut into slices, one per pixel row it crosses, and every slice into pieces, one per
// pixel cell it crosses. For each piece the cell it lies in records two numbers:
//
//   cover  the piece's vertical extent (positive where the edge goes up), and
//   area   cover times (2 R - x_entry - x_exit), R being the cell's right edge: twice the area of the cell that
//          lies right of the piece, with the edge's direction as sign.
//
// Walking a row from left to right and summing the covers of the cells passed gives the winding number of the
// pixels in between (times 64): a run of pixels between two cells is covered |running cover| / 64. A cell's own
// pixel is covered by the running cover of what lies left of it plus the part of its own edges' area that lies
// inside it: |running cover * 128 + area| / 8192 (twice-areas, 64 x 64 x 2 per full pixel). Taking the absolute
// value and clamping at full coverage is the non-zero winding rule: two outlines wound the same way cover fully,
// opposite ways cancel.
//
// The accumulation (RasterAddPath, RasterLineTo, ScanRow) only writes cells; the sweep (RasterFill) only reads them
// and writes pixels. Curves are cut into 2^level straight segments, the level fixed once from the curve's size.
//
// Coordinates more than kRasterReach raster units away from the origin are pulled in to that distance before any
// arithmetic, so that damaged or absurd input stays defined and bounded; page-sized input never comes near it.

#include <cstdint>
#include <memory>

#include "graphics/RvPath.h"

namespace folivra {

class CRvBmp32;

inline constexpr int32_t kRasterOne = 64;                  // one pixel in raster units
inline constexpr int kRasterShift = 6;                     // log2(kRasterOne)
inline constexpr int kPathToRasterShift = 14;              // path units (2^20) to raster units (2^6)
inline constexpr int32_t kRasterNoPoint = INT32_MIN;       // start and current point when there is no subpath
inline constexpr int64_t kRasterReach = int64_t{1} << 24;  // 262144 pixels each way from the origin
inline constexpr int kRasterCellGrowStep = 16;

struct RvCell {
  int32_t x = 0;      // cell column relative to the origin
  int32_t cover = 0;  // sum of the vertical extents of the pieces in the cell, raster units
  int32_t area = 0;   // sum of cover * (2 R - x_entry - x_exit)
};

// One pixel row's cells, sorted by x, each x at most once.
struct RvRasterRow {
  int32_t count = 0;
  int32_t capacity = 0;
  std::unique_ptr<RvCell[]> cells;
  int32_t recent = 0;  // index of the cell changed last: consecutive slices mostly meet there again
};

struct RvRaster {
  // First point of the current subpath and the pen, raster units relative to the origin.
  int32_t startX = kRasterNoPoint;
  int32_t startY = kRasterNoPoint;
  int32_t currentX = kRasterNoPoint;
  int32_t currentY = kRasterNoPoint;
  std::unique_ptr<RvRasterRow[]> rows;
  int32_t rowsInUse = 0;      // rows outside 0..rowsInUse - 1 are ignored
  int32_t rowsAllocated = 0;  // length of rows
  // Absolute raster position of the lower edge of row 0 and the left edge of cell 0.
  int32_t originX = 0;
  int32_t originY = 0;
};

// Empties the rows in use (keeping their cells allocated), sets no rows in use, origin (0, 0) and no current point.
void RasterClear(RvRaster& raster);
// Sets the origin and the number of rows in use, growing the rows array to exactly `rows` when it is shorter.
// rows <= 0 is RasterClear. Rows already holding cells are not emptied: call RasterClear first.
void RasterSetup(RvRaster& raster, int32_t rows, int32_t originX, int32_t originY);
// RasterClear, then releases every row and cell array.
void RasterFree(RvRaster& raster);

// Feeds every record of the path (path units, absolute); closes each subpath at a close record and the last one
// at the end. A line or curve before any move starts a subpath at its end point.
void RasterAddPath(RvRaster& raster, const RvPath& path);

// A line from the current point to (x, y), absolute raster units. A horizontal line only moves the pen.
void RasterLineTo(RvRaster& raster, int64_t x, int64_t y);
// A quadratic curve from the current point, cut into 2^level segments (level 0 to 7), absolute raster units.
void RasterQuadTo(RvRaster& raster, int64_t cx, int64_t cy, int64_t x, int64_t y, int level);
// A cubic curve from the current point, cut into 2^level segments, absolute raster units.
void RasterCubicTo(RvRaster& raster, int64_t c1x, int64_t c1y, int64_t c2x, int64_t c2y, int64_t x, int64_t y,
                   int level);
// Adds one row's slice of an edge, from (xa, ya) to (xb, yb) relative to the origin, to the row's cells.
// Nothing for a row outside the rows in use or a slice with ya == yb.
void ScanRow(RvRaster& raster, int32_t row, int32_t xa, int32_t ya, int32_t xb, int32_t yb);
// Adds cover and area to cell x of a row, inserting the cell in x order when it is new (searching from the cell
// changed last when it is the place, else from the end).
void RasterAddCell(RvRasterRow& row, int32_t x, int32_t cover, int32_t area);

// Subdivision level of a curve whose points span `size` whole pixels (width plus height): 2^level segments.
int RasterFlatteningLevel(int64_t size);

// Composites the coverage with one colour (0xAARRGGBB, i.e. the bytes blue, green, red, alpha of a pixel) into
// the bitmap; raster cell 0 of row 0 lands on bitmap pixel (offsetX, offsetY), whole pixels. The raster is not
// changed. Pixels outside the bitmap are skipped; cells left of it still count towards their row's winding.
void RasterFill(const RvRaster& raster, CRvBmp32& bitmap, int32_t offsetX, int32_t offsetY, uint32_t argb);

// Curve subdivision, with the exact rounding the rasterizer uses. Calls lineTo(x, y) with the end of each of the
// 2^level segments, the last one being the curve's end point. P0 is the start (the current point).
template <class LineTo>
void SubdivideQuad(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int level, LineTo& lineTo) {
  while (level > 0) {
    const int64_t mx = (((x0 + x2 + 1) >> 1) + x1 + 1) >> 1;
    const int64_t my = (((y0 + y2 + 1) >> 1) + y1 + 1) >> 1;
    if (level == 1) {
      lineTo(mx, my);
      break;
    }
    --level;
    SubdivideQuad(x0, y0, (x0 + x1 + 1) >> 1, (y0 + y1 + 1) >> 1, mx, my, level, lineTo);
    x1 = (x1 + x2 + 1) >> 1;
    y1 = (y1 + y2 + 1) >> 1;
    x0 = mx;
    y0 = my;
  }
  lineTo(x2, y2);
}

template <class LineTo>
void SubdivideCubic(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3,
                    int level, LineTo& lineTo) {
  while (level > 0) {
    const int64_t mx = ((x1 + x2 + 2) >> 2) + ((x0 + x1 + x2 + x3 + 4) >> 3);
    const int64_t my = ((y1 + y2 + 2) >> 2) + ((y0 + y1 + y2 + y3 + 4) >> 3);
    if (level == 1) {
      lineTo(mx, my);
      break;
    }
    --level;
    SubdivideCubic(x0, y0, (x0 + x1 + 1) >> 1, (y0 + y1 + 1) >> 1, (((x0 + x2) >> 1) + x1) >> 1,
                   (((y0 + y2) >> 1) + y1) >> 1, mx, my, level, lineTo);
    x1 = (((x1 + x3) >> 1) + x2) >> 1;
    y1 = (((y1 + y3) >> 1) + y2) >> 1;
    x2 = (x2 + x3 + 1) >> 1;
    y2 = (y2 + y3 + 1) >> 1;
    x0 = mx;
    y0 = my;
  }
  lineTo(x3, y3);
}

}  // namespace folivra
