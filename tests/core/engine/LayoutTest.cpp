#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ReaderEngine.h"
#include "fonts/FontFace.h"
#include "support/TestFonts.h"

namespace folivra {
namespace {

using folivra::testing::TestFonts;

// Monospaced ASCII (1233/2048 em, about 12.04 px at 20 px) and ideographs of exactly one em (20 px).
constexpr char16_t kIdeo = u'\u4e2d';
constexpr int kSize = 20;

Theme MakeTheme(int pageWidth, int pageHeight, int paragraphBlanks = 0) {
  Theme t;
  SetThemeFont(TestFonts(), t, u"DejaVu Sans Mono", kSize, 0);
  t.m_pageWidth = pageWidth;
  t.m_pageHeight = pageHeight;
  t.m_paragraphBlanks = paragraphBlanks;
  return t;
}

TextDocument MakeDocument(std::u16string text) {
  static uint64_t ids = 1000;
  TextDocument d;
  d.text = std::move(text);
  d.textId = ++ids;
  return d;
}

using Lines = std::vector<std::pair<std::u16string, uint32_t>>;

Lines LinesOf(const ReaderEngine& engine) {
  Lines out;
  for (size_t i = 0; i < engine.Lines().size(); ++i) {
    out.emplace_back(engine.LineText(static_cast<int32_t>(i)), engine.Lines()[i].flags);
  }
  return out;
}

std::u16string Repeat(char16_t c, size_t n) { return std::u16string(n, c); }

// Pixel width that holds exactly n monospaced ASCII characters.
int AsciiWidth(int n) {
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

void RunCases(const std::vector<LayoutCase>& cases) {
  for (const auto& c : cases) {
    ReaderEngine engine;
    const TextDocument doc = MakeDocument(c.text);
    engine.Layout(doc, MakeTheme(c.pageWidth, 100000, c.paragraphBlanks));
    EXPECT_EQ(LinesOf(engine), c.lines) << c.what;
  }
}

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

TEST(Layout, BreakingByWidth) {
  const std::u16string ideos7 = Repeat(kIdeo, 7);
  RunCases({
      {"exact fit keeps the last unit", ideos7, 100, 0, {{Repeat(kIdeo, 5), 0}, {Repeat(kIdeo, 2), 0}}},
      {"one pixel less", ideos7, 99, 0, {{Repeat(kIdeo, 4), 0}, {Repeat(kIdeo, 3), 0}}},
      {"word wider than the line", u"abcdefghij", AsciiWidth(4), 0, {{u"abcd", 0}, {u"efgh", 0}, {u"ij", 0}}},
      {"bracketed run is one unit", u"ab f(x)[0]", AsciiWidth(8), 0, {{u"ab ", 0}, {u"f(x)[0]", 0}}},
      {"spaces are units", u"ab cd", AsciiWidth(4), 0, {{u"ab ", 0}, {u"cd", 0}}},
      {"space may start a line", u"abcd efgh", AsciiWidth(4), 0, {{u"abcd", 0}, {u" ", 0}, {u"efgh", 0}}},
      {"non-ASCII letters break anywhere", u"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", AsciiWidth(4), 0,
       {{u"\u00e9\u00e9\u00e9\u00e9", 0}, {u"\u00e9\u00e9", 0}}},
  });
}

TEST(Layout, ParagraphIndentAndSkippedBlanks) {
  RunCases({
      {"indent takes two ems", Repeat(kIdeo, 6), 100, 1, {{Repeat(kIdeo, 3), 0}, {Repeat(kIdeo, 3), 0}}},
      {"skipped blanks stay in the text", u"\u3000\u3000" + Repeat(kIdeo, 4), 100, 1,
       {{u"\u3000\u3000" + Repeat(kIdeo, 3), 0}, {Repeat(kIdeo, 1), 0}}},
      {"every paragraph is indented", u"\u4e2d\n" + Repeat(kIdeo, 4), 100, 1,
       {{Repeat(kIdeo, 1), 1}, {Repeat(kIdeo, 3), 0}, {Repeat(kIdeo, 1), 0}}},
      {"first unit that misses the indent", u"abc", AsciiWidth(4), 1, {{u"", 0}, {u"abc", 0}}},
      {"... keeps only the blanks", u"  abc", AsciiWidth(4), 1, {{u"  ", 0}, {u"abc", 0}}},
      {"no indent within two ems", Repeat(kIdeo, 3), 40, 1, {{Repeat(kIdeo, 2), 0}, {Repeat(kIdeo, 1), 0}}},
  });

  const struct {
    std::u16string text;
    size_t skip;
  } blanks[] = {
      {u"    x", 4}, {u"\u3000\u3000x", 2}, {u"\tx", 1},      {u"     x", 4},
      {u"  x", 2},   {u" \u3000 x", 3},      {u"x", 0},        {u"\t\tx", 1},
  };
  for (const auto& b : blanks) {
    ReaderEngine engine;
    const TextDocument doc = MakeDocument(b.text + u"\n" + b.text);
    engine.Layout(doc, MakeTheme(800, 100000, 1));
    ASSERT_EQ(engine.Lines().size(), 2u);
    for (int32_t line : {0, 1}) {
      EXPECT_EQ(engine.LineText(line), b.text);
      EXPECT_EQ(engine.LineStartOf(line).skip, b.skip) << engine.LineText(line).size();
      EXPECT_EQ(engine.LineStartOf(line).indent, 2 * kSize * kOne);
    }
  }

  // Blank lines start paragraphs too; with paragraph blanks every line after a break is indented.
  {
    ReaderEngine engine;
    const TextDocument doc = MakeDocument(u"ab\r\n\r\ncd");
    engine.Layout(doc, MakeTheme(800, 100000, 1));
    ASSERT_EQ(LinesOf(engine), (Lines{{u"ab", 1}, {u"", 1}, {u"cd", 0}}));
    for (int32_t line : {0, 1, 2}) {
      EXPECT_TRUE(engine.LineStartsParagraph(line));
      EXPECT_EQ(engine.LineStartOf(line).indent, 2 * kSize * kOne);
    }
  }

  // Within two ems nobody indents: layout, rendering and hit testing share LineStartOf.
  ReaderEngine engine;
  const TextDocument doc = MakeDocument(u"  ab");
  engine.Layout(doc, MakeTheme(40, 100000, 1));
  EXPECT_EQ(engine.LineStartOf(0).indent, 0);
  EXPECT_EQ(engine.LineStartOf(0).skip, 0u);
}

TEST(Layout, PagesHoldWholeLines) {
  std::u16string text;
  for (int i = 1; i <= 12; ++i) text += std::u16string(1, static_cast<char16_t>(u'a' + i)) + u"\n";
  const struct {
    int pageHeight;
    int64_t lineSpacing;
    std::vector<int> linesPerPage;
  } cases[] = {
      {120, kOne, {5, 5, 2}},           // text area 100 = 5 lines of 20 exactly
      {119, kOne, {4, 4, 4}},
      {120, kOne * 3 / 2, {3, 3, 3, 3}},  // 30 px from line to line
  };
  for (const auto& c : cases) {
    Theme theme = MakeTheme(800, c.pageHeight);
    theme.m_marginTop = 10;
    theme.m_marginBottom = 10;
    theme.m_lineSpacing = c.lineSpacing;
    ReaderEngine engine;
    const TextDocument doc = MakeDocument(text);
    engine.Layout(doc, theme);
    std::vector<int> counts;
    for (const Page& page : engine.Pages()) counts.push_back(page.lineCount);
    EXPECT_EQ(counts, c.linesPerPage) << c.pageHeight;
    EXPECT_EQ(engine.DocHeight(), (c.pageHeight + 2) * static_cast<int>(counts.size()));
    const int64_t distance = kSize * c.lineSpacing;
    const Page& second = engine.Pages()[1];
    for (int k = 0; k < second.lineCount; ++k) {
      const Line& line = engine.Lines()[static_cast<size_t>(second.firstLine + k)];
      EXPECT_EQ(line.y, 10 * kOne + k * distance);
      EXPECT_EQ(line.x, 0);
      EXPECT_EQ(line.page, 1);
    }
  }

  // A paragraph line that moves to the next page keeps its paragraph state: not indented there.
  Theme theme = MakeTheme(100, 40, 1);
  ReaderEngine engine;
  const TextDocument doc = MakeDocument(u"p\n" + Repeat(kIdeo, 7));
  engine.Layout(doc, theme);
  EXPECT_EQ(LinesOf(engine), (Lines{{u"p", 1}, {Repeat(kIdeo, 3), 0}, {Repeat(kIdeo, 4), 0}}));
  EXPECT_EQ(engine.Pages().size(), 2u);
}

TEST(Layout, EmptyTextGivesOnePageWithoutLines) {
  for (const bool hasText : {true, false}) {
    ReaderEngine engine;
    TextDocument doc = MakeDocument(u"");
    if (!hasText) doc.text.reset();
    engine.Layout(doc, MakeTheme(300, 400));
    ASSERT_EQ(engine.Pages().size(), 1u);
    EXPECT_EQ(engine.Pages()[0].FirstLine(), -1);
    EXPECT_EQ(engine.DocHeight(), 402);
    EXPECT_EQ(engine.DocWidth(), 300);
    EXPECT_EQ(engine.Caret(), (TextPos{0, -1, 0}));
  }
}

// Themes whose text area is smaller than a character or a line still lay out, and always end.
TEST(Layout, TooSmallTextAreasStillAdvance) {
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
    ReaderEngine engine;
    const TextDocument doc = MakeDocument(c.text);
    engine.Layout(doc, theme);
    EXPECT_EQ(LinesOf(engine), c.lines) << c.what;
    EXPECT_EQ(engine.Pages().size(), c.pages) << c.what;
  }

  // No face and size 0: zero metrics, no division by zero, every character still laid out.
  Theme bare;
  bare.m_pageWidth = 200;
  bare.m_pageHeight = 300;
  ReaderEngine engine;
  const TextDocument doc = MakeDocument(u"abc\n\u4e2d\uff0c");
  engine.Layout(doc, bare);
  EXPECT_EQ(engine.LineHeight(), 0);
  EXPECT_EQ(engine.EmWidth(), 0);
  EXPECT_EQ(LinesOf(engine), (Lines{{u"abc", 1}, {u"\u4e2d\uff0c", 0}}));
}

TEST(Layout, AdvancesAndMetrics) {
  Theme theme = MakeTheme(800, 1000);
  theme.m_tabWidth = 6;
  theme.m_lineSpacing = kOne * 3 / 2;
  ReaderEngine engine;
  engine.ApplyThemeMetrics(theme);
  const FontFace& face = *theme.m_face;
  const int64_t em = kSize * kOne;
  EXPECT_EQ(engine.EmWidth(), em);
  EXPECT_EQ(engine.LineHeight(), (face.Ascender() - face.Descender()) * em / face.UnitsPerEm());
  EXPECT_EQ(engine.Ascent(), face.Ascender() * engine.LineHeight() / (face.Ascender() - face.Descender()));
  EXPECT_EQ(engine.ExtraLeading(), 10 * kOne);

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
      {u'\t', 3 * em},           // six half-em blanks
      {0x01, 0},                 // no glyph below 128
      {0, 0},
      {u'\u4e2d', em},           // ideographs are never looked up
      {u'\uf900', em},
      {u'\u00e9', fromFace(u'\u00e9')},
      {u'\u0378', em / 2},       // unassigned: half an em below U+3000
      {u'\uffff', em},           // and a whole one above
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine.Advance(c.c), c.advance) << static_cast<int>(c.c);
    EXPECT_EQ(engine.Advance(c.c), c.advance) << "measured again " << static_cast<int>(c.c);
  }

  // A wider horizontal scale widens the em and every advance with it.
  theme.m_horzScale = kOne * 2;
  engine.ApplyThemeMetrics(theme);
  EXPECT_EQ(engine.EmWidth(), 2 * em);
  EXPECT_EQ(engine.Advance(u'\u00e9'), 2 * fromFace(u'\u00e9'));
}

TEST(Layout, ReadingPositionSurvivesARelayout) {
  std::u16string text;
  for (int i = 0; i < 300; ++i) text += u"Paragraph " + std::u16string(static_cast<size_t>(i % 7) * 9, u'x') + u" end.\r\n";
  const TextDocument doc = MakeDocument(text);
  Theme theme = MakeTheme(300, 400);
  ReaderEngine engine;
  engine.Layout(doc, theme);
  EXPECT_EQ(engine.ReadingPosition(), 0);

  // Scroll to the start of the 150th paragraph: a line start under every theme.
  int32_t target = -1;
  for (size_t i = 1; i < engine.Lines().size() && target < 0; ++i) {
    if (engine.Lines()[i - 1].flags & kLineEndsParagraph && i > engine.Lines().size() / 2) {
      target = static_cast<int32_t>(engine.Lines()[i].textStart);
    }
  }
  ASSERT_GT(target, 0);
  engine.ScrollToReadingPosition(target);
  EXPECT_EQ(engine.ReadingPosition(), target);
  const int32_t scrolled = engine.ScrollY();

  // Colours only: same layout, same scroll position.
  const size_t lineCount = engine.Lines().size();
  Theme recoloured = theme;
  recoloured.m_textColor = {1, 2, 3, 255};
  engine.ApplyTheme(recoloured, &doc);
  EXPECT_EQ(engine.ScrollY(), scrolled);
  EXPECT_EQ(engine.Lines().size(), lineCount);
  EXPECT_EQ(engine.AppliedTheme()->m_textColor, (ThemeColor{1, 2, 3, 255}));

  // A larger font: a new layout, the same reading position at the top.
  Theme larger = recoloured;
  larger.m_fontSize = 31;
  engine.ApplyTheme(larger, &doc);
  EXPECT_NE(engine.Lines().size(), lineCount);
  EXPECT_EQ(engine.AppliedTheme()->m_fontSize, 31);
  EXPECT_EQ(engine.ReadingPosition(), target);
  EXPECT_EQ(engine.ScrollX(), 0);

  // Applying themes back and forth does not creep up the text.
  for (int round = 0; round < 3; ++round) {
    engine.ApplyTheme(theme, &doc);
    engine.ApplyTheme(larger, &doc);
  }
  EXPECT_EQ(engine.ReadingPosition(), target);

  // Past the end of the text nothing moves; a document without text changes nothing.
  const int32_t before = engine.ScrollY();
  engine.ScrollToReadingPosition(static_cast<int32_t>(text.size()));
  EXPECT_EQ(engine.ScrollY(), before);
  TextDocument noText;
  engine.ApplyTheme(theme, &noText);
  engine.ApplyTheme(theme, nullptr);
  EXPECT_EQ(engine.AppliedTheme()->m_fontSize, 31);
}

// A reading position at a line start scrolls to that line, also after an empty line; inside a line, to the line
// holding it.
TEST(Layout, ScrollingToAReadingPosition) {
  Theme theme = MakeTheme(800, 60);  // three lines a page, stride 62
  ReaderEngine engine;
  const TextDocument doc = MakeDocument(u"ab\n\ncd\nef\ngh");
  engine.Layout(doc, theme);
  ASSERT_EQ(LinesOf(engine), (Lines{{u"ab", 1}, {u"", 1}, {u"cd", 1}, {u"ef", 1}, {u"gh", 0}}));
  const struct {
    int32_t count;
    int32_t topPage;
    int32_t scrollY;
  } cases[] = {
      {0, 0, 0}, {1, 0, 0}, {2, 0, 20}, {3, 0, 40}, {4, 1, 62}, {5, 1, 62}, {6, 1, 82}, {8, 1, 82},
  };
  for (const auto& c : cases) {
    engine.ScrollToReadingPosition(c.count);
    EXPECT_EQ(engine.TopPage(), c.topPage) << c.count;
    EXPECT_EQ(engine.ScrollY(), c.scrollY) << c.count;
  }
}

TEST(Layout, LineNeighboursStayOnTheirPage) {
  Theme theme = MakeTheme(800, 40);  // two lines a page
  ReaderEngine engine;
  const TextDocument doc = MakeDocument(u"a\nb\nc");
  engine.Layout(doc, theme);
  ASSERT_EQ(engine.Pages().size(), 2u);
  EXPECT_EQ(engine.NextLine(0), 1);
  EXPECT_EQ(engine.NextLine(1), -1);
  EXPECT_EQ(engine.PreviousLine(2), -1);
  EXPECT_EQ(engine.PreviousLine(1), 0);
  EXPECT_EQ(engine.Pages()[1].FirstLine(), 2);
  EXPECT_EQ(engine.Pages()[1].LastLine(), 2);
  EXPECT_TRUE(engine.LineStartsParagraph(2));
  // Every character but the line breaks is in exactly one line, in order.
  EXPECT_EQ(engine.Lines()[2].textStart, 2u);
}

}  // namespace
}  // namespace folivra
