// Colour glyph images on a page: where the box lands at the text's em, the filters that scale it, premultiplied
// "over", clipping at the page's edges, the rows flagged, and the cache shared by threads.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "fonts/ColourGlyph.h"
#include "fonts/FontFace.h"
#include "graphics/ColourBitmaps.h"
#include "graphics/FixedPoint.h"
#include "graphics/RvBmp.h"
#include "support/TestFonts.h"

namespace folivra {
namespace {

constexpr uint32_t kBackground = 0x00E0D0C0;  // a page's solid background: alpha 0

CRvBmp32 Page(int width, int height, uint32_t word = kBackground) {
  CRvBmp32 page(width, height);
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) page.SetPixel(c, r, word);
  }
  return page;
}

// An image of one premultiplied colour.
ColourBitmap Solid(int width, int height, int ppem, int left, int top, uint32_t argb) {
  ColourBitmap b{width, height, left, top, ppem, {}};
  for (int i = 0; i < width * height; ++i) {
    b.pixels.insert(b.pixels.end(), {uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24)});
  }
  return b;
}

// An image of opaque greys, rows top-down.
ColourBitmap Greys(int width, int height, int ppem, const std::vector<uint8_t>& levels) {
  ColourBitmap b{width, height, 0, height, ppem, {}};
  for (uint8_t v : levels) b.pixels.insert(b.pixels.end(), {v, v, v, 255});
  return b;
}

std::vector<uint8_t> Blues(const ScaledColourBitmap& s) {
  std::vector<uint8_t> v;
  for (uint32_t p : s.pixels) v.push_back(uint8_t(p));
  return v;
}

const ColourBitmap& Emoji(char32_t c) {
  static const std::unique_ptr<FontFace> face =
      FontFace::Open(testing::TestFontPath("NotoColorEmoji.ttf", "fonts-noto-color-emoji"), 0);
  static const ColourBitmap none;
  const ColourGlyph* colour = face->ColourGlyphFor(face->GlyphForCodePoint(c));
  return colour && colour->kind == ColourGlyph::Kind::Bitmap ? colour->bitmap : none;
}

constexpr int64_t Px(double v) { return static_cast<int64_t>(v * kOne); }

TEST(ColourBitmaps, TheBoxLandsWhereTheEmPutsIt) {
  // 100 x 80 strike pixels at 100 ppem, 5 right of the pen, top 70 above the baseline.
  const ColourBitmap b = Solid(100, 80, 100, 5, 70, 0xFF2040E0);
  struct Case {
    const char* what;
    double emX, emY, penX, penY;
    int64_t left, top, width, height;
  } cases[] = {
      {"20 px", 20, 20, 100.3, 200.6, 101, 215, 20, 16},
      {"20 px drawn at 2x", 40, 40, 200.6, 401.2, 203, 429, 40, 32},
      {"stretched across", 30, 20, 100.3, 200.6, 102, 215, 30, 16},
      {"enlarged", 250, 250, 10, 20, 23, 195, 250, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ColourBitmapBox box = PlaceColourBitmap(b, Px(c.penX), Px(c.penY), Px(c.emX), Px(c.emY));
    EXPECT_EQ(box.left, c.left);
    EXPECT_EQ(box.top, c.top);
    EXPECT_EQ(box.width, c.width);
    EXPECT_EQ(box.height, c.height);

    for (bool cached : {false, true}) {
      CRvBmp32 page = Page(600, 500);
      std::vector<uint8_t> rows(500, 0);
      ColourBitmapCache cache;
      BlendColourBitmap(b, Px(c.penX), Px(c.penY), Px(c.emX), Px(c.emY), page, rows.data(), cached ? &cache : nullptr);
      int wrong = 0;
      for (int r = 0; r < 500; ++r) {
        const bool inRows = r >= c.top - c.height && r < c.top;
        EXPECT_EQ(rows[r], inRows ? 1 : 0) << "row " << r;
        for (int col = 0; col < 600; ++col) {
          const bool inside = inRows && col >= c.left && col < c.left + c.width;
          wrong += page.PixelAt(col, r) != (inside ? 0xFF2040E0u : kBackground);
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }
  // Nothing at an em of nothing.
  EXPECT_EQ(PlaceColourBitmap(b, 0, 0, 0, Px(20)).width, 0);
  EXPECT_EQ(PlaceColourBitmap(b, 0, 0, Px(0.004), Px(0.004)).height, 0);
}

TEST(ColourBitmaps, ShrinkingAveragesTheAreaAndGrowingIsBilinear) {
  // A checkerboard halved is its average everywhere, not one of its squares.
  const ColourBitmap board = Greys(4, 4, 4, {0, 255, 0, 255, 255, 0, 255, 0, 0, 255, 0, 255, 255, 0, 255, 0});
  const ScaledColourBitmap half = ScaleColourBitmap(board, Px(2), Px(2));
  ASSERT_EQ(half.width, 2);
  ASSERT_EQ(half.height, 2);
  EXPECT_EQ(Blues(half), std::vector<uint8_t>(4, 128));
  // Three to two: each pixel takes two thirds of one and one third of its neighbour.
  const ScaledColourBitmap thirds = ScaleColourBitmap(Greys(3, 1, 3, {0, 90, 180}), Px(2), Px(2));
  ASSERT_EQ(thirds.width, 2);
  EXPECT_EQ(Blues(thirds), (std::vector<uint8_t>{30, 150}));
  // Two to four: centres a quarter and three quarters between the pixels, the edges repeated.
  const ScaledColourBitmap doubled = ScaleColourBitmap(Greys(2, 1, 2, {0, 200}), Px(4), Px(2));
  ASSERT_EQ(doubled.width, 4);
  ASSERT_EQ(doubled.height, 1);
  EXPECT_EQ(Blues(doubled), (std::vector<uint8_t>{0, 50, 150, 200}));
  // At the strike's own size, the image as it is.
  const ColourBitmap& grinning = Emoji(U'\U0001F600');
  ASSERT_GT(grinning.width, 0);
  const ScaledColourBitmap same = ScaleColourBitmap(grinning, Px(grinning.ppem), Px(grinning.ppem));
  ASSERT_EQ(same.pixels.size() * 4, grinning.pixels.size());
  EXPECT_EQ(std::memcmp(same.pixels.data(), grinning.pixels.data(), grinning.pixels.size()), 0);

  // An emoji at 22 px keeps its colours: each channel's mean, weighted by area, stays within rounding.
  const ScaledColourBitmap small = ScaleColourBitmap(grinning, Px(22), Px(22));
  ASSERT_GT(small.width, 15);
  double before[4] = {}, after[4] = {};
  for (size_t i = 0; i < grinning.pixels.size(); ++i) before[i % 4] += grinning.pixels[i];
  for (uint32_t p : small.pixels) {
    for (int k = 0; k < 4; ++k) after[k] += (p >> (8 * k)) & 255;
  }
  const double area = double(grinning.width) * grinning.height / (double(small.width) * small.height);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(after[k] * area, before[k], before[k] * 0.01 + 1) << "channel " << k;
  for (uint32_t p : small.pixels) {
    for (int k = 0; k < 3; ++k) ASSERT_LE((p >> (8 * k)) & 255, p >> 24);
  }
}

TEST(ColourBitmaps, PremultipliedOver) {
  // dst = src + dst * (255 - alpha) / 255, rounded, in every byte, alpha included.
  struct Case {
    uint32_t src, dst;
  } cases[] = {
      {0x80640032, 0x0032C8FF}, {0x80640032, 0xFF32C8FF}, {0xFF102030, 0xFFFFFFFF},
      {0x00000000, 0x7F123456}, {0x01010000, 0x00FFFFFF}, {0xFEFE0000, 0x00FFFFFF},
  };
  for (const Case& c : cases) {
    const ColourBitmap pixel = Solid(1, 1, 1, 0, 1, c.src);
    CRvBmp32 page = Page(1, 1, c.dst);
    BlendColourBitmap(pixel, 0, 0, kOne, kOne, page);
    uint32_t expected = 0;
    const uint32_t k = 255 - (c.src >> 24);
    for (int i = 0; i < 4; ++i) {
      const uint32_t s = (c.src >> (8 * i)) & 255, d = (c.dst >> (8 * i)) & 255;
      expected |= uint32_t(s + std::lround(d * k / 255.0)) << (8 * i);
    }
    EXPECT_EQ(page.PixelAt(0, 0), expected) << std::hex << c.src << " over " << c.dst;
  }
}

TEST(ColourBitmaps, ClippedAtEveryEdgeAsIfThePageWentOn) {
  // An emoji drawn across each edge of a small page gives the pixels and rows the same emoji gives in the same
  // place on a page with room around it.
  const ColourBitmap& grinning = Emoji(U'\U0001F600');
  ASSERT_GT(grinning.width, 0);
  constexpr int kW = 60, kH = 50, kRoom = 100;
  for (double em : {22.0, 44.0, 160.0}) {
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{
             {-10.3, 20}, {50.6, 20}, {20, -5.5}, {20, 45.2}, {-15, -12}, {55, 48}, {-300, 20}, {20, 300}}) {
      SCOPED_TRACE("em " + std::to_string(em) + " at " + std::to_string(x) + ", " + std::to_string(y));
      CRvBmp32 big = Page(kW + 2 * kRoom + 400, kH + 2 * kRoom + 400);
      std::vector<uint8_t> bigRows(size_t(big.m_height), 0);
      BlendColourBitmap(grinning, Px(x + kRoom), Px(y + kRoom), Px(em), Px(em), big, bigRows.data());
      for (bool cached : {false, true}) {
        ColourBitmapCache cache;
        CRvBmp32 page = Page(kW, kH);
        std::vector<uint8_t> rows(kH, 0);
        BlendColourBitmap(grinning, Px(x), Px(y), Px(em), Px(em), page, rows.data(), cached ? &cache : nullptr);
        int wrong = 0;
        for (int r = 0; r < kH; ++r) {
          EXPECT_EQ(rows[r], bigRows[size_t(r + kRoom)]) << "row " << r;
          for (int c = 0; c < kW; ++c) wrong += page.PixelAt(c, r) != big.PixelAt(c + kRoom, r + kRoom);
        }
        EXPECT_EQ(wrong, 0);
      }
    }
  }
}

TEST(ColourBitmaps, AnImageFarLargerThanThePageIsScaledForWhatShows) {
  const ColourBitmap b = Solid(100, 80, 100, 0, 80, 0xFF00AA00);
  CRvBmp32 page = Page(300, 200);
  std::vector<uint8_t> rows(200, 0);
  ColourBitmapCache cache;
  // An em of a million pixels, from below the bottom-left corner.
  BlendColourBitmap(b, Px(-10), Px(-10), Px(1e6), Px(1e6), page, rows.data(), &cache);
  EXPECT_EQ(cache.Bytes(), 0u);
  EXPECT_EQ(rows, std::vector<uint8_t>(200, 1));
  int wrong = 0;
  for (int r = 0; r < 200; ++r) {
    for (int c = 0; c < 300; ++c) wrong += page.PixelAt(c, r) != 0xFF00AA00u;
  }
  EXPECT_EQ(wrong, 0);
  // Pixels that do not match their size draw nothing.
  ColourBitmap cut = b;
  cut.pixels.resize(cut.pixels.size() - 4);
  CRvBmp32 untouched = Page(300, 200);
  BlendColourBitmap(cut, Px(10), Px(10), Px(20), Px(20), untouched);
  EXPECT_EQ(untouched.PixelAt(15, 15), kBackground);
}

TEST(ColourBitmaps, TheCacheKeepsOneImagePerSizeUpToItsBound) {
  const ColourBitmap& grinning = Emoji(U'\U0001F600');
  const ColourBitmap& heart = Emoji(U'\U0001F496');
  ASSERT_GT(grinning.width, 0);
  ASSERT_GT(heart.width, 0);
  ColourBitmapCache cache;
  const ScaledColourBitmap* at22 = cache.Get(grinning, Px(22), Px(22));
  ASSERT_NE(at22, nullptr);
  EXPECT_EQ(cache.Get(grinning, Px(22), Px(22)), at22);
  EXPECT_NE(cache.Get(grinning, Px(44), Px(44)), at22);
  EXPECT_NE(cache.Get(heart, Px(22), Px(22)), at22);
  EXPECT_EQ(at22->pixels, ScaleColourBitmap(grinning, Px(22), Px(22)).pixels);

  // Past the bound nothing more is kept; drawing still gives the same pixels.
  ColourBitmapCache tiny(at22->pixels.size() * 4 + 256);
  ASSERT_NE(tiny.Get(grinning, Px(22), Px(22)), nullptr);
  EXPECT_EQ(tiny.Get(heart, Px(22), Px(22)), nullptr);
  CRvBmp32 a = Page(40, 40), b = Page(40, 40);
  BlendColourBitmap(heart, Px(3), Px(3), Px(22), Px(22), a, nullptr, &tiny);
  BlendColourBitmap(heart, Px(3), Px(3), Px(22), Px(22), b, nullptr, &cache);
  EXPECT_EQ(std::memcmp(a.m_data, b.m_data, a.BlockSize()), 0);
}

TEST(ColourBitmaps, ThreadsSharingACacheDrawWhatOneDrawsAlone) {
  std::vector<const ColourBitmap*> emoji;
  for (char32_t c : {U'\U0001F600', U'\U0001F496', U'\U0001F680', U'\U0001F30D', U'\U0001F44D', U'\U0001F389'}) {
    emoji.push_back(&Emoji(c));
    ASSERT_GT(emoji.back()->width, 0);
  }
  auto draw = [&](CRvBmp32& page, ColourBitmapCache* cache) {
    for (int i = 0; i < 120; ++i) {
      const double em = 18 + i % 4 * 4;
      BlendColourBitmap(*emoji[i % emoji.size()], Px(i % 12 * 25 + 0.37 * (i % 3)), Px(i / 12 * 28 + 6), Px(em), Px(em),
                        page, nullptr, cache);
    }
  };
  CRvBmp32 alone = Page(320, 300);
  draw(alone, nullptr);
  ColourBitmapCache shared;
  std::vector<CRvBmp32> pages;
  for (int t = 0; t < 4; ++t) pages.push_back(Page(320, 300));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back([&, t] { draw(pages[size_t(t)], &shared); });
  for (std::thread& t : threads) t.join();
  for (const CRvBmp32& page : pages) EXPECT_EQ(std::memcmp(page.m_data, alone.m_data, alone.BlockSize()), 0);
}

}  // namespace
}  // namespace folivra
