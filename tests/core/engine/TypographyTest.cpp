// Typographic line breaking: word boundaries with hanging blanks, the punctuation rules at both ends of a line,
// justified lines, and offsets that stay character counts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/PageSnapshot.h"
#include "engine/Typography.h"

namespace folivra::testing {
namespace {

// No margins; `ems` full-width characters to a line at 20 px.
Theme NarrowTheme(const char16_t* face, int ems) {
  Theme t = PlainTheme(20 * ems, 400, face, 20);
  // Without margins the page width is the line width: 5 ems give 100 px, room for five ideographs
  // of 20 px. The page number goes too, so that a rendered page shows no ink but the text.
  t.m_marginLeft = t.m_marginTop = t.m_marginRight = t.m_marginBottom = 0;
  t.m_pageNumberPos = PageNumberCorner::None;
  return t;
}

// Each line is copied into a string of its own, so the result stays valid when the layout is gone,
// as with the temporary snapshot in the test below.
std::vector<std::u16string> LinesOf(const PageLayout& layout) {
  std::vector<std::u16string> lines;
  for (size_t i = 0; i < layout.LineCount(); ++i) lines.emplace_back(layout.LineText(static_cast<int32_t>(i)));
  return lines;
}

// The ideographic space U+3000 counts as a blank, so it may not start a wrapped line either.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u3000'; }

TEST(Typography, LinesBreakBetweenWordsAndKeepThePunctuationRules) {
  const struct {
    const char* what;
    const char16_t* face;
    int ems;
    std::u16string text;
    std::vector<std::u16string> plain;        // the theme's own breaking, for contrast
    std::vector<std::u16string> typographic;  // with the option
  } cases[] = {
      {"a line that would start with a full stop carries one more character over", u"WenQuanYi Zen Hei", 5,
       u"\u4e00\u4e8c\u4e09\u56db\u4e94\u3002\u516d\u4e03",
       {u"\u4e00\u4e8c\u4e09\u56db\u4e94", u"\u3002\u516d\u4e03"},
       {u"\u4e00\u4e8c\u4e09\u56db", u"\u4e94\u3002\u516d\u4e03"}},
      {"a line that would end with an opening bracket leaves it to the next", u"WenQuanYi Zen Hei", 5,
       u"\u4e00\u4e8c\u4e09\u56db\u300c\u4e94\u516d\u300d",
       {u"\u4e00\u4e8c\u4e09\u56db\u300c", u"\u4e94\u516d\u300d"},
       {u"\u4e00\u4e8c\u4e09\u56db", u"\u300c\u4e94\u516d\u300d"}},
      {"a comma after a full line of ideographs", u"WenQuanYi Zen Hei", 3, u"\u6211\u4eec\u8d70\uff0c\u4ed6\u6765",
       {u"\u6211\u4eec\u8d70", u"\uff0c\u4ed6\u6765"},
       {u"\u6211\u4eec", u"\u8d70\uff0c\u4ed6", u"\u6765"}},
      // DejaVu Sans Mono at 20 px: 12 px a character, so 100 px hold 8 of them.
      {"blanks hang at the end instead of starting the next line", u"DejaVu Sans Mono", 5, u"one two  three",
       {u"one two ", u" three"},
       {u"one two  ", u"three"}},
      {"a word is not split at its apostrophe", u"DejaVu Sans Mono", 5, u"Ok, don't go",
       {u"Ok, don'", u"t go"},
       {u"Ok, ", u"don't go"}},
      {"an opening quote stays with its word", u"DejaVu Sans Mono", 5, u"he said (yes)",
       {u"he said ", u"(yes)"},
       {u"he said ", u"(yes)"}},
      {"a word longer than a line is cut at the edge", u"DejaVu Sans Mono", 5, u"abcdefghijk",
       {u"abcdefgh", u"ijk"},
       {u"abcdefgh", u"ijk"}},
  };
  // Two cases in numbers: "don't go" is 8 characters, 96 px, and fits a line of 100 px, so the
  // break moves back to the blank before it. "one two  " is 9 characters, 108 px, yet stays on one
  // line because its last blank may hang over the edge.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Theme theme = NarrowTheme(c.face, c.ems);
    const TextDocument doc = MakeDocument(c.text);
    EXPECT_EQ(LinesOf(*MakeSnapshot(doc, theme).layout), c.plain);
    const PageSnapshot typographic = MakeSnapshot(doc, theme, true);
    const std::vector<std::u16string> lines = LinesOf(*typographic.layout);
    EXPECT_EQ(lines, c.typographic);
    std::u16string joined;
    // Checks the rules at each break apart from the expected lists. The start of the first line
    // and the end of the last are left out: they are the ends of the text, not breaks, and may
    // hold any character.
    for (size_t i = 0; i < lines.size(); ++i) {
      joined += lines[i];
      if (i > 0 && !lines[i].empty()) {
        EXPECT_FALSE(IsClosingPunctuation(lines[i][0])) << i;
        EXPECT_FALSE(IsBlank(lines[i][0])) << i;
      }
      if (i + 1 < lines.size() && !lines[i].empty()) {
        EXPECT_FALSE(IsOpeningPunctuation(lines[i].back())) << i;
      }
    }
    // Lines are still slices of the text: offsets count the same characters.
    EXPECT_EQ(joined, c.text);
  }
}

TEST(Typography, LinesInsideAParagraphEndOnTheRightMargin) {
  const struct {
    const char* what;
    const char16_t* face;
    std::u16string text;
  } cases[] = {
      {"Latin widens its blanks", u"DejaVu Sans",
       u"It was a dark and stormy night; the rain fell in torrents, except at occasional intervals.\nEnd."},
      {"Chinese spreads its characters", u"WenQuanYi Zen Hei",
       u"\u90a3\u5929\u665a\u4e0a\uff0c\u96e8\u4e0b\u5f97\u5f88\u5927\uff0c\u6211\u4eec\u5750\u5728\u7a97\u524d"
       u"\u8bf4\u8bdd\uff0c\u8c01\u4e5f\u4e0d\u60f3\u53bb\u7761\u89c9\u3002abc def\n\u5b8c\u3002"},
      {"hard-wrapped Latin joins its lines with blanks", u"DejaVu Sans",
       u"one two three four five\nsix seven eight nine ten\none two three four five\nsix seven eight nine ten\n"
       u"one two three four five\nsix seven eight nine ten\none two three four five\nsix seven eight nine ten\n"
       u"end of it all.\n\nEnd."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Theme theme = NarrowTheme(c.face, 9);
    // Unequal margins on a page 180 px wide: text runs from 7 to 167, so its right edge differs
    // from both its width, 160, and the page width, and mixing these up would show.
    theme.m_marginLeft = 7;
    theme.m_marginRight = 13;
    const PageSnapshot snapshot = MakeSnapshot(MakeDocument(c.text), theme, true);
    const PageLayout& layout = *snapshot.layout;
    // Pen positions count in units of 1/kOne pixel; the value is widened to 64 bits before it is
    // multiplied.
    const int64_t right = int64_t{theme.m_pageWidth - theme.m_marginRight} * kOne;
    ASSERT_GT(layout.LineCount(), 3u);
    // The ink scan below reads this page alone, so the lines it measures have to lie on the first
    // page.
    const CRvBmp32 page = RenderedPage(snapshot, 0);
    int justified = 0;
    for (int32_t line = 0; line < static_cast<int32_t>(layout.LineCount()); ++line) {
      const Justification j = layout.JustificationOf(line);
      // Measured at j.end and not at the line's full length, since blanks at the end of a line may
      // hang past its text.
      const int64_t end = layout.PenAt(line, static_cast<int32_t>(j.end));
      // The last line of the text counts as the end of a paragraph whether or not it carries the
      // flag.
      const bool endsParagraph = (layout.LineAt(static_cast<size_t>(line)).flags & kLineEndsParagraph) != 0 ||
                                 static_cast<size_t>(line) + 1 == layout.LineCount();
      if (endsParagraph) {
        EXPECT_LT(end, right) << "a paragraph's last line keeps its natural width, line " << line;
        continue;
      }
      ++justified;
      EXPECT_EQ(end, right) << "line " << line;
      // The ink of the line's last character reaches the margin too, and nothing is drawn past it.
      int inkRight = -1;
      const int top = static_cast<int>(FloorPixels(layout.LineAt(static_cast<size_t>(line)).y));
      for (int y = top; y < top + 20; ++y) {
        for (int x = 0; x < page.m_width; ++x) {
          // The mask drops the top byte, so a pixel is ink when its colour differs at all from
          // white, soft glyph edges included. x + 1 is the right edge of the pixel, which compares
          // directly with the margin.
          if ((PagePixel(page, x, y) & 0xFFFFFF) != 0xFFFFFF) inkRight = std::max(inkRight, x + 1);
        }
      }
      // With the margin at 167 the ink must end between 162 and 169: a glyph may leave some space
      // at its own right side, and smoothing may spill over a little.
      EXPECT_GT(inkRight, FloorPixels(right) - 6) << "line " << line;
      EXPECT_LE(inkRight, FloorPixels(right) + 2) << "line " << line;
      // Hit testing follows the drawn places.
      EXPECT_EQ(layout.IndexAtX(line, layout.PenAt(line, 3)), 3) << "line " << line;
    }
    // Without at least two lines that went through the checks above, the loop could pass by
    // skipping everything.
    EXPECT_GT(justified, 1);
  }
}

TEST(Typography, OffTheLayoutIsTheThemesOwn) {
  const TextDocument doc = MakeDocument(u"one two  three four five six seven");
  const Theme theme = NarrowTheme(u"DejaVu Sans Mono", 5);
  const PageSnapshot plain = MakeSnapshot(doc, theme);
  EXPECT_FALSE(plain.layout->Metrics().Typographic());
  EXPECT_EQ(plain.layout->JustificationOf(0).gaps, 0);
  // Switching the option lays the text out again; a colour change alone keeps the layout.
  const PageSnapshot on = ApplyTheme(plain, doc, theme, true);
  // Layouts are compared by pointer: a different one means the text was laid out again, the same
  // one that the old layout was kept.
  EXPECT_NE(on.layout, plain.layout);
  EXPECT_TRUE(on.layout->Metrics().Typographic());
  EXPECT_EQ(ApplyTheme(on, doc, theme, true).layout, on.layout);
}

}  // namespace
}  // namespace folivra::testing
