#pragma once
// Places unscaled glyph outlines (font units, y up, FreeType's point tags) on the page as path records.
// Path units are 2^20 per pixel, y up from the bottom edge of the page, the same direction as the font's, so no
// flip is needed. The placement owns its path; outlines are only read.

#include <cstdint>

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

}  // namespace folivra
