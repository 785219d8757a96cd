// Hard-wrapped text under typographic breaking: which texts are found wrapped, and lines joined into their
// paragraphs without changing what offsets count.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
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
      {"prose wrapped at 70 columns, paragraphs apart by blank lines", Repeat(Wrapped(kProse, 70), 4, u"\n\n"), 70},
      {"the same with CR LF and indented paragraphs", Repeat(Wrapped(kProse, 70, u"\r\n", u"    "), 4, u"\r\n"), 70},
      {"Chinese cut at 24 characters, paragraphs indented", Repeat(Cut(u"\u3000\u3000" + kChinese, 24), 4, u"\n"), 24},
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
  EXPECT_EQ(
      std::vector<std::u16string>(paragraphEnds.begin() + 6, paragraphEnds.end()),
      (std::vector<std::u16string>{u"Roses are red,", u"Violets are blue,", u"Sugar is sweet,", u"And so are you."}));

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
    const int64_t natural =
        layout.Metrics().Advance(all[static_cast<size_t>(offset) - 1]) + layout.Metrics().Advance(u' ');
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

// `start` and filler words up to about 70 columns: a line the wrapper filled, which joining would run on.
std::u16string Full(std::u16string_view start) {
  static constexpr std::u16string_view kFiller[] = {u"and",   u"the",   u"river", u"ran",   u"on",  u"past", u"old",
                                                    u"mills", u"under", u"grey",  u"skies", u"all", u"day"};
  // A closing ":" or "." stays the line's last character.
  const bool stop = start.ends_with(u':') || start.ends_with(u'.');
  std::u16string line(start.substr(0, start.size() - (stop ? 1 : 0)));
  for (size_t k = 0;; ++k) {
    const std::u16string_view word = kFiller[k % std::size(kFiller)];
    if (line.size() + 1 + word.size() + (stop ? 1 : 0) > 70) break;
    line += u' ';
    line += word;
  }
  if (stop) line += start.back();
  return line;
}

// `cells` set at the columns of a table of five columns.
std::u16string Row(std::initializer_list<std::u16string_view> cells) {
  static constexpr size_t kColumns[] = {0, 16, 32, 47, 58};
  std::u16string line;
  size_t k = 0;
  for (const std::u16string_view cell : cells) {
    line.resize(std::max(line.size() + (line.empty() ? 0 : 2), kColumns[k++]), u' ');
    line += cell;
  }
  return line;
}

// A line of words spread to exactly 70 columns with runs of one and two blanks, as justified plain text is.
std::u16string Justified(std::u16string_view words) {
  std::u16string line = Full(words);
  for (size_t at = 0, spare = 70 - line.size(); spare > 0; --spare) {
    at = line.find(u' ', at);
    line.insert(at, 1, u' ');
    at += 2;
  }
  return line;
}

TEST(HardWrap, ListItemsAndTableRowsKeepTheirLines) {
  const struct {
    const char* what;
    std::vector<std::u16string> lines;
    const char* joins;  // for each break between the lines: 'j' joined, 'k' kept
  } cases[] = {
      {"numbered with dots",
       {Full(u"The steps are these, done in turn as they are set down here:"), Full(u"1. Preheat the oven,"),
        Full(u"then wait"), Full(u"2. Mix the flour"), Full(u"12. Serve")},
       "kjkk"},
      {"numbers with parentheses, dotted numbers",
       {Full(u"As follows:"), Full(u"2) the second"), Full(u"3) the third"), Full(u"1.2. Subsection")},
       "kkk"},
      {"letters, roman numerals, in parentheses",
       {Full(u"Choose one:"), Full(u"a. the first"), Full(u"b. the second"), Full(u"iii. roman"), Full(u"iv. roman"),
        Full(u"(a) parenthesised"), Full(u"A) upper"), Full(u"B) upper"), Full(u"(12) numbered")},
       "kkkkkkkk"},
      {"bullets",
       {Full(u"Bring:"), Full(u"- bread"), Full(u"- salt"), Full(u"* wine"), Full(u"\u2022 cheese"),
        Full(u"\u00b7 figs"), Full(u"\u2013 nuts"), Full(u"\u2013 honey")},
       "kkkkkkk"},
      {"full-width forms",
       {Full(u"Read:"), u"\uff11\uff0e\u7b2c\u4e00\u7ae0\u7684\u5185\u5bb9", Full(u"\uff08\u4e00\uff09\u5f00\u5934"),
        u"\u4e00\u3001\u7b2c\u4e00\u7ae0\u7684\u5185\u5bb9\u7b2c\u4e00\u7ae0\u7684\u5185\u5bb9"},
       "kkk"},
      {"Han numerals: an item after a stop, the end of a word mid-sentence",
       {std::u16string(65, u'\u7684') + u"\u7edf", u"\u4e00\u3001" + std::u16string(64, u'\u7684') + u"\u3002",
        u"\u4e8c\u3001" + std::u16string(64, u'\u7684')},
       "jk"},
      {"prose that only starts with a number, a decimal, an abbreviation",
       {Full(u"It was a long year, as everyone who lived through it knows, and"), Full(u"1984 was a year"),
        Full(u"3.14 is what they"), Full(u"e.g. this and that"), Full(u"12 men came")},
       "jjjj"},
      {"a hyphenated word and dashes inside a sentence",
       {Full(u"It was a well-"), Full(u"known place, the"), Full(u"- that is, the old - mill"),
        Full(u"-- and its wheel"), Full(u"\u2013 and the mill"), Full(u"to the last")},
       "jjjjj"},
      {"a lone dash after a full stop, initials, a pronoun, a letter",
       {Full(u"He stopped."), Full(u"- Then he went"), Full(u"by the works of"), Full(u"J. R. R. Tolkien as"),
        Full(u"nor did"), Full(u"I. Then on"), Full(u"grade."), Full(u"A. Smith said")},
       "jjjjjjj"},
      {"a table: its rows, and the lines before and after it",
       {Full(u"The figures of the census were these:"), Row({u"Name", u"Country", u"Population", u"Area", u"Capital"}),
        Row({u"Albania", u"Europe", u"2,800,000", u"28,748", u"Tirana"}),
        Row({u"Bolivia", u"South America", u"11,800,000", u"1,098,581", u"Sucre"}),
        Row({u"Cambodia", u"Asia", u"16,700,000", u"181,035", u"Phnom Penh"}), Full(u"and so on"), Full(u"till")},
       "kkkkkj"},
      {"prose justified with blanks, sentences set apart by two",
       {Justified(u"It was the best of times, it was"), Justified(u"the worst of times, it was the age"),
        Justified(u"of wisdom, it was the age of"), Full(u"Then.  It was.  The end of it, and"),
        Full(u"Then.  It was.  The end of it, and")},
       "jjjj"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::u16string text = Repeat(Wrapped(kProse, 70), 4, u"\n\n") + u"\n\n";
    std::vector<size_t> breaks;
    for (size_t k = 0; k < c.lines.size(); ++k) {
      if (k > 0) {
        breaks.push_back(text.size());
        text += u'\n';
      }
      text += c.lines[k];
    }
    text += u"\n\n" + Wrapped(kProse, 70);
    const HardWrap wrap = HardWrap::Detect(text);
    ASSERT_EQ(wrap.Width(), 70);
    ASSERT_EQ(breaks.size(), std::strlen(c.joins));
    for (size_t k = 0; k < breaks.size(); ++k) {
      EXPECT_EQ(wrap.At(text.data() + breaks[k]).length > 0, c.joins[k] == 'j') << "before line " << k + 1;
    }
  }
}

TEST(HardWrap, ANumberedListKeepsALineAnItem) {
  const std::vector<std::u16string> items = {Full(u"1. Take the path"), Full(u"2. Cross the bridge"),
                                             Full(u"3. Follow the stream"), Full(u"4. Climb")};
  std::u16string text = Repeat(Wrapped(kProse, 70), 3, u"\n\n") + u"\n\n" + Full(u"The way up is this:");
  std::vector<int32_t> starts;  // where the items start, in offsets without line breaks
  for (const std::u16string& item : items) {
    text += u'\n';
    starts.push_back(static_cast<int32_t>(WithoutBreaks(text).size()));
    text += item;
  }
  text += u"\n\n" + Wrapped(kProse, 70);
  const WrappedBook book = LayOut(text);
  const PageLayout& layout = book.layout();
  ASSERT_FALSE(layout.JoinedBreaks().empty());
  // Each item begins a line of its own after a line that ends a paragraph, and runs on over the 49 columns.
  for (const int32_t start : starts) {
    const TextPos at = layout.PositionAt(start);
    EXPECT_EQ(at.index, 0) << start;
    ASSERT_GT(at.line, 0);
    EXPECT_NE(layout.LineAt(static_cast<size_t>(at.line) - 1).flags & kLineEndsParagraph, 0u) << start;
    EXPECT_EQ(layout.LineAt(static_cast<size_t>(at.line)).flags & kLineEndsParagraph, 0u) << start;
  }
  // The items' own lines still join prose around them: the paragraph before flows as before.
  EXPECT_EQ(layout.Text(), WithoutBreaks(text));
}

TEST(HardWrap, WithoutTheOptionNothingIsJoined) {
  const WrappedBook book = LayOut(Repeat(Wrapped(kProse, 70), 3, u"\n\n"), false);
  EXPECT_TRUE(book.layout().JoinedBreaks().empty());
  EXPECT_EQ(book.layout().Text(), WithoutBreaks(book.text));
}

}  // namespace
}  // namespace folivra::testing
