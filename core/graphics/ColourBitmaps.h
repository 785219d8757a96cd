#pragma once
// Drawing colour glyph images (ColourBitmap: premultiplied, at their strike's size) on a page at the size of the
// text around them. An image is scaled so that its strike's em becomes the text's em on the page: averaged over
// the area each page pixel covers when it shrinks (the usual case: 109 or 136 ppem down to 20-40 px), bilinear
// when it grows. It lands on whole pixels: its edges are rounded from where the em puts them.
//
// Units: pen positions and em sizes are path units (2^20 per pixel, y up from the bottom edge of the page), as
// GlyphPlacement's. Page bitmaps are bottom-up: memory row r holds y in [r, r + 1).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#include "fonts/ColourGlyph.h"

namespace folivra {

class CRvBmp32;

// Where an image lands on a page, in page pixels: columns [left, left + width), and rows from y = top down, so
// memory rows [top - height, top). May lie partly or wholly off the page.
struct ColourBitmapBox {
  int64_t left = 0;
  int64_t top = 0;
  int64_t width = 0;
  int64_t height = 0;
};

// The box of `bitmap` for the pen at (originX, originY) and an em of emX by emY path units (width, height).
// Its size depends on the em only, not on the pen. Empty (width or height 0) where the image shrinks to nothing.
ColourBitmapBox PlaceColourBitmap(const ColourBitmap& bitmap, int64_t originX, int64_t originY, int64_t emX,
                                  int64_t emY);

// An image scaled to one em, ready to blend: premultiplied 0xAARRGGBB, rows top-down.
struct ScaledColourBitmap {
  int64_t width = 0;
  int64_t height = 0;
  std::vector<uint32_t> pixels;  // width * height
};

// The whole image at the em, or an empty one when it shrinks to nothing or would have more than kMaxScaledPixels.
ScaledColourBitmap ScaleColourBitmap(const ColourBitmap& bitmap, int64_t emX, int64_t emY);
inline constexpr int64_t kMaxScaledPixels = int64_t{512} * 512;

// Images scaled once per em size and kept for the threads that draw with them. Entries are published complete
// and never change or go while the cache lives; the bitmaps they come from must outlive it (faces live until
// the program ends). Past a total of maxBytes nothing more is kept, so a long run of new sizes keeps memory
// bounded: such images are scaled each time they are drawn.
class ColourBitmapCache {
 public:
  static constexpr size_t kDefaultMaxBytes = size_t{64} << 20;
  explicit ColourBitmapCache(size_t maxBytes = kDefaultMaxBytes) : m_maxBytes(maxBytes) {}

  // The image at the em, from the cache or scaled and kept; null when it is empty, too large, or past the bound.
  const ScaledColourBitmap* Get(const ColourBitmap& bitmap, int64_t emX, int64_t emY);
  size_t Bytes() const;

 private:
  struct Key {
    const ColourBitmap* bitmap;
    int64_t emX;
    int64_t emY;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };

  size_t m_maxBytes;
  mutable std::shared_mutex m_mutex;
  std::unordered_map<Key, std::unique_ptr<const ScaledColourBitmap>, KeyHash> m_images;
  size_t m_bytes = 0;
};

// Blends the image over the page ("over" with premultiplied colour) in the box PlaceColourBitmap gives, clipped
// to the page, and flags the memory rows it touched in drawnRows (one byte per row, as RenderPage's) when given.
// With a cache, the scaled image is taken from it; without one, or where the cache keeps none, the visible part
// is scaled for this draw alone.
void BlendColourBitmap(const ColourBitmap& bitmap, int64_t originX, int64_t originY, int64_t emX, int64_t emY,
                       CRvBmp32& page, uint8_t* drawnRows = nullptr, ColourBitmapCache* cache = nullptr);

}  // namespace folivra
