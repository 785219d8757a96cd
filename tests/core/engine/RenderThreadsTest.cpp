// One layout drawn by several threads at once while the UI thread lays the same text out for other themes in the
// same face: the renderer and layout are only read, the face's glyph cache and the metrics' advances fill in
// from whichever thread asks first (run this program under ThreadSanitizer too).

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EngineTestSupport.h"
#include "support/MixedText.h"

namespace folivra {
namespace {

using namespace folivra::testing;

TEST(RenderThreads, OneLayoutDrawnFromSeveralThreadsWhileAnotherThemeIsLaidOut) {
  Theme theme = PlainTheme(220, 160, u"DejaVu Sans", 13);
  theme.m_marginLeft = theme.m_marginRight = 8;
  theme.m_marginTop = theme.m_marginBottom = 10;
  theme.m_pageNumberPos = PageNumberCorner::RightBottom;
  SetThemeLines(theme, kOne, {20, 40, 160, 255});
  // The same face in another style and size: new metrics, a new layout and outlines of its own every time.
  Theme other = theme;
  SetThemeFont(TestFonts(), other, u"DejaVu Sans", 17, kStyleBold | kStyleItalic);
  const TextDocument doc = MakeDocument(MixedParagraphs(60));

  const PageSnapshot drawn = MakeSnapshot(doc, theme);
  const int32_t pages = static_cast<int32_t>(drawn.layout->Pages().size());
  ASSERT_GE(pages, 8);

  constexpr int kThreads = 3;
  std::atomic<int> running{kThreads};
  std::vector<std::vector<std::unique_ptr<CRvBmp32>>> results(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      CRvBmp32 page(theme.m_pageWidth, theme.m_pageHeight);
      RvRaster raster;
      results[static_cast<size_t>(t)].resize(static_cast<size_t>(pages));
      // Each thread starts elsewhere, so that first lookups race.
      for (int32_t k = 0; k < pages; ++k) {
        const int32_t index = (k + t * pages / kThreads) % pages;
        drawn.renderer->ClearPage(page);
        drawn.renderer->RenderPage(*drawn.layout, index, raster, page);
        results[static_cast<size_t>(t)][static_cast<size_t>(index)] = page.Clone32();
      }
      --running;
    });
  }
  // Meanwhile: themes applied back and forth, each new layout drawn at once, as the reader's view does.
  PageSnapshot shown = drawn;
  int applied = 0;
  while (running > 0 || applied < 4) {
    shown = ApplyTheme(shown, doc, applied++ % 2 == 0 ? other : theme);
    (void)RenderedPage(shown, 1);
  }
  for (std::thread& thread : threads) thread.join();

  for (int32_t i = 0; i < pages; ++i) {
    SCOPED_TRACE(i + 1);
    const CRvBmp32 alone = RenderedPage(MakeSnapshot(doc, theme), i);
    for (int t = 0; t < kThreads; ++t) {
      ASSERT_TRUE(results[static_cast<size_t>(t)][static_cast<size_t>(i)]);
      EXPECT_TRUE(SamePixels(*results[static_cast<size_t>(t)][static_cast<size_t>(i)], alone)) << "thread " << t;
    }
  }
  // What was laid out meanwhile is what a quiet layout of that theme gives.
  const std::shared_ptr<const PageLayout> quiet = Layout(doc, other);
  const PageSnapshot busy = ApplyTheme(drawn, doc, other);
  ASSERT_EQ(busy.layout->Lines().size(), quiet->Lines().size());
  for (size_t i = 0; i < quiet->Lines().size(); ++i) {
    EXPECT_EQ(busy.layout->Lines()[i].textLength, quiet->Lines()[i].textLength) << i;
  }
}

}  // namespace
}  // namespace folivra
