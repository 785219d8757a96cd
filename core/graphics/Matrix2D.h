#pragma once
// Affine transform in 20-bit fixed point (1.0 = kOne, FixedPoint.h), six int64_t values.
// Maps (x, y) to (a*x + c*y + e, b*x + d*y + f); every product of two scaled values is shifted right by
// kFixedShift (arithmetic shift) on its own before the sum.

#include <cstdint>

#include "graphics/FixedPoint.h"

namespace folivra {

struct Matrix2D {
  int64_t a = kOne;
  int64_t b = 0;
  int64_t c = 0;
  int64_t d = kOne;
  int64_t e = 0;
  int64_t f = 0;

  // Inverts in place. A singular matrix (determinant 0) becomes all INT64_MAX, which maps every point far
  // outside any bitmap.
  void Invert();
  // Maps a point given in the same 20-bit scale.
  void Map(int64_t x, int64_t y, int64_t& outX, int64_t& outY) const;
};

}  // namespace folivra
