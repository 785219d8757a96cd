// Pixel operations of both bitmap classes: copy, grey levels, alpha scaling, masking and clipping.

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/FixedPoint.h"
#include "graphics/RvBmp.h"

namespace folivra {

namespace {

using Wide = __int128;

bool CopyRegion(const CRvBmp& src, int x, int y, CRvBmp& dest) {
  if (dest.m_bpp != src.m_bpp || src.IsEmpty() || dest.IsEmpty()) return false;
  // At most one of sx and dx is nonzero. With x = -3, a source 10 wide and a dest 8 wide, dx is 3
  // and n is min(10, 5) = 5. Negating in 64 bits keeps INT_MIN from overflowing.
  const int64_t sx = std::max<int64_t>(x, 0), sy = std::max<int64_t>(y, 0);
  const int64_t dx = std::max<int64_t>(-int64_t{x}, 0), dy = std::max<int64_t>(-int64_t{y}, 0);
  const int64_t n = std::min<int64_t>(src.m_width - sx, dest.m_width - dx);
  const int64_t m = std::min<int64_t>(src.m_height - sy, dest.m_height - dy);
  if (n <= 0 || m <= 0) return false;
  const size_t bpp = static_cast<size_t>(src.BytesPerPixel());
  for (int64_t i = 0; i < m; ++i) {
    std::memcpy(dest.Row(static_cast<int>(dy + i)) + dx * bpp, src.Row(static_cast<int>(sy + i)) + sx * bpp,
                static_cast<size_t>(n) * bpp);
  }
  return true;
}

// `channel` is the byte a mask or coverage limits: alpha (3) of a 32-bit pixel, the value (0) of an 8-bit one.
bool MaskRegion(CRvBmp& bmp, const CRvBmp8& mask, int x, int y) {
  const size_t bpp = static_cast<size_t>(bmp.BytesPerPixel());
  // Alpha is the last byte of a 32-bit pixel, and the only byte of an 8-bit one is its value, so
  // bpp - 1 fits both.
  const size_t channel = bpp - 1;
  if (bmp.IsEmpty()) return false;
  // bx, by is the first covered pixel of the bitmap and mx, my the mask pixel lying on it. A mask
  // 3 wide at x = 4 on a bitmap 10 wide covers columns 4 to 6, so 0 to 3 and 7 to 9 are cleared.
  const int64_t bx = std::max<int64_t>(x, 0), by = std::max<int64_t>(y, 0);
  const int64_t mx = std::max<int64_t>(-int64_t{x}, 0), my = std::max<int64_t>(-int64_t{y}, 0);
  // An empty mask counts as no overlap, which clears the bitmap.
  const int64_t n = mask.IsEmpty() ? 0 : std::min<int64_t>(bmp.m_width - bx, mask.m_width - mx);
  const int64_t m = mask.IsEmpty() ? 0 : std::min<int64_t>(bmp.m_height - by, mask.m_height - my);
  if (n <= 0 || m <= 0) {
    std::memset(bmp.m_data, 0, bmp.BlockSize());
    return false;
  }
  for (int64_t row = 0; row < bmp.m_height; ++row) {
    uint8_t* p = bmp.Row(static_cast<int>(row));
    if (row < by || row >= by + m) {
      std::memset(p, 0, static_cast<size_t>(bmp.m_width) * bpp);
      continue;
    }
    const uint8_t* q = mask.Row(static_cast<int>(my + row - by)) + mx;
    std::memset(p, 0, static_cast<size_t>(bx) * bpp);
    for (int64_t i = 0; i < n; ++i) {
      uint8_t& v = p[(bx + i) * bpp + channel];
      // Taking the minimum can only lower a value; the colour bytes of covered 32-bit pixels stay
      // as they are.
      v = std::min(v, q[i]);
    }
    std::memset(p + (bx + n) * bpp, 0, static_cast<size_t>(bmp.m_width - bx - n) * bpp);
  }
  return true;
}

// Coverage of one axis: out[i] for the bitmap's columns (or rows) 0..count-1, 0..255 inside the edge pixels,
// kOutside beyond them. Returns false when the span misses the bitmap entirely.
constexpr int kOutside = -1;

bool AxisCoverage(int64_t e0, int64_t e1, int pos, int count, std::vector<int>& out) {
  // 128-bit arithmetic, because an edge may lie anywhere in the int64_t range and subtracting the
  // origin could overflow 64 bits.
  const Wide origin = static_cast<Wide>(pos) << kFixedShift;
  const Wide d0 = static_cast<Wide>(e0) - origin;
  const Wide d1 = static_cast<Wide>(e1) - origin;
  // The shift rounds down for negative distances too, so an edge just left of pixel 0 gives -1,
  // not 0.
  Wide lo = d0 >> kFixedShift;
  Wide hi = d1 >> kFixedShift;
  if (lo >= count || hi < 0) return false;
  int first = 255, last = 255;
  if (lo < 0) {
    // The span starts before the bitmap, so its first pixel has no left edge in it and keeps full
    // coverage.
    lo = 0;
  } else {
    // The part of the pixel before the edge is lost: an edge at 2.25 loses 64 of 255 after
    // rounding, leaving pixel 2 at 191.
    first = 255 - static_cast<int>(((d0 - (lo << kFixedShift)) * 255 + kHalf) >> kFixedShift);
  }
  if (hi >= count) {
    hi = count - 1;
  } else {
    // An edge exactly on a boundary, such as 3.0, gives pixel 3 a coverage of 0 rather than
    // kOutside.
    last = static_cast<int>(((d1 - (hi << kFixedShift)) * 255 + kHalf) >> kFixedShift);
  }
  out.assign(static_cast<size_t>(count), kOutside);
  // Full coverage goes in first, then the edge values below replace the two ends.
  for (Wide i = lo; i <= hi; ++i) out[static_cast<size_t>(i)] = 255;
  if (lo == hi) {
    // Both edges in one pixel: it is covered by what the two edge coverages share.
    out[static_cast<size_t>(lo)] = std::max(first + last - 255, 0);
  } else {
    out[static_cast<size_t>(lo)] = first;
    out[static_cast<size_t>(hi)] = last;
  }
  return true;
}

bool ClipRegion(CRvBmp& bmp, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int px, int py) {
  if (bmp.IsEmpty()) return true;
  const size_t bpp = static_cast<size_t>(bmp.BytesPerPixel());
  const size_t channel = bpp - 1;
  // A rectangle that covers every pixel whole changes nothing.
  if (x0 <= (static_cast<Wide>(px) << kFixedShift) && y0 <= (static_cast<Wide>(py) << kFixedShift) &&
      x1 >= (static_cast<Wide>(px) + bmp.m_width) << kFixedShift &&
      y1 >= (static_cast<Wide>(py) + bmp.m_height) << kFixedShift) {
    return true;
  }
  std::vector<int> cols, rows;
  // Empty or inverted rectangles are caught first, since AxisCoverage relies on the first edge
  // lying before the second. A clip that misses the bitmap clears it but still returns true,
  // unlike MaskRegion.
  if (x1 <= x0 || y1 <= y0 || !AxisCoverage(x0, x1, px, bmp.m_width, cols) ||
      !AxisCoverage(y0, y1, py, bmp.m_height, rows)) {
    std::memset(bmp.m_data, 0, bmp.BlockSize());
    return true;
  }
  for (int j = 0; j < bmp.m_height; ++j) {
    uint8_t* p = bmp.Row(j);
    // Pixels outside lose their colour bytes as well, while a pixel inside with coverage 0 loses
    // only its alpha.
    if (rows[j] == kOutside) {
      std::memset(p, 0, static_cast<size_t>(bmp.m_width) * bpp);
      continue;
    }
    for (int i = 0; i < bmp.m_width; ++i) {
      uint8_t* px8 = p + static_cast<size_t>(i) * bpp;
      if (cols[i] == kOutside) {
        std::memset(px8, 0, bpp);
        continue;
      }
      // Inside pixels keep their colour; only alpha (the value) is lowered, corners by both edges.
      const int coverage = cols[i] * rows[j] / 255;
      // Two half-covered edges of 128 meet at a corner as 128 * 128 / 255 = 64; an alpha already
      // at 50 stays 50.
      px8[channel] = static_cast<uint8_t>(std::min<int>(px8[channel], coverage));
    }
  }
  return true;
}

}  // namespace

// ---- CRvBmp32 -----------------------------------------------------------------------------------------------

bool CRvBmp32::CopyTo(int x, int y, CRvBmp& dest) const { return CopyRegion(*this, x, y, dest); }

std::unique_ptr<CRvBmp8> CRvBmp32::ToGray8() const {
  if (IsEmpty()) return nullptr;
  auto grey = std::make_unique<CRvBmp8>(m_width, m_height);
  if (grey->IsEmpty() || grey->m_width <= 0 || grey->m_height <= 0) return nullptr;
  // Goes row by row because the two bitmaps have different strides.
  for (int y = 0; y < m_height; ++y) {
    const uint8_t* p = Row(y);
    uint8_t* q = grey->Row(y);
    for (int x = 0; x < m_width; ++x, p += 4) {
      // The weights add up to 1024, so the shift by 10 maps white to exactly 255, and pure green
      // to 149. Alpha plays no part.
      q[x] = static_cast<uint8_t>((117 * p[0] + 601 * p[1] + 306 * p[2]) >> 10);
    }
  }
  return grey;
}

bool CRvBmp32::ScaleAlpha(int k) {
  // The factor runs from 1 to 256, so k = 255 leaves alpha unchanged and k = 0 brings every alpha
  // to 0. Only the low byte of k counts: 256 acts like 0.
  const uint32_t factor = static_cast<uint32_t>(k & 255) + 1;
  // Strides are multiples of 4, so the block can be walked as one run of pixels, any padding
  // included.
  const size_t pixels = BlockSize() / 4;
  for (size_t i = 0; i < pixels; ++i) {
    uint8_t& alpha = m_data[4 * i + 3];
    alpha = static_cast<uint8_t>((alpha * factor) >> 8);
  }
  return true;
}

bool CRvBmp32::MaskWith(const CRvBmp8& mask, int x, int y) { return MaskRegion(*this, mask, x, y); }

bool CRvBmp32::ClipToRect(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int px, int py) {
  return ClipRegion(*this, x0, y0, x1, y1, px, py);
}

// ---- CRvBmp8 ------------------------------------------------------------------------------------------------

bool CRvBmp8::CopyTo(int x, int y, CRvBmp& dest) const { return CopyRegion(*this, x, y, dest); }

bool CRvBmp8::ScaleAlpha(int k) {
  const uint32_t factor = static_cast<uint32_t>(k & 255);
  const size_t bytes = BlockSize();
  // Dividing by 255 keeps k = 255 exact, and 200 with k = 128 becomes 100. Row padding is scaled
  // along with the pixels, and an empty bitmap has a block size of 0, so nothing is touched.
  for (size_t i = 0; i < bytes; ++i) m_data[i] = static_cast<uint8_t>(m_data[i] * factor / 255);
  return true;
}

bool CRvBmp8::MaskWith(const CRvBmp8& mask, int x, int y) { return MaskRegion(*this, mask, x, y); }

bool CRvBmp8::ClipToRect(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int px, int py) {
  return ClipRegion(*this, x0, y0, x1, y1, px, py);
}

}  // namespace folivra
