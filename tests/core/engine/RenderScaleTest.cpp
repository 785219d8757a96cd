// Pages drawn larger than the layout's pixels (a high-density screen, a zoom): the same page, drawn from the
// outlines at the larger size, not the 1x page blown up.

#include <gtest/gtest.h>

#include <cstdlib>

#include "EngineTestSupport.h"

namespace folivra {
namespace {

using namespace folivra::testing;

CRvBmp32 ScaledPage(const PageSnapshot& snapshot, int32_t index, int64_t scale) {
  const Theme& t = snapshot.renderer->AppliedTheme();
  CRvBmp32 page(PageBitmapSize(t.m_pageWidth, scale), PageBitmapSize(t.m_pageHeight, scale));
  RvRaster raster;
  snapshot.renderer->ClearPage(page, scale);
  snapshot.renderer->RenderPage(*snapshot.layout, index, raster, page, scale);
  return page;
}

int Grey(uint32_t pixel) { return static_cast<int>(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3; }

TEST(RenderScale, TwiceTheSizeShowsThePageDrawnFromItsOutlines) {
  Theme theme = PlainTheme(240, 160, u"DejaVu Sans", 15);
  theme.m_marginLeft = 10;
  theme.m_marginTop = 8;
  theme.m_pageNumberPos = PageNumberCorner::RightBottom;
  const TextDocument doc = MakeDocument(u"The quick brown fox jumps over the lazy dog.\nSphinx of black quartz, judge my vow.\n"
                                        u"Pack my box with five dozen liquor jugs.\n");
  const PageSnapshot snapshot = MakeSnapshot(doc, theme);
  const CRvBmp32 one = RenderedPage(snapshot, 0);
  // At kOne the scaled drawing is the plain one, bit for bit.
  EXPECT_TRUE(SamePixels(ScaledPage(snapshot, 0, kOne), one));

  const CRvBmp32 two = ScaledPage(snapshot, 0, 2 * kOne);
  ASSERT_EQ(two.m_width, 480);
  ASSERT_EQ(two.m_height, 320);
  // Each 2x2 block, averaged, is close to the 1x pixel: the same text, lines and number in the same places.
  int far = 0, inked = 0, uneven = 0;
  for (int y = 0; y < one.m_height; ++y) {
    for (int x = 0; x < one.m_width; ++x) {
      const int a = Grey(two.PixelAt(2 * x, 2 * y)), b = Grey(two.PixelAt(2 * x + 1, 2 * y));
      const int c = Grey(two.PixelAt(2 * x, 2 * y + 1)), d = Grey(two.PixelAt(2 * x + 1, 2 * y + 1));
      const int want = Grey(one.PixelAt(x, y));
      far += std::abs((a + b + c + d) / 4 - want) > 96;
      inked += want < 128;
      // A blown-up 1x page would have every block even.
      uneven += std::max({a, b, c, d}) - std::min({a, b, c, d}) > 64;
    }
  }
  EXPECT_GT(inked, 500);
  EXPECT_LT(far, inked / 20) << "blocks far from the 1x page";
  EXPECT_GT(uneven, inked / 4) << "the 2x page holds detail finer than the 1x pixels";
}

TEST(RenderScale, TextureAndSizeFollowAFractionalScale) {
  ScratchFolder dir;
  const std::string path = dir.File("paper.png");
  ASSERT_TRUE(SavePicture(path, 10, 10, [](int x, int y) { return 0xFF000000u | (y << 8) | x; }));
  Theme theme = PlainTheme(30, 20);
  theme.m_texturePath = U16(path);
  const PageSnapshot snapshot = MakeSnapshot(MakeDocument(u""), theme);
  const int64_t scale = kOne * 3 / 2;
  const CRvBmp32 page = ScaledPage(snapshot, 0, scale);
  ASSERT_EQ(page.m_width, 45);
  ASSERT_EQ(page.m_height, 30);
  // Pixel (x, row) shows the 1x pixel under it, the texture still repeating from the bottom-left corner.
  const CRvBmp32 one = RenderedPage(snapshot, 0);
  for (int row = 0; row < 30; ++row) {
    for (int x = 0; x < 45; ++x) {
      ASSERT_EQ(page.PixelAt(x, row), one.PixelAt(x * 2 / 3, row * 2 / 3)) << x << "," << row;
    }
  }
}

}  // namespace
}  // namespace folivra
