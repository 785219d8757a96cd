/*
 * Follows a path through the rasterizer's stages: curves are cut into line segments, lines are
 * summed into cells of cover and area in each row, and the cells are turned into blended pixels.
 * RasterSetup comes first because it fixes the rows and the origin; RasterAddPath or RasterLineTo
 * then adds edges, and RasterFill reads the result. Path coordinates use kOne a pixel and raster
 * coordinates 64 a pixel, with R converting from raster to path units. The earlier tests compare
 * cells directly, the later ones whole bitmap rows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/RvBmp.h"
#include "graphics/RvPath.h"
#include "graphics/RvRaster.h"
#include "core/graphics/RasterTestSupport.h"

namespace folivra {
namespace {

using testing::CellMix;
using testing::Cells;
using testing::CellsOf;
using testing::FillLikeThePage;
using testing::R;
using testing::SpanMix;

constexpr int64_t P = kOne;

// ---- Curves -----------------------------------------------------------------------------------------------------

TEST(RasterTest, CurveSizeChoosesTheNumberOfSegments) {
  // The sizes sit on both sides of each threshold, such as 5 giving 2 segments and 6 giving 4. The
  // last entry shows that the count stops at 128.
  const std::vector<std::pair<int64_t, int>> cases = {
      {0, 1},   {3, 1},   {4, 2},   {5, 2},   {6, 4},   {11, 4},   {12, 8},    {19, 8},
      {20, 16}, {39, 16}, {40, 32}, {79, 32}, {80, 64}, {199, 64}, {200, 128}, {100000, 128},
  };
  for (const auto& [size, segments] : cases) {
    EXPECT_EQ(1 << RasterFlatteningLevel(size), segments) << "size " << size;
  }
}

// All cells of a raster, row by row.
std::vector<std::pair<int, RvCell>> AllCells(const RvRaster& raster) {
  // The row number is kept beside each cell, so equal cells in different rows do not compare as
  // equal.
  std::vector<std::pair<int, RvCell>> out;
  for (int r = 0; r < raster.rowsInUse; ++r)
    for (const RvCell& c : CellsOf(raster, r)) out.emplace_back(r, c);
  return out;
}

TEST(RasterTest, CurveSizeIsWidthPlusHeightOfAllPointsInWholePixels) {
  // A quadratic from the path gives the same cells as the polyline of its expected number of segments, and other
  // cells than the polylines of half or twice as many.
  struct Case {
    int64_t cx, cy, x, y;  // raster units, pen at (0, 0)
    int level;
  };
  const std::vector<Case> cases = {
      {64, 64, 128, 0, 0},                  // 2 + 1 pixels = 3: one segment
      {-64, 128, 128, 64, 1},               // 3 + 2 = 5: two
      {99 * 64, 100 * 64, 0, 50 * 64, 6},   // 99 + 100 = 199: 64
      {100 * 64, 100 * 64, 0, 50 * 64, 7},  // 100 + 100 = 200: 128
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level);
    auto rasterize = [&](int level) {
      RvRaster raster;
      RasterSetup(raster, 120, -640, -640);
      // RasterLineTo takes no starting point, so a path of a single move is added first to place
      // the pen.
      RvPath start;
      PathMoveTo(start, 0, 0);
      RasterAddPath(raster, start);
      if (level < 0) {
        RvPath path;
        PathMoveTo(path, 0, 0);
        PathQuadTo(path, R(c.cx), R(c.cy), R(c.x), R(c.y));
        RasterAddPath(raster, path);
      } else {
        auto lineTo = [&raster](int64_t x, int64_t y) { RasterLineTo(raster, x, y); };
        SubdivideQuad(0, 0, c.cx, c.cy, c.x, c.y, level, lineTo);
        // Adding a path closes a subpath left open. The hand-made polyline needs the same closing
        // edge, or its cells would differ from those of the path.
        RasterLineTo(raster, 0, 0);
      }
      return AllCells(raster);
    };
    const auto fromPath = rasterize(-1);
    EXPECT_EQ(fromPath, rasterize(c.level));
    // Level 0 has no coarser neighbour, and passing -1 would select the path branch and compare
    // the path with itself.
    if (c.level > 0) {
      EXPECT_NE(fromPath, rasterize(c.level - 1));
    }
    if (c.level < 7) {
      EXPECT_NE(fromPath, rasterize(c.level + 1));
    }
  }
}

TEST(RasterTest, SubdivisionRoundsAsDocumented) {
  std::vector<std::pair<int64_t, int64_t>> points;
  auto collect = [&points](int64_t x, int64_t y) { points.emplace_back(x, y); };

  // Halves round up at each midpoint. In x, 0, 3, 7 gives 2 and 5, then 4; in y, 0, 5, -1 gives 3
  // and 2, then 3, so the curve's middle is (4, 3). Halving both parts again gives (2, 3) and (6,
  // 2). The start point is not reported, and the last point is the exact end.
  SubdivideQuad(0, 0, 3, 5, 7, -1, 2, collect);
  EXPECT_EQ(points, (std::vector<std::pair<int64_t, int64_t>>{{2, 3}, {4, 3}, {6, 2}, {7, -1}}));

  points.clear();
  SubdivideCubic(0, 0, -3, 5, 7, -2, 1, 1, 2, collect);
  EXPECT_EQ(points, (std::vector<std::pair<int64_t, int64_t>>{{0, 2}, {2, 2}, {3, 0}, {1, 1}}));

  points.clear();
  // At level 0 the control point has no effect and the curve becomes one line to its end.
  SubdivideQuad(10, 10, 20, 30, 40, 10, 0, collect);
  EXPECT_EQ(points, (std::vector<std::pair<int64_t, int64_t>>{{40, 10}}));
}

// ---- Accumulation -----------------------------------------------------------------------------------------------

TEST(RasterTest, RowSlicesAddExactCoverAndArea) {
  struct Case {
    int32_t xa, ya, xb, yb;
    Cells cells;
  };
  // In the first case cell 4 spans x from 256 to 300: 64 * 44 / 290 is cut to a cover of 9, and
  // its area is 9 * (128 - 44) = 756. The covers 13, 14, 14, 14 and 9 add up to the full 64, so
  // rounding loses no height. The reversed slice splits as 12 and 10 at the ends but still totals
  // -64.
  const std::vector<Case> cases = {
      {300, 0, 10, 64, {{0, 13, 702}, {1, 14, 896}, {2, 14, 896}, {3, 14, 896}, {4, 9, 756}}},
      {10, 64, 300, 0, {{0, -12, -648}, {1, -14, -896}, {2, -14, -896}, {3, -14, -896}, {4, -10, -840}}},
      // Inside one cell: area is cover times twice the part of the cell right of the slice.
      {10, 0, 50, 64, {{0, 64, 64 * (128 - 60)}}},
      {50, 64, 10, 0, {{0, -64, -64 * (128 - 60)}}},
      // Ending on a cell boundary keeps the slice in the cell left of it.
      {0, 0, 64, 32, {{0, 32, 32 * 64}}},
      {128, 0, 64, 32, {{1, 32, 32 * 64}}},
      // No vertical extent, nothing.
      {10, 5, 300, 5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << c.xa << ", " << c.ya << ") to (" << c.xb << ", " << c.yb << ")");
    RvRaster raster;
    RasterSetup(raster, 1, 0, 0);
    ScanRow(raster, 0, c.xa, c.ya, c.xb, c.yb);
    EXPECT_EQ(CellsOf(raster, 0), c.cells);
  }
}

TEST(RasterTest, SlicesOutsideTheRowsInUseAreIgnored) {
  RvRaster raster;
  RasterSetup(raster, 2, 0, 0);
  // Rows -1 and 2 are the nearest indices outside the two rows in use. Without a range check they
  // would reach outside the row array.
  ScanRow(raster, -1, 0, 0, 100, 64);
  ScanRow(raster, 2, 0, 0, 100, 64);
  EXPECT_TRUE(CellsOf(raster, 0).empty());
  EXPECT_TRUE(CellsOf(raster, 1).empty());
}

TEST(RasterTest, VerticalEdgeAcrossRows) {
  RvRaster raster;
  RasterSetup(raster, 5, 0, 0);
  RvPath start;
  PathMoveTo(start, R(100), R(10));
  RasterAddPath(raster, start);
  // The edge runs from y = 10 to 200 and is split at the row borders 64, 128 and 192. The covers
  // 54, 64, 64 and 8 add up to its height of 190.
  RasterLineTo(raster, 100, 200);
  // Cell 1, twice the part right of x = 100 is 56.
  EXPECT_EQ(CellsOf(raster, 0), (Cells{{1, 54, 54 * 56}}));
  EXPECT_EQ(CellsOf(raster, 1), (Cells{{1, 64, 64 * 56}}));
  EXPECT_EQ(CellsOf(raster, 2), (Cells{{1, 64, 64 * 56}}));
  EXPECT_EQ(CellsOf(raster, 3), (Cells{{1, 8, 8 * 56}}));
  EXPECT_TRUE(CellsOf(raster, 4).empty());
  EXPECT_EQ(raster.currentX, 100);
  EXPECT_EQ(raster.currentY, 200);

  // Back down to a row boundary: the last row gets nothing below it.
  RasterLineTo(raster, 100, 64);
  // The opposite edge cancels cover and area, but the cell itself stays in the row. Code that
  // reads cells must cope with entries that are all zero.
  EXPECT_EQ(CellsOf(raster, 1), (Cells{{1, 0, 0}}));
  EXPECT_EQ(CellsOf(raster, 3), (Cells{{1, 0, 0}}));
  EXPECT_EQ(CellsOf(raster, 0), (Cells{{1, 54, 54 * 56}}));
}

TEST(RasterTest, HorizontalLineOnlyMovesThePen) {
  RvRaster raster;
  RasterSetup(raster, 2, 0, 0);
  RvPath start;
  PathMoveTo(start, R(10), R(20));
  RasterAddPath(raster, start);
  // The pen has to move although no cover is added, because the next edge starts from it.
  RasterLineTo(raster, 500, 20);
  EXPECT_EQ(raster.currentX, 500);
  EXPECT_EQ(raster.currentY, 20);
  EXPECT_TRUE(CellsOf(raster, 0).empty());
  EXPECT_TRUE(CellsOf(raster, 1).empty());
}

// Sloped edges up and down, left and right, steep and flat: every row receives exactly the edge's vertical extent
// inside it, and the cells lie where the edge crosses that row.
TEST(RasterTest, SlopedEdgesFollowTheLineInEveryRow) {
  struct Case {
    int32_t x1, y1, x2, y2;
  };
  const std::vector<Case> cases = {
      {0, 32, 640, 224}, {640, 224, 0, 32}, {640, 32, 0, 224}, {0, 224, 640, 32},    {5, 3, 37, 600},
      {37, 600, 5, 3},   {1000, 1, 3, 130}, {3, 130, 1000, 1}, {300, 0, 10, 64 * 9}, {10, 64 * 9, 300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2 << ")");
    RvRaster raster;
    RasterSetup(raster, 12, 0, 0);
    RvPath start;
    PathMoveTo(start, R(c.x1), R(c.y1));
    RasterAddPath(raster, start);
    RasterLineTo(raster, c.x2, c.y2);
    for (int row = 0; row < 12; ++row) {
      // The edge's y range is clipped to this row. From y = 32 to 224 the rows get 32, 64, 64 and
      // 32, and the rows beyond get 0; an edge running downwards gives the same numbers negated.
      const double lo = std::max<double>(row * 64, std::min(c.y1, c.y2));
      const double hi = std::min<double>(row * 64 + 64, std::max(c.y1, c.y2));
      int expectedCover = hi > lo ? static_cast<int>(hi - lo) : 0;
      if (c.y2 < c.y1) expectedCover = -expectedCover;
      int cover = 0;
      for (const RvCell& cell : CellsOf(raster, row)) {
        cover += cell.cover;
        // A row the edge does not reach has no crossing to compare with, so there just the sum of
        // cover is checked.
        if (hi <= lo) continue;
        const auto xAt = [&](double y) { return c.x1 + (c.x2 - c.x1) * (y - c.y1) / (c.y2 - c.y1); };
        const double left = std::min(xAt(lo), xAt(hi)) / 64;
        const double right = std::max(xAt(lo), xAt(hi)) / 64;
        // One cell of slack on each side allows for integer rounding of the crossing points, which
        // can move a slice into the neighbouring cell.
        EXPECT_GE(cell.x, std::floor(left) - 1) << "row " << row;
        EXPECT_LE(cell.x, std::floor(right) + 1) << "row " << row;
      }
      EXPECT_EQ(cover, expectedCover) << "row " << row;
    }
  }
}

TEST(RasterTest, CellsAreInsertedInOrderAndMergedFromTheEnd) {
  RvRasterRow row;
  // The values arrive out of order on purpose: 7 goes between 5 and 9, -2 to the front and 6
  // between 5 and 7. The second 9 and the second 7 are added to existing cells, so eight calls
  // leave six cells.
  for (int32_t x : {5, 9, 7, -2, 9, 20, 7, 6}) RasterAddCell(row, x, 1, 10 * x);
  Cells cells(row.cells.get(), row.cells.get() + row.count);
  EXPECT_EQ(cells, (Cells{{-2, 1, -20}, {5, 1, 50}, {6, 1, 60}, {7, 2, 140}, {9, 2, 180}, {20, 1, 200}}));
  EXPECT_EQ(row.capacity, 16);
  // Twenty new positions bring the row to 26 cells, past its first 16. They are stored although
  // cover and area are zero, and the merged cell at x = 7 must survive the growth.
  for (int32_t x = 100; x < 120; ++x) RasterAddCell(row, x, 0, 0);
  EXPECT_EQ(row.count, 26);
  EXPECT_EQ(row.capacity, 32);
  EXPECT_EQ(row.cells[3].cover, 2);
}

TEST(RasterTest, ClearSetupAndFreeKeepOrReleaseRows) {
  RvRaster raster;
  RasterSetup(raster, 3, 640, -128);
  EXPECT_EQ(raster.rowsInUse, 3);
  EXPECT_EQ(raster.rowsAllocated, 3);
  EXPECT_EQ(raster.originX, 640);
  EXPECT_EQ(raster.originY, -128);
  ScanRow(raster, 2, 0, 0, 10, 10);
  // The address is remembered to show that neither clearing nor enlarging the row array
  // reallocates a row's cells.
  const RvCell* kept = raster.rows[2].cells.get();

  RasterClear(raster);
  EXPECT_EQ(raster.rowsInUse, 0);
  EXPECT_EQ(raster.rowsAllocated, 3);
  EXPECT_EQ(raster.originX, 0);
  // kRasterNoPoint marks that no subpath has begun, which is different from a pen at (0, 0).
  EXPECT_EQ(raster.startX, kRasterNoPoint);
  EXPECT_EQ(raster.currentY, kRasterNoPoint);
  EXPECT_EQ(raster.rows[2].count, 0);

  RasterSetup(raster, 5, 0, 0);
  EXPECT_EQ(raster.rowsAllocated, 5);
  EXPECT_EQ(raster.rows[2].cells.get(), kept);  // rows keep their cell arrays when the array grows
  // Fewer rows lower the number in use but not the number allocated, so a later, taller shape can
  // reuse them.
  RasterSetup(raster, 2, 0, 0);
  EXPECT_EQ(raster.rowsAllocated, 5);
  // A setup for no rows does not take over the origin: 64 is passed and originX remains 0.
  RasterSetup(raster, 0, 64, 64);
  EXPECT_EQ(raster.rowsInUse, 0);
  EXPECT_EQ(raster.originX, 0);

  RasterFree(raster);
  EXPECT_EQ(raster.rowsAllocated, 0);
  EXPECT_EQ(raster.rows, nullptr);
}

// ---- Filling ----------------------------------------------------------------------------------------------------

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kColour = 0xFF3366CC;
// It differs from kColour in all four bytes, alpha included, so a channel left unmixed would show.
constexpr uint32_t kBackground = 0x80402010;

// One bitmap row as characters: '.' untouched, 'C' a cell pixel at full coverage (the 255/256 mix), 'S' a fully
// covered span (the colour copied), '?' anything else.
std::string RowPattern(const CRvBmp32& bmp, int y, uint32_t colour, uint32_t background) {
  std::string out;
  for (int x = 0; x < bmp.m_width; ++x) {
    const uint32_t px = bmp.PixelAt(x, y);
    // Pixels are compared with exact values, so one that is a single step off in one channel shows
    // as '?'.
    out += px == background ? '.' : px == colour ? 'S' : px == CellMix(colour, background, 255) ? 'C' : '?';
  }
  return out;
}

CRvBmp32 Filled(int width, int height, uint32_t argb) {
  CRvBmp32 bmp(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bmp.SetPixel(x, y, argb);
  return bmp;
}

TEST(RasterTest, UnitSquareChangesExactlyOnePixelTo254) {
  CRvBmp32 bmp(3, 3);
  RvPath path;
  PathAddRect(path, 1 * P, 1 * P, 2 * P, 2 * P);
  // A full cell gets weight 255 of 256: 255 * 255 >> 8 = 254, which is 0xFE in each channel over a
  // zero background.
  FillLikeThePage(path, bmp, kWhite);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(bmp.PixelAt(x, y), (x == 1 && y == 1) ? 0xFEFEFEFE : 0u) << x << ", " << y;
    }
  }
}

TEST(RasterTest, ShapesGiveCellAndSpanPixels) {
  struct Case {
    const char* name;
    std::function<void(RvPath&)> build;
    std::vector<std::string> rows;  // bitmap rows from the bottom
  };
  // The corners are those of PathAddRect taken in the opposite order, so the edges bring cover of
  // the opposite sign.
  auto reversedRect = [](RvPath& p, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    PathMoveTo(p, x0, y1);
    PathLineTo(p, x1, y1);
    PathLineTo(p, x1, y0);
    PathLineTo(p, x0, y0);
    PathClose(p);
  };
  const std::vector<Case> cases = {
      {"two pixels wide: the left pixel is a cell, the next a copied span",
       [](RvPath& p) { PathAddRect(p, 1 * P, 1 * P, 3 * P, 2 * P); },
       {"......", ".CS...", "......"}},
      {"overlap wound the same way is fully covered",
       [](RvPath& p) {
         // The edges at x = 0, 1 and 3 put cells at those pixels, which leaves pixel 2 as a span.
         // Pixels 1 and 2 are covered twice and must come out as fully covered, not more.
         PathAddRect(p, 0, 0, 3 * P, 1 * P);
         PathAddRect(p, 1 * P, 0, 4 * P, 1 * P);
       },
       {"CCSC.."}},
      {"overlap wound opposite ways stays untouched",
       [&](RvPath& p) {
         // Pixels 1 and 2 lie in both rectangles, where 64 and -64 cancel. Pixels 0 and 3 lie in
         // one each and stay covered whatever the sign.
         PathAddRect(p, 0, 0, 3 * P, 1 * P);
         reversedRect(p, 1 * P, 0, 4 * P, 1 * P);
       },
       {"C..C.."}},
      {"a subpath left open is closed at the end",
       [](RvPath& p) {
         PathMoveTo(p, 1 * P, 1 * P);
         PathLineTo(p, 1 * P, 0);
         PathLineTo(p, 4 * P, 0);
         PathLineTo(p, 4 * P, 1 * P);
       },
       {".CSS.."}},
      {"a path starting with a line starts there",
       [](RvPath& p) {
         // The first line acts as a move. With an edge drawn from (0, 0) instead, pixel 0 would be
         // partly covered.
         PathLineTo(p, 1 * P, 1 * P);
         PathLineTo(p, 1 * P, 0);
         PathLineTo(p, 4 * P, 0);
         PathLineTo(p, 4 * P, 1 * P);
         PathClose(p);
       },
       {".CSS.."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int height = static_cast<int>(c.rows.size());
    CRvBmp32 bmp = Filled(6, height, kBackground);
    RvPath path;
    c.build(path);
    // Offset so that path pixel (0, 0) is bitmap pixel (0, 0).
    RvRaster raster;
    RasterSetup(raster, height, 0, 0);
    RasterAddPath(raster, path);
    RasterFill(raster, bmp, 0, 0, kColour);
    for (int y = 0; y < height; ++y) EXPECT_EQ(RowPattern(bmp, y, kColour, kBackground), c.rows[y]) << "row " << y;
  }
}

TEST(RasterTest, CellPixelAndSpanMixes) {
  // Left pixel of a two-pixel rectangle: weights 255 and 1; the pixel between the edges: the colour itself.
  CRvBmp32 bmp = Filled(4, 1, kBackground);
  RvPath path;
  PathAddRect(path, 0, 0, 2 * P, 1 * P);
  FillLikeThePage(path, bmp, kColour);
  EXPECT_EQ(bmp.PixelAt(0, 0), CellMix(kColour, kBackground, 255));
  EXPECT_EQ(bmp.PixelAt(1, 0), kColour);
  EXPECT_EQ(bmp.PixelAt(2, 0), kBackground);

  // 63/64 of a pixel high: the span gets o = 251, mixed with weights 252 and 4, not copied.
  bmp = Filled(4, 1, kBackground);
  // Without clearing, the earlier rectangle would still be in the path and add its cover to the
  // new one.
  PathClear(path);
  PathAddRect(path, 0, 0, 3 * P, 63 * (P / 64));
  FillLikeThePage(path, bmp, kColour);
  // The span's opacity comes from cover times 4 times alpha: 63 * 4 * 255 >> 8 = 251, just short
  // of the 253 from which the colour is copied.
  EXPECT_EQ(bmp.PixelAt(1, 0), SpanMix(kColour, kBackground, 251));
  EXPECT_EQ(bmp.PixelAt(2, 0), SpanMix(kColour, kBackground, 251));
  // The cell path reaches the same 251 from the area: 63 * 128 >> 5 is 252, and 252 * 255 >> 8 is
  // 251. It goes through the cell mix, though, which weights the colours differently from the span
  // mix.
  EXPECT_EQ(bmp.PixelAt(0, 0), CellMix(kColour, kBackground, ((63 * 128 >> 5) * 255) >> 8));

  // Half transparent colour: spans scale with alpha, full ones are still copied only from o >= 253.
  bmp = Filled(4, 1, kBackground);
  PathClear(path);
  PathAddRect(path, 0, 0, 3 * P, 1 * P);
  FillLikeThePage(path, bmp, 0x803366CC);
  // 64 * 4 * 128 >> 8 = 128, so even a fully covered span is blended when the colour is half
  // transparent.
  EXPECT_EQ(bmp.PixelAt(1, 0), SpanMix(0x803366CC, kBackground, (64 * 4 * 128) >> 8));
}

TEST(RasterTest, RectangleFromMinusTenToFiveCoversColumnsZeroToFour) {
  CRvBmp32 bmp = Filled(8, 1, kBackground);
  RvPath path;
  PathAddRect(path, -10 * P, 0, 5 * P, 1 * P);
  FillLikeThePage(path, bmp, kColour);
  // The left edge's cell lies at column -10, outside the bitmap. Its cover must still be carried
  // into column 0, and as no visible column holds the edge, all five are spans.
  EXPECT_EQ(RowPattern(bmp, 0, kColour, kBackground), "SSSSS...");
}

TEST(RasterTest, RowsLandWhereTheOffsetPutsThem) {
  struct Case {
    int rasterRows;
    int filledFrom, filledTo;  // raster rows the rectangle covers
    int bitmapHeight;
    int offsetY;
    std::string drawn;  // per bitmap row from the bottom: 'x' drawn
  };
  const std::vector<Case> cases = {
      {10, 0, 10, 4, -3, "xxxx"},  // taller raster, negative offset: every bitmap row
      {10, 4, 5, 4, -3, ".x.."},   // raster row 4 lands on bitmap row 1
      {5, 0, 5, 4, -4, "x..."},    // only the last raster row is left
      {5, 0, 5, 4, -5, "...."},   {3, 0, 3, 6, 2, "..xxx."},       {3, 0, 3, 4, 3, "...x"},
      {3, 0, 3, 4, 4, "...."},    {3, 0, 3, 4, INT32_MIN, "...."}, {3, 0, 3, 4, INT32_MAX, "...."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rasterRows << " rows onto " << c.bitmapHeight << " at " << c.offsetY);
    CRvBmp32 bmp = Filled(3, c.bitmapHeight, kBackground);
    RvPath path;
    PathAddRect(path, 0, c.filledFrom * P, 2 * P, c.filledTo * P);
    RvRaster raster;
    RasterSetup(raster, c.rasterRows, 0, 0);
    RasterAddPath(raster, path);
    // Raster row r lands on bitmap row r + offsetY: row 4 with offset -3 is drawn on row 1. With
    // INT32_MIN or INT32_MAX as offset the shape misses the bitmap, and the row arithmetic has to
    // stay within range.
    RasterFill(raster, bmp, 0, c.offsetY, kColour);
    std::string drawn;
    // Column 1 is the inner pixel of the two and holds the exact colour. Column 0 holds the edge
    // cell, which is blended and would not compare equal.
    for (int y = 0; y < c.bitmapHeight; ++y) drawn += bmp.PixelAt(1, y) == kColour ? 'x' : '.';
    EXPECT_EQ(drawn, c.drawn);
  }
}

TEST(RasterTest, HorizontalOffsetsAtTheLimitsDrawNothingOrClip) {
  struct Case {
    // The shape is a cell followed by a span. At -1 the cell falls off the left side and the span
    // lands on column 0; at 3 the cell alone is left on the right.
    int32_t offsetX;
    std::string row;
  };
  const std::vector<Case> cases = {
      {0, "CS.."},  {2, "..CS"},  {3, "...C"},         {4, "...."},
      {-1, "S..."}, {-2, "...."}, {INT32_MIN, "...."}, {INT32_MAX, "...."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offsetX);
    CRvBmp32 bmp = Filled(4, 1, kBackground);
    RvPath path;
    PathAddRect(path, 0, 0, 2 * P, 1 * P);
    RvRaster raster;
    RasterSetup(raster, 1, 0, 0);
    RasterAddPath(raster, path);
    RasterFill(raster, bmp, c.offsetX, 0, kColour);
    EXPECT_EQ(RowPattern(bmp, 0, kColour, kBackground), c.row);
  }
}

// Coordinates far outside any page overflow 32-bit products (dx * 64, far points shifted to raster units). They
// are pulled in to the raster's reach, which keeps everything defined and leaves what lies on the bitmap as it
// should be; the sanitizer build checks the "defined" part.
TEST(RasterTest, CoordinatesFarOutsideThePageStayDefined) {
  // At 64 units a pixel this is 2^46 raster units, far more than 32 bits hold.
  constexpr int64_t kFar = int64_t{1} << 60;  // 2^40 pixels
  struct Case {
    const char* name;
    std::function<void(RvPath&)> build;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"right edge far to the right", [](RvPath& p) { PathAddRect(p, 2 * P, 0, kFar, 1 * P); }, {"..CSSSSS"}},
      {"left edge far to the left", [](RvPath& p) { PathAddRect(p, -kFar, 0, 3 * P, 1 * P); }, {"SSS....."}},
      {"edges far above and below",
       [](RvPath& p) { PathAddRect(p, 1 * P, -kFar, 3 * P, kFar); },
       {".CS.....", ".CS....."}},
      {"a nearly flat edge across the whole reach",
       [](RvPath& p) {
         // The edge stands one pixel high at x = 0, so row 0 lies beneath it. Row 1 and the first
         // pixel depend on rounding across the huge width, and their '?' leaves them unchecked.
         PathMoveTo(p, -kFar, 0);
         PathLineTo(p, kFar, 2 * P);
         PathLineTo(p, kFar, 0);
         PathClose(p);
       },
       {"?SSSSSSS", "????????"}},
      {"the largest path values",
       [](RvPath& p) {
         PathMoveTo(p, INT64_MIN, INT64_MIN);
         PathLineTo(p, INT64_MAX, INT64_MIN);
         PathLineTo(p, INT64_MAX, INT64_MAX);
         PathLineTo(p, INT64_MIN, INT64_MAX);
         // The cubic runs back along the left side to the starting point with all its x values at
         // INT64_MIN. Differences such as INT64_MAX - INT64_MIN do not fit in 64 bits, so points
         // have to be pulled in before they are subtracted.
         PathCubicTo(p, INT64_MIN, 0, INT64_MIN, 0, INT64_MIN, INT64_MIN);
         PathClose(p);
       },
       {"SSSSSSSS", "SSSSSSSS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int height = static_cast<int>(c.rows.size());
    CRvBmp32 bmp = Filled(8, height, kBackground);
    RvPath path;
    c.build(path);
    RvRaster raster;
    RasterSetup(raster, height, 0, 0);
    RasterAddPath(raster, path);
    RasterFill(raster, bmp, 0, 0, kColour);
    for (int y = 0; y < height; ++y) {
      const std::string got = RowPattern(bmp, y, kColour, kBackground);
      for (size_t x = 0; x < got.size(); ++x) {
        if (c.rows[y][x] == '?') continue;
        EXPECT_EQ(got[x], c.rows[y][x]) << "row " << y << " column " << x;
      }
    }
  }
}

}  // namespace
}  // namespace folivra
