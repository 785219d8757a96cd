// Books and themes that are valid but odd must not make layout or drawing take time or memory in proportion to
// a paragraph or a book: a line holds a bounded number of code units, a page a bounded number of lines, and
// drawing a page takes memory in proportion to the page.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "EngineTestSupport.h"
#include "engine/PageSnapshot.h"
#include "support/AllocationCounter.h"

namespace folivra {
namespace {

using testing::AllocationPeak;
using testing::MakeDocument;
using testing::TestFonts;

Theme Plain() {
  Theme t;
  InitTheme(t);
  SetThemeFont(TestFonts(), t, u"DejaVu Sans", 20, 0);
  t.m_pageWidth = 400;
  t.m_pageHeight = 300;
  t.m_marginLeft = t.m_marginTop = t.m_marginRight = t.m_marginBottom = 10;
  return t;
}

std::u16string Words(size_t units, bool breaks) {
  std::u16string text;
  while (text.size() < units) text += breaks && text.size() % 61 == 0 ? u"line\n" : u"some words ";
  return text;
}

TEST(Bounds, OddBooksAndThemesKeepLinesPagesAndDrawingMemoryBounded) {
  constexpr size_t kUnits = 400000;
  const struct {
    const char* what;
    std::u16string text;
    std::function<void(Theme&)> change;
  } cases[] = {
      // One base letter and a paragraph of combining acute accents, which take no room.
      {"combining marks", u"a" + std::u16string(kUnits, u'\u0301'), [](Theme&) {}},
      {"horizontal scale 0", Words(kUnits, false), [](Theme& t) { t.m_horzScale = 0; }},
      {"line spacing 0", Words(kUnits, true), [](Theme& t) { t.m_lineSpacing = 0; }},
      {"font size 0", Words(kUnits, true), [](Theme& t) { t.m_fontSize = 0; }},
      {"negative line spacing", Words(kUnits, true), [](Theme& t) { t.m_lineSpacing = -kOne; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Theme theme = Plain();
    c.change(theme);
    const TextDocument document = MakeDocument(c.text);
    const AllocationPeak layoutPeak;
    const PageSnapshot snapshot = MakeSnapshot(document, theme);
    const PageLayout& layout = *snapshot.layout;
    // The line text and the lines (capacity included, as a limit on address space counts it): a few times the
    // text.
    EXPECT_LT(layoutPeak.Bytes(), 8 * 2 * c.text.size() + (size_t{4} << 20));

    size_t longest = 0;
    for (const Line& line : layout.Lines()) longest = std::max<size_t>(longest, line.textLength);
    EXPECT_LE(longest, static_cast<size_t>(kMaxLineUnits));
    for (const Page& page : layout.Pages()) {
      // At least a pixel from line to line.
      EXPECT_LE(page.lineCount, theme.m_pageHeight) << "a page holds a bounded number of lines";
    }
    EXPECT_GT(layout.Pages().size(), 1u);

    CRvBmp32 page(theme.m_pageWidth, theme.m_pageHeight);
    RvRaster raster;
    snapshot.renderer->ClearPage(page);
    const AllocationPeak renderPeak;
    snapshot.renderer->RenderPage(layout, 0, raster, page);
    EXPECT_LT(renderPeak.Bytes(), size_t{24} << 20) << "drawing a page is bounded by the page, not the text";
  }
}

// Every line break is a line: a book of blank lines takes four bytes a line, with the room reserved for its text
// (two bytes a unit) and its pages about eight, not a record of 32 bytes and more.
TEST(Bounds, ABookOfBlankLinesLaysOutInAFewBytesALine) {
  constexpr size_t kBreaks = 1000000;
  const TextDocument document = MakeDocument(std::u16string(kBreaks, u'\n'));
  const AllocationPeak peak;
  const std::shared_ptr<const PageLayout> layout = Layout(document, Plain());
  EXPECT_EQ(layout->Lines().size(), kBreaks);
  EXPECT_LE(peak.Bytes(), 9 * kBreaks + (size_t{1} << 20));
  const Line last = layout->Lines().back();
  EXPECT_EQ(last.textLength, 0u);
  EXPECT_EQ(last.flags, kLineEndsParagraph);
  EXPECT_EQ(last.page, static_cast<int32_t>(layout->Pages().size()) - 1);
}

// The bound cuts only lines that no page could show: a long word in an ordinary theme breaks at the edge as ever.
TEST(Bounds, OrdinaryLinesAreNotCut) {
  const TextDocument document = MakeDocument(std::u16string(20000, u'x') + u"\n" + Words(5000, false));
  const PageSnapshot snapshot = MakeSnapshot(document, Plain());
  const auto& lines = snapshot.layout->Lines();
  ASSERT_GT(lines.size(), 2u);
  // 380 pixels of text: every full line of x (the first is indented) is cut at the edge, far below the bound.
  EXPECT_LT(lines[1].textLength, 100u);
  EXPECT_EQ(lines[1].textLength, lines[2].textLength);
}

}  // namespace
}  // namespace folivra
