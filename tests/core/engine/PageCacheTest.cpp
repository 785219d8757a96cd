#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/MemoryPaintTarget.h"

namespace folivra {
namespace {

using namespace folivra::testing;

// Pages 100 x 80 with a gap of 10 (stride 90), eight lines of DejaVu Sans Mono at 10 px per page.
Theme SmallPages() {
  Theme t = PlainTheme(100, 80, u"DejaVu Sans Mono", 10);
  t.m_backColor = ThemeColor{0x80, 0x80, 0x80, 0};
  return t;
}

std::u16string NumberedLines(int count) {
  std::u16string text;
  for (int i = 0; i < count; ++i) text += U16("line " + std::to_string(i) + "\r\n");
  return text;
}

// Every slot in use holds a fresh rendering of its page (or the bare background past the last page).
::testing::AssertionResult SlotsShowTheirPages(const ReaderEngine& engine) {
  for (int32_t slot = 0; slot < engine.PageCacheCount(); ++slot) {
    if (!SamePixels(*engine.CachedPage(slot), RenderedPage(engine, engine.TopPage() + slot))) {
      return ::testing::AssertionFailure() << "slot " << slot << " does not show page " << engine.TopPage() + slot;
    }
  }
  return ::testing::AssertionSuccess();
}

class PageCache : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Layout(doc, SmallPages());
    ASSERT_EQ(engine.Pages().size(), 10u);
    ASSERT_EQ(engine.DocHeight(), 900);
  }
  TextDocument doc = MakeDocument(NumberedLines(80));
  ReaderEngine engine;
};

TEST_F(PageCache, SizedToTheWindowPlusTwoPages) {
  engine.SetViewSize(120, 200);  // 200 / 90 + 2
  EXPECT_EQ(engine.PageCacheCount(), 4);
  EXPECT_EQ(engine.CacheRenderCount(), 4u);
  EXPECT_TRUE(SlotsShowTheirPages(engine));

  engine.SetViewSize(120, 100);  // smaller: no rendering, bitmaps kept for later
  EXPECT_EQ(engine.PageCacheCount(), 3);
  engine.SetViewSize(150, 100);
  EXPECT_EQ(engine.CacheRenderCount(), 4u);
  engine.SetViewSize(120, 400);  // larger: only the added slots render
  EXPECT_EQ(engine.PageCacheCount(), 6);
  EXPECT_EQ(engine.CacheRenderCount(), 7u);
  EXPECT_TRUE(SlotsShowTheirPages(engine));
}

TEST_F(PageCache, ScrollingRendersOnlyNewlyExposedPages) {
  engine.SetViewSize(120, 200);
  struct Step {
    int32_t scrollTo;
    int32_t scrollY;  // after clamping
    int32_t topPage;
    uint64_t renders;  // slots rendered by this step
  };
  const Step steps[] = {
      {45, 45, 0, 0},     // within the top page
      {90, 90, 1, 1},     // one page down: one new page at the bottom
      {270, 270, 3, 2},   // two more
      {180, 180, 2, 1},   // one back up: one new page at the top
      {5000, 700, 7, 4},  // clamped to the document's end minus the window; further than the cache holds
      {-5, 0, 0, 4},
      {89, 89, 0, 0},
  };
  for (const Step& s : steps) {
    const uint64_t before = engine.CacheRenderCount();
    engine.SetScrollY(s.scrollTo);
    EXPECT_EQ(engine.ScrollY(), s.scrollY) << s.scrollTo;
    EXPECT_EQ(engine.TopPage(), s.topPage) << s.scrollTo;
    EXPECT_EQ(engine.CacheRenderCount() - before, s.renders) << s.scrollTo;
    EXPECT_TRUE(SlotsShowTheirPages(engine)) << s.scrollTo;
  }
}

// A bookmark opened over its book jumps while the window already shows pages.
TEST_F(PageCache, AJumpToAReadingPositionMovesTheCacheWithIt) {
  engine.SetViewSize(120, 200);
  struct Jump {
    int32_t position;  // "line 0" to "line 9" hold 6 characters, later lines 7
    int32_t scrollY;
    int32_t topPage;
  };
  const Jump jumps[] = {
      {158, 270, 3},  // line 24, the top of page 3: beyond the cached pages
      {48, 90, 1},    // line 8, back up by less than the cache holds
      {60 + 69 * 7, 700, 7},  // line 79 on the last page: clamped to the document's end minus the window
      {0, 0, 0},
  };
  for (const Jump& j : jumps) {
    engine.ScrollToReadingPosition(j.position);
    EXPECT_EQ(engine.ScrollY(), j.scrollY) << j.position;
    EXPECT_EQ(engine.TopPage(), j.topPage) << j.position;
    EXPECT_TRUE(SlotsShowTheirPages(engine)) << j.position;
  }
}

TEST_F(PageCache, SlotsPastTheLastPageHoldTheBareBackground) {
  const TextDocument shortDoc = MakeDocument(u"one page");
  engine.Layout(shortDoc, SmallPages());
  engine.SetViewSize(120, 400);  // a window taller than the whole document
  ASSERT_EQ(engine.PageCacheCount(), 6);
  CRvBmp32 background(100, 80);
  engine.ClearPage(background);
  EXPECT_FALSE(SamePixels(*engine.CachedPage(0), background));
  for (int32_t slot = 1; slot < 6; ++slot) EXPECT_TRUE(SamePixels(*engine.CachedPage(slot), background)) << slot;
}

TEST_F(PageCache, SelectionDragAnchorStaysOnItsDocumentPoint) {
  engine.SetViewSize(120, 200);
  for (const int32_t mode : {kDragNone, kDragHand, kDragSelect}) {
    engine.SetScrollY(100);
    engine.SetDragMode(mode);
    engine.SetDragAnchor(30, 150);
    engine.SetScrollY(160);
    EXPECT_EQ(engine.DragY(), mode == kDragSelect ? 90 : 150) << mode;
    EXPECT_EQ(engine.DragX(), 30);
  }
}

TEST_F(PageCache, HorizontalScrollStaysWithinThePage) {
  struct Case {
    int32_t viewWidth, start, dx, expected;
  };
  const Case cases[] = {
      {60, 0, 25, 25}, {60, 25, 100, 40}, {60, 25, -30, 0}, {120, 0, 25, 0},  // wider than the page: none
  };
  for (const Case& c : cases) {
    engine.SetViewSize(c.viewWidth, 200);
    engine.SetScrollX(-1000);
    engine.SetScrollX(c.start);
    engine.SetScrollX(c.dx);
    EXPECT_EQ(engine.ScrollX(), c.expected) << c.viewWidth << " " << c.start << " " << c.dx;
  }
}

TEST_F(PageCache, NothingWithoutADocument) {
  ReaderEngine empty;
  empty.SetViewSize(120, 200);
  EXPECT_EQ(empty.PageCacheCount(), 0);
  MemoryPaintTarget target(50, 50, 0x123456);
  empty.Paint(target);
  EXPECT_EQ(target.At(10, 10), 0x123456u);
}

TEST_F(PageCache, PaintShowsPagesGapsAndTheAreaRightOfThem) {
  // Pages without text show their grey background; a sentinel marks what Paint leaves untouched.
  std::u16string breaks;
  for (int i = 0; i < 20; ++i) breaks += u"\r\n";
  const TextDocument blank = MakeDocument(breaks);
  engine.Layout(blank, SmallPages());
  ASSERT_EQ(engine.Pages().size(), 3u);
  engine.SetViewSize(130, 200);
  engine.SetScrollY(50);
  MemoryPaintTarget target(130, 200, 0x123456);
  engine.Paint(target);
  const uint32_t grey = 0x808080, white = 0xFFFFFF;
  // Slot 0 (page 0) starts 50 rows above the window: rows 0-29, gap 30-39, page 1 40-119, gap 120-129, page 2
  // from 130.
  struct Probe {
    int x, y;
    uint32_t colour;
  };
  const Probe probes[] = {{0, 0, grey},       {99, 29, grey},  {50, 30, white},  {50, 39, white},
                          {0, 40, grey},      {99, 119, grey}, {50, 125, white}, {0, 130, grey},
                          {100, 0, white},    {129, 199, white}};
  for (const Probe& p : probes) EXPECT_EQ(target.At(p.x, p.y), p.colour) << p.x << ", " << p.y;

  // Scrolled right in a narrow window: pages move left, no area right of them.
  engine.SetViewSize(60, 200);
  engine.SetScrollX(25);
  MemoryPaintTarget narrow(60, 200, 0x123456);
  engine.Paint(narrow);
  EXPECT_EQ(narrow.At(59, 0), grey);
  EXPECT_EQ(narrow.At(59, 35), white);
}

TEST_F(PageCache, PaintInvertsTheSelection) {
  // Select "ine 1" of the second line through the keys: from its index 1 to index 6.
  const TextDocument text = MakeDocument(u"line 0\r\nline 1\r\nline 2");
  Theme theme = PlainTheme(200, 100, u"DejaVu Sans Mono", 20);
  theme.m_marginLeft = 10;
  theme.m_marginTop = 5;
  engine.Layout(text, theme);
  engine.SetViewSize(200, 100);
  MemoryPaintTarget plain(200, 100);
  engine.Paint(plain);

  engine.SetCaret(TextPos{0, 1, 1});
  for (int i = 0; i < 5; ++i) engine.CaretRight(true);
  ASSERT_EQ(*engine.GetSelectedText(), u"ine 1");
  MemoryPaintTarget selected(200, 100);
  engine.Paint(selected);
  // Advances of 12.04 px: left floor(10 + 12.04) = 22, right ceil(10 + 6 x 12.04) = 83; the line's box starts
  // at 5 + 20 and is 23 rows high (23.28 truncated).
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      const bool inside = x >= 22 && x < 83 && y >= 25 && y < 48;
      ASSERT_EQ(selected.At(x, y), inside ? plain.At(x, y) ^ 0xFFFFFF : plain.At(x, y)) << x << ", " << y;
    }
  }
}

TEST_F(PageCache, ColourChangeKeepsScrollAndSelectionAndRendersAgain) {
  engine.SetViewSize(120, 200);
  engine.SetScrollY(200);
  engine.SetCaret(TextPos{2, 17, 1});
  engine.CaretDown(true);
  const TextPos start = engine.SelStart(), end = engine.SelEnd(), caret = engine.Caret();
  ASSERT_TRUE(engine.HasSelection());
  const uint64_t renders = engine.CacheRenderCount();

  Theme recoloured = SmallPages();
  recoloured.m_textColor = ThemeColor{0, 200, 0, 255};
  recoloured.m_backColor = ThemeColor{250, 250, 250, 0};
  engine.ApplyTheme(recoloured, &doc);
  EXPECT_EQ(engine.ScrollY(), 200);
  EXPECT_EQ(engine.TopPage(), 2);
  EXPECT_EQ(engine.SelStart(), start);
  EXPECT_EQ(engine.SelEnd(), end);
  EXPECT_EQ(engine.Caret(), caret);
  EXPECT_EQ(engine.CacheRenderCount() - renders, 4u);
  EXPECT_TRUE(SlotsShowTheirPages(engine));
  EXPECT_EQ(PagePixel(*engine.CachedPage(0), 99, 79), 0x00FAFAFAu);
}

TEST_F(PageCache, FontSizeChangeKeepsTheReadingPosition) {
  engine.SetViewSize(120, 200);
  engine.SetScrollY(3 * 90 + 20);  // page 3, its third line at the top: "line 26"
  const int32_t position = engine.ReadingPosition();
  ASSERT_EQ(position, 10 * 6 + 16 * 7);  // "line 0" ... "line 9" are 6 long, the rest 7; breaks do not count

  Theme bigger = SmallPages();
  bigger.m_fontSize = 20;  // four lines a page
  engine.ApplyTheme(bigger, &doc);
  EXPECT_EQ(engine.PageCacheCount(), 0) << "a new layout drops the cache until the window sizes it";
  EXPECT_EQ(engine.ReadingPosition(), position);
  EXPECT_EQ(engine.TopPage(), 26 / 4);
  engine.SetViewSize(120, 200);
  EXPECT_TRUE(SlotsShowTheirPages(engine));
}

}  // namespace
}  // namespace folivra
