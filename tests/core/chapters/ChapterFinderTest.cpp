/*
 * Checks how a book's text is split into chapters: first which single lines count as headings,
 * then which chapters with which offsets a whole text yields, and last how a user's own expression
 * takes the place of the built-in rules. Whole texts go through BookText first, so expected
 * offsets count units of its stored text, not of the literal passed in. A search returns an
 * optional list, where no value means it was stopped and is distinct from a list without headings.
 * Pattern tests compare against the standard library's regex as the reference.
 */
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <stop_token>
#include <string>
#include <vector>

#include "chapters/ChapterFinder.h"
#include "search/BookText.h"

namespace folivra {
namespace {

struct HeadingCase {
  const char16_t* line;
  bool ownLine;  // blank lines around it
  bool heading;
};

TEST(ChapterFinderTest, TellsHeadingsFromText) {
  // Some lines appear twice with only ownLine changed, such as "I. The Shop" and "THE BOY WHO
  // LIVED": weak forms count only when set apart by blank lines. The rejected rows are near misses
  // of accepted ones, so loosening a rule for one row tends to break another.
  const HeadingCase cases[] = {
      // Chinese.
      {u"第一章", false, true},
      {u"第一章 风起云涌", false, true},
      {u"第12章：归来", false, true},
      {u"第１２回 风雪山神庙", false, true},
      {u"第三卷·归途", false, true},
      {u"第二百零五节", false, true},
      {u"第一次见面，他就说了很多话。", false, false},
      {u"第一章他走进来的时候，屋里的人都站了起来，谁也没有说话，只是看着他，过了很久，才有人开口问他从哪里来，要到哪里"
       u"去。",
       false, false},  // starts like a heading but is a long line
      {u"第章", false, false},
      {u"序章", false, true},
      {u"楔子 风雪夜", false, true},
      {u"尾声", false, true},
      {u"番外一 她的灯", false, true},
      {u"番外篇", false, true},
      {u"尾声将至，他终于回到了家。", false, false},
      {u"序", false, true},
      {u"序列号", false, false},
      // Latin script.
      {u"Chapter 1", false, true},
      {u"CHAPTER XII.", false, true},
      {u"Chapter Twenty-One: The Return", false, true},
      {u"Book the First", false, true},
      {u"Part II - The Sea", false, true},
      {u"Prologue", false, true},
      {u"Epilogue: Home Again", false, true},
      {u"Kapitel 3", false, true},
      {u"Глава 5", false, true},
      {u"chapter 1 was the best part of the book", false, false},
      {u"Chapter and verse were quoted at him.", false, false},
      {u"Part of the problem was the rain.", false, false},
      {u"Prologues are tiresome", false, false},
      // Only between blank lines.
      {u"I. The Shop", true, true},
      {u"I. The Shop", false, false},
      {u"12", true, true},
      {u"3 The Return", true, true},
      {u"THE BOY WHO LIVED", true, true},
      {u"THE BOY WHO LIVED", false, false},
      {u"I went home.", true, false},
      {u"NO!", true, false},
      {u"HELP, HELP!", true, false},
      {u"1234 was the year", true, false},
      {u"3 apples", true, false},
      {u"", true, false},
  };
  for (const HeadingCase& c : cases) {
    // The row index comes from pointer subtraction, which works only because c is a reference into
    // the array. It counts from 0.
    EXPECT_EQ(IsHeading(c.line, c.ownLine), c.heading) << "case " << (&c - cases);
  }
}

TEST(ChapterFinderTest, FindsHeadingsOfABookWithTheirOffsets) {
  const auto book = BookText::OfText(
      u"The Lantern Keeper\r\n\r\nI. The Shop\r\n\r\n    At the end of the lane.\r\nNo more.\r\n\r\n"
      u"II. The Boy\r\n\r\nHe came.\r\n\u3000\u3000第三章 灯笼铺\u3000\r\n\u3000\u3000盐沼巷的尽头。\r\n尾声");
  // Line breaks and blank lines take no room in the stored text, while leading spaces do. So the
  // first heading is at 18, the length of the title line, and the second at 18 + 11 + 27 + 8 = 64,
  // the 27 including four spaces of indent.
  const std::vector<Chapter> expected = {
      {u"I. The Shop", 18},
      {u"II. The Boy", 64},
      {u"第三章 灯笼铺", 83},
      {u"尾声", 102},
  };
  EXPECT_EQ(FindChapters(*book), expected);
  // The title is trimmed but its offset is not moved: 83 is the start of the line, with its two
  // ideographic spaces.
  EXPECT_EQ(book->Text().substr(83, 4), u"\u3000\u3000第三");

  // Each boundary is tried from both sides: 17 is still before the first chapter and gives -1, 18
  // is already in chapter 0. Offset 105 lies past the 104 units of text and still belongs to the
  // last chapter.
  struct {
    int32_t offset;
    int32_t chapter;
  } at[] = {{0, -1}, {17, -1}, {18, 0}, {63, 0}, {64, 1}, {83, 2}, {105, 3}};
  for (const auto& a : at) EXPECT_EQ(ChapterAt(expected, a.offset), a.chapter) << a.offset;
}

std::vector<std::u16string> Titles(std::u16string_view text) {
  std::vector<std::u16string> titles;
  // A search without a result is read as an empty list, so it shows up as a failed comparison of
  // titles.
  const std::optional<std::vector<Chapter>> chapters = FindChapters(*BookText::OfText(text));
  for (const Chapter& c : chapters.value_or(std::vector<Chapter>{})) titles.push_back(c.title);
  return titles;
}

TEST(ChapterFinderTest, ATableOfContentsGivesNoSecondHeadings) {
  // The leading newline leaves a blank line after a heading that ends its own line. The Chinese
  // text below has headings without a newline, so there the same character ends the heading line.
  const std::u16string body = u"\nThe rain had not stopped for three days and the lanterns hung unlit along the lane.\n\n";
  const std::u16string zh = u"\n\u3000\u3000\u96e8\u4e0b\u4e86\u4e09\u5929\u3002" + std::u16string(60, u'\u96e8') + u"\n";
  // An entry is dropped only when its title comes again later and no text of its own follows it.
  // The last two cases each lack one half of that: "Chapter 1" directly before "Chapter 2" is
  // never repeated, and the titles repeated under "Part Two" have text both times.
  const struct {
    const char* what;
    std::u16string text;
    std::vector<std::u16string> titles;
  } cases[] = {
      {"a table before the text",
       u"CONTENTS\n\nChapter 1 The Shop\nChapter 2 The Boy\nChapter 3 The Sea\n\n\nChapter 1 The Shop\n" + body +
           u"Chapter 2 The Boy\n" + body + u"Chapter 3 The Sea\n" + body,
       {u"CONTENTS", u"Chapter 1 The Shop", u"Chapter 2 The Boy", u"Chapter 3 The Sea"}},
      {"entries with leaders and page numbers, in other capitals",
       u"CHAPTER I. THE SHOP ....... 1\n\nCHAPTER II. THE BOY ....... 9\n\nCHAPTER III. THE SEA ..... 17\n\n"
       u"Chapter I. The Shop\n" + body + u"Chapter II. The Boy\n" + body + u"Chapter III. The Sea\n" + body,
       {u"Chapter I. The Shop", u"Chapter II. The Boy", u"Chapter III. The Sea"}},
      {"a Chinese table",
       u"\u76ee\u5f55\n\u7b2c\u4e00\u7ae0 \u706f\u7b3c\u94fa\n\u7b2c\u4e8c\u7ae0 \u76d0\u6cbc\n"
       u"\u7b2c\u4e09\u7ae0 \u5f52\u6765\n\u7b2c\u4e00\u7ae0 \u706f\u7b3c\u94fa" + zh +
           u"\u7b2c\u4e8c\u7ae0 \u76d0\u6cbc" + zh + u"\u7b2c\u4e09\u7ae0 \u5f52\u6765" + zh,
       {u"\u7b2c\u4e00\u7ae0 \u706f\u7b3c\u94fa", u"\u7b2c\u4e8c\u7ae0 \u76d0\u6cbc",
        u"\u7b2c\u4e09\u7ae0 \u5f52\u6765"}},
      {"short chapters without a table stay",
       u"Chapter 1\nChapter 2\n" + body + u"Chapter 3\n" + body + u"Chapter 4\n" + body,
       {u"Chapter 1", u"Chapter 2", u"Chapter 3", u"Chapter 4"}},
      {"the same titles in two parts, each with its text, stay",
       u"Part One\n\nChapter 1\n" + body + u"Chapter 2\n" + body + u"Part Two\n\nChapter 1\n" + body +
           u"Chapter 2\n" + body,
       {u"Part One", u"Chapter 1", u"Chapter 2", u"Part Two", u"Chapter 1", u"Chapter 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Titles(c.text), c.titles);
  }
  // What stays is the heading where the text is.
  const auto book = BookText::OfText(cases[0].text);
  const std::vector<Chapter> chapters = FindChapters(*book).value();
  ASSERT_EQ(chapters.size(), 4u);
  // "Chapter 1 The Shop" is 18 units long, so the body must begin right after it. Had the table's
  // entry been kept instead, "Chapter 2" would stand there.
  EXPECT_EQ(book->Text().substr(static_cast<size_t>(chapters[1].offset) + 18, 9), u"The rain ");
}

TEST(ChapterFinderTest, AUserPatternStandsInForTheRules) {
  // The row of 200 tildes must give no chapter, as the pattern wants a space after the first one.
  const auto book = BookText::OfText(u"Chapter 1\n~ Dawn ~\ntext\n~ Dusk ~\n" + std::u16string(200, u'~'));
  const std::optional<ChapterPattern> pattern = ChapterPattern::Make(u"^~ .+ ~$");
  ASSERT_TRUE(pattern.has_value());
  // "Chapter 1" is missing because the built-in rules are not applied beside a pattern. The
  // offsets are 9 for the length of that line, then 9 + 8 + 4 = 21.
  EXPECT_EQ(FindChapters(*book, &*pattern), (std::vector<Chapter>{{u"~ Dawn ~", 9}, {u"~ Dusk ~", 21}}));
  // Characters beyond the basic plane match as one.
  const std::optional<ChapterPattern> emoji = ChapterPattern::Make(u"^\U0001F56F.$");
  ASSERT_TRUE(emoji.has_value());
  // The dot has to take the whole second candle. Counted in UTF-16 units the line has four, and
  // the expression would cover only three before its end anchor.
  EXPECT_TRUE(emoji->Matches(u"\U0001F56F\U0001F56F"));

  // A character a quantifier may take away is not required at the start.
  const std::optional<ChapterPattern> optional = ChapterPattern::Make(u"^第?[0-9]+章");
  ASSERT_TRUE(optional.has_value());
  EXPECT_TRUE(optional->Matches(u"12章"));
  EXPECT_TRUE(optional->Matches(u"第12章"));
  EXPECT_FALSE(optional->Matches(u"其12章"));

  EXPECT_FALSE(ChapterPattern::Make(u"([unclosed").has_value());
  EXPECT_FALSE(ChapterPattern::Make(u"").has_value());
}

TEST(ChapterFinderTest, AnExpressionTheLibraryCannotCompileSafelyIsRefused) {
  // Each of these overflowed a long (20-digit counts) or the stack (one recursion per term) in the library's
  // compiler.
  const std::u16string refused[] = {
      u"a{77777777777777777777}",   u"(a)\\99999999999999999999",
      u"a{1,12345678901234567890}", std::u16string(kMaxPatternUnits + 1, u'a'),
      std::u16string(20000, u'a'),  std::u16string(5000, u'(') + u"a" + std::u16string(5000, u')'),
  };
  for (const std::u16string& expression : refused) {
    EXPECT_FALSE(ChapterPattern::Make(expression).has_value()) << expression.size() << " units";
  }
  // Up to the bound, deep and long expressions and ordinary counts still work.
  const auto nested = ChapterPattern::Make(std::u16string(400, u'(') + u"x" + std::u16string(400, u')'));
  // This expression is 801 units long, so the length bound may not be lowered below that without
  // failing here.
  ASSERT_TRUE(nested.has_value());
  EXPECT_TRUE(nested->Matches(u"x"));
  // The back-reference and the small counts use the same syntax as the refused expressions above,
  // which shows that it is the size of the number that is refused.
  const auto counted = ChapterPattern::Make(u"^(Part) [0-9]{1,3}, \\1 \\d{2}$");
  ASSERT_TRUE(counted.has_value());
  EXPECT_TRUE(counted->Matches(u"Part 12, Part 34"));
  // The bound is inclusive: exactly kMaxPatternUnits is accepted, one more is refused above.
  EXPECT_TRUE(ChapterPattern::Make(std::u16string(kMaxPatternUnits, u'a')).has_value());
}

// UTF-16 as the library's regular expressions take it: one unit a code point.
std::wstring Wide(const char16_t* s) {
  std::wstring wide;
  for (const char16_t* p = s; *p; ++p) {
    const bool pair = *p >= 0xD800 && *p <= 0xDBFF;
    // Joins a surrogate pair: D83D DD6F gives 0x10000 + 0xF400 + 0x16F = 0x1F56F. This needs a
    // 32-bit wchar_t and well-formed input, since a high surrogate is taken to have its low one
    // next.
    wide.push_back(pair ? static_cast<wchar_t>(0x10000 + ((p[0] - 0xD800) << 10) + (p[1] - 0xDC00)) : *p);
    p += pair ? 1 : 0;
  }
  return wide;
}

TEST(ChapterFinderTest, APatternMatchesTheLinesItsExpressionMatches) {
  // Lines are ruled out early by the characters a pattern needs; never one the expression matches.
  const char16_t* patterns[] = {
      u"第[0-9]+章", u"Chapter ?[0-9]+", u"Chap(ter)? [0-9]+", u"(Part|Book) [IVX]+", u"Vol\\.? \\d+",
      u"\\u7b2c\\d+回", u"[第]\\d+章", u"^~ .+ ~$", u"ab{0,2}c", u"x+y*z", u"\U0001F56F+ lamp", u"(?:Act) [0-9]",
  };
  // Several lines leave out what a pattern makes optional: "ac" for ab{0,2}c, "xz" for x+y*z,
  // "Chap 3" for Chap(ter)?. An early check that demanded the b, the y or "ter" would disagree
  // with the regex here.
  const char16_t* lines[] = {
      u"第12章 灯笼铺", u"第十二章", u"Chapter 3", u"Chapter3", u"Chap 3", u"Part IV", u"Book II", u"Vol 2", u"Vol. 2",
      u"Vol2", u"第7回 风雨", u"~ Dawn ~", u"ac", u"abbc", u"xz", u"xxyyz", u"\U0001F56F lamp", u"Act 1", u"A plain line",
  };
  for (const char16_t* expression : patterns) {
    const std::optional<ChapterPattern> pattern = ChapterPattern::Make(expression);
    ASSERT_TRUE(pattern.has_value()) << testing::PrintToString(std::u16string(expression));
    const std::wregex regex(Wide(expression), std::regex::ECMAScript);
    for (const char16_t* line : lines) {
      // The reference searches anywhere in the line, so an expression without anchors also matches
      // when a title follows, as in "第12章 灯笼铺".
      EXPECT_EQ(pattern->Matches(line), std::regex_search(Wide(line), regex))
          << testing::PrintToString(std::u16string(expression)) << " on " << testing::PrintToString(std::u16string(line));
    }
  }
}

TEST(ChapterFinderTest, AStoppedSearchGivesNothing) {
  const auto book = BookText::OfText(u"第一章\n正文\n第二章\n正文");
  std::stop_source source;
  // The stop is requested before the search begins, so the outcome does not depend on timing. The
  // text does hold two headings, so the missing value can only come from the stop.
  source.request_stop();
  EXPECT_FALSE(FindChapters(*book, nullptr, source.get_token()).has_value());
}

}  // namespace
}  // namespace folivra
