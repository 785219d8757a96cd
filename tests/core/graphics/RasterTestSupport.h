#pragma once
// Helpers shared by the path, raster and glyph outline tests: cell lists, the expected pixel mixes, and filling a
// path the way the page renderer does.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "graphics/RvBmp.h"
#include "graphics/RvPath.h"
#include "graphics/RvRaster.h"

namespace folivra {

inline bool operator==(const RvCell& a, const RvCell& b) {
  return a.x == b.x && a.cover == b.cover && a.area == b.area;
}
inline void PrintTo(const RvCell& c, std::ostream* os) {
  *os << "{x " << c.x << ", cover " << c.cover << ", area " << c.area << "}";
}

namespace testing {

using Cells = std::vector<RvCell>;

// Raster units (1/64 pixel) to path units.
constexpr int64_t R(int64_t rasterUnits) { return rasterUnits << kPathToRasterShift; }

inline Cells CellsOf(const RvRaster& raster, int row) {
  const RvRasterRow& r = raster.rows[row];
  return Cells(r.cells.get(), r.cells.get() + r.count);
}

inline uint8_t Byte(uint32_t v, int i) { return static_cast<uint8_t>(v >> (8 * i)); }
inline uint32_t Pack(uint32_t b, uint32_t g, uint32_t r, uint32_t a) { return b | g << 8 | r << 16 | a << 24; }

// A cell pixel drawn with weight u (0..255) over `old`.
inline uint32_t CellMix(uint32_t colour, uint32_t old, uint32_t u) {
  uint32_t c[3];
  for (int i = 0; i < 3; ++i) c[i] = (Byte(colour, i) * u + Byte(old, i) * (256 - u)) >> 8;
  return Pack(c[0], c[1], c[2], (u * 255 + Byte(old, 3) * (256 - u)) >> 8);
}

// A span pixel drawn with opacity o (1..252) over `old`.
inline uint32_t SpanMix(uint32_t colour, uint32_t old, uint32_t o) {
  const uint32_t t = o + 1;
  const uint32_t u = 255 - o;
  uint32_t c[3];
  for (int i = 0; i < 3; ++i) c[i] = (Byte(colour, i) * t + Byte(old, i) * u) >> 8;
  return Pack(c[0], c[1], c[2], (Byte(old, 3) * u + t * 255) >> 8);
}

// Rasterizes a path as the page renderer does: origin at the floor of the box's lower-left corner, enough rows
// for the box, coverage landing where the path lies.
inline void FillLikeThePage(const RvPath& path, CRvBmp32& bmp, uint32_t argb, RvRaster* reuse = nullptr) {
  RvRaster local;
  RvRaster& raster = reuse ? *reuse : local;
  if (path.count <= 1) return;
  const int64_t left = FloorPixels(path.minX);
  const int64_t bottom = FloorPixels(path.minY);
  const int rows = static_cast<int>(CeilPixels(path.maxY - path.minY) + 1);
  RasterClear(raster);
  RasterSetup(raster, rows, static_cast<int32_t>(left * 64), static_cast<int32_t>(bottom * 64));
  RasterAddPath(raster, path);
  RasterFill(raster, bmp, static_cast<int32_t>(left), static_cast<int32_t>(bottom), argb);
}

}  // namespace testing
}  // namespace folivra
