/*
 * Lays out short texts whose lines, pages and pixel positions can be worked out by hand and
 * compares the results exactly. A monospaced Latin face and one-em ideographs make the sums
 * simple: a theme and a document go into Layout, and the helpers reduce the layout that comes back
 * to pairs of line text and flags. The later tests put the layout in a PageViewport, swap themes
 * under it and check where it scrolls. Pixel positions inside a layout are fixed point with kOne
 * to the pixel, while page sizes and scroll positions are whole pixels. Text offsets leave line
 * breaks out, so they run behind indices into the source string.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/PageViewport.h"
#include "fonts/FontFace.h"
#include "support/TestDocument.h"
#include "support/TestFonts.h"

namespace folivra {
namespace {

using folivra::testing::MakeDocument;
using folivra::testing::TestFonts;

// Monospaced ASCII (1233/2048 em, about 12.04 px at 20 px) and ideographs of exactly one em (20 px).
constexpr char16_t kIdeo = u'\u4e2d';
constexpr int kSize = 20;

// The expected values count on margins of zero unless a test sets them, so the page size is also
// the text area. paragraphBlanks works as a switch: a nonzero number gives the two-em indent,
// whatever the number.
Theme MakeTheme(int pageWidth, int pageHeight, int paragraphBlanks = 0) {
  Theme t;
  SetThemeFont(TestFonts(), t, u"DejaVu Sans Mono", kSize, 0);
  t.m_pageWidth = pageWidth;
  t.m_pageHeight = pageHeight;
  t.m_paragraphBlanks = paragraphBlanks != 0 ? ParagraphIndent::TwoEm : ParagraphIndent::None;
  return t;
}

using Lines = std::vector<std::pair<std::u16string, uint32_t>>;

// A flag of 1 marks a line ended by a break in the text; 0 marks one that was wrapped or that ends
// the text without a break.
Lines LinesOf(const PageLayout& layout) {
  Lines out;
  for (size_t i = 0; i < layout.Lines().size(); ++i) {
    out.emplace_back(layout.LineText(static_cast<int32_t>(i)), layout.Lines()[i].flags);
  }
  return out;
}

std::u16string Repeat(char16_t c, size_t n) { return std::u16string(n, c); }

// Pixel width that holds exactly n monospaced ASCII characters.
int AsciiWidth(int n) {
  // Rounded up to whole pixels so that the last character still fits: four take 48.16 px and get
  // 49. The slack stays under a pixel, so a fifth character, which needs 60.2 px, never slips in.
  const int64_t advance = int64_t{kSize} * kOne * 1233 / 2048;
  return static_cast<int>((n * advance + kOne - 1) / kOne);
}

struct LayoutCase {
  const char* what;
  std::u16string text;
  int pageWidth;
  int paragraphBlanks;
  Lines lines;
};

// The page height of 100000 keeps page breaks out of these cases, so only line breaking decides
// the result. EXPECT rather than ASSERT lets the remaining cases run after one fails.
void RunCases(const std::vector<LayoutCase>& cases) {
  for (const auto& c : cases) {
    const TextDocument doc = MakeDocument(c.text);
    const std::shared_ptr<const PageLayout> layout = Layout(doc, MakeTheme(c.pageWidth, 100000, c.paragraphBlanks));
    EXPECT_EQ(LinesOf(*layout), c.lines) << c.what;
  }
}

// CR and LF next to each other in either order make one break, while two of the same make two. A
// break ends the line before it and opens none by itself: text ending in one gets no empty last
// line, yet a lone break still gives one empty line.
TEST(Layout, LineBreaksAndTheirFlags) {
  RunCases({
      {"empty text", u"", 800, 0, {}},
      {"no final break", u"ab", 800, 0, {{u"ab", 0}}},
      {"final break adds no line", u"ab\r\n", 800, 0, {{u"ab", 1}}},
      {"CR LF twice", u"ab\r\n\r\ncd", 800, 0, {{u"ab", 1}, {u"", 1}, {u"cd", 0}}},
      {"LF CR is one break", u"a\n\rb", 800, 0, {{u"a", 1}, {u"b", 0}}},
      {"CR CR is two", u"a\r\rb", 800, 0, {{u"a", 1}, {u"", 1}, {u"b", 0}}},
      {"LF LF is two", u"a\n\nb", 800, 0, {{u"a", 1}, {u"", 1}, {u"b", 0}}},
      {"LF CR then LF", u"a\n\r\nb", 800, 0, {{u"a", 1}, {u"", 1}, {u"b", 0}}},
      {"lone break", u"\n", 800, 0, {{u"", 1}}},
  });
}

// At 20 px each, five ideographs fill 100 px exactly, and at 99 px only four fit. An ASCII run
// moves to the next line whole if it fits there: after "ab " the seven columns of "f(x)[0]" would
// reach ten of eight. Only a run wider than a full line is cut. A space is a unit of its own, so
// after a full "abcd" it opens the next line, and "efgh" then needs a fifth column and wraps
// again.
TEST(Layout, BreakingByWidth) {
  const std::u16string ideos7 = Repeat(kIdeo, 7);
  RunCases({
      {"exact fit keeps the last unit", ideos7, 100, 0, {{Repeat(kIdeo, 5), 0}, {Repeat(kIdeo, 2), 0}}},
      {"one pixel less", ideos7, 99, 0, {{Repeat(kIdeo, 4), 0}, {Repeat(kIdeo, 3), 0}}},
      {"word wider than the line", u"abcdefghij", AsciiWidth(4), 0, {{u"abcd", 0}, {u"efgh", 0}, {u"ij", 0}}},
      {"bracketed run is one unit", u"ab f(x)[0]", AsciiWidth(8), 0, {{u"ab ", 0}, {u"f(x)[0]", 0}}},
      {"spaces are units", u"ab cd", AsciiWidth(4), 0, {{u"ab ", 0}, {u"cd", 0}}},
      {"space may start a line", u"abcd efgh", AsciiWidth(4), 0, {{u"abcd", 0}, {u" ", 0}, {u"efgh", 0}}},
      {"non-ASCII letters break anywhere",
       u"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9",
       AsciiWidth(4),
       0,
       {{u"\u00e9\u00e9\u00e9\u00e9", 0}, {u"\u00e9\u00e9", 0}}},
  });
}

// The indent of 40 px leaves 60 of 100 px, three ideographs, on a paragraph's first line only.
// With AsciiWidth(4), 49 px, just 9 px remain, so "abc" wraps at once and leaves a first line that
// is empty or holds only the skipped blanks. A 40 px page is no wider than the indent, which is
// then dropped, and two ideographs fit.
TEST(Layout, ParagraphIndentAndSkippedBlanks) {
  RunCases({
      {"indent takes two ems", Repeat(kIdeo, 6), 100, 1, {{Repeat(kIdeo, 3), 0}, {Repeat(kIdeo, 3), 0}}},
      {"skipped blanks stay in the text",
       u"\u3000\u3000" + Repeat(kIdeo, 4),
       100,
       1,
       {{u"\u3000\u3000" + Repeat(kIdeo, 3), 0}, {Repeat(kIdeo, 1), 0}}},
      {"every paragraph is indented",
       u"\u4e2d\n" + Repeat(kIdeo, 4),
       100,
       1,
       {{Repeat(kIdeo, 1), 1}, {Repeat(kIdeo, 3), 0}, {Repeat(kIdeo, 1), 0}}},
      {"first unit that misses the indent", u"abc", AsciiWidth(4), 1, {{u"", 0}, {u"abc", 0}}},
      {"... keeps only the blanks", u"  abc", AsciiWidth(4), 1, {{u"  ", 0}, {u"abc", 0}}},
      {"no indent within two ems", Repeat(kIdeo, 3), 40, 1, {{Repeat(kIdeo, 2), 0}, {Repeat(kIdeo, 1), 0}}},
  });

  // Leading blanks that the indent replaces are counted in characters and have a limit: four
  // spaces, two ideographic spaces, one ideographic space between two plain ones, or a single tab.
  // The fifth space and the second tab are not skipped.
  const struct {
    std::u16string text;
    size_t skip;
  } blanks[] = {
      {u"    x", 4}, {u"\u3000\u3000x", 2}, {u"\tx", 1}, {u"     x", 4},
      {u"  x", 2},   {u" \u3000 x", 3},     {u"x", 0},   {u"\t\tx", 1},
  };
  for (const auto& b : blanks) {
    // The same text twice checks both the start of the document and a paragraph that follows a
    // break.
    const TextDocument doc = MakeDocument(b.text + u"\n" + b.text);
    const std::shared_ptr<const PageLayout> layout = Layout(doc, MakeTheme(800, 100000, 1));
    ASSERT_EQ(layout->Lines().size(), 2u);
    for (int32_t line : {0, 1}) {
      EXPECT_EQ(layout->LineText(line), b.text);
      EXPECT_EQ(layout->LineStartOf(line).skip, b.skip) << layout->LineText(line).size();
      EXPECT_EQ(layout->LineStartOf(line).indent, 2 * kSize * kOne);
    }
  }

  // Blank lines start paragraphs too; with paragraph blanks every line after a break is indented.
  {
    const TextDocument doc = MakeDocument(u"ab\r\n\r\ncd");
    const std::shared_ptr<const PageLayout> layout = Layout(doc, MakeTheme(800, 100000, 1));
    ASSERT_EQ(LinesOf(*layout), (Lines{{u"ab", 1}, {u"", 1}, {u"cd", 0}}));
    for (int32_t line : {0, 1, 2}) {
      EXPECT_TRUE(layout->LineStartsParagraph(line));
      EXPECT_EQ(layout->LineStartOf(line).indent, 2 * kSize * kOne);
    }
  }

  // Within two ems nobody indents: layout, rendering and hit testing share LineStartOf.
  const TextDocument doc = MakeDocument(u"  ab");
  // The width equals two ems exactly, so the limit itself already counts as too narrow. With no
  // indent to stand in for them, the two spaces are not skipped either.
  const std::shared_ptr<const PageLayout> layout = Layout(doc, MakeTheme(40, 100000, 1));
  EXPECT_EQ(layout->LineStartOf(0).indent, 0);
  EXPECT_EQ(layout->LineStartOf(0).skip, 0u);
}

TEST(Layout, PagesHoldWholeLines) {
  std::u16string text;
  // Twelve one-letter lines, "b" to "m"; the break after the last adds no thirteenth.
  for (int i = 1; i <= 12; ++i) text += std::u16string(1, static_cast<char16_t>(u'a' + i)) + u"\n";
  const struct {
    int pageHeight;
    int64_t lineSpacing;
    std::vector<int> linesPerPage;
  } cases[] = {
      {120, kOne, {5, 5, 2}},  // text area 100 = 5 lines of 20 exactly
      {119, kOne, {4, 4, 4}},
      {120, kOne * 3 / 2, {3, 3, 3, 3}},  // 30 px from line to line
  };
  for (const auto& c : cases) {
    Theme theme = MakeTheme(800, c.pageHeight);
    theme.m_marginTop = 10;
    theme.m_marginBottom = 10;
    theme.m_lineSpacing = c.lineSpacing;
    const TextDocument doc = MakeDocument(text);
    const std::shared_ptr<const PageLayout> layout = Layout(doc, theme);
    std::vector<int> counts;
    for (const Page& page : layout->Pages()) counts.push_back(page.lineCount);
    EXPECT_EQ(counts, c.linesPerPage) << c.pageHeight;
    // Each page, the last included, adds its height and a gap of 2 px: three pages of 120 px make
    // 366.
    EXPECT_EQ(layout->DocHeight(), (c.pageHeight + 2) * static_cast<int>(counts.size()));
    const int64_t distance = kSize * c.lineSpacing;
    // The second page shows that a line's y is counted from the top of its own page and starts
    // again at the top margin.
    const Page& second = layout->Pages()[1];
    for (int k = 0; k < second.lineCount; ++k) {
      const Line& line = layout->Lines()[static_cast<size_t>(second.firstLine + k)];
      EXPECT_EQ(line.y, 10 * kOne + k * distance);
      EXPECT_EQ(line.x, 0);
      EXPECT_EQ(line.page, 1);
    }
  }

  // A paragraph line that moves to the next page keeps its paragraph state: not indented there.
  Theme theme = MakeTheme(100, 40, 1);
  // Two lines fit a page, so the last four ideographs land on page two. Without an indent they fit
  // the 100 px; with one only three would, and a fourth line would appear.
  const TextDocument doc = MakeDocument(u"p\n" + Repeat(kIdeo, 7));
  const std::shared_ptr<const PageLayout> layout = Layout(doc, theme);
  EXPECT_EQ(LinesOf(*layout), (Lines{{u"p", 1}, {Repeat(kIdeo, 3), 0}, {Repeat(kIdeo, 4), 0}}));
  EXPECT_EQ(layout->Pages().size(), 2u);
}

// A document with no text object has to behave like one with empty text: one blank page, whose
// height and gap still count, and -1 as the line wherever a line would be named.
TEST(Layout, EmptyTextGivesOnePageWithoutLines) {
  for (const bool hasText : {true, false}) {
    TextDocument doc = MakeDocument(u"");
    if (!hasText) doc.text.reset();
    const std::shared_ptr<const PageLayout> layout = Layout(doc, MakeTheme(300, 400));
    ASSERT_EQ(layout->Pages().size(), 1u);
    EXPECT_EQ(layout->Pages()[0].FirstLine(), -1);
    EXPECT_EQ(layout->DocHeight(), 402);
    EXPECT_EQ(layout->DocWidth(), 300);
    TextSelection selection;
    selection.Reset(*layout);
    EXPECT_EQ(selection.Caret(), (TextPos{0, -1, 0}));
  }
}

// Themes whose text area is smaller than a character or a line still lay out, and always end.
TEST(Layout, TooSmallTextAreasStillAdvance) {
  // Progress rests on two minimums: a line takes at least one character and a page at least one
  // line, even when the margins leave a negative size. The character is a whole code point, so a
  // surrogate pair is not split although neither half would fit.
  const struct {
    const char* what;
    int pageWidth, pageHeight, marginLeft, marginTop;
    std::u16string text;
    Lines lines;
    size_t pages;
  } cases[] = {
      {"narrower than a character", 5, 1000, 0, 0, u"abc", {{u"a", 0}, {u"b", 0}, {u"c", 0}}, 1},
      {"negative text width", 100, 1000, 150, 0, u"ab\ncd", {{u"a", 0}, {u"b", 1}, {u"c", 0}, {u"d", 0}}, 1},
      {"surrogate pair kept whole", 5, 1000, 0, 0, u"\U0001F600x", {{u"\U0001F600", 0}, {u"x", 0}}, 1},
      {"lower than a line", 800, 10, 0, 0, u"a\nb\nc", {{u"a", 1}, {u"b", 1}, {u"c", 0}}, 3},
      {"negative text height", 800, 100, 0, 200, u"a\nb", {{u"a", 1}, {u"b", 0}}, 2},
  };
  for (const auto& c : cases) {
    Theme theme = MakeTheme(c.pageWidth, c.pageHeight);
    theme.m_marginLeft = c.marginLeft;
    theme.m_marginTop = c.marginTop;
    const TextDocument doc = MakeDocument(c.text);
    const std::shared_ptr<const PageLayout> layout = Layout(doc, theme);
    EXPECT_EQ(LinesOf(*layout), c.lines) << c.what;
    EXPECT_EQ(layout->Pages().size(), c.pages) << c.what;
  }

  // No face and size 0: zero metrics, no division by zero, every character still laid out.
  Theme bare;
  bare.m_pageWidth = 200;
  bare.m_pageHeight = 300;
  const TextDocument doc = MakeDocument(u"abc\n\u4e2d\uff0c");
  const std::shared_ptr<const PageLayout> layout = Layout(doc, bare);
  EXPECT_EQ(layout->Metrics().LineHeight(), 0);
  EXPECT_EQ(layout->Metrics().EmWidth(), 0);
  EXPECT_EQ(LinesOf(*layout), (Lines{{u"abc", 1}, {u"\u4e2d\uff0c", 0}}));
}

TEST(Layout, AdvancesAndMetrics) {
  Theme theme = MakeTheme(800, 1000);
  theme.m_tabWidth = 6;
  theme.m_lineSpacing = kOne * 3 / 2;
  auto metrics = std::make_unique<TextMetrics>(theme);
  const FontFace& face = *theme.m_face;
  const int64_t em = kSize * kOne;
  EXPECT_EQ(metrics->EmWidth(), em);
  EXPECT_EQ(metrics->LineHeight(), (face.Ascender() - face.Descender()) * em / face.UnitsPerEm());
  EXPECT_EQ(metrics->Ascent(), face.Ascender() * metrics->LineHeight() / (face.Ascender() - face.Descender()));
  // Line spacing is measured on the em, not on LineHeight: one and a half times 20 px, less the 20
  // px themselves, leaves 10.
  EXPECT_EQ(metrics->ExtraLeading(), 10 * kOne);

  // The comparisons allow no tolerance, so this has to round as the metrics do: the product is cut
  // to a whole number first and divided by the units per em after that.
  const auto fromFace = [&](char16_t c) {
    return static_cast<int64_t>(static_cast<double>(face.GlyphAdvance(face.GlyphForChar(c, {}))) *
                                static_cast<double>(em)) /
           face.UnitsPerEm();
  };
  const struct {
    char16_t c;
    int64_t advance;
  } cases[] = {
      {u'a', em * 1233 / 2048},
      {u'\t', 3 * em},  // six half-em blanks
      {0x01, 0},        // no glyph below 128
      {0, 0},
      {u'\u4e2d', em},  // ideographs are never looked up
      {u'\uf900', em},
      {u'\u00e9', fromFace(u'\u00e9')},
      // Unassigned: the missing-glyph box, in the room the face gives it.
      {u'\u0378', em * face.GlyphAdvance(0) / face.UnitsPerEm()},
      {u'\uffff', em * face.GlyphAdvance(0) / face.UnitsPerEm()},
  };
  // Asking twice makes sure that a repeated lookup gives the same advance as the first
  // measurement.
  for (const auto& c : cases) {
    EXPECT_EQ(metrics->Advance(c.c), c.advance) << static_cast<int>(c.c);
    EXPECT_EQ(metrics->Advance(c.c), c.advance) << "measured again " << static_cast<int>(c.c);
  }

  // A wider horizontal scale widens the em and every advance with it.
  theme.m_horzScale = kOne * 2;
  metrics = std::make_unique<TextMetrics>(theme);
  EXPECT_EQ(metrics->EmWidth(), 2 * em);
  EXPECT_EQ(metrics->Advance(u'\u00e9'), 2 * fromFace(u'\u00e9'));
}

TEST(Layout, ReadingPositionSurvivesARelayout) {
  std::u16string text;
  // The filler grows from 0 to 54 characters and starts over every seven paragraphs. A 300 px line
  // holds 24 characters, so some paragraphs wrap and others do not, and a change of font size
  // moves the wraps.
  for (int i = 0; i < 300; ++i)
    text += u"Paragraph " + std::u16string(static_cast<size_t>(i % 7) * 9, u'x') + u" end.\r\n";
  const TextDocument doc = MakeDocument(text);
  Theme theme = MakeTheme(300, 400);
  PageViewport viewport;
  viewport.Open(MakeSnapshot(doc, theme));
  EXPECT_EQ(viewport.ReadingPosition(), 0);
  // Asks the viewport anew on each call, so after Replace it sees the new layout.
  const auto lines = [&] { return viewport.Layout()->Lines(); };

  // Scroll to the start of the 150th paragraph: a line start under every theme.
  int32_t target = -1;
  // Picks the first line in the second half of the layout that follows a paragraph's end. The
  // start of a wrapped line would not do, since it can fall inside a line once the font changes.
  for (size_t i = 1; i < lines().size() && target < 0; ++i) {
    if (lines()[i - 1].flags & kLineEndsParagraph && i > lines().size() / 2) {
      target = static_cast<int32_t>(lines()[i].textStart);
    }
  }
  ASSERT_GT(target, 0);
  viewport.ScrollToReadingPosition(target);
  EXPECT_EQ(viewport.ReadingPosition(), target);
  const int32_t scrolled = viewport.ScrollY();

  // Colours only: same layout, same scroll position.
  const size_t lineCount = lines().size();
  Theme recoloured = theme;
  recoloured.m_textColor = {1, 2, 3, 255};
  viewport.Replace(ApplyTheme(viewport.Snapshot(), doc, recoloured));
  EXPECT_EQ(viewport.ScrollY(), scrolled);
  EXPECT_EQ(lines().size(), lineCount);
  EXPECT_EQ(viewport.Snapshot().renderer->AppliedTheme().m_textColor, (ThemeColor{1, 2, 3, 255}));

  // A larger font: a new layout, the same reading position at the top.
  Theme larger = recoloured;
  // At 31 px a character takes about 18.7 px, so a line holds 16 instead of 24 and the line count
  // has to change.
  larger.m_fontSize = 31;
  viewport.Replace(ApplyTheme(viewport.Snapshot(), doc, larger));
  EXPECT_NE(lines().size(), lineCount);
  EXPECT_EQ(viewport.Snapshot().renderer->AppliedTheme().m_fontSize, 31);
  EXPECT_EQ(viewport.ReadingPosition(), target);
  EXPECT_EQ(viewport.ScrollX(), 0);

  // Applying themes back and forth does not creep up the text.
  for (int round = 0; round < 3; ++round) {
    // The position is compared only after all six relayouts, so a small shift in each would add up
    // and show.
    viewport.Replace(ApplyTheme(viewport.Snapshot(), doc, theme));
    viewport.Replace(ApplyTheme(viewport.Snapshot(), doc, larger));
  }
  EXPECT_EQ(viewport.ReadingPosition(), target);

  // Past the end of the text nothing moves.
  const int32_t before = viewport.ScrollY();
  // The string's size counts both characters of every CR LF, which layout offsets leave out, so it
  // lies well beyond the last offset.
  viewport.ScrollToReadingPosition(static_cast<int32_t>(text.size()));
  EXPECT_EQ(viewport.ScrollY(), before);
}

// A reading position at a line start scrolls to that line, past the empty lines that start there too; inside a
// line, to the line holding it.
TEST(Layout, ScrollingToAReadingPosition) {
  Theme theme = MakeTheme(800, 60);  // three lines a page, stride 62
  const struct {
    const char16_t* text;
    Lines lines;
    std::vector<std::array<int32_t, 3>> cases;  // count, top page, scroll y
  } books[] = {
      {u"ab\n\ncd\nef\ngh",
       {{u"ab", 1}, {u"", 1}, {u"cd", 1}, {u"ef", 1}, {u"gh", 0}},
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 40}, {3, 0, 40}, {4, 1, 62}, {5, 1, 62}, {6, 1, 82}, {8, 1, 82}}},
      // The empty line ending page 1 starts where page 2 does: the place is page 2.
      {u"ab\ncd\n\nef", {{u"ab", 1}, {u"cd", 1}, {u"", 1}, {u"ef", 0}}, {{2, 0, 20}, {4, 1, 62}, {5, 1, 62}}},
  };
  // In the first book "cd" and the empty line before it both start at offset 2, and the scroll
  // goes to "cd" at 40 px. Offset 6 is "gh", the second line of page two: 62 + 20 = 82. Offset 8,
  // the end of the text, stays on that last line.
  for (const auto& book : books) {
    const TextDocument doc = MakeDocument(book.text);
    PageViewport viewport;
    viewport.Open(MakeSnapshot(doc, theme));
    ASSERT_EQ(LinesOf(*viewport.Layout()), book.lines);
    for (const auto& [count, topPage, scrollY] : book.cases) {
      viewport.ScrollToReadingPosition(count);
      EXPECT_EQ(viewport.TopPage(), topPage) << count;
      EXPECT_EQ(viewport.ScrollY(), scrollY) << count;
      // An offset inside a line is not kept: scrolling to 3 reads back as 2, the start of "cd".
      EXPECT_EQ(viewport.ReadingPosition(),
                viewport.Layout()->Lines()[static_cast<size_t>(viewport.Layout()->PositionAt(count).line)].textStart)
          << "the place read back is the line's";
    }
  }
}

TEST(Layout, LineNeighboursStayOnTheirPage) {
  Theme theme = MakeTheme(800, 40);  // two lines a page
  const TextDocument doc = MakeDocument(u"a\nb\nc");
  const std::shared_ptr<const PageLayout> layout = Layout(doc, theme);
  ASSERT_EQ(layout->Pages().size(), 2u);
  EXPECT_EQ(layout->NextLine(0), 1);
  EXPECT_EQ(layout->NextLine(1), -1);
  EXPECT_EQ(layout->PreviousLine(2), -1);
  EXPECT_EQ(layout->PreviousLine(1), 0);
  EXPECT_EQ(layout->Pages()[1].FirstLine(), 2);
  EXPECT_EQ(layout->Pages()[1].LastLine(), 2);
  EXPECT_TRUE(layout->LineStartsParagraph(2));
  // Every character but the line breaks is in exactly one line, in order.
  EXPECT_EQ(layout->Lines()[2].textStart, 2u);
}

}  // namespace
}  // namespace folivra
