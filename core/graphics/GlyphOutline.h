#pragma once
// Places unscaled glyph outlines (font units, y up, FreeType's point tags) on the page as path records.
// Path units are 2^20 per pixel, y up from the bottom edge of the page, the same direction as the font's, so no
// flip is needed. The placement owns its path; outlines are only read.

#include <cstdint>
#include <vector>

#include "graphics/RvPath.h"

namespace folivra {

struct FontOutline;

struct GlyphPlacement {
  int64_t xScale = 0;   // width of the em square on the page: pixels * horizontal scale * 2^20
  int64_t yScale = 0;   // height of the em square: pixels * 2^20
  int64_t originX = 0;  // pen position on the page, path units
  int64_t originY = 0;  // baseline, path units
  RvPath path;          // where glyphs are appended
};

// Appends the outline's contours, scaled by the placement and moved to its origin, to the placement's path as
// moves, lines, quadratic and cubic curves and closes, decomposing it as FreeType does. Nothing for a null
// outline, one without contours or a units-per-em below 1. Contours whose end index lies outside the outline
// end the walk.
void AppendGlyphOutline(const FontOutline* outline, GlyphPlacement& placement, int unitsPerEm);

// An outline placed once at origin (0, 0) into a path of its own. A glyph's place on the page only adds its origin
// to each point, so appending these records moved by the origin gives the records and the box AppendGlyphOutline
// gives there, bit for bit, whenever the placement's arithmetic is the plain 64-bit one (scale factors below
// 2^31, origins within 2^59) and the path is empty or ends with a close.
struct PlacedOutline {
  // A record with the point's offset from the origin, which fits 32 bits at any size text is drawn at.
  struct Record {
    uint32_t kind = kPathMove;
    int32_t x = 0;
    int32_t y = 0;
  };
  int64_t xScale = 0;
  int64_t yScale = 0;
  bool plain = false;  // the records stand in for the outline: plain arithmetic, offsets within 32 bits
  int64_t minX = 0;    // the box of the points, as the path's
  int64_t minY = 0;
  int64_t maxX = 0;
  int64_t maxY = 0;
  std::vector<Record> records;
};

// Places the outline at origin (0, 0) with the placement's scales.
void PlaceOutlineOnce(const FontOutline* outline, int64_t xScale, int64_t yScale, int unitsPerEm,
                      PlacedOutline& placed);
// Appends the placed outline at the placement's origin, as AppendGlyphOutline would; false, appending nothing,
// where it cannot stand in for it (other scales, origins out of range, a path not at a subpath's end).
bool AppendPlacedOutline(const PlacedOutline& placed, GlyphPlacement& placement);

}  // namespace folivra
