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
::testing::AssertionResult SlotsShowTheirPages(const PageViewport& viewport) {
  for (int32_t slot = 0; slot < viewport.PageCacheCount(); ++slot) {
    if (!SamePixels(*viewport.CachedPage(slot), RenderedPage(viewport.Snapshot(), viewport.TopPage() + slot))) {
      return ::testing::AssertionFailure() << "slot " << slot << " does not show page " << viewport.TopPage() + slot;
    }
  }
  return ::testing::AssertionSuccess();
}

class PageCache : public ::testing::Test {
 protected:
  void SetUp() override {
    Show(doc, SmallPages());
    ASSERT_EQ(Layout().Pages().size(), 10u);
    ASSERT_EQ(viewport.DocHeight(), 900);
  }
  // As the reader view opens a document and applies a theme to it.
  void Show(const TextDocument& document, const Theme& theme) {
    viewport.Open(MakeSnapshot(document, theme));
    selection.Reset(Layout());
  }
  void Apply(const Theme& theme) {
    if (viewport.Replace(ApplyTheme(viewport.Snapshot(), doc, theme))) selection.Reset(Layout());
  }
  const PageLayout& Layout() const { return *viewport.Layout(); }

  TextDocument doc = MakeDocument(NumberedLines(80));
  PageViewport viewport;
  TextSelection selection;
};

TEST_F(PageCache, SizedToTheWindowPlusTwoPages) {
  viewport.SetViewSize(120, 200);  // 200 / 90 + 2
  EXPECT_EQ(viewport.PageCacheCount(), 4);
  EXPECT_EQ(viewport.CacheRenderCount(), 4u);
  EXPECT_TRUE(SlotsShowTheirPages(viewport));

  viewport.SetViewSize(120, 100);  // smaller: no rendering, bitmaps kept for later
  EXPECT_EQ(viewport.PageCacheCount(), 3);
  viewport.SetViewSize(150, 100);
  EXPECT_EQ(viewport.CacheRenderCount(), 4u);
  viewport.SetViewSize(120, 400);  // larger: only the added slots render
  EXPECT_EQ(viewport.PageCacheCount(), 6);
  EXPECT_EQ(viewport.CacheRenderCount(), 7u);
  EXPECT_TRUE(SlotsShowTheirPages(viewport));
}

TEST_F(PageCache, ScrollingRendersOnlyNewlyExposedPages) {
  viewport.SetViewSize(120, 200);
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
      {-5, 0, 0, 4},     {89, 89, 0, 0},
  };
  for (const Step& s : steps) {
    const uint64_t before = viewport.CacheRenderCount();
    viewport.SetScrollY(s.scrollTo);
    EXPECT_EQ(viewport.ScrollY(), s.scrollY) << s.scrollTo;
    EXPECT_EQ(viewport.TopPage(), s.topPage) << s.scrollTo;
    EXPECT_EQ(viewport.CacheRenderCount() - before, s.renders) << s.scrollTo;
    EXPECT_TRUE(SlotsShowTheirPages(viewport)) << s.scrollTo;
  }
}

// A bookmark opened over its book jumps while the window already shows pages.
TEST_F(PageCache, AJumpToAReadingPositionMovesTheCacheWithIt) {
  viewport.SetViewSize(120, 200);
  struct Jump {
    int32_t position;  // "line 0" to "line 9" hold 6 characters, later lines 7
    int32_t scrollY;
    int32_t topPage;
  };
  const Jump jumps[] = {
      {158, 270, 3},          // line 24, the top of page 3: beyond the cached pages
      {48, 90, 1},            // line 8, back up by less than the cache holds
      {60 + 69 * 7, 700, 7},  // line 79 on the last page: clamped to the document's end minus the window
      {0, 0, 0},
  };
  for (const Jump& j : jumps) {
    viewport.ScrollToReadingPosition(j.position);
    EXPECT_EQ(viewport.ScrollY(), j.scrollY) << j.position;
    EXPECT_EQ(viewport.TopPage(), j.topPage) << j.position;
    EXPECT_TRUE(SlotsShowTheirPages(viewport)) << j.position;
  }
}

TEST_F(PageCache, SlotsPastTheLastPageHoldTheBareBackground) {
  const TextDocument shortDoc = MakeDocument(u"one page");
  Show(shortDoc, SmallPages());
  viewport.SetViewSize(120, 400);  // a window taller than the whole document
  ASSERT_EQ(viewport.PageCacheCount(), 6);
  CRvBmp32 background(100, 80);
  viewport.Snapshot().renderer->ClearPage(background);
  EXPECT_FALSE(SamePixels(*viewport.CachedPage(0), background));
  for (int32_t slot = 1; slot < 6; ++slot) EXPECT_TRUE(SamePixels(*viewport.CachedPage(slot), background)) << slot;
}

TEST_F(PageCache, HorizontalScrollStaysWithinThePage) {
  struct Case {
    int32_t viewWidth, start, dx, expected;
  };
  const Case cases[] = {
      {60, 0, 25, 25}, {60, 25, 100, 40}, {60, 25, -30, 0}, {120, 0, 25, 0},  // wider than the page: none
  };
  for (const Case& c : cases) {
    viewport.SetViewSize(c.viewWidth, 200);
    viewport.SetScrollX(c.start);
    viewport.ScrollXBy(c.dx);
    EXPECT_EQ(viewport.ScrollX(), c.expected) << c.viewWidth << " " << c.start << " " << c.dx;
  }
}

TEST_F(PageCache, NothingWithoutADocument) {
  PageViewport empty;
  empty.SetViewSize(120, 200);
  EXPECT_EQ(empty.PageCacheCount(), 0);
  MemoryPaintTarget target(50, 50, 0x123456);
  empty.Paint(target, TextSelection{});
  EXPECT_EQ(target.At(10, 10), 0x123456u);
}

TEST_F(PageCache, PaintShowsPagesGapsAndTheAreaRightOfThem) {
  // Pages without text show their grey background; a sentinel marks what Paint leaves untouched.
  std::u16string breaks;
  for (int i = 0; i < 20; ++i) breaks += u"\r\n";
  const TextDocument blank = MakeDocument(breaks);
  Show(blank, SmallPages());
  ASSERT_EQ(Layout().Pages().size(), 3u);
  viewport.SetViewSize(130, 200);
  viewport.SetScrollY(50);
  MemoryPaintTarget target(130, 200, 0x123456);
  viewport.Paint(target, selection);
  const uint32_t grey = 0x808080, white = 0xFFFFFF;
  // Slot 0 (page 0) starts 50 rows above the window: rows 0-29, gap 30-39, page 1 40-119, gap 120-129, page 2
  // from 130.
  struct Probe {
    int x, y;
    uint32_t colour;
  };
  const Probe probes[] = {{0, 0, grey},    {99, 29, grey},   {50, 30, white}, {50, 39, white}, {0, 40, grey},
                          {99, 119, grey}, {50, 125, white}, {0, 130, grey},  {100, 0, white}, {129, 199, white}};
  for (const Probe& p : probes) EXPECT_EQ(target.At(p.x, p.y), p.colour) << p.x << ", " << p.y;

  // Scrolled right in a narrow window: pages move left, no area right of them.
  viewport.SetViewSize(60, 200);
  viewport.SetScrollX(25);
  MemoryPaintTarget narrow(60, 200, 0x123456);
  viewport.Paint(narrow, selection);
  EXPECT_EQ(narrow.At(59, 0), grey);
  EXPECT_EQ(narrow.At(59, 35), white);
}

TEST_F(PageCache, PaintInvertsTheSelection) {
  // Select "ine 1" of the second line through the keys: from its index 1 to index 6.
  const TextDocument text = MakeDocument(u"line 0\r\nline 1\r\nline 2");
  Theme theme = PlainTheme(200, 100, u"DejaVu Sans Mono", 20);
  theme.m_marginLeft = 10;
  theme.m_marginTop = 5;
  Show(text, theme);
  viewport.SetViewSize(200, 100);
  MemoryPaintTarget plain(200, 100);
  viewport.Paint(plain, selection);

  selection.SetCaret(TextPos{0, 1, 1});
  for (int i = 0; i < 5; ++i) selection.Move(Layout(), CaretMove::Right, true);
  ASSERT_EQ(*selection.SelectedText(Layout()), u"ine 1");
  MemoryPaintTarget selected(200, 100);
  viewport.Paint(selected, selection);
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
  viewport.SetViewSize(120, 200);
  viewport.SetScrollY(200);
  selection.SetCaret(TextPos{2, 17, 1});
  selection.Move(Layout(), CaretMove::Down, true);
  const TextPos start = selection.SelStart(), end = selection.SelEnd(), caret = selection.Caret();
  ASSERT_TRUE(selection.HasSelection(Layout()));
  const uint64_t renders = viewport.CacheRenderCount();

  Theme recoloured = SmallPages();
  recoloured.m_textColor = ThemeColor{0, 200, 0, 255};
  recoloured.m_backColor = ThemeColor{250, 250, 250, 0};
  Apply(recoloured);
  EXPECT_EQ(viewport.ScrollY(), 200);
  EXPECT_EQ(viewport.TopPage(), 2);
  EXPECT_EQ(selection.SelStart(), start);
  EXPECT_EQ(selection.SelEnd(), end);
  EXPECT_EQ(selection.Caret(), caret);
  EXPECT_EQ(viewport.CacheRenderCount() - renders, 4u);
  EXPECT_TRUE(SlotsShowTheirPages(viewport));
  EXPECT_EQ(PagePixel(*viewport.CachedPage(0), 99, 79), 0x00FAFAFAu);
}

TEST_F(PageCache, FontSizeChangeKeepsTheReadingPosition) {
  viewport.SetViewSize(120, 200);
  viewport.SetScrollY(3 * 90 + 20);  // page 3, its third line at the top: "line 26"
  const int32_t position = viewport.ReadingPosition();
  ASSERT_EQ(position, 10 * 6 + 16 * 7);  // "line 0" ... "line 9" are 6 long, the rest 7; breaks do not count

  Theme bigger = SmallPages();
  bigger.m_fontSize = 20;  // four lines a page
  Apply(bigger);
  EXPECT_EQ(viewport.PageCacheCount(), 0) << "a new layout drops the cache until the window sizes it";
  EXPECT_EQ(viewport.ReadingPosition(), position);
  EXPECT_EQ(viewport.TopPage(), 26 / 4);
  viewport.SetViewSize(120, 200);
  EXPECT_TRUE(SlotsShowTheirPages(viewport));
}

}  // namespace
}  // namespace folivra
