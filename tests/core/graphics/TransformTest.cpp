/*
 * Checks the bitmap operations that change pixels or carry them into another bitmap, and the
 * inversion of the matrices that place them. The tests build small bitmaps with Filled, Numbered
 * or Grey, run one operation and compare single pixels with values worked out by hand. Matrices,
 * stretch factors and clip edges are fixed-point numbers with kOne as one, while placements are
 * whole pixels. Some operations work in place; others write into a destination that the caller
 * sizes and that must have the source's pixel depth. A false result does not always mean untouched
 * pixels: MaskWith clears the bitmap and still returns false.
 */
#include <gtest/gtest.h>

#include <climits>

#include "graphics/Matrix2D.h"
#include "graphics/RvBmp.h"

namespace folivra {
namespace {

// One in fixed point with 20 fraction bits, so kOne / 2 is half a pixel as a distance and a
// halving as a scale.
constexpr int64_t kOne = int64_t{1} << 20;

CRvBmp32 Filled(int w, int h, uint32_t argb) {
  CRvBmp32 bmp(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bmp.SetPixel(x, y, argb);
  return bmp;
}

// Pixel (x, y) = 0xFF0000yx: every pixel distinct.
CRvBmp32 Numbered(int w, int h) {
  CRvBmp32 bmp(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bmp.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(y << 8 | x));
  return bmp;
}

// Takes the values row by row from row 0. A list shorter than w * h leaves the remaining pixels as
// the constructor made them.
CRvBmp8 Grey(int w, int h, std::initializer_list<uint8_t> values) {
  CRvBmp8 bmp(w, h);
  auto it = values.begin();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w && it != values.end(); ++x) bmp.Row(y)[x] = *it++;
  return bmp;
}

// Weights near 0.299, 0.587 and 0.114, rounded down after adding: 0.587 * 255 is 149.7 and gives
// 149. The single channels give 76 + 149 + 29 = 254, yet white must be 255, so rounding each
// channel before the sum would fail here. The last case has alpha 0 and still gives 128, as alpha
// plays no part.
TEST(Transform, ToGray8Weights) {
  struct Case {
    uint32_t argb;
    uint8_t grey;
  } cases[] = {{0xFFFFFFFF, 255}, {0xFFFF0000, 76}, {0xFF00FF00, 149},
               {0xFF0000FF, 29},  {0xFF000000, 0},  {0x00808080, 128}};
  CRvBmp32 bmp(6, 1);
  for (int i = 0; i < 6; ++i) bmp.SetPixel(i, 0, cases[i].argb);
  std::unique_ptr<CRvBmp8> grey = bmp.ToGray8();
  ASSERT_TRUE(grey);
  // Six pixels take eight bytes, so a row's start has to come from the stride and not from the
  // width.
  EXPECT_EQ(grey->m_stride, 8);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(grey->ValueAt(i, 0), cases[i].grey) << std::hex << cases[i].argb;

  std::unique_ptr<CRvBmp8> again = grey->ToGray8();  // a clone
  ASSERT_TRUE(again);
  // The clone owns a buffer of its own; changing one bitmap must not show in the other.
  EXPECT_NE(again->m_data, grey->m_data);
  EXPECT_EQ(again->ValueAt(1, 0), 76);
  EXPECT_EQ(CRvBmp32().ToGray8(), nullptr);
}

TEST(Transform, ScaleAlpha) {
  struct Case {
    int k;
    uint8_t before, after;
  } cases32[] = {{255, 200, 200}, {127, 255, 127}, {0, 255, 0}, {256 + 127, 255, 127}, {-1, 90, 90}};
  // Only the low byte of k counts: 256 + 127 acts as 127, and -1 acts as 255, which leaves alpha
  // alone. The colour 0x102030 has to survive even at alpha 0, because it is not premultiplied.
  for (const Case& c : cases32) {
    CRvBmp32 bmp = Filled(2, 2, static_cast<uint32_t>(c.before) << 24 | 0x102030);
    EXPECT_TRUE(bmp.ScaleAlpha(c.k));
    EXPECT_EQ(bmp.PixelAt(1, 1), static_cast<uint32_t>(c.after) << 24 | 0x102030) << "k " << c.k;
  }
  struct Case8 {
    int k;
    uint8_t before, after;
  } cases8[] = {{128, 255, 128}, {255, 77, 77}, {0, 255, 0}, {100, 3, 1}};
  // In the 8-bit form the value itself is scaled, rounding down: 3 * 100 / 255 is about 1.2 and
  // becomes 1.
  for (const Case8& c : cases8) {
    CRvBmp8 bmp = Grey(1, 1, {c.before});
    EXPECT_TRUE(bmp.ScaleAlpha(c.k));
    EXPECT_EQ(bmp.ValueAt(0, 0), c.after) << "k " << c.k;
  }
}

TEST(Transform, CopyToRegions) {
  const CRvBmp32 src = Numbered(3, 2);
  {
    CRvBmp32 dest(4, 2);
    // The offset names the source pixel that lands on destination (0, 0). With -2, source column 0
    // lands on column 2, and source column 2 falls off the right edge of the four columns.
    ASSERT_TRUE(src.CopyTo(-2, 0, dest));
    EXPECT_EQ(dest.PixelAt(2, 0), src.PixelAt(0, 0));
    EXPECT_EQ(dest.PixelAt(3, 1), src.PixelAt(1, 1));
    EXPECT_EQ(dest.PixelAt(1, 0), 0u);
  }
  {
    CRvBmp32 dest(5, 5);
    // With (1, 1) only source pixels (1, 1) and (2, 1) remain, and they land at the start of row
    // 0. Whatever the source does not reach reads 0.
    ASSERT_TRUE(src.CopyTo(1, 1, dest));
    EXPECT_EQ(dest.PixelAt(0, 0), src.PixelAt(1, 1));
    EXPECT_EQ(dest.PixelAt(1, 0), src.PixelAt(2, 1));
    EXPECT_EQ(dest.PixelAt(2, 0), 0u);
    EXPECT_EQ(dest.PixelAt(0, 1), 0u);
  }
  CRvBmp32 dest(2, 2);
  // Column 3 is one past the last source column, so nothing overlaps. INT_MIN has no positive
  // counterpart in an int, which puts the overlap arithmetic at its limit.
  EXPECT_FALSE(src.CopyTo(3, 0, dest));
  EXPECT_FALSE(src.CopyTo(0, INT_MIN, dest));
  CRvBmp8 other(2, 2);
  // Mixed pixel depths are refused, and the destination keeps its zeros.
  EXPECT_FALSE(src.CopyTo(0, 0, other));
  EXPECT_EQ(other.ValueAt(0, 0), 0);

  const CRvBmp8 grey = Grey(3, 1, {1, 2, 3});
  CRvBmp8 greyDest(2, 1);
  ASSERT_TRUE(grey.CopyTo(1, 0, greyDest));
  EXPECT_EQ(greyDest.ValueAt(0, 0), 2);
  EXPECT_EQ(greyDest.ValueAt(1, 0), 3);
}

TEST(Transform, MaskWith) {
  const CRvBmp8 mask = Grey(2, 2, {100, 255, 0, 30});
  {
    CRvBmp32 bmp = Filled(3, 3, 0xC8112233);  // alpha 200
    // The mask's corner sits on bitmap pixel (1, 1), so it covers columns and rows 1 and 2.
    // Inside, alpha becomes the smaller of the two values, not their product.
    ASSERT_TRUE(bmp.MaskWith(mask, 1, 1));
    EXPECT_EQ(bmp.PixelAt(1, 1), 0x64112233u);  // min(200, 100)
    EXPECT_EQ(bmp.PixelAt(2, 1), 0xC8112233u);  // mask 255 keeps 200
    // A mask value of 0 lowers alpha alone and keeps the colour, whereas pixels outside the mask
    // lose their colour too.
    EXPECT_EQ(bmp.PixelAt(1, 2), 0x00112233u);
    EXPECT_EQ(bmp.PixelAt(2, 2), 0x1E112233u);
    EXPECT_EQ(bmp.PixelAt(0, 0), 0u);  // outside the mask: cleared
    EXPECT_EQ(bmp.PixelAt(2, 0), 0u);
    EXPECT_EQ(bmp.PixelAt(0, 2), 0u);
  }
  {
    CRvBmp32 bmp = Filled(3, 3, 0xFF112233);
    // False means that no pixel was left under the mask, not that the bitmap was left alone: every
    // byte is cleared.
    EXPECT_FALSE(bmp.MaskWith(mask, 3, 0));  // entirely outside
    for (size_t i = 0; i < bmp.BlockSize(); ++i) ASSERT_EQ(bmp.m_data[i], 0);
    CRvBmp32 again = Filled(3, 3, 0xFF112233);
    // The two mask columns land on -2 and -1, ending just left of the bitmap.
    EXPECT_FALSE(again.MaskWith(mask, -2, 0));
    EXPECT_EQ(again.PixelAt(0, 0), 0u);
  }
  {
    CRvBmp8 grey = Grey(2, 1, {50, 200});
    ASSERT_TRUE(grey.MaskWith(mask, -1, 0));  // mask column 1 over grey column 0
    EXPECT_EQ(grey.ValueAt(0, 0), 50);
    EXPECT_EQ(grey.ValueAt(1, 0), 0);
  }
}

TEST(Transform, ClipToRectCoverage) {
  // A 4 x 3 bitmap at (10, 20); coverage values are alpha after the clip.
  struct Case {
    const char* what;
    // Row 0 holds page y 20 to 21, so y0 trims the first memory row and y1 the last.
    double x0, y0, x1, y1;  // page pixels
    uint8_t alpha[3][4];    // memory rows 0..2; 0 with cleared colour marked by `cleared`
    bool cleared[3][4];
  } cases[] = {
      {"covers everything", 9, 19, 15, 24, {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}}, {}},
      {"left half pixel, right quarter",
       10.5,
       0,
       12.25,
       100,
       {{127, 255, 64, 0}, {127, 255, 64, 0}, {127, 255, 64, 0}},
       {{false, false, false, true}, {false, false, false, true}, {false, false, false, true}}},
      {"corners multiply", 10.5, 20.5, 14, 22.25, {{63, 127, 127, 127}, {127, 255, 255, 255}, {31, 64, 64, 64}}, {}},
      {"both x edges in one column",
       11.25,
       0,
       11.75,
       100,
       {{0, 127, 0, 0}, {0, 127, 0, 0}, {0, 127, 0, 0}},
       {{true, false, true, true}, {true, false, true, true}, {true, false, true, true}}},
      // Edges inside the outermost pixels still clip them.
      {"just inside every edge",
       10.5,
       20.5,
       13.5,
       22.5,
       {{63, 127, 127, 63}, {127, 255, 255, 128}, {63, 128, 128, 64}},
       {}},
      {"empty rectangle",
       12,
       21,
       12,
       23,
       {},
       {{true, true, true, true}, {true, true, true, true}, {true, true, true, true}}},
      {"beside the bitmap",
       14,
       20,
       20,
       23,
       {},
       {{true, true, true, true}, {true, true, true, true}, {true, true, true, true}}},
  };
  // Traced for "corners multiply": x0 = 10.5 leaves half of column 0 (127) and y1 = 22.25 leaves a
  // quarter of row 2 (64), so their shared pixel gets 127 * 64 / 255 = 31. A half pixel gives 127
  // at the low edges but 128 at the high ones, as "just inside every edge" shows.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRvBmp32 bmp = Filled(4, 3, 0xFF445566);
    auto fx = [](double v) { return static_cast<int64_t>(v * kOne); };
    // True is expected even for the empty rectangle and the one beside the bitmap, where every
    // pixel is cleared.
    EXPECT_TRUE(bmp.ClipToRect(fx(c.x0), fx(c.y0), fx(c.x1), fx(c.y1), 10, 20));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        const uint32_t want = c.cleared[y][x] ? 0u : (static_cast<uint32_t>(c.alpha[y][x]) << 24 | 0x445566);
        EXPECT_EQ(bmp.PixelAt(x, y), want) << "column " << x << ", row " << y;
      }
  }
  // The 8-bit form lowers values the same way.
  CRvBmp8 grey = Grey(2, 1, {200, 200});
  // Half coverage caps the value instead of scaling it: 200 becomes min(200, 127) = 127, not 100.
  // The 32-bit cases start from alpha 255 and cannot show this difference.
  EXPECT_TRUE(grey.ClipToRect(kOne / 2, 0, 2 * kOne, kOne, 0, 0));
  EXPECT_EQ(grey.ValueAt(0, 0), 127);
  EXPECT_EQ(grey.ValueAt(1, 0), 200);
}

TEST(Transform, MatrixInversion) {
  struct Case {
    const char* what;
    Matrix2D m;
  } cases[] = {
      {"scale and move", {2 * kOne, 0, 0, kOne / 2, 3 * kOne, -5 * kOne}},
      {"quarter turn", {0, kOne, -kOne, 0, 7 * kOne, 0}},
      {"shear", {kOne, 0, kOne / 4, kOne, 0, kOne}},
      {"identity", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Matrix2D inv = c.m;
    // Invert works in place, hence the copy. Mapping a point forward and then back must return it:
    // the quarter turn sends (3, 2) to (5, 3), and the inverse brings it back.
    inv.Invert();
    for (int64_t px : {int64_t{0}, 3 * kOne, -11 * kOne / 2}) {
      int64_t x, y, bx, by;
      c.m.Map(px, 2 * kOne, x, y);
      inv.Map(x, y, bx, by);
      // The tolerance is four units of 1 / 2^20 pixel, room for the rounding of both mappings.
      EXPECT_NEAR(static_cast<double>(bx), static_cast<double>(px), 4.0);
      EXPECT_NEAR(static_cast<double>(by), static_cast<double>(2 * kOne), 4.0);
    }
  }
  // The determinant is 1 * 2 - 2 * 1 = 0. There is no inverse, and INT64_MAX in the fields marks
  // that.
  Matrix2D singular{kOne, 2 * kOne, kOne, 2 * kOne, 0, 0};
  singular.Invert();
  EXPECT_EQ(singular.a, INT64_MAX);
  EXPECT_EQ(singular.f, INT64_MAX);
  Matrix2D flat{0, 0, 0, kOne, kOne, 0};  // no x extent
  flat.Invert();
  EXPECT_EQ(flat.a, INT64_MAX);
}

TEST(Transform, DrawTransformed) {
  const CRvBmp32 src = Numbered(2, 3);
  {
    CRvBmp32 dest = Filled(2, 3, 0x12345678);
    // The destination starts with a filler colour, so a pixel the drawing skipped would show up.
    ASSERT_TRUE(src.DrawTransformed(Matrix2D{}, 0, 0, dest));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 2; ++x) EXPECT_EQ(dest.PixelAt(x, y), src.PixelAt(x, y)) << x << "," << y;
  }
  {
    // (x, y) -> (-y, x): the picture turns a quarter to the left. Destination pixel (j, i) samples source
    // corner (i, 2 - j) when placed at x0 = -2.
    const Matrix2D turn{0, kOne, -kOne, 0, 0, 0};
    CRvBmp32 dest(3, 2);
    ASSERT_TRUE(src.DrawTransformed(turn, -2, 0, dest));
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_EQ(dest.PixelAt(j, i), src.PixelAt(i, 2 - j)) << j << "," << i;
  }
  {
    // Twice the size: odd destination pixels fall half way between source pixels.
    CRvBmp32 two(2, 2);
    two.SetPixel(0, 0, 0x00000000);
    two.SetPixel(1, 0, 0xC8C8C8C8);
    two.SetPixel(0, 1, 0x00000000);
    two.SetPixel(1, 1, 0xC8C8C8C8);
    CRvBmp32 dest(5, 1);
    // Destination column j samples source column j / 2: column 1 reads 0.5 and mixes 0x00 and 0xC8
    // into 0x64, while column 4 reads 2, outside the two source columns.
    ASSERT_TRUE(two.DrawTransformed(Matrix2D{2 * kOne, 0, 0, 2 * kOne, 0, 0}, 0, 0, dest));
    EXPECT_EQ(dest.PixelAt(0, 0), 0u);
    EXPECT_EQ(dest.PixelAt(1, 0), 0x64646464u);
    EXPECT_EQ(dest.PixelAt(2, 0), 0xC8C8C8C8u);
    // Half way past the last column: colour of the existing neighbour, alpha half of it.
    EXPECT_EQ(dest.PixelAt(3, 0), 0x64C8C8C8u);
    EXPECT_EQ(dest.PixelAt(4, 0), 0u);  // beyond the source

    CRvBmp8 grey = Grey(2, 2, {0, 200, 0, 200});
    CRvBmp8 greyDest(4, 1);
    ASSERT_TRUE(grey.DrawTransformed(Matrix2D{2 * kOne, 0, 0, 2 * kOne, 0, 0}, 0, 0, greyDest));
    EXPECT_EQ(greyDest.ValueAt(1, 0), 100);
    EXPECT_EQ(greyDest.ValueAt(2, 0), 200);
    EXPECT_EQ(greyDest.ValueAt(3, 0), 100);  // the missing neighbour counts as 0
  }
  {
    CRvBmp32 dest = Filled(2, 2, 0xFFFFFFFF);
    // Singular: nothing maps back into the source.
    ASSERT_TRUE(src.DrawTransformed(Matrix2D{kOne, 2 * kOne, kOne, 2 * kOne, 0, 0}, 0, 0, dest));
    EXPECT_EQ(dest.PixelAt(0, 0), 0u);
    CRvBmp8 other(2, 2);
    EXPECT_FALSE(src.DrawTransformed(Matrix2D{}, 0, 0, other));
    CRvBmp32 none;
    EXPECT_FALSE(src.DrawTransformed(Matrix2D{}, 0, 0, none));
  }
}

TEST(Transform, Stretch) {
  // Source row 0: A B C; row 1 likewise with other values.
  const CRvBmp32 src = Numbered(3, 2);
  const uint32_t A = src.PixelAt(0, 0), B = src.PixelAt(1, 0), C = src.PixelAt(2, 0);
  struct Case {
    const char* what;
    bool bilinear;
    int64_t sx;
    int x;
    std::vector<uint32_t> row0;  // destination row 0; 0 = untouched
  } cases[] = {
      {"nearest, 1:1", false, kOne, 0, {A, B, C, 0, 0, 0, 0}},
      {"nearest, by 2", false, 2 * kOne, 0, {A, A, B, B, C, C, 0}},
      {"nearest, by -1", false, -kOne, 0, {C, B, A, 0, 0, 0, 0}},
      {"nearest, by -2", false, -2 * kOne, 0, {C, C, B, B, A, A, 0}},
      {"nearest, negative position", false, kOne, -1, {B, C, 0, 0, 0, 0, 0}},
      {"nearest, by 2 from -3: skips 1.5 rounded to 2", false, 2 * kOne, -3, {C, C, 0, 0, 0, 0, 0}},
      {"nearest, positive position", false, kOne, 2, {0, 0, A, B, C, 0, 0}},
      {"bilinear, positive position", true, kOne, 2, {0, 0, A, B, C, 0, 0}},
      {"bilinear, by 2", true, 2 * kOne, 0, {A, 0xFF000000, B, 0xFF000001, C, C, 0}},
  };
  // Seven columns are one more than the widest result, so writing too far would show. A negative
  // factor mirrors the picture but still starts it at x. In "bilinear, by 2" column 3 mixes the
  // low bytes 1 and 2 into 1.5, stored as 1; column 5 has no right neighbour and repeats C, where
  // DrawTransformed would fade out.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRvBmp32 dest(7, 2);
    const bool ok =
        c.bilinear ? src.StretchBilinear(c.sx, kOne, c.x, 0, dest) : src.StretchNearest(c.sx, kOne, c.x, 0, dest);
    ASSERT_TRUE(ok);
    for (int x = 0; x < 7; ++x) EXPECT_EQ(dest.PixelAt(x, 0), c.row0[x]) << "column " << x;
  }
  {
    // Vertical scale 2, bilinear: the middle row mixes the two source rows half and half.
    CRvBmp8 grey = Grey(2, 2, {0, 0, 200, 200});
    CRvBmp8 dest(2, 4);
    ASSERT_TRUE(grey.StretchBilinear(kOne, 2 * kOne, 0, 0, dest));
    EXPECT_EQ(dest.ValueAt(0, 0), 0);
    EXPECT_EQ(dest.ValueAt(0, 1), 100);
    EXPECT_EQ(dest.ValueAt(0, 2), 200);  // last source row: copied whole
    EXPECT_EQ(dest.ValueAt(0, 3), 200);
    CRvBmp8 mirrored(2, 2);
    // A negative vertical factor swaps the rows, again without moving the picture away from
    // position 0.
    ASSERT_TRUE(grey.StretchNearest(kOne, -kOne, 0, 0, mirrored));
    EXPECT_EQ(mirrored.ValueAt(0, 0), 200);
    EXPECT_EQ(mirrored.ValueAt(0, 1), 0);
  }
  CRvBmp32 dest(2, 2);
  CRvBmp8 other(2, 2);
  // A zero factor on either axis is refused, as is a destination of another pixel depth.
  EXPECT_FALSE(src.StretchNearest(0, kOne, 0, 0, dest));
  EXPECT_FALSE(src.StretchBilinear(kOne, 0, 0, 0, dest));
  EXPECT_FALSE(src.StretchNearest(kOne, kOne, 0, 0, other));
  EXPECT_FALSE(src.StretchBilinear(kOne, kOne, 0, 0, other));
}

}  // namespace
}  // namespace folivra
