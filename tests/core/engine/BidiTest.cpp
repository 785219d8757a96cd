// Lines of both directions: runs in visual order (UAX #9), right-to-left paragraphs set from the right margin
// with their indent on the right, numbers left to right inside them, brackets mirrored.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "NotoFonts.h"
#include "engine/PageSnapshot.h"
#include "fonts/FontFace.h"

namespace folivra::testing {
namespace {

// The left edge of each character's first glyph on a shaped line, by the character's index in the drawn text.
std::map<uint32_t, int64_t> GlyphLeftEdges(const ShapedText& line) {
  std::map<uint32_t, int64_t> x;
  for (const TextGlyph& g : line.Glyphs()) {
    const auto it = x.find(g.cluster);
    x[g.cluster] = it == x.end() ? g.x : std::min(it->second, g.x);
  }
  return x;
}

TEST(Bidi, CharactersStandInVisualOrder) {
  const struct {
    const char* what;
    const char16_t* face;
    std::u16string text;
    std::vector<uint32_t> leftToRight;  // the characters' indices as they stand from left to right
  } cases[] = {
      // Hebrew, a Latin word, Hebrew, digits, Hebrew: the Latin word and the number read left to right in a
      // line read from the right.
      {"Hebrew with a Latin word and digits",
       u"Noto Sans Hebrew Regular",
       u"\u05d0\u05d1\u05d2 abc \u05d3\u05d4\u05d5 123 \u05d6\u05d7\u05d8",
       {18, 17, 16, 15, 12, 13, 14, 11, 10, 9, 8, 7, 4, 5, 6, 3, 2, 1, 0}},
      // The same in a face that has Latin letters and digits itself: no run changes face.
      {"Hebrew with a Latin word and digits, one face",
       u"DejaVu Sans",
       u"\u05d0\u05d1\u05d2 abc \u05d3\u05d4\u05d5 123 \u05d6\u05d7\u05d8",
       {18, 17, 16, 15, 12, 13, 14, 11, 10, 9, 8, 7, 4, 5, 6, 3, 2, 1, 0}},
      {"Arabic with European digits",
       u"Noto Sans Arabic Regular",
       u"\u0633\u0639\u0631 120 \u062f\u0631\u0647\u0645",
       {11, 10, 9, 8, 7, 4, 5, 6, 3, 2, 1, 0}},
      {"Arabic with Arabic-Indic digits",
       u"Noto Sans Arabic Regular",
       u"\u0633\u0639\u0631 \u0661\u0662\u0660 \u062f\u0631\u0647\u0645",
       {11, 10, 9, 8, 7, 4, 5, 6, 3, 2, 1, 0}},
      // A Hebrew word inside an English line keeps the line left to right.
      {"English with a Hebrew word",
       u"DejaVu Sans",
       u"the word \u05e9\u05dc\u05d5\u05dd here",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 11, 10, 9, 13, 14, 15, 16, 17}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PageSnapshot snapshot = MakeSnapshot(MakeDocument(c.text), NotoTheme(c.face, 500, 60));
    const PageLayout& layout = *snapshot.layout;
    ASSERT_EQ(layout.LineCount(), 1u);
    ASSERT_TRUE(layout.LineIsShaped(0));
    EXPECT_EQ(layout.LineIsRightToLeft(0), c.leftToRight.front() != 0);
    const std::map<uint32_t, int64_t> x = GlyphLeftEdges(*layout.ShapedLine(0));
    ASSERT_EQ(x.size(), c.text.size()) << "one glyph or more for every character";
    for (size_t i = 1; i < c.leftToRight.size(); ++i) {
      EXPECT_LT(x.at(c.leftToRight[i - 1]), x.at(c.leftToRight[i]))
          << "character " << c.leftToRight[i - 1] << " left of " << c.leftToRight[i];
    }
  }
}

// A right-to-left paragraph starts at the right margin, its first line indented from there; its lines hold the
// text in reading order, each set against the right margin.
TEST(Bidi, RightToLeftParagraphsAreSetFromTheRightMargin) {
  std::u16string wrapped;
  for (int i = 0; i < 12; ++i) wrapped += u"\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd ";
  const std::u16string text = u"\u05d0\u05d1\u05d2 abc 123\n" + wrapped;
  Theme theme = NotoTheme(u"Noto Sans Hebrew Regular", 300, 400);
  theme.m_paragraphBlanks = ParagraphIndent::TwoEm;
  theme.m_marginLeft = 10;
  theme.m_marginRight = 30;
  const PageSnapshot snapshot = MakeSnapshot(MakeDocument(text), theme);
  const PageLayout& layout = *snapshot.layout;
  ASSERT_GE(layout.LineCount(), 4u);
  const int64_t rightMargin = (300 - 30) * kOne;
  const int64_t indent = 2 * layout.Metrics().EmWidth();
  for (int32_t line = 0; line < static_cast<int32_t>(layout.LineCount()); ++line) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(layout.LineIsRightToLeft(line));
    const int64_t right = layout.DrawnX(line) + layout.ShapedLine(line)->Width();
    // Trailing blanks of a wrapped line hang past the left end: the line's right end is what counts.
    EXPECT_EQ(right, layout.LineStartsParagraph(line) ? rightMargin - indent : rightMargin);
    EXPECT_GE(layout.DrawnX(line), 10 * kOne - layout.Metrics().Advance(u' '));
  }
  EXPECT_EQ(layout.LineText(0), u"\u05d0\u05d1\u05d2 abc 123");
  EXPECT_EQ(layout.LineText(1).substr(0, 4), u"\u05e9\u05dc\u05d5\u05dd") << "the paragraph's first word first";

  // The ink of the first line ends two em widths left of the right margin, that of the second at the margin.
  const CRvBmp32 page = RenderedPage(snapshot, 0);
  const auto inkRight = [&](int32_t line) {
    const int top = static_cast<int>(FloorPixels(layout.LineAt(static_cast<size_t>(line)).y));
    int right = -1;
    for (int y = top; y < top + 20; ++y) {
      for (int x = 0; x < page.m_width; ++x) {
        if ((PagePixel(page, x, y) & 0xFFFFFF) != 0xFFFFFF) right = std::max(right, x + 1);
      }
    }
    return right;
  };
  EXPECT_NEAR(inkRight(0), 270 - 40, 2);
  EXPECT_NEAR(inkRight(1), 270 - 40, 2);
  EXPECT_NEAR(inkRight(2), 270, 2);
}

// In a right-to-left run an opening bracket shows as the closing one and the other way round: "(12)" at the end
// of a Hebrew sentence reads "(12)" from the right.
TEST(Bidi, BracketsInRightToLeftRunsAreMirrored) {
  const struct {
    const char* what;
    const char16_t* face;
    std::u16string text;
  } cases[] = {
      {"a number in brackets ends a Hebrew line", u"Noto Sans Hebrew Regular",
       u"\u05e8\u05d0\u05d4 \u05e2\u05de\u05d5\u05d3 (12)"},
      {"the same, brackets and digits in the theme's face", u"DejaVu Sans",
       u"\u05e8\u05d0\u05d4 \u05e2\u05de\u05d5\u05d3 (12)"},
      {"a Hebrew word in brackets", u"DejaVu Sans", u"\u05d0\u05d1\u05d2 (\u05d3\u05d4\u05d5) \u05d6\u05d7\u05d8"},
      {"a number in brackets inside an Arabic line", u"DejaVu Sans",
       u"\u0633\u0639\u0631 (120) \u062f\u0631\u0647\u0645"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Theme theme = NotoTheme(c.face, 500, 60);
    const PageSnapshot snapshot = MakeSnapshot(MakeDocument(c.text), theme);
    const PageLayout& layout = *snapshot.layout;
    ASSERT_TRUE(layout.LineIsRightToLeft(0));
    int brackets = 0;
    for (const TextGlyph& g : layout.ShapedLine(0)->Glyphs()) {
      const char16_t written = c.text[g.cluster];
      if (written != u'(' && written != u')') continue;
      ++brackets;
      const char16_t shown = written == u'(' ? u')' : u'(';
      // The glyph drawn: the shaped face's, or the theme's own drawing of the unit.
      const FontFace* face = g.face ? g.face : theme.m_face;
      const uint16_t glyph = g.face ? g.glyph : face->GlyphForChar(g.unit, {});
      EXPECT_EQ(glyph, face->GlyphForCodePoint(shown)) << "the bracket at " << g.cluster << " is drawn mirrored";
    }
    EXPECT_EQ(brackets, 2);
  }
}

// Noto Sans Hebrew has no Latin letters or digits: "abc 123" takes the room of the face that draws it, alone
// on a plain line and inside a Hebrew line, and does not pile up on one spot.
TEST(Bidi, LatinInAHebrewFaceTakesTheRoomOfTheFaceThatDrawsIt) {
  const Theme theme = NotoTheme(u"Noto Sans Hebrew Regular", 400, 80);
  ASSERT_EQ(theme.m_face->GlyphForChar(u'a', {}), 0) << "the test needs a Hebrew face without Latin letters";
  const PageSnapshot snapshot = MakeSnapshot(MakeDocument(u"abc 123\n\u05e9\u05dc\u05d5\u05dd abc 123"), theme);
  const PageLayout& layout = *snapshot.layout;
  ASSERT_EQ(layout.LineCount(), 2u);
  const int64_t em = layout.Metrics().EmWidth();
  EXPECT_FALSE(layout.LineIsShaped(0));
  for (int32_t i = 0; i < 7; ++i) {
    EXPECT_GT(layout.PenAt(0, i + 1) - layout.PenAt(0, i), em / 5) << "unit " << i;
  }
  const int width = static_cast<int>(FloorPixels(layout.PenAt(0, 7) - layout.PenAt(0, 0)));
  const CRvBmp32 page = RenderedPage(snapshot, 0);
  InkBox first;
  for (int y = 0; y < static_cast<int>(FloorPixels(layout.LineAt(1).y)); ++y) {
    for (int x = 0; x < page.m_width; ++x) {
      if ((PagePixel(page, x, y) & 0xFFFFFF) == 0xFFFFFF) continue;
      first.left = std::min(first.left, x);
      first.right = std::max(first.right, x + 1);
    }
  }
  EXPECT_GE(first.right - first.left, width * 9 / 10) << "the letters drawn side by side";

  // In the Hebrew line each Latin letter and digit is shaped in the face that has it, with that face's advance.
  const ShapedText& line = *layout.ShapedLine(1);
  int latin = 0;
  for (const TextGlyph& g : line.Glyphs()) {
    const char16_t c = layout.LineText(1)[g.cluster];
    if (c == u' ' || (c >= 0x5d0 && c <= 0x5ea)) continue;
    ++latin;
    ASSERT_NE(g.face, nullptr);
    EXPECT_NE(g.face, theme.m_face);
    EXPECT_EQ(g.advance, int64_t{g.face->GlyphAdvance(g.glyph)} * em / g.face->UnitsPerEm());
    EXPECT_GT(g.advance, em / 5);
  }
  EXPECT_EQ(latin, 6);
}

}  // namespace
}  // namespace folivra::testing
