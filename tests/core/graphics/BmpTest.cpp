#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

#include "PictureTestSupport.h"
#include "graphics/RvBmp.h"
#include "platform/MemoryPaintTarget.h"

namespace folivra {
namespace {

using testing::U32At;

constexpr int64_t kOne = int64_t{1} << 20;

// A 32-bit bitmap whose pixel (x, y) is 0xFF0000yx-ish: every pixel distinct and easy to read back.
CRvBmp32 Numbered(int w, int h) {
  CRvBmp32 bmp(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bmp.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(y << 8 | x));
  return bmp;
}

std::vector<uint8_t> WrittenBytes(const CRvBmp& bmp, bool topDown) {
  std::FILE* f = std::tmpfile();
  EXPECT_NE(f, nullptr);
  EXPECT_TRUE(bmp.WriteBmp(f, topDown));
  std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(f)));
  std::rewind(f);
  EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
  return bytes;
}

TEST(Bmp, ConstructionSizesAndZeroedBlock) {
  CRvBmp32 b32(3, 2);
  EXPECT_EQ(b32.m_width, 3);
  EXPECT_EQ(b32.m_height, 2);
  EXPECT_EQ(b32.m_stride, 12);
  EXPECT_EQ(b32.m_bpp, 32);
  for (size_t i = 0; i < b32.BlockSize(); ++i) ASSERT_EQ(b32.m_data[i], 0);

  CRvBmp8 b8(5, 2);
  EXPECT_EQ(b8.m_stride, 8);
  EXPECT_EQ(b8.m_bpp, 8);

  CRvBmp32 padded(3, 2, 16);
  EXPECT_EQ(padded.m_stride, 16);
}

TEST(Bmp, AbsurdSizesGiveEmptyBitmaps) {
  struct Case {
    int w, h, stride;
  } cases[] = {{0, 5, 0},
               {5, 0, 20},
               {-3, 2, 12},
               {3, -2, 12},
               {3, 2, 8},                    // stride below width * 4
               {3, 2, 14},                   // stride not a multiple of 4
               {1 << 15, 1 << 14, 1 << 17},  // 2^29 pixels
               {INT_MAX, 1, INT_MAX}};
  for (const Case& c : cases) {
    CRvBmp32 b(c.w, c.h, c.stride);
    EXPECT_TRUE(b.IsEmpty()) << c.w << "x" << c.h << " stride " << c.stride;
    EXPECT_EQ(b.m_width | b.m_height | b.m_stride | b.m_bpp, 0);
  }
  EXPECT_TRUE(CRvBmp8(INT_MAX, 1).IsEmpty());
  EXPECT_TRUE(CRvBmp32(INT_MAX, 1).IsEmpty());
}

TEST(Bmp, CloneCopiesIntoItsOwnBlockAndMovesLeaveEmpty) {
  CRvBmp32 src = Numbered(3, 2);
  auto copy = src.Clone();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->m_bpp, 32);
  EXPECT_NE(copy->m_data, src.m_data);
  EXPECT_EQ(std::vector<uint8_t>(copy->m_data, copy->m_data + copy->BlockSize()),
            std::vector<uint8_t>(src.m_data, src.m_data + src.BlockSize()));
  src.SetPixel(0, 0, 0);
  EXPECT_EQ(static_cast<CRvBmp32&>(*copy).PixelAt(0, 0), 0xFF000000u);

  CRvBmp8 grey(3, 1);
  grey.m_data[2] = 77;
  auto greyCopy = grey.Clone();
  ASSERT_TRUE(greyCopy);
  EXPECT_EQ(greyCopy->m_bpp, 8);
  EXPECT_EQ(greyCopy->m_data[2], 77);

  EXPECT_EQ(CRvBmp32().Clone(), nullptr);
  EXPECT_EQ(CRvBmp8().Clone(), nullptr);

  CRvBmp32 moved(std::move(src));
  EXPECT_EQ(moved.m_width, 3);
  EXPECT_TRUE(src.IsEmpty());
  EXPECT_EQ(src.m_width, 0);
}

TEST(Bmp, WriteBmpHeadersAndSizes) {
  CRvBmp32 b32 = Numbered(2, 2);
  std::vector<uint8_t> f = WrittenBytes(b32, false);
  ASSERT_EQ(f.size(), 70u);
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(f[1], 'M');
  EXPECT_EQ(U32At(f, 2), 70u);   // file size
  EXPECT_EQ(U32At(f, 6), 0u);    // reserved
  EXPECT_EQ(U32At(f, 10), 54u);  // pixel offset
  EXPECT_EQ(U32At(f, 14), 40u);
  EXPECT_EQ(U32At(f, 18), 2u);
  EXPECT_EQ(U32At(f, 22), 2u);  // height, bottom-up
  EXPECT_EQ(f[26] | f[27] << 8, 1);
  EXPECT_EQ(f[28] | f[29] << 8, 32);
  for (size_t i = 30; i < 54; ++i) EXPECT_EQ(f[i], 0) << "header byte " << i;
  // Block unchanged, alpha included, row 0 first.
  EXPECT_EQ(U32At(f, 54), 0xFF000000u);
  EXPECT_EQ(U32At(f, 54 + 12), 0xFF000101u);

  std::vector<uint8_t> topDown = WrittenBytes(b32, true);
  EXPECT_EQ(static_cast<int32_t>(U32At(topDown, 22)), -2);

  CRvBmp8 b8(3, 2);
  b8.m_data[0] = 9;
  std::vector<uint8_t> g = WrittenBytes(b8, false);
  ASSERT_EQ(g.size(), 1086u);
  EXPECT_EQ(U32At(g, 2), 1086u);
  EXPECT_EQ(U32At(g, 10), 1078u);
  EXPECT_EQ(g[28], 8);
  // Palette entry i is grey 255 - i with a zero fourth byte.
  EXPECT_EQ(U32At(g, 54), 0x00FFFFFFu);
  EXPECT_EQ(U32At(g, 54 + 4 * 200), 0x00373737u);
  EXPECT_EQ(U32At(g, 54 + 4 * 255), 0u);
  EXPECT_EQ(g[1078], 9);
}

TEST(Bmp, WriteBmpReportsFailures) {
  // A stream opened for reading only refuses every write.
  std::FILE* readOnly = std::fopen("/dev/null", "rb");
  ASSERT_NE(readOnly, nullptr);
  EXPECT_FALSE(Numbered(2, 2).WriteBmp(readOnly, false));
  std::fclose(readOnly);

  std::FILE* f = std::tmpfile();
  EXPECT_FALSE(CRvBmp32().WriteBmp(f, false));
  EXPECT_EQ(std::ftell(f), 0);
  std::fclose(f);
}

TEST(Bmp, DrawToDcShowsRowZeroAtTheBottom) {
  CRvBmp32 b(2, 2);
  b.SetPixel(0, 0, 0xFFFF0000);  // bottom-left red
  b.SetPixel(1, 1, 0x000000FF);  // top-right blue; alpha is not drawn
  MemoryPaintTarget target(4, 4, 0x123456);
  EXPECT_EQ(b.DrawToDC(target, 1, 1, false), 2);
  EXPECT_EQ(target.At(1, 2), 0xFF0000u);
  EXPECT_EQ(target.At(2, 1), 0x0000FFu);
  EXPECT_EQ(target.At(0, 0), 0x123456u);

  MemoryPaintTarget flipped(2, 2);
  b.DrawToDC(flipped, 0, 0, true);
  EXPECT_EQ(flipped.At(0, 0), 0xFF0000u);

  CRvBmp8 grey(2, 1);
  grey.m_data[0] = 0;
  grey.m_data[1] = 255;
  MemoryPaintTarget greyTarget(2, 1);
  EXPECT_EQ(grey.DrawToDC(greyTarget, 0, 0, false), 1);
  EXPECT_EQ(greyTarget.At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(greyTarget.At(1, 0), 0u);

  MemoryPaintTarget untouched(1, 1, 7);
  EXPECT_EQ(CRvBmp32().DrawToDC(untouched, 0, 0, false), 0);
}

TEST(Bmp, FlipRowsSwapsOuterRowsOnly) {
  CRvBmp32 three = Numbered(2, 3);
  three.FlipRows();
  EXPECT_EQ(three.PixelAt(1, 0), 0xFF000201u);
  EXPECT_EQ(three.PixelAt(1, 1), 0xFF000101u);
  EXPECT_EQ(three.PixelAt(1, 2), 0xFF000001u);

  CRvBmp8 grey(3, 2);
  grey.m_data[0] = 1;
  grey.FlipRows();
  EXPECT_EQ(grey.ValueAt(0, 1), 1);
  EXPECT_EQ(grey.ValueAt(0, 0), 0);

  CRvBmp32 one = Numbered(2, 1);
  one.FlipRows();
  EXPECT_EQ(one.PixelAt(1, 0), 0xFF000001u);
  CRvBmp32 empty;
  empty.FlipRows();
}

// Expects pixel (x, y) of `dest` to be source pixel (sx(x), sy(y)) of a Numbered source, or 0 where sx/sy < 0.
template <typename Fx, typename Fy>
void ExpectTiled(const CRvBmp32& dest, Fx sx, Fy sy) {
  for (int y = 0; y < dest.m_height; ++y)
    for (int x = 0; x < dest.m_width; ++x) {
      const int cx = sx(x), cy = sy(y);
      const uint32_t want = cx < 0 || cy < 0 ? 0u : 0xFF000000u | static_cast<uint32_t>(cy << 8 | cx);
      ASSERT_EQ(dest.PixelAt(x, y), want) << "at " << x << "," << y;
    }
}

TEST(Bmp, TileRepeatsTheSourceFromTheOrigin) {
  const CRvBmp32 src = Numbered(3, 2);
  struct Case {
    const char* what;
    int64_t ox, oy, stepx, stepy;
    int (*sx)(int);
    int (*sy)(int);
  } cases[] = {
      {"abutting copies", 0, 0, 3 * kOne, 2 * kOne, [](int x) { return x % 3; }, [](int y) { return y % 2; }},
      {"origin one pixel right", kOne, 0, 3 * kOne, 2 * kOne, [](int x) { return (x + 2) % 3; },
       [](int y) { return y % 2; }},
      {"origin far away", 3 * kOne * 1000000 + kOne, -2 * kOne * 999999, 3 * kOne, 2 * kOne,
       [](int x) { return (x + 2) % 3; }, [](int y) { return y % 2; }},
      {"gaps between copies", 0, 0, 4 * kOne, 3 * kOne, [](int x) { return x % 4 < 3 ? x % 4 : -1; },
       [](int y) { return y % 3 < 2 ? y % 3 : -1; }},
      // Origin a hair inside one step up: rounds to a whole step, the copy starts with source row 0.
      {"origin rounds to a whole step", 0, -2 * kOne + 1, 3 * kOne, 2 * kOne, [](int x) { return x % 3; },
       [](int y) { return y % 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRvBmp32 dest(7, 5);
    ASSERT_TRUE(dest.Tile(src, c.ox, c.oy, c.stepx, c.stepy));
    ExpectTiled(dest, c.sx, c.sy);
  }
}

TEST(Bmp, TileOverlappingStepsStayInsideTheBitmap) {
  // Steps smaller than the source: later copies overwrite earlier ones, nothing is written outside.
  const CRvBmp32 src = Numbered(3, 3);
  CRvBmp32 dest(5, 4);
  ASSERT_TRUE(dest.Tile(src, -kOne / 4, -kOne, kOne, kOne));
  // Every column shows source column 0 of the copy that starts there; the last one runs on to the edge.
  EXPECT_EQ(dest.PixelAt(0, 0) & 0xFF, 0u);
  EXPECT_EQ(dest.PixelAt(4, 0) & 0xFF, 0u);
  // Rows: each copy starts one row further down and overwrites the previous one; the walk ends when a copy
  // reaches the top edge.
  const uint32_t rows[] = {0, 0, 0, 1};
  for (int y = 0; y < 4; ++y) EXPECT_EQ((dest.PixelAt(2, y) >> 8) & 0xFF, rows[y]) << "row " << y;
}

TEST(Bmp, TileRefusals) {
  CRvBmp32 dest(4, 4);
  const CRvBmp32 src = Numbered(2, 2);
  EXPECT_FALSE(dest.Tile(CRvBmp8(2, 2), 0, 0, 2 * kOne, 2 * kOne));
  EXPECT_FALSE(dest.Tile(CRvBmp32(), 0, 0, 2 * kOne, 2 * kOne));
  EXPECT_FALSE(dest.Tile(src, 0, 0, 0, 2 * kOne));
  EXPECT_FALSE(dest.Tile(src, 0, 0, 2 * kOne, -kOne));
  EXPECT_FALSE(dest.Tile(src, 0, 0, kOne / 4, kOne));  // rounds to no pixel at all
  for (size_t i = 0; i < dest.BlockSize(); ++i) ASSERT_EQ(dest.m_data[i], 0);
  // An origin past the bitmap is brought back into the first period, so this still fills it.
  EXPECT_TRUE(dest.Tile(src, 9 * kOne, 9 * kOne, 2 * kOne, 2 * kOne));
  EXPECT_EQ(dest.PixelAt(0, 0), 0xFF000101u);
}

}  // namespace
}  // namespace folivra
