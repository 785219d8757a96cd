#include <gtest/gtest.h>

#include <stop_token>
#include <string>
#include <vector>

#include "engine/PageLayout.h"
#include "search/BookText.h"
#include "search/TextSearch.h"
#include "support/TestDocument.h"
#include "support/TestFonts.h"

namespace folivra {
namespace {

// A search that gives no list is turned into -99, which can't be mistaken for an offset or for an
// empty list of hits.
std::vector<int32_t> Hits(std::u16string_view text, std::u16string_view term, SearchOptions options = {}) {
  const auto book = BookText::OfText(text);
  return TextSearch(term, options).All(*book).value_or(std::vector<int32_t>{-99});
}

struct FoldCase {
  const char16_t* text;
  const char16_t* term;
  SearchOptions options;
  std::vector<int32_t> hits;
};

TEST(TextSearchTest, FoldsCaseAndWidthAsAsked) {
  // The first flag makes case count; the second lets full-width and half-width forms match.
  const SearchOptions exact{true, false};
  const SearchOptions width{false, true};
  // Offsets count UTF-16 units: the second emoji is at 13, after 6 units of text, 2 for the first
  // emoji and 5 for " and ". Accents are not folded, so οδός is no hit for οδοσ.
  const FoldCase cases[] = {
      {u"Lantern lantern LANTERN", u"lantern", {}, {0, 8, 16}},
      {u"Lantern lantern LANTERN", u"lantern", exact, {8}},
      {u"Ärger ärger", u"ärger", {}, {0, 6}},
      {u"ŁÓDŹ łódź", u"łódź", {}, {0, 5}},
      {u"ΣΟΦΊΑ σοφία", u"σοφία", {}, {0, 6}},
      {u"ΟΔΟΣ οδος οδός", u"οδοσ", {}, {0, 5}},  // final sigma matches sigma
      {u"МОСКВА Москва москва Ёж ёж", u"москва", {}, {0, 7, 14}},
      {u"Ёж ёж", u"ёж", {}, {0, 3}},
      {u"ǄEMAL ǅemal ǆemal", u"ǆemal", {}, {0, 6, 12}},
      {u"Ｌａｎｔｅｒｎ Lantern", u"lantern", {}, {8}},
      {u"Ｌａｎｔｅｒｎ Lantern", u"lantern", width, {0, 8}},
      {u"他说：好。他说:好.", u"说:好", width, {1, 6}},
      {u"他说：好。他说:好.", u"说:好", {}, {6}},
      {u"ｶﾀｶﾅ カタカナ", u"カタカナ", width, {0, 5}},
      {u"ｶﾀｶﾅ カタカナ", u"カタカナ", {}, {5}},
      {u"\u3000\u3000第一章", u"  第一章", width, {0}},
      {u"第一章第一章", u"第一章", {}, {0, 3}},
      {u"aaaa", u"aa", {}, {0, 2}},  // hits do not overlap
      {u"emoji 😀 and 😀", u"😀", {}, {6, 13}},
      {u"short", u"much longer than the text", {}, {}},
      {u"nothing", u"", {}, {}},
  };
  for (const FoldCase& c : cases) {
    EXPECT_EQ(Hits(c.text, c.term, c.options), c.hits) << "case " << (&c - cases);
  }
}

TEST(TextSearchTest, HitsNeverRunOverAParagraphEnd) {
  // Offsets count characters without line breaks: "abc" "def" are 0-2 and 3-5 whatever the break.
  for (const char16_t* text : {u"abc\ndef", u"abc\r\ndef", u"abc\n\rdef", u"abc\rdef"}) {
    EXPECT_EQ(Hits(text, u"cd"), std::vector<int32_t>{}) << "across the break";
    EXPECT_EQ(Hits(text, u"de"), std::vector<int32_t>{3});
    EXPECT_EQ(Hits(text, u"bc"), std::vector<int32_t>{1});
  }
  // "ab" takes 0 and 1 and the empty paragraph takes no offset, so the two hits start at 2 and 4.
  EXPECT_EQ(Hits(u"ab\n\ncd\ncd", u"cd"), (std::vector<int32_t>{2, 4}));
}

// A term is matched unit by unit, but a hit is a run of whole characters: a term holding half of a surrogate
// pair (pasted from broken text) never finds that half inside a pair, only where the text has it alone.
TEST(TextSearchTest, HitsNeverStartOrEndInsideASurrogatePair) {
  const std::u16string text = u"a\U0001F600b \U0001F600\U0002000B \U0002000B";
  EXPECT_EQ(Hits(text, u"\U0001F600"), (std::vector<int32_t>{1, 5}));
  EXPECT_EQ(Hits(text, u"\U0001F600\U0002000B"), (std::vector<int32_t>{5}));
  EXPECT_EQ(Hits(text, u"\U0002000B"), (std::vector<int32_t>{7, 10}));
  for (const std::u16string term : {u"\xD83D", u"\xDE00",
                                    u"\xDE00"
                                    u"b",
                                    u"a\xD83D", u"\xDE00\xD840", u"\xDC0B"}) {
    EXPECT_EQ(Hits(text, term), std::vector<int32_t>{}) << "a term of " << term.size() << " units";
  }
  // Halves the text holds alone are found.
  EXPECT_EQ(Hits(u"x\xDE00y\xD83D", u"\xDE00"), (std::vector<int32_t>{1}));
  EXPECT_EQ(Hits(u"x\xDE00y\xD83D", u"\xD83D"), (std::vector<int32_t>{3}));
  const auto book = BookText::OfText(text);
  EXPECT_EQ(TextSearch(u"\xDE00", {}).Next(*book, 0).status, TextSearch::Status::NotFound);
  EXPECT_EQ(TextSearch(u"\xD83D", {}).Previous(*book, book->Length()).status, TextSearch::Status::NotFound);
}

struct StepCase {
  int32_t from;
  bool forward;
  int32_t offset;
  bool wrapped;
};

TEST(TextSearchTest, StepsBothWaysAndWrapsRound) {
  // Hits of "ox" at 2, 8 and 14; the text is 18 characters long.
  const auto book = BookText::OfText(u"a ox b\nc ox d\ne ox f");
  const TextSearch search(u"OX", {});
  // Next accepts a hit that starts at the given offset, Previous wants one that starts before it:
  // from 2, Next gives 2 while Previous wraps round to 14. A caller stepping forward from a hit
  // therefore has to start past it.
  const StepCase cases[] = {
      {0, true, 2, false},  {2, true, 2, false},  {3, true, 8, false},    {9, true, 14, false},
      {15, true, 2, true},  {18, true, 2, true},  {18, false, 14, false}, {14, false, 8, false},
      {3, false, 2, false}, {2, false, 14, true}, {0, false, 14, true},
  };
  for (const StepCase& c : cases) {
    const TextSearch::Result r = c.forward ? search.Next(*book, c.from) : search.Previous(*book, c.from);
    EXPECT_EQ(r.status, TextSearch::Status::Found) << c.from << " " << c.forward;
    EXPECT_EQ(r.offset, c.offset) << c.from << " " << c.forward;
    EXPECT_EQ(r.wrapped, c.wrapped) << c.from << " " << c.forward;
  }
  EXPECT_EQ(TextSearch(u"oxen", {}).Next(*book, 0).status, TextSearch::Status::NotFound);
  EXPECT_EQ(TextSearch(u"oxen", {}).Previous(*book, 5).status, TextSearch::Status::NotFound);
}

TEST(TextSearchTest, FindsTheNearestHitBackwardsInALongText) {
  std::u16string text(3'000'000, u'x');
  text.replace(100, 3, u"abc");
  text.replace(2'500'000, 3, u"abc");
  const auto book = BookText::OfText(text);
  const TextSearch search(u"ABC", {});
  // The nearest hit before the start has to come back, not the first in the text; from that hit
  // the next step back crosses almost 2.5 million characters.
  EXPECT_EQ(search.Previous(*book, 2'999'000).offset, 2'500'000);
  EXPECT_EQ(search.Previous(*book, 2'500'000).offset, 100);
  EXPECT_EQ(search.All(*book), (std::vector<int32_t>{100, 2'500'000}));
}

TEST(TextSearchTest, AStoppedSearchSaysSo) {
  const auto book = BookText::OfText(std::u16string(1'000'000, u'x'));
  std::stop_source source;
  // The stop comes before the searches start, and y isn't in the text, so a search that ignored
  // the token would say NotFound, or give an empty list from All.
  source.request_stop();
  const TextSearch search(u"y", {});
  EXPECT_EQ(search.Next(*book, 0, source.get_token()).status, TextSearch::Status::Stopped);
  EXPECT_EQ(search.Previous(*book, 900'000, source.get_token()).status, TextSearch::Status::Stopped);
  EXPECT_FALSE(search.All(*book, source.get_token()).has_value());
}

// A narrow page of a fixed-width face: six characters a line, two lines a page.
std::shared_ptr<const PageLayout> NarrowLayout(const TextDocument& document) {
  Theme t;
  SetThemeFont(testing::TestFonts(), t, u"DejaVu Sans Mono", 20, 0);
  // Six characters of 12 leave 6 over, too little for a seventh; in the height, 10 over two lines
  // of 24 leave no room for a third.
  t.m_pageWidth = 6 * 12 + 6;
  t.m_pageHeight = 2 * 24 + 10;
  t.m_marginLeft = t.m_marginRight = t.m_marginTop = t.m_marginBottom = 0;
  t.m_paragraphBlanks = ParagraphIndent::None;
  return Layout(document, t);
}

TEST(TextSearchTest, HitsOnALayoutAcrossLinesAndPages) {
  const TextDocument doc = testing::MakeDocument(u"aaaaabbbbbbcccccc\r\nddd\neeeeeeffffff");
  const auto layout = NarrowLayout(doc);
  ASSERT_GT(layout->Pages().size(), 2u);
  const auto book = BookText::OfLayout(layout);
  // The layout's text and paragraphs are the ones the plain text gives.
  const auto plain = BookText::OfText(*doc.text);
  EXPECT_EQ(book->Text(), plain->Text());
  EXPECT_EQ(std::vector<uint32_t>(book->ParagraphEnds().begin(), book->ParagraphEnds().end()),
            std::vector<uint32_t>(plain->ParagraphEnds().begin(), plain->ParagraphEnds().end()));

  struct Case {
    const char16_t* term;
    int32_t offset;
    int32_t line;
    int32_t page;
  };
  const Case cases[] = {
      {u"abb", 4, 0, 0},     // runs from the first line into the second
      {u"bcc", 10, 1, 0},    // from the last line of page 1 onto page 2
      {u"ddd", 17, 3, 1},    // a paragraph of its own
      {u"effff", 25, 4, 2},  // over a line break made by the page width, not by the text
  };
  for (const Case& c : cases) {
    const TextSearch::Result r = TextSearch(c.term, {}).Next(*book, 0);
    ASSERT_EQ(r.status, TextSearch::Status::Found) << static_cast<int>(&c - cases);
    EXPECT_EQ(r.offset, c.offset) << static_cast<int>(&c - cases);
    EXPECT_EQ(layout->LineOf(r.offset), c.line) << static_cast<int>(&c - cases);
    EXPECT_EQ(layout->PageOf(r.offset), c.page) << static_cast<int>(&c - cases);
  }
  // Unlike the hits above, these would cross a break that is in the text itself.
  EXPECT_EQ(TextSearch(u"ccd", {}).Next(*book, 0).status, TextSearch::Status::NotFound);
  EXPECT_EQ(TextSearch(u"dde", {}).Next(*book, 0).status, TextSearch::Status::NotFound);
}

TEST(TextSearchTest, JoinedHardWrappedLinesStillEndParagraphs) {
  // Ten lines wrapped at 24 columns, which typographic breaking joins into one paragraph.
  std::u16string text;
  for (int i = 0; i < 10; ++i) text += u"one two three four five\n";
  const TextDocument doc = testing::MakeDocument(text);
  Theme t;
  SetThemeFont(testing::TestFonts(), t, u"DejaVu Sans Mono", 20, 0);
  t.m_pageWidth = 40 * 12;
  const auto layout = Layout(doc, TextMetrics::Make(t, true));
  // Without a joined break the checks below would prove nothing about joining.
  ASSERT_FALSE(layout->JoinedBreaks().empty());
  // Search and chapters find what they find in the text as it is: "five one" is not one phrase.
  const auto book = BookText::OfLayout(layout);
  const auto plain = BookText::OfText(*doc.text);
  EXPECT_EQ(std::vector<uint32_t>(book->ParagraphEnds().begin(), book->ParagraphEnds().end()),
            std::vector<uint32_t>(plain->ParagraphEnds().begin(), plain->ParagraphEnds().end()));
  // Offsets leave out the breaks, so "five" and "one" are neighbours here; the paragraph end
  // between them is what prevents a hit.
  EXPECT_EQ(TextSearch(u"fiveone", {}).Next(*book, 0).status, TextSearch::Status::NotFound);
}

}  // namespace
}  // namespace folivra
