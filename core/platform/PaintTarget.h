#pragma once
// Where a viewport paints: the reader view implements it with QPainter, tests with a bitmap in memory.
// Coordinates are window pixels, x to the right, y down, rectangles half-open [left, right) x [top, bottom).

#include <cstdint>

namespace folivra {

// A block of pixels handed to a PaintTarget. Rows are `stride` bytes apart; when `topDown` is false memory row 0
// is the bottom row of the picture. 32 bits: bytes blue, green, red, alpha (alpha ignored when drawn).
// 8 bits: an index into `palette` (256 entries, 0x00RRGGBB).
struct PixelBlock {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 32;  // 32 or 8
  int stride = 0;
  const uint8_t* data = nullptr;
  const uint32_t* palette = nullptr;
  bool topDown = false;
  // Block pixels per window pixel, fixed point with 20 fraction bits: a page drawn at twice the size for a
  // high-density screen covers half as many window pixels as it has.
  int64_t scale = int64_t{1} << 20;
};

class PaintTarget {
 public:
  virtual ~PaintTarget() = default;
  // Draws the whole block with its top-left corner at (x, y), block.width / block.scale window pixels wide;
  // returns the number of block rows drawn.
  virtual int DrawPixels(int x, int y, const PixelBlock& block) = 0;
  // Fills a rectangle with an opaque colour 0x00RRGGBB.
  virtual void FillRect(int left, int top, int right, int bottom, uint32_t rgb) = 0;
  // Inverts the colours inside a rectangle.
  virtual void InvertRect(int left, int top, int right, int bottom) = 0;
};

}  // namespace folivra
