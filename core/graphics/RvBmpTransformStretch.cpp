// Scaled copies. The source is walked in 16.16 steps of 1/scale source pixels per destination pixel; a negative
// scale walks that axis from its last pixel backwards. Destination pixel (max(x, 0), max(y, 0)) takes the first
// source pixel used; a negative position skips -x / |scale| source pixels instead. Both variants share the walk,
// so they place every pixel alike and differ only in how one pixel is sampled.

#include <cstring>

#include "graphics/FixedPoint.h"
#include "graphics/RvBmp.h"

namespace folivra {

namespace {

using Wide = __int128;

struct Axis {
  int64_t step = 0;   // 16.16 source pixels per destination pixel
  int64_t dir = 1;    // +1 forwards, -1 mirrored
  int64_t first = 0;  // first source pixel used
  int64_t start = 0;  // first destination pixel written
};

bool MakeAxis(int64_t scale, int pos, int64_t srcCount, Axis& axis) {
  if (scale == 0) return false;
  const Wide mag = scale < 0 ? -static_cast<Wide>(scale) : static_cast<Wide>(scale);
  axis.step = static_cast<int64_t>((((Wide{1} << 56) / mag) + kHalf) >> kFixedShift);
  axis.dir = scale < 0 ? -1 : 1;
  int64_t skip = 0;
  if (pos < 0) {
    // -pos / |scale| source pixels, rounded to the nearest one.
    const Wide twice = (static_cast<Wide>(-int64_t{pos}) << 21) / mag;
    const Wide rounded = (twice + 1) >> 1;
    skip = rounded > srcCount ? srcCount : static_cast<int64_t>(rounded);
  } else {
    axis.start = pos;
  }
  axis.first = axis.dir > 0 ? skip : srcCount - 1 - skip;
  return true;
}

// Walks destination and source together and hands each pair to `put` with the current 16-bit fractions and
// whether the source pixel has a neighbour in the walking direction along x and along y.
template <typename Put>
void Walk(const CRvBmp& src, CRvBmp& dest, const Axis& ax, const Axis& ay, Put put) {
  const int64_t sw = src.m_width, sh = src.m_height;
  int64_t g = 0;
  int64_t sr = ay.first;
  for (int64_t dr = ay.start; dr < dest.m_height && sr >= 0 && sr < sh; ++dr) {
    const bool lastRow = ay.dir > 0 ? sr == sh - 1 : sr == 0;
    int64_t f = 0;
    int64_t sc = ax.first;
    for (int64_t dc = ax.start; dc < dest.m_width && sc >= 0 && sc < sw; ++dc) {
      const bool lastCol = ax.dir > 0 ? sc == sw - 1 : sc == 0;
      put(static_cast<int>(dc), static_cast<int>(dr), sc, sr, f, g, lastCol || lastRow);
      const int64_t t = f + ax.step;
      sc += ax.dir * (t >> 16);
      f = t & 0xFFFF;
    }
    const int64_t t = g + ay.step;
    sr += ay.dir * (t >> 16);
    g = t & 0xFFFF;
  }
}

bool Prepare(const CRvBmp& src, const CRvBmp& dest, int64_t sx, int64_t sy, int x, int y, Axis& ax, Axis& ay) {
  if (dest.m_bpp != src.m_bpp || src.IsEmpty() || dest.IsEmpty()) return false;
  return MakeAxis(sx, x, src.m_width, ax) && MakeAxis(sy, y, src.m_height, ay);
}

bool Nearest(const CRvBmp& src, int64_t sx, int64_t sy, int x, int y, CRvBmp& dest) {
  Axis ax, ay;
  if (!Prepare(src, dest, sx, sy, x, y, ax, ay)) return false;
  const size_t bpp = static_cast<size_t>(src.BytesPerPixel());
  Walk(src, dest, ax, ay, [&](int dc, int dr, int64_t sc, int64_t sr, int64_t, int64_t, bool) {
    std::memcpy(dest.Row(dr) + dc * bpp, src.Row(static_cast<int>(sr)) + sc * bpp, bpp);
  });
  return true;
}

bool Bilinear(const CRvBmp& src, int64_t sx, int64_t sy, int x, int y, CRvBmp& dest) {
  Axis ax, ay;
  if (!Prepare(src, dest, sx, sy, x, y, ax, ay)) return false;
  const int64_t bpp = src.BytesPerPixel();
  Walk(src, dest, ax, ay, [&](int dc, int dr, int64_t sc, int64_t sr, int64_t f, int64_t g, bool edge) {
    uint8_t* out = dest.Row(dr) + dc * bpp;
    const uint8_t* p00 = src.Row(static_cast<int>(sr)) + sc * bpp;
    if (edge) {
      std::memcpy(out, p00, static_cast<size_t>(bpp));
      return;
    }
    // Neighbours in the walking direction: the next column and the next row the walk would reach.
    const uint8_t* p10 = p00 + ax.dir * bpp;
    const uint8_t* p01 = src.Row(static_cast<int>(sr + ay.dir)) + sc * bpp;
    const uint8_t* p11 = p01 + ax.dir * bpp;
    for (int64_t k = 0; k < bpp; ++k) {
      const int64_t top = (p10[k] * f + p00[k] * (65536 - f)) >> 16;
      const int64_t bottom = (p11[k] * f + p01[k] * (65536 - f)) >> 16;
      out[k] = static_cast<uint8_t>((top * (65536 - g) + g * bottom) >> 16);
    }
  });
  return true;
}

}  // namespace

bool CRvBmp32::StretchNearest(int64_t sx, int64_t sy, int x, int y, CRvBmp& dest) const {
  return Nearest(*this, sx, sy, x, y, dest);
}
bool CRvBmp32::StretchBilinear(int64_t sx, int64_t sy, int x, int y, CRvBmp& dest) const {
  return Bilinear(*this, sx, sy, x, y, dest);
}
bool CRvBmp8::StretchNearest(int64_t sx, int64_t sy, int x, int y, CRvBmp& dest) const {
  return Nearest(*this, sx, sy, x, y, dest);
}
bool CRvBmp8::StretchBilinear(int64_t sx, int64_t sy, int x, int y, CRvBmp& dest) const {
  return Bilinear(*this, sx, sy, x, y, dest);
}

}  // namespace folivra
