// Finding the chapters of a 100 MB Chinese book (50 million UTF-16 units, a heading every 300 paragraphs) made
// here, with the built-in rules and with a user's regular expression.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "BenchBooks.h"
#include "chapters/ChapterFinder.h"
#include "search/BookText.h"

namespace {

using namespace folivra;

// Each book lives in a function-local static, so its generation and BookText::OfText run once per
// process and before the timed loop, which leaves FindChapters as the work measured. The Chinese
// book serves the built-in rules and two patterns that differ only in the leading ^; the wrapped
// English book puts the built-in rules on short lines. Every run reports the chapter count of its
// last iteration, so a change in speed can be set against a change in what was found.
constexpr size_t kBookUnits = 50'000'000;

const BookText& ChineseBook() {
  static const std::shared_ptr<const BookText> book = [] {
    const std::u16string prose = ChineseProse(kBookUnits);
    std::u16string text;
    // The extra hundredth holds the headings: one takes 8 units plus its digits, 12 for chapter
    // 1000, while 300 paragraphs have at least 2700 units.
    text.reserve(prose.size() + prose.size() / 100);
    size_t paragraphs = 0;
    int chapter = 0;
    for (size_t at = 0; at < prose.size();) {
      // One past the newline, so "\r\n" stays with its paragraph: a newline at 41 gives end 42.
      // Without a newline, npos is clamped to size - 1 and end becomes size, which ends the loop.
      const size_t end = std::min(prose.find(u'\n', at), prose.size() - 1) + 1;
      // Tests the count before the increment, so headings precede paragraphs 0, 300, 600 and the
      // book opens with one.
      if (paragraphs++ % 300 == 0) {
        const std::string number = std::to_string(++chapter);
        text += u"\u7b2c" + std::u16string(number.begin(), number.end()) + u"\u7ae0 \u706f\u7b3c\u94fa\r\n";
      }
      text.append(prose, at, end - at);
      at = end;
    }
    return BookText::OfText(text);
  }();
  return *book;
}

void BM_BuiltInRules(benchmark::State& state) {
  const BookText& book = ChineseBook();
  size_t found = 0;
  for (auto _ : state) {
    found = FindChapters(book)->size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["chapters"] = static_cast<double>(found);
}
BENCHMARK(BM_BuiltInRules)->Unit(benchmark::kMillisecond);

void FindWithPattern(benchmark::State& state, std::u16string_view expression) {
  const BookText& book = ChineseBook();
  // Made ahead of the loop, so compiling the expression is not timed.
  const std::optional<ChapterPattern> pattern = ChapterPattern::Make(expression);
  size_t found = 0;
  for (auto _ : state) {
    found = FindChapters(book, &*pattern)->size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["chapters"] = static_cast<double>(found);
}

void BM_UserPattern(benchmark::State& state) { FindWithPattern(state, u"^\u7b2c[0-9]+\u7ae0"); }
BENCHMARK(BM_UserPattern)->Unit(benchmark::kMillisecond);

// A pattern without a literal start, as users write them: every short line is a candidate.
void BM_UserPatternUnanchored(benchmark::State& state) { FindWithPattern(state, u"\u7b2c[0-9]+\u7ae0"); }
BENCHMARK(BM_UserPatternUnanchored)->Unit(benchmark::kMillisecond);

// An English novel as plain-text archives keep them: lines wrapped at 70 characters, paragraphs apart by blank
// lines, "CHAPTER N." headings with a title line.
const BookText& WrappedEnglishBook() {
  static const std::shared_ptr<const BookText> book = [] {
    const char16_t* words[] = {u"the",  u"of",  u"and", u"to",  u"a",    u"in",        u"was",      u"he",
                               u"that", u"it",  u"his", u"her", u"with", u"as",        u"had",      u"for",
                               u"she",  u"not", u"at",  u"but", u"said", u"Elizabeth", u"remember", u"Mr."};
    std::mt19937 random(3);
    std::u16string text;
    text.reserve(kBookUnits + 1000);
    int chapter = 0;
    while (text.size() < kBookUnits) {
      const std::string number = std::to_string(++chapter);
      text += u"CHAPTER " + std::u16string(number.begin(), number.end()) + u".\n\nThe Return of the Lamp\n\n";
      for (int p = 0; p < 60; ++p) {
        const int length = 20 + static_cast<int>(random() % 200);
        size_t column = 0;
        for (int w = 0; w < length; ++w) {
          const std::u16string_view word = words[random() % std::size(words)];
          // The 1 stands for the joining space. At column 66 "the" still fits (66 + 3 + 1 = 70);
          // at 67 it opens a new line. The closing full stop is not counted and may be the 71st
          // character.
          if (column + word.size() + 1 > 70) {
            text += u'\n';
            column = 0;
          } else if (column > 0) {
            text += u' ';
            ++column;
          }
          text += word;
          column += word.size();
        }
        text += u".\n\n";
      }
    }
    return BookText::OfText(text);
  }();
  return *book;
}

void BM_WrappedEnglish(benchmark::State& state) {
  const BookText& book = WrappedEnglishBook();
  size_t found = 0;
  for (auto _ : state) {
    found = FindChapters(book)->size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["chapters"] = static_cast<double>(found);
}
BENCHMARK(BM_WrappedEnglish)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
