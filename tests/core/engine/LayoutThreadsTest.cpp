// A large book is broken in paragraph ranges on several threads: the layout must be the one a single thread
// makes, line for line, under either breaker, with every kind of line end and with paragraphs that need shaping.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "EngineTestSupport.h"

namespace folivra {
namespace {

using namespace folivra::testing;

// Random paragraphs are appended until the text holds at least `units` UTF-16 units. The size is
// checked only between paragraphs, so the text may run over and ends with a line end; 0 gives an
// empty text.
std::u16string ManyParagraphs(size_t units) {
  const std::u16string paragraphs[] = {
      u"It was a dark and stormy night; the rain fell in torrents, except at occasional intervals.",
      u"\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd, with Latin and 42 inside a Hebrew paragraph.",
      u"\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 \u0647\u0630\u0627 \u0646\u0635 123.",
      u"\u3000\u3000\u4e2d\u6587\u7684\u6bb5\u843d\uff0c\u6ca1\u6709\u7a7a\u683c\u3002\u4e00\u4e8c\u4e09\u56db",
      u"a hard-wrapped line of an old e-text that goes on",
      u"",
  };
  const std::u16string ends[] = {u"\n", u"\r\n", u"\r", u"\n\r"};
  // The fixed seed, with plain remainders instead of a library distribution, gives the same text
  // on every run, so a failing line number can be reproduced.
  std::mt19937 random(7);
  std::u16string text;
  while (text.size() < units) {
    const std::u16string& p = paragraphs[random() % std::size(paragraphs)];
    const int repeat = 1 + static_cast<int>(random() % 4);
    // Copies are joined by single spaces with none after the last: three copies of the empty
    // paragraph make a line of two spaces, while one copy adds nothing but its line end.
    for (int k = 0; k < repeat; ++k) text += p + (k + 1 < repeat ? u" " : u"");
    text += ends[random() % std::size(ends)];
  }
  return text;
}

// Counts are asserted before the loops, which index both layouts by the size of `a`. A failed
// ASSERT leaves only this function, so the caller still goes on to the next thread count.
void ExpectSameLayout(const PageLayout& a, const PageLayout& b) {
  ASSERT_EQ(a.Pages().size(), b.Pages().size());
  ASSERT_EQ(a.LineCount(), b.LineCount());
  EXPECT_EQ(a.Text(), b.Text());
  for (size_t i = 0; i < a.Pages().size(); ++i) {
    ASSERT_EQ(a.Pages()[i].firstLine, b.Pages()[i].firstLine) << "page " << i;
    ASSERT_EQ(a.Pages()[i].lineCount, b.Pages()[i].lineCount) << "page " << i;
  }
  for (size_t i = 0; i < a.LineCount(); ++i) {
    const int32_t line = static_cast<int32_t>(i);
    const Line x = a.LineAt(i);
    const Line y = b.LineAt(i);
    ASSERT_EQ(x.textStart, y.textStart) << "line " << i;
    ASSERT_EQ(x.flags, y.flags) << "line " << i;
    ASSERT_EQ(a.LineIsShaped(line), b.LineIsShaped(line)) << "line " << i;
    ASSERT_EQ(a.LineIsRightToLeft(line), b.LineIsRightToLeft(line)) << "line " << i;
  }
  ASSERT_EQ(a.JoinedBreaks().size(), b.JoinedBreaks().size());
  for (size_t i = 0; i < a.JoinedBreaks().size(); ++i) EXPECT_EQ(a.JoinedBreaks()[i], b.JoinedBreaks()[i]);
}

TEST(LayoutThreads, ParagraphRangesOnSeveralThreadsGiveTheLayoutOfOne) {
  // Over four ranges' worth of text, so that up to four threads share it.
  const TextDocument document = MakeDocument(ManyParagraphs(size_t{9} << 20));
  Theme theme = PlainTheme(300, 200, u"DejaVu Sans", 14);
  theme.m_marginLeft = theme.m_marginRight = theme.m_marginTop = theme.m_marginBottom = 10;
  theme.m_paragraphBlanks = ParagraphIndent::TwoEm;
  for (const bool typographic : {false, true}) {
    SCOPED_TRACE(typographic ? "typographic" : "classic");
    const auto metrics = TextMetrics::Make(theme, typographic);
    // The reference for this breaker. The runs below reuse its document and metrics, so the thread
    // count is the only input that differs.
    const auto one = Layout(document, metrics, 1);
    size_t shaped = 0;
    for (size_t i = 0; i < one->LineCount(); ++i) shaped += one->LineIsShaped(static_cast<int32_t>(i)) ? 1 : 0;
    // Both bounds matter: if every line were shaped, or hardly any, the comparison would exercise
    // just one kind of paragraph.
    ASSERT_GT(shaped, 1000u) << "the text needs paragraphs that are shaped";
    ASSERT_LT(shaped, one->LineCount()) << "and paragraphs that are not";
    for (const size_t threads : {size_t{2}, size_t{4}}) {
      SCOPED_TRACE(threads);
      ExpectSameLayout(*one, *Layout(document, metrics, threads));
    }
  }
}

}  // namespace
}  // namespace folivra
