#include "graphics/RvRaster.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "graphics/RvBmp.h"

namespace folivra {

namespace {

// Raster positions (1/64 pixel) are carried in 64 bits inside this file so that no product can overflow; the
// values stored in the raster's records stay 32-bit.
using Pos = int64_t;    // sub-pixel position, raster units
using Coord = int32_t;  // whole pixels: a row or cell index
using Area = int64_t;   // cover times a length in raster units

// Inputs are first limited to what a path can produce (2^63 >> 14), so sums of a few of them cannot overflow.
constexpr Pos kInputLimit = Pos{1} << 49;

constexpr Pos PathToRaster(int64_t v) { return v >> kPathToRasterShift; }
// Index of the pixel (row or cell) holding position v.
constexpr Coord PixelOf(Pos v) { return static_cast<Coord>(v >> kRasterShift); }
// v rounded down to a pixel boundary.
constexpr Pos PixelFloor(Pos v) { return v & ~Pos{kRasterOne - 1}; }
constexpr Pos PixelStart(Coord index) { return Pos{index} * kRasterOne; }

constexpr Pos LimitInput(Pos v) { return std::clamp(v, -kInputLimit, kInputLimit); }
// Distance from the origin, pulled in to the raster's reach.
constexpr Pos LimitReach(Pos v) { return std::clamp(v, -kRasterReach, kRasterReach); }

// Cell sums wrap rather than overflow: only absurd input (hundreds of thousands of edges through one cell) gets
// there, and it must stay defined.
inline int32_t WrapAdd(int32_t a, int64_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Truncating division; a 32-bit divide when both fit, which is what page-sized input always gives.
inline Pos Divide(Pos numerator, Pos denominator) {
  if (numerator > INT32_MIN && numerator <= INT32_MAX && denominator == static_cast<int32_t>(denominator)) {
    return static_cast<int32_t>(numerator) / static_cast<int32_t>(denominator);
  }
  return numerator / denominator;
}

bool HasCurrentPoint(const RvRaster& raster) {
  return raster.currentX != kRasterNoPoint && raster.currentY != kRasterNoPoint;
}

RvRasterRow* RowInUse(RvRaster& raster, Coord row) {
  return row >= 0 && row < raster.rowsInUse ? &raster.rows[row] : nullptr;
}

// A slice usually lands in the cell the previous one changed, or right after the row's last cell; everything else
// takes the general search.
inline void AddCell(RvRasterRow& row, Coord x, Pos cover, Area area) {
  const int32_t c = static_cast<int32_t>(cover);
  const int32_t a = static_cast<int32_t>(area);
  if (row.recent < row.count) {
    RvCell& recent = row.cells[row.recent];
    if (recent.x == x) {
      recent.cover = WrapAdd(recent.cover, c);
      recent.area = WrapAdd(recent.area, a);
      return;
    }
  }
  if (row.count > 0 && row.count < row.capacity && row.cells[row.count - 1].x < x) {
    row.cells[row.count] = RvCell{x, c, a};
    row.recent = row.count++;
    return;
  }
  RasterAddCell(row, x, c, a);
}

// ---- Accumulation -------------------------------------------------------------------------------------------

// One row's slice of an edge, cut at every cell boundary it crosses. Coordinates relative to the origin.
void ScanSliceAcrossCells(RvRasterRow& row, Pos xa, Pos ya, Pos xb, Pos yb);

// Most slices stay inside one cell; those are handled here, the rest by ScanSliceAcrossCells.
inline void ScanSlice(RvRasterRow& row, Pos xa, Pos ya, Pos xb, Pos yb) {
  if (ya == yb) return;
  const Pos dy = yb - ya;
  // Right edge of the cell the slice starts in (going left from a boundary, the cell left of it).
  const Pos right = xa <= xb ? PixelFloor(xa + kRasterOne) : PixelFloor(xa + kRasterOne - 1);
  if (xa <= xb ? xb <= right : xb >= right - kRasterOne) {
    AddCell(row, static_cast<Coord>((xa + xb) >> (kRasterShift + 1)), dy, dy * (2 * right - xa - xb));
    return;
  }
  ScanSliceAcrossCells(row, xa, ya, xb, yb);
}

[[gnu::noinline]] void ScanSliceAcrossCells(RvRasterRow& row, Pos xa, Pos ya, Pos xb, Pos yb) {
  const Pos dy = yb - ya;
  if (xa <= xb) {
    const Pos right = PixelFloor(xa + kRasterOne);   // right edge of xa's cell
    const Pos p = Divide(dy * kRasterOne, xb - xa);  // y change per full cell
    Pos y = ya + (((right - xa) * p) >> kRasterShift);
    AddCell(row, PixelOf(xa), y - ya, (y - ya) * (right - xa));
    Pos left = right;  // left edge of the cell being crossed
    const Pos fullCells = (xb - left - 1) >> kRasterShift;
    if (p == 0) {
      left += fullCells * kRasterOne;
    } else {
      for (Pos i = 0; i < fullCells; ++i) {
        AddCell(row, PixelOf(left), p, kRasterOne * p);
        y += p;
        left += kRasterOne;
      }
    }
    AddCell(row, PixelOf(left), yb - y, (yb - y) * (left + 2 * kRasterOne - xb));
  } else {
    const Pos right = PixelFloor(xa + kRasterOne - 1);  // right edge of the cell xa lies in or ends
    const Pos p = Divide(dy * kRasterOne, xa - xb);
    Pos edge = right - kRasterOne;  // the boundary being crossed, leftwards
    Pos y = ya + (((xa - edge) * p) >> kRasterShift);
    AddCell(row, PixelOf(xa - 1), y - ya, (y - ya) * (right - xa + kRasterOne));
    while (xb < edge - kRasterOne) {
      AddCell(row, PixelOf(edge) - 1, p, kRasterOne * p);
      y += p;
      edge -= kRasterOne;
    }
    AddCell(row, PixelOf(edge) - 1, yb - y, (yb - y) * (edge - xb));
  }
}

void ScanSliceInRow(RvRaster& raster, Coord row, Pos xa, Pos ya, Pos xb, Pos yb) {
  if (RvRasterRow* cells = RowInUse(raster, row)) ScanSlice(*cells, xa, ya, xb, yb);
}

void VerticalInRow(RvRaster& raster, Coord row, Coord cell, Pos cover, Pos twiceRightPart) {
  if (cover == 0) return;
  if (RvRasterRow* cells = RowInUse(raster, row)) AddCell(*cells, cell, cover, cover * twiceRightPart);
}

void MoveToRelative(RvRaster& raster, Pos x, Pos y) {
  raster.startX = raster.currentX = static_cast<int32_t>(LimitReach(x));
  raster.startY = raster.currentY = static_cast<int32_t>(LimitReach(y));
}

void LineAcrossRows(RvRaster& raster, Pos x1, Pos y1, Pos x2, Pos y2, Coord row, Pos boundary);

// An edge from the pen to (x2, y2), both relative to the origin and within reach. Most edges of flattened text
// stay inside one row and are handled here; the others are cut at every row boundary by LineAcrossRows.
inline void LineToRelative(RvRaster& raster, Pos x2, Pos y2) {
  if (!HasCurrentPoint(raster)) {
    MoveToRelative(raster, x2, y2);
    return;
  }
  const Pos x1 = raster.currentX;
  const Pos y1 = raster.currentY;
  raster.currentX = static_cast<int32_t>(x2);
  if (y2 == y1) return;  // a horizontal edge covers nothing
  raster.currentY = static_cast<int32_t>(y2);

  Coord row;
  Pos boundary;  // the row boundary the edge leaves its first row by
  bool oneRow;
  if (y2 > y1) {
    row = PixelOf(y1);
    boundary = PixelFloor(y1 + kRasterOne);
    oneRow = y2 <= boundary;
  } else {
    row = PixelOf(y1 - 1);
    boundary = PixelStart(row);
    oneRow = y2 >= boundary;
  }
  if (oneRow) {
    ScanSliceInRow(raster, row, x1, y1, x2, y2);
  } else {
    LineAcrossRows(raster, x1, y1, x2, y2, row, boundary);
  }
}

// The edge leaves its first row `row` by `boundary`. Between the first and the last row its x moves by the same
// truncated step per row, the last row ending at the exact end point. Rows outside the rows in use are stepped
// over without visiting them one by one.
[[gnu::noinline]] void LineAcrossRows(RvRaster& raster, Pos x1, Pos y1, Pos x2, Pos y2, Coord row, Pos boundary) {
  const Pos dx = x2 - x1;
  const Pos dy = y2 - y1;
  const bool up = dy > 0;
  const Pos step = up ? kRasterOne : -kRasterOne;
  // Rows the edge crosses completely, between its first and its last row.
  Pos fullRows = (up ? y2 - boundary - 1 : boundary - y2 - 1) >> kRasterShift;
  const Coord rowStep = up ? 1 : -1;
  // How many of the full rows lie before the rows in use (in walking direction), and whether the walk ends
  // before reaching them at all.
  auto rowsToSkip = [&](Coord first) -> Pos {
    const Pos outside = up ? -Pos{first} : Pos{first} - (raster.rowsInUse - 1);
    return std::clamp<Pos>(outside, 0, fullRows);
  };
  auto pastRowsInUse = [&](Coord r) { return up ? r >= raster.rowsInUse : r < 0; };

  if (dx == 0) {
    const Coord cell = PixelOf(x1);
    const Pos twiceRightPart = 2 * (PixelFloor(x1 + kRasterOne) - x1);
    VerticalInRow(raster, row, cell, boundary - y1, twiceRightPart);
    row += rowStep;
    const Pos skip = rowsToSkip(row);
    row += static_cast<Coord>(skip * rowStep);
    boundary += skip * step;
    fullRows -= skip;
    for (; fullRows > 0; --fullRows) {
      if (pastRowsInUse(row)) return;
      VerticalInRow(raster, row, cell, step, twiceRightPart);
      row += rowStep;
      boundary += step;
    }
    VerticalInRow(raster, row, cell, y2 - boundary, twiceRightPart);
    return;
  }

  // x change per row, truncated toward zero; q is per row walked (down: the negation, which truncates alike).
  const Pos perRowUp = Divide(dx * kRasterOne, dy);
  const Pos q = up ? perRowUp : -perRowUp;
  Pos xb = x1 + (((boundary - y1) * perRowUp) >> kRasterShift);
  ScanSliceInRow(raster, row, x1, y1, xb, boundary);
  row += rowStep;
  const Pos skip = rowsToSkip(row);
  row += static_cast<Coord>(skip * rowStep);
  boundary += skip * step;
  xb += skip * q;
  fullRows -= skip;
  for (; fullRows > 0; --fullRows) {
    if (pastRowsInUse(row)) return;
    ScanSliceInRow(raster, row, xb, boundary, xb + q, boundary + step);
    xb += q;
    boundary += step;
    row += rowStep;
  }
  ScanSliceInRow(raster, row, xb, boundary, x2, y2);
}

void LineToAbsolute(RvRaster& raster, Pos x, Pos y) {
  LineToRelative(raster, LimitReach(x - raster.originX), LimitReach(y - raster.originY));
}

void CloseSubpath(RvRaster& raster) {
  if (raster.startX == kRasterNoPoint || raster.startY == kRasterNoPoint) return;
  LineToRelative(raster, raster.startX, raster.startY);
}

struct LineSink {
  RvRaster& raster;
  void operator()(Pos x, Pos y) { LineToAbsolute(raster, x, y); }
};

// Width plus height of the points' box, in whole pixels, chooses the level.
int CurveLevel(Pos x0, Pos y0, Pos x1, Pos y1, Pos x2, Pos y2) {
  const Pos width = std::max({x0, x1, x2}) - std::min({x0, x1, x2});
  const Pos height = std::max({y0, y1, y2}) - std::min({y0, y1, y2});
  return RasterFlatteningLevel((width + height) >> kRasterShift);
}

int CurveLevel(Pos x0, Pos y0, Pos x1, Pos y1, Pos x2, Pos y2, Pos x3, Pos y3) {
  const Pos width = std::max({x0, x1, x2, x3}) - std::min({x0, x1, x2, x3});
  const Pos height = std::max({y0, y1, y2, y3}) - std::min({y0, y1, y2, y3});
  return RasterFlatteningLevel((width + height) >> kRasterShift);
}

// Curves take the pen as their first point; without one they only start a subpath at their end.
void QuadToAbsolute(RvRaster& raster, Pos cx, Pos cy, Pos x, Pos y, int level) {
  if (!HasCurrentPoint(raster)) {
    MoveToRelative(raster, x - raster.originX, y - raster.originY);
    return;
  }
  const Pos x0 = Pos{raster.originX} + raster.currentX;
  const Pos y0 = Pos{raster.originY} + raster.currentY;
  LineSink sink{raster};
  SubdivideQuad(x0, y0, cx, cy, x, y, std::clamp(level, 0, 7), sink);
}

void CubicToAbsolute(RvRaster& raster, Pos c1x, Pos c1y, Pos c2x, Pos c2y, Pos x, Pos y, int level) {
  if (!HasCurrentPoint(raster)) {
    MoveToRelative(raster, x - raster.originX, y - raster.originY);
    return;
  }
  const Pos x0 = Pos{raster.originX} + raster.currentX;
  const Pos y0 = Pos{raster.originY} + raster.currentY;
  LineSink sink{raster};
  SubdivideCubic(x0, y0, c1x, c1y, c2x, c2y, x, y, std::clamp(level, 0, 7), sink);
}

// ---- Sweep ----------------------------------------------------------------------------------------------------

// Pixels are handled as one 32-bit value, 0xAARRGGBB, which is the byte order blue, green, red, alpha in memory.
static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian 32-bit values");

inline uint32_t LoadPixel(const uint8_t* px) {
  uint32_t v;
  std::memcpy(&v, px, 4);
  return v;
}
inline void StorePixel(uint8_t* px, uint32_t v) { std::memcpy(px, &v, 4); }

// (a * w + b * (256 - w)) >> 8 in each of the four bytes at once: with weights summing to 256 no byte's sum
// reaches 65536, so blue/red and green/alpha each fit in their 16-bit lanes.
inline uint32_t MixPixel(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t k = 256 - w;
  const uint32_t br = (((a & 0x00FF00FFu) * w + (b & 0x00FF00FFu) * k) >> 8) & 0x00FF00FFu;
  const uint32_t ga = (((a >> 8) & 0x00FF00FFu) * w + ((b >> 8) & 0x00FF00FFu) * k) & 0xFF00FF00u;
  return br | ga;
}

struct FillColour {
  uint32_t pixel;  // the colour as given: what a fully covered span becomes
  uint32_t mixed;  // the colour with alpha 255: both mixes move a pixel's alpha toward 255, not the colour's
  uint32_t alpha;
};

// A run of pixels between cells, covered |winding| / 64: o = (c * 4 * A) >> 8; from 253 on the colour is copied,
// else blue, green, red become (colour * (o + 1) + pixel * (255 - o)) >> 8 and alpha (alpha * (255 - o) +
// (o + 1) * 255) >> 8.
inline void DrawSpan(uint8_t* row, int64_t from, int64_t to, int64_t cover, const FillColour& colour) {
  const uint32_t opacity = static_cast<uint32_t>(cover * 4 * colour.alpha) >> 8;  // 0..255
  uint8_t* px = row + from * 4;
  uint8_t* const end = row + to * 4;
  if (opacity >= 253) {
    for (; px < end; px += 4) StorePixel(px, colour.pixel);
  } else if (opacity > 0) {
    for (; px < end; px += 4) StorePixel(px, MixPixel(colour.mixed, LoadPixel(px), opacity + 1));
  }
}

// A cell's own pixel; twiceArea is |winding * 128 + area| limited to a full pixel (8192). u = ((v >> 5) * A) >> 8;
// blue, green, red become (colour * u + pixel * (256 - u)) >> 8, alpha (u * 255 + alpha * (256 - u)) >> 8.
inline void DrawCellPixel(uint8_t* px, int64_t twiceArea, const FillColour& colour) {
  const uint32_t u = ((static_cast<uint32_t>(twiceArea) >> 5) * colour.alpha) >> 8;  // 0..255
  if (u == 0) return;  // the mix would give the pixel back unchanged
  StorePixel(px, MixPixel(colour.mixed, LoadPixel(px), u));
}

constexpr int64_t kFullTwiceArea = 2 * kRasterOne * kRasterOne;

// A row whose cells all land on the bitmap (the usual case): no column needs limiting.
void FillRowInside(const RvRasterRow& cells, uint8_t* row, int64_t offsetX, const FillColour& colour) {
  int64_t winding = 0;
  int64_t next = std::max<int64_t>(offsetX, 0);
  const RvCell* cell = cells.cells.get();
  const RvCell* const end = cell + cells.count;
  for (; cell < end; ++cell) {
    const int64_t column = int64_t{cell->x} + offsetX;
    if (next < column) {
      DrawSpan(row, next, column, std::min<int64_t>(winding < 0 ? -winding : winding, kRasterOne), colour);
    }
    int64_t twiceArea = winding * 2 * kRasterOne + cell->area;
    if (twiceArea < 0) twiceArea = -twiceArea;
    DrawCellPixel(row + column * 4, std::min(twiceArea, kFullTwiceArea), colour);
    next = column + 1;
    winding += cell->cover;
  }
}

void FillRow(const RvRasterRow& cells, uint8_t* row, int64_t width, int64_t offsetX, const FillColour& colour) {
  if (int64_t{cells.cells[0].x} + offsetX >= 0 && int64_t{cells.cells[cells.count - 1].x} + offsetX < width) {
    FillRowInside(cells, row, offsetX, colour);
    return;
  }
  int64_t winding = 0;                           // running cover, raster units
  int64_t next = std::max<int64_t>(offsetX, 0);  // first bitmap column not drawn yet
  for (int32_t i = 0; i < cells.count; ++i) {
    const RvCell& cell = cells.cells[i];
    const int64_t column = std::clamp<int64_t>(int64_t{cell.x} + offsetX, -1, width);
    if (next < column) {
      DrawSpan(row, next, column, std::min<int64_t>(winding < 0 ? -winding : winding, kRasterOne), colour);
    }
    if (column >= 0 && column < width) {
      int64_t twiceArea = winding * 2 * kRasterOne + cell.area;
      if (twiceArea < 0) twiceArea = -twiceArea;
      DrawCellPixel(row + column * 4, std::min(twiceArea, kFullTwiceArea), colour);
    }
    next = std::max<int64_t>(column + 1, 0);
    if (next >= width) break;
    winding += cell.cover;
  }
}

}  // namespace

// ---- Records ----------------------------------------------------------------------------------------------------

void RasterClear(RvRaster& raster) {
  for (int32_t r = 0; r < raster.rowsInUse; ++r) raster.rows[r].count = 0;
  raster.rowsInUse = 0;
  raster.originX = 0;
  raster.originY = 0;
  raster.startX = raster.startY = kRasterNoPoint;
  raster.currentX = raster.currentY = kRasterNoPoint;
}

void RasterSetup(RvRaster& raster, int32_t rows, int32_t originX, int32_t originY) {
  if (rows <= 0) {
    RasterClear(raster);
    return;
  }
  raster.originX = originX;
  raster.originY = originY;
  if (rows > raster.rowsAllocated) {
    auto grown = std::make_unique<RvRasterRow[]>(rows);
    std::move(raster.rows.get(), raster.rows.get() + raster.rowsAllocated, grown.get());
    raster.rows = std::move(grown);
    raster.rowsAllocated = rows;
  }
  raster.rowsInUse = rows;
}

void RasterFree(RvRaster& raster) {
  RasterClear(raster);
  raster.rows.reset();
  raster.rowsAllocated = 0;
}

void RasterAddCell(RvRasterRow& row, int32_t x, int32_t cover, int32_t area) {
  // i: the last cell whose x <= x. The cell changed last usually is it; otherwise search from the end.
  int32_t i = row.recent;
  if (!(i < row.count && row.cells[i].x <= x && (i + 1 == row.count || row.cells[i + 1].x > x))) {
    i = row.count - 1;
    while (i >= 0 && row.cells[i].x > x) --i;
  }
  if (i >= 0 && row.cells[i].x == x) {
    row.cells[i].cover = WrapAdd(row.cells[i].cover, cover);
    row.cells[i].area = WrapAdd(row.cells[i].area, area);
    row.recent = i;
    return;
  }
  if (row.count >= row.capacity) {
    const int32_t grown = row.capacity + kRasterCellGrowStep;
    auto cells = std::make_unique_for_overwrite<RvCell[]>(grown);
    std::copy_n(row.cells.get(), row.count, cells.get());
    row.cells = std::move(cells);
    row.capacity = grown;
  }
  // Usually only a few cells of the glyph being drawn lie right of the new one: carrying each one place up is
  // cheaper than a call to move them.
  RvCell carried{x, cover, area};
  RvCell* cells = row.cells.get();
  for (int32_t j = i + 1; j < row.count; ++j) std::swap(carried, cells[j]);
  cells[row.count] = carried;
  ++row.count;
  row.recent = i + 1;
}

// ---- Accumulation entry points --------------------------------------------------------------------------------

int RasterFlatteningLevel(int64_t size) {
  if (size < 4) return 0;
  if (size < 6) return 1;
  if (size < 12) return 2;
  if (size < 20) return 3;
  if (size < 40) return 4;
  if (size < 80) return 5;
  if (size < 200) return 6;
  return 7;
}

void ScanRow(RvRaster& raster, int32_t row, int32_t xa, int32_t ya, int32_t xb, int32_t yb) {
  ScanSliceInRow(raster, row, LimitReach(xa), LimitReach(ya), LimitReach(xb), LimitReach(yb));
}

void RasterLineTo(RvRaster& raster, int64_t x, int64_t y) { LineToAbsolute(raster, LimitInput(x), LimitInput(y)); }

void RasterQuadTo(RvRaster& raster, int64_t cx, int64_t cy, int64_t x, int64_t y, int level) {
  QuadToAbsolute(raster, LimitInput(cx), LimitInput(cy), LimitInput(x), LimitInput(y), level);
}

void RasterCubicTo(RvRaster& raster, int64_t c1x, int64_t c1y, int64_t c2x, int64_t c2y, int64_t x, int64_t y,
                   int level) {
  CubicToAbsolute(raster, LimitInput(c1x), LimitInput(c1y), LimitInput(c2x), LimitInput(c2y), LimitInput(x),
                  LimitInput(y), level);
}

void RasterAddPath(RvRaster& raster, const RvPath& path) {
  const RvPathCmd* cmd = path.commands.get();
  const int32_t count = path.count;
  int32_t i = 0;
  while (i < count) {
    const RvPathCmd& c = cmd[i];
    const Pos x = PathToRaster(c.x);
    const Pos y = PathToRaster(c.y);
    switch (c.kind) {
      case kPathMove:
        MoveToRelative(raster, x - raster.originX, y - raster.originY);
        i += 1;
        break;
      case kPathLine:
        LineToAbsolute(raster, x, y);
        i += 1;
        break;
      case kPathQuad: {
        if (i + 1 >= count) {  // a curve cut short by the end of the path is dropped
          i = count;
          break;
        }
        const Pos ex = PathToRaster(cmd[i + 1].x);
        const Pos ey = PathToRaster(cmd[i + 1].y);
        int level = 0;
        if (HasCurrentPoint(raster)) {
          const Pos x0 = Pos{raster.originX} + raster.currentX;
          const Pos y0 = Pos{raster.originY} + raster.currentY;
          level = CurveLevel(x0, y0, x, y, ex, ey);
        }
        QuadToAbsolute(raster, x, y, ex, ey, level);
        i += 2;
        break;
      }
      case kPathCubic: {
        if (i + 2 >= count) {
          i = count;
          break;
        }
        const Pos c2x = PathToRaster(cmd[i + 1].x);
        const Pos c2y = PathToRaster(cmd[i + 1].y);
        const Pos ex = PathToRaster(cmd[i + 2].x);
        const Pos ey = PathToRaster(cmd[i + 2].y);
        int level = 0;
        if (HasCurrentPoint(raster)) {
          const Pos x0 = Pos{raster.originX} + raster.currentX;
          const Pos y0 = Pos{raster.originY} + raster.currentY;
          level = CurveLevel(x0, y0, x, y, c2x, c2y, ex, ey);
        }
        CubicToAbsolute(raster, x, y, c2x, c2y, ex, ey, level);
        i += 3;
        break;
      }
      default:
        CloseSubpath(raster);
        i += 1;
        break;
    }
  }
  CloseSubpath(raster);
}

// ---- Sweep entry point ----------------------------------------------------------------------------------------

void RasterFill(const RvRaster& raster, CRvBmp32& bitmap, int32_t offsetX, int32_t offsetY, uint32_t argb) {
  const int64_t width = bitmap.m_width;
  const int64_t height = bitmap.m_height;
  int64_t rows = std::min<int64_t>(raster.rowsInUse, height);
  int64_t firstRow = 0;     // raster row drawn first
  int64_t firstTarget = 0;  // bitmap row it lands on
  if (offsetY > 0) {
    firstTarget = offsetY;
    rows = std::min(rows, height - offsetY);
  } else if (offsetY < 0) {
    firstRow = -int64_t{offsetY};
    rows = std::min<int64_t>(int64_t{raster.rowsInUse} + offsetY, height);
  }
  if (width - offsetX <= 0 || rows <= 0 || bitmap.IsEmpty()) return;

  const FillColour colour{argb, argb | 0xFF000000u, argb >> 24};

  for (int64_t i = 0; i < rows; ++i) {
    const RvRasterRow& cells = raster.rows[firstRow + i];
    if (cells.count == 0) continue;
    FillRow(cells, bitmap.Row(static_cast<int>(firstTarget + i)), width, offsetX, colour);
  }
}

}  // namespace folivra
