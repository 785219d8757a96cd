// Hard-wrapped text under typographic breaking: which texts are found wrapped, and lines joined into their
// paragraphs without changing what offsets count.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/HardWrap.h"
#include "engine/PageSnapshot.h"
#include "engine/TextSelection.h"

namespace folivra::testing {
namespace {

// Words wrapped greedily at `width` columns, as a text editor or the web's plain-text files do.
std::u16string Wrapped(std::u16string_view words, size_t width, std::u16string_view newline = u"\n",
                       std::u16string_view indent = u"") {
  std::u16string out(indent);
  size_t column = indent.size();
  for (size_t i = 0; i < words.size();) {
    size_t end = words.find(u' ', i);
    if (end == std::u16string_view::npos) end = words.size();
    const std::u16string_view word = words.substr(i, end - i);
    if (column > 0 && column + 1 + word.size() > width) {
      out += newline;
      column = 0;
    } else if (column > 0) {
      out += u' ';
      ++column;
    }
    out += word;
    column += word.size();
    i = end + 1;
  }
  return out;
}

// Characters cut into lines of `count`.
std::u16string Cut(std::u16string_view text, size_t count) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); i += count) {
    if (i > 0) out += u'\n';
    out += text.substr(i, count);
  }
  return out;
}

const std::u16string kProse =
    u"It was the best of times, it was the worst of times, it was the age of wisdom, it was the age of "
    u"foolishness, it was the epoch of belief, it was the epoch of incredulity, it was the season of Light, it "
    u"was the season of Darkness, it was the spring of hope, it was the winter of despair, we had everything "
    u"before us, we had nothing before us, we were all going direct to Heaven, we were all going direct the "
    u"other way.";

// Sixty ideographs and punctuation of a novel's paragraph.
const std::u16string kChinese =
    u"\u90a3\u5929\u665a\u4e0a\uff0c\u96e8\u4e0b\u5f97\u5f88\u5927\uff0c\u6211\u4eec\u5750\u5728\u7a97\u524d"
    u"\u8bf4\u8bdd\uff0c\u8c01\u4e5f\u4e0d\u60f3\u53bb\u7761\u89c9\u3002\u4ed6\u8bf4\u660e\u5929\u8981\u8d70"
    u"\uff0c\u6211\u95ee\u4ed6\u53bb\u54ea\u91cc\uff0c\u4ed6\u53ea\u662f\u7b11\u4e86\u7b11\uff0c\u6ca1\u6709"
    u"\u56de\u7b54\u6211\u7684\u8bdd\u3002\u7a97\u5916\u7684\u96e8\u8fd8\u5728\u4e0b\u3002";

std::u16string Repeat(const std::u16string& paragraph, int times, std::u16string_view between) {
  std::u16string out;
  for (int i = 0; i < times; ++i) {
    if (i > 0) out += between;
    out += paragraph;
  }
  return out;
}

TEST(HardWrap, FoundFromTheTextItself) {
  const std::u16string verse =
      u"The sea is calm tonight.\nThe tide is full, the moon lies fair\nUpon the straits; on the French coast "
      u"the light\nGleams and is gone; the cliffs of England stand,\nGlimmering and vast, out in the tranquil "
      u"bay.\nCome to the window, sweet is the night-air!\nOnly, from the long line of spray\nWhere the sea "
      u"meets the moon-blanched land,\nListen! you hear the grating roar\nOf pebbles which the waves draw back, "
      u"and fling,\n";
  const struct {
    const char* what;
    std::u16string text;
    int32_t width;  // 0: not hard-wrapped
  } cases[] = {
      {"prose wrapped at 70 columns, paragraphs apart by blank lines",
       Repeat(Wrapped(kProse, 70), 4, u"\n\n"), 70},
      {"the same with CR LF and indented paragraphs", Repeat(Wrapped(kProse, 70, u"\r\n", u"    "), 4, u"\r\n"),
       70},
      {"Chinese cut at 24 characters, paragraphs indented", Repeat(Cut(u"\u3000\u3000" + kChinese, 24), 4, u"\n"),
       24},
      {"verse: lines of similar length with room for the next word", Repeat(verse, 3, u"\n"), 0},
      {"five-character classical verse",
       Repeat(u"\u767d\u65e5\u4f9d\u5c71\u5c3d\uff0c\n\u9ec4\u6cb3\u5165\u6d77\u6d41\u3002\n", 6, u"\n"), 0},
      {"a paragraph a line", Repeat(kProse + u"\n" + kProse.substr(0, 150) + u"\n", 5, u""), 0},
      {"too few lines to tell", Wrapped(kProse, 70), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The width is the longer lines' length, give or take a column.
    const int32_t width = HardWrap::Detect(c.text).Width();
    EXPECT_EQ(width == 0, c.width == 0) << width;
    EXPECT_LE(std::abs(width - c.width), 2) << width;
  }
}

// DejaVu Sans Mono at 20 px: about 12 px a character, so a 600 px page holds 49 of them.
struct WrappedBook {
  std::u16string text;
  PageSnapshot snapshot;
  const PageLayout& layout() const { return *snapshot.layout; }
};

WrappedBook LayOut(std::u16string text, bool typographic = true, int pageWidth = 600) {
  Theme theme = PlainTheme(pageWidth, 4000);
  theme.m_pageNumberPos = PageNumberCorner::None;
  const TextDocument doc = MakeDocument(text);
  return {std::move(text), MakeSnapshot(doc, theme, typographic)};
}

std::u16string WithoutBreaks(std::u16string_view text) {
  std::u16string out;
  for (const char16_t c : text)
    if (c != u'\r' && c != u'\n') out += c;
  return out;
}

TEST(HardWrap, WrappedLinesFlowIntoTheirParagraphs) {
  const std::u16string poem = u"Roses are red,\nViolets are blue,\nSugar is sweet,\nAnd so are you.";
  const WrappedBook book = LayOut(Repeat(Wrapped(kProse, 70), 3, u"\n\n") + u"\n\n" + poem);
  const PageLayout& layout = book.layout();
  // The text is not rewritten: lines still hold its characters in order, breaks left out.
  EXPECT_EQ(layout.Text(), WithoutBreaks(book.text));
  ASSERT_FALSE(layout.JoinedBreaks().empty());
  // Every line but a paragraph's last fills the 49 columns but for the word carried over, wherever the 70-column
  // breaks fell; the blank lines and the poem's short lines end paragraphs as they did.
  std::vector<std::u16string> paragraphEnds;
  for (int32_t line = 0; line < static_cast<int32_t>(layout.LineCount()); ++line) {
    const std::u16string_view text = layout.LineText(line);
    if ((layout.LineAt(static_cast<size_t>(line)).flags & kLineEndsParagraph) != 0 ||
        static_cast<size_t>(line) + 1 == layout.LineCount()) {
      paragraphEnds.emplace_back(text);
      continue;
    }
    // Columns: the characters and the joined blanks inside the line.
    const size_t start = static_cast<size_t>(layout.OffsetAt(TextPos{0, line, 0}));
    EXPECT_GE(text.size() + layout.JoinedBreaksIn(start, start + text.size()).size(), 37u) << "line " << line;
  }
  ASSERT_EQ(paragraphEnds.size(), 10u);
  for (size_t i = 0; i < 6; i += 2) {
    EXPECT_TRUE(paragraphEnds[i].ends_with(u"way.")) << i;
    EXPECT_EQ(paragraphEnds[i + 1], u"");
  }
  EXPECT_EQ(std::vector<std::u16string>(paragraphEnds.begin() + 6, paragraphEnds.end()),
            (std::vector<std::u16string>{u"Roses are red,", u"Violets are blue,", u"Sugar is sweet,",
                                         u"And so are you."}));

  // Each joined break stands where the text has one, laid out as a blank: the pen passes a blank's width there.
  const std::u16string_view all = layout.Text();
  size_t checked = 0;
  for (const uint32_t join : layout.JoinedBreaks()) {
    ASSERT_NE(join & kJoinedAsBlank, 0u);
    const int32_t offset = static_cast<int32_t>(JoinedOffset(join));
    EXPECT_NE(all[static_cast<size_t>(offset) - 1], u' ');
    EXPECT_NE(all[static_cast<size_t>(offset)], u' ');
    const TextPos at = layout.PositionAt(offset);
    if (at.index == 0) continue;  // the break fell at the line's end
    const Justification j = layout.JustificationOf(at.line);
    const int64_t before = layout.PenAt(at.line, at.index - 1);
    const int64_t after = layout.PenAt(at.line, at.index);
    // The character before and a blank, widened when the line is justified.
    const int64_t natural = layout.Metrics().Advance(all[static_cast<size_t>(offset) - 1]) + layout.Metrics().Advance(u' ');
    if (j.gaps > 0) {
      EXPECT_GT(after - before, natural) << offset;
    } else {
      EXPECT_EQ(after - before, natural) << offset;
    }
    ++checked;
  }
  EXPECT_GT(checked, 3u);
}

TEST(HardWrap, OffsetsSelectionAndSearchKeepTheOriginalText) {
  const std::u16string text = Repeat(Wrapped(kProse, 70, u"\r\n"), 3, u"\r\n\r\n");
  const WrappedBook book = LayOut(text);
  const PageLayout& layout = book.layout();
  ASSERT_FALSE(layout.JoinedBreaks().empty());
  // A place inside a joined line is the same character of the text as without joining.
  const WrappedBook plain = LayOut(text, false);
  for (const int32_t offset : {0, 69, 70, 71, 150, 333, 500, static_cast<int32_t>(layout.Text().size()) - 1}) {
    const TextPos at = layout.PositionAt(offset);
    const TextPos was = plain.layout().PositionAt(offset);
    EXPECT_EQ(layout.LineText(at.line)[static_cast<size_t>(at.index)],
              plain.layout().LineText(was.line)[static_cast<size_t>(was.index)])
        << offset;
    EXPECT_EQ(layout.OffsetAt(at), offset);
  }
  // Copying across joined breaks gives the text with its line breaks.
  TextSelection selection;
  const int32_t end = static_cast<int32_t>(layout.Text().size());
  selection.SelectOffsets(layout, 0, end);
  ASSERT_TRUE(selection.SelectedText(layout).has_value());
  EXPECT_EQ(*selection.SelectedText(layout), text);
}

TEST(HardWrap, EastAsianLinesJoinWithoutABlank) {
  const std::u16string text = Repeat(Cut(u"\u3000\u3000" + kChinese, 24), 3, u"\n");
  Theme theme = PlainTheme(20 * 30, 4000, u"WenQuanYi Zen Hei");
  theme.m_pageNumberPos = PageNumberCorner::None;
  const PageSnapshot snapshot = MakeSnapshot(MakeDocument(text), theme, true);
  const PageLayout& layout = *snapshot.layout;
  EXPECT_EQ(layout.Text(), WithoutBreaks(text));
  ASSERT_FALSE(layout.JoinedBreaks().empty());
  for (const uint32_t join : layout.JoinedBreaks()) EXPECT_EQ(join & kJoinedAsBlank, 0u);
  // Lines run the page's 30 characters, not the text's 24.
  EXPECT_EQ(layout.LineText(0).size(), 30u);
  // No room where a break was joined: a paragraph's last line advances one em a character.
  for (int32_t line = 0; line < static_cast<int32_t>(layout.LineCount()); ++line) {
    if ((layout.LineAt(static_cast<size_t>(line)).flags & kLineEndsParagraph) == 0) continue;
    const std::u16string_view chars = layout.LineText(line);
    int64_t width = 0;
    for (const char16_t c : chars) width += layout.Metrics().Advance(c);
    EXPECT_EQ(layout.PenAt(line, static_cast<int32_t>(chars.size())) - layout.PenAt(line, 0), width) << line;
  }
}

TEST(HardWrap, WithoutTheOptionNothingIsJoined) {
  const WrappedBook book = LayOut(Repeat(Wrapped(kProse, 70), 3, u"\n\n"), false);
  EXPECT_TRUE(book.layout().JoinedBreaks().empty());
  EXPECT_EQ(book.layout().Text(), WithoutBreaks(book.text));
}

}  // namespace
}  // namespace folivra::testing
