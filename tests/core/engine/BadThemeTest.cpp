// Themes whose numbers no editor would allow (a damaged settings value, a number typed without range check): the
// engine lays out, renders, scrolls, selects and paints without overflowing a length or allocating for rows no
// page has. Build with -fsanitize=undefined to see every overflow as a failure.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/PageViewport.h"
#include "platform/MemoryPaintTarget.h"
#include "support/TestFonts.h"

namespace folivra {
namespace {

using folivra::testing::TestFonts;

// The base from which the cases depart by one change or a few. Ruled lines and a page number are
// switched on so that rendering has them to draw as well. Margins of 10 leave 280 by 180 pixels
// for text.
Theme Ordinary() {
  Theme t;
  InitTheme(t);
  SetThemeFont(TestFonts(), t, u"DejaVu Sans", 14, 0);
  t.m_pageWidth = 300;
  t.m_pageHeight = 200;
  t.m_marginLeft = t.m_marginTop = t.m_marginRight = t.m_marginBottom = 10;
  t.m_pageNumberPos = PageNumberCorner::RightBottom;
  SetThemeLines(t, kOne, {0, 0, 0, 255});
  return t;
}

TEST(BadTheme, AbsurdNumbersNeitherOverflowNorExhaustMemory) {
  // Just below INT64_MAX, which is about 9.223e18: doubling it or multiplying it by a pixel size
  // no longer fits int64_t, while its negation still does.
  constexpr int64_t kHugeFixed = int64_t{9200000000000000000};
  const struct {
    const char* what;
    std::function<void(Theme&)> change;
  } cases[] = {
      {"font size INT32_MIN", [](Theme& t) { t.m_fontSize = INT32_MIN; }},
      {"font size -1", [](Theme& t) { t.m_fontSize = -1; }},
      {"font size INT32_MAX", [](Theme& t) { t.m_fontSize = INT32_MAX; }},
      {"font size 100000", [](Theme& t) { t.m_fontSize = 100000; }},
      {"page INT32_MAX x INT32_MAX", [](Theme& t) { t.m_pageWidth = t.m_pageHeight = INT32_MAX; }},
      {"page INT32_MIN x -5", [](Theme& t) { t.m_pageWidth = INT32_MIN, t.m_pageHeight = -5; }},
      {"page 0 x 0", [](Theme& t) { t.m_pageWidth = t.m_pageHeight = 0; }},
      {"page gap INT32_MAX", [](Theme& t) { t.m_pageGap = INT32_MAX; }},
      {"page gap INT32_MIN", [](Theme& t) { t.m_pageGap = INT32_MIN; }},
      {"margins INT32_MAX", [](Theme& t) { t.m_marginLeft = t.m_marginTop = INT32_MAX; }},
      {"margins INT32_MIN", [](Theme& t) { t.m_marginRight = t.m_marginBottom = INT32_MIN; }},
      {"tab width INT32_MAX", [](Theme& t) { t.m_tabWidth = INT32_MAX; }},
      {"tab width INT32_MIN", [](Theme& t) { t.m_tabWidth = INT32_MIN; }},
      {"horizontal scale huge", [=](Theme& t) { t.m_horzScale = kHugeFixed; }},
      {"horizontal scale very negative", [=](Theme& t) { t.m_horzScale = -kHugeFixed; }},
      {"line spacing huge", [=](Theme& t) { t.m_lineSpacing = kHugeFixed; }},
      {"line spacing very negative", [=](Theme& t) { t.m_lineSpacing = -kHugeFixed; }},
      {"line spacing -1", [](Theme& t) { t.m_lineSpacing = -kOne; }},
      {"ruled line width huge", [=](Theme& t) { t.m_lineWidth = kHugeFixed; }},
      {"everything at once",
       [=](Theme& t) {
         // Numbers that do no harm alone can still overflow once they are multiplied or added,
         // such as a font size by a line spacing, so several are set together.
         t.m_fontSize = INT32_MAX;
         t.m_horzScale = t.m_lineSpacing = t.m_lineWidth = kHugeFixed;
         t.m_tabWidth = INT32_MAX;
         t.m_pageGap = INT32_MAX;
         t.m_marginTop = INT32_MIN;
         t.m_pageNumberPos = PageNumberCorner::LeftTop;
       }},
  };
  std::u16string text;
  // Tabs, Latin words and ideographs get their widths in different ways, so the line mixes them.
  // CR LF is one break and the LF after it another, which leaves a blank line behind the text of
  // each round.
  for (int i = 0; i < 40; ++i) text += u"\tWords, tabs\tand \u4e2d\u6587 in a line that goes on for a while.\r\n\n";
  TextDocument document;
  document.text = text;
  document.textId = 88001;
  size_t expectedUnits = 0;
  // Line offsets count code units without CR and LF, so the expected end is counted the same way.
  for (char16_t c : text) expectedUnits += c != u'\r' && c != u'\n';

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Theme theme = Ordinary();
    c.change(theme);
    const PageSnapshot snapshot = MakeSnapshot(document, theme);
    const PageLayout& layout = *snapshot.layout;
    // The theme the renderer works with, not the one passed in: a page height of -5 has to show up
    // here as zero or more.
    const Theme& applied = snapshot.renderer->AppliedTheme();
    EXPECT_GE(applied.m_pageWidth, 0);
    EXPECT_GE(applied.m_pageHeight, 0);
    EXPECT_GT(layout.PageStride(), -1);
    EXPECT_GE(layout.DocHeight(), 0);

    // Calling back() on an empty list is undefined, so the test ends here if there are no lines.
    ASSERT_FALSE(layout.Lines().empty());
    const Line& last = layout.Lines().back();
    EXPECT_EQ(last.textStart + last.textLength, expectedUnits) << "every character laid out once";

    // A page bitmap as large as the page, unless the page could never be drawn.
    CRvBmp32 page(applied.m_pageWidth, applied.m_pageHeight);
    RvRaster raster;
    const int32_t pages = static_cast<int32_t>(layout.Pages().size());
    // First, middle and last page; a book of one page gives index 0 three times. The bitmap is
    // reused, hence the clearing before each page is drawn.
    for (int32_t index : {0, pages / 2, pages - 1}) {
      snapshot.renderer->ClearPage(page);
      snapshot.renderer->RenderPage(layout, index, raster, page);
    }
    PageViewport viewport;
    viewport.Open(snapshot);
    TextSelection selection;
    selection.Reset(layout);
    viewport.SetViewSize(320, 480);
    // Painting from the middle of the document, scrolled sideways too, brings large page offsets
    // into the arithmetic, which a view at the origin would not.
    viewport.SetScrollY(viewport.DocHeight() / 2);
    viewport.ScrollXBy(1000);
    MemoryPaintTarget screen(320, 480);
    viewport.Paint(screen, selection);
    // Dragging works in document coordinates, so the scroll offsets are added to the view's own.
    // In the 320 by 480 view the drag runs from (5, 5) to (300, 400).
    const PixelPoint from{5 + viewport.ScrollX(), 5 + viewport.ScrollY()};
    selection.DragSelect(layout, from, PixelPoint{from.x + 295, from.y + 395});
    selection.Move(layout, CaretMove::Down, true);
    selection.Move(layout, CaretMove::End, true);
    viewport.Paint(screen, selection);
    (void)selection.SelectedText(layout);
    (void)selection.CaretPagePos(layout);
    viewport.ScrollToReadingPosition(viewport.ReadingPosition());
    // Starts from the absurd snapshot on purpose: the sound theme's width of 300 must come through
    // with nothing kept from the theme before it.
    viewport.Replace(ApplyTheme(viewport.Snapshot(), document, Ordinary()));
    EXPECT_EQ(viewport.Snapshot().renderer->AppliedTheme().m_pageWidth, 300)
        << "a sound theme applies after an absurd one";
  }
}

// Values an editor could store are laid out as they are, not pulled into the sane ranges.
TEST(BadTheme, OrdinaryValuesAreAppliedUnchanged) {
  Theme theme = Ordinary();
  theme.m_fontSize = 999;
  theme.m_pageWidth = 20000;
  theme.m_pageHeight = 12000;
  theme.m_pageGap = 300;
  // Two and a half in fixed point; multiplying before dividing keeps the half.
  theme.m_horzScale = 5 * kOne / 2;
  theme.m_lineSpacing = 3 * kOne;
  theme.m_tabWidth = 40;
  TextDocument document;
  document.text = u"x";
  document.textId = 88002;
  const std::shared_ptr<const PageLayout> layout = Layout(document, theme);
  const Theme& applied = layout->AppliedTheme();
  EXPECT_EQ(applied.m_fontSize, 999);
  EXPECT_EQ(applied.m_pageWidth, 20000);
  EXPECT_EQ(applied.m_pageHeight, 12000);
  EXPECT_EQ(applied.m_pageGap, 300);
  EXPECT_EQ(applied.m_horzScale, 5 * kOne / 2);
  EXPECT_EQ(applied.m_lineSpacing, 3 * kOne);
  EXPECT_EQ(applied.m_tabWidth, 40);
  // The stride is page height plus gap: 12000 + 300.
  EXPECT_EQ(layout->PageStride(), 12300);
}

}  // namespace
}  // namespace folivra
