// DrawTransformed: every destination pixel is a bilinear sample of the source through the inverse matrix.
// Integer pixel coordinates name pixel corners; there is no half-pixel offset.

#include <cstring>

#include "graphics/FixedPoint.h"
#include "graphics/RvBmp.h"

namespace folivra {

namespace {

// Source position of destination pixel (j, i) in 20-bit fixed point.
void SourcePoint(const Matrix2D& inverse, int x0, int y0, int j, int i, int64_t& sx, int64_t& sy) {
  // Widened to 64 bits before the addition, so a large x0 or y0 plus the pixel index cannot
  // overflow an int.
  inverse.Map((int64_t{x0} + j) * kOne, (int64_t{y0} + i) * kOne, sx, sy);
}

// 32-bit: weights in 1/256 pixel. Near the border the colour is the mix of the neighbours that exist, their
// weights renormalised; alpha counts missing neighbours as transparent.
void Sample32(const CRvBmp32& src, int64_t sx, int64_t sy, uint8_t* out) {
  // Rounds 20 fraction bits to 8. For sx = 0x180800 the shift gives 0x180 and the low bits 0x800
  // add one: 0x181, which is column 1 with fx = 129.
  const int64_t fxPos = (sx >> 12) + ((sx & 0xFFF) >= 0x800 ? 1 : 0);  // (sx + 2^11) >> 12 without overflow
  const int64_t fyPos = (sy >> 12) + ((sy & 0xFFF) >= 0x800 ? 1 : 0);
  // The shift floors, also below zero: a quarter pixel left of the source is -64, so column -1
  // with fx = 192.
  const int64_t col = fxPos >> 8, row = fyPos >> 8;
  const uint32_t fx = static_cast<uint32_t>(fxPos & 255), fy = static_cast<uint32_t>(fyPos & 255);
  const int64_t w = src.m_width, h = src.m_height;
  // Column -1 still touches column 0 on its right, and column w - 1 still touches itself; one step
  // further out no neighbour exists. Rows work the same way.
  if (col < -1 || row < -1 || col >= w || row >= h) {
    std::memset(out, 0, 4);
    return;
  }
  // The four weights add up to 65536, hence the final shift by 16.
  const uint32_t w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy, w11 = fx * fy;
  // Only here do all four neighbours exist, so no per-neighbour test is needed. A source one pixel
  // wide or high never gets in.
  if (col >= 0 && col <= w - 2 && row >= 0 && row <= h - 2) {
    const uint8_t* p00 = src.Row(static_cast<int>(row)) + col * 4;
    const uint8_t* p01 = src.Row(static_cast<int>(row + 1)) + col * 4;
    for (int k = 0; k < 4; ++k) {
      out[k] = static_cast<uint8_t>(
          ((256 - fy) * (p00[k] * (256 - fx) + p00[4 + k] * fx) + fy * (p01[k] * (256 - fx) + p01[4 + k] * fx)) >> 16);
    }
    return;
  }
  const uint32_t weights[4] = {w00, w10, w01, w11};
  const int64_t cols[4] = {col, col + 1, col, col + 1};
  const int64_t rows[4] = {row, row, row + 1, row + 1};
  uint64_t sum[3] = {0, 0, 0}, alpha = 0, present = 0;
  for (int n = 0; n < 4; ++n) {
    if (cols[n] < 0 || cols[n] >= w || rows[n] < 0 || rows[n] >= h) continue;
    const uint8_t* p = src.Row(static_cast<int>(rows[n])) + cols[n] * 4;
    for (int k = 0; k < 3; ++k) sum[k] += uint64_t{weights[n]} * p[k];
    alpha += uint64_t{weights[n]} * p[3];
    // With column -1, fx = 64 and both rows inside, present is 64 * 256 = 16384: the colour stays
    // at full strength while an opaque alpha drops to 255 * 16384 >> 16 = 63.
    present += weights[n];
  }
  // present is 0 when the existing neighbours all have weight 0, as at column -1 with fx = 0; the
  // test avoids dividing by zero.
  for (int k = 0; k < 3; ++k) out[k] = present ? static_cast<uint8_t>(sum[k] / present) : 0;
  out[3] = static_cast<uint8_t>(alpha >> 16);
}

// 8-bit: 16-bit weights; missing neighbours count as 0.
uint8_t Sample8(const CRvBmp8& src, int64_t sx, int64_t sy) {
  const int64_t col = FloorPixels(sx), row = FloorPixels(sy);
  const int64_t w = src.m_width, h = src.m_height;
  if (col < -1 || row < -1 || col >= w || row >= h) return 0;
  // Rounding can carry the fraction up to 65536 itself; the left weight is then 0 and the right
  // neighbour counts in full.
  const int64_t fx = ((sx - col * kOne) + 8) >> 4;
  const int64_t fy = ((sy - row * kOne) + 8) >> 4;
  auto at = [&](int64_t c, int64_t r) -> int64_t {
    return c < 0 || c >= w || r < 0 || r >= h ? 0 : src.Row(static_cast<int>(r))[c];
  };
  const int64_t p00 = at(col, row), p10 = at(col + 1, row), p01 = at(col, row + 1), p11 = at(col + 1, row + 1);
  // The shifts total 32, matching two 16-bit weights; the inner one keeps an extra bit. Four
  // samples of 255 give 510 inside, then 255.
  return static_cast<uint8_t>(
      (fy * ((fx * p11 + (65536 - fx) * p01) >> 15) + (65536 - fy) * ((fx * p10 + (65536 - fx) * p00) >> 15)) >> 17);
}

}  // namespace

bool CRvBmp32::DrawTransformed(const Matrix2D& m, int x0, int y0, CRvBmp& dest) const {
  // Equal depth is what makes the step of 4 bytes per destination pixel valid.
  if (dest.m_bpp != m_bpp || dest.IsEmpty()) return false;
  Matrix2D inverse = m;
  inverse.Invert();
  for (int i = 0; i < dest.m_height; ++i) {
    uint8_t* out = dest.Row(i);
    for (int j = 0; j < dest.m_width; ++j, out += 4) {
      int64_t sx, sy;
      SourcePoint(inverse, x0, y0, j, i, sx, sy);
      // An empty source is no failure: the destination is cleared and the result is still true.
      if (IsEmpty()) {
        std::memset(out, 0, 4);
      } else {
        Sample32(*this, sx, sy, out);
      }
    }
  }
  return true;
}

bool CRvBmp8::DrawTransformed(const Matrix2D& m, int x0, int y0, CRvBmp& dest) const {
  if (dest.m_bpp != m_bpp || dest.IsEmpty()) return false;
  Matrix2D inverse = m;
  inverse.Invert();
  for (int i = 0; i < dest.m_height; ++i) {
    uint8_t* out = dest.Row(i);
    for (int j = 0; j < dest.m_width; ++j) {
      int64_t sx, sy;
      SourcePoint(inverse, x0, y0, j, i, sx, sy);
      out[j] = IsEmpty() ? 0 : Sample8(*this, sx, sy);
    }
  }
  return true;
}

}  // namespace folivra
