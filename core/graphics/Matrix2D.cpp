#include "graphics/Matrix2D.h"

#include <limits>

namespace folivra {

namespace {

using Wide = __int128;

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Results are kept in 64 bits; values beyond are clamped instead of wrapping.
int64_t Clamp(Wide v) {
  if (v > kMax) return kMax;
  if (v < kMin) return kMin;
  return static_cast<int64_t>(v);
}

// Product of two 20-bit values, arithmetic shift back to 20 bits.
Wide MulShift(int64_t p, int64_t q) { return (static_cast<Wide>(p) * q) >> kFixedShift; }

}  // namespace

void Matrix2D::Invert() {
  if (b == 0 && c == 0) {
    e = Clamp(-static_cast<Wide>(e));
    f = Clamp(-static_cast<Wide>(f));
    if (a != kOne) {
      a = a == 0 ? kMax : Clamp((Wide{1} << (2 * kFixedShift)) / a);
      e = Clamp(MulShift(e, a));
    }
    if (d != kOne) {
      d = d == 0 ? kMax : Clamp((Wide{1} << (2 * kFixedShift)) / d);
      f = Clamp(MulShift(f, d));
    }
    return;
  }
  const Wide det = MulShift(d, a) - MulShift(c, b);
  if (det == 0) {
    a = b = c = d = e = f = kMax;
    return;
  }
  // Division of 128-bit values truncates toward zero, as the 64-bit one would.
  const Wide na = (static_cast<Wide>(d) << kFixedShift) / det;
  const Wide nb = (-static_cast<Wide>(b) << kFixedShift) / det;
  const Wide nc = (-static_cast<Wide>(c) << kFixedShift) / det;
  const Wide nd = (static_cast<Wide>(a) << kFixedShift) / det;
  const Wide fc = (static_cast<Wide>(f) * c) >> kFixedShift << kFixedShift;
  const Wide eb = (static_cast<Wide>(e) * b) >> kFixedShift << kFixedShift;
  const Wide ne = (fc - (MulShift(e, d) << kFixedShift)) / det;
  const Wide nf = (eb - (MulShift(f, a) << kFixedShift)) / det;
  a = Clamp(na);
  b = Clamp(nb);
  c = Clamp(nc);
  d = Clamp(nd);
  e = Clamp(ne);
  f = Clamp(nf);
}

void Matrix2D::Map(int64_t x, int64_t y, int64_t& outX, int64_t& outY) const {
  outX = Clamp(MulShift(a, x) + MulShift(c, y) + e);
  outY = Clamp(MulShift(b, x) + MulShift(d, y) + f);
}

}  // namespace folivra
