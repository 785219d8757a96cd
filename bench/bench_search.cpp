// Finding a word in a 100 MB Chinese book (50 million UTF-16 units) made here: the next hit from a place near
// it, the next hit of a rare word far away, and the count of every hit; with case and width folding on.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchBooks.h"
#include "search/BookText.h"
#include "search/TextSearch.h"

namespace {

using namespace folivra;

constexpr size_t kBookUnits = 50'000'000;

const BookText& ChineseBook() {
  static const std::shared_ptr<const BookText> book = [] {
    std::u16string text = ChineseProse(kBookUnits);
    // A rare word, once near the end.
    text.replace(kBookUnits - 1000, 4, u"\u706f\u5854\u770b\u5b88");
    return BookText::OfText(text);
  }();
  return *book;
}

// "他说" (he said): a common word, hits every few thousand characters.
const std::u16string kWord = u"\u4ed6\u8bf4";

void BM_NextNearHit(benchmark::State& state) {
  const BookText& book = ChineseBook();
  const TextSearch search(kWord, {});
  int32_t from = book.Length() / 2;
  for (auto _ : state) {
    const TextSearch::Result r = search.Next(book, from);
    benchmark::DoNotOptimize(r.offset);
    from = r.offset + 1;
  }
}
BENCHMARK(BM_NextNearHit)->Unit(benchmark::kMicrosecond);

void BM_NextFarHit(benchmark::State& state) {
  const BookText& book = ChineseBook();
  const TextSearch search(u"\u706f\u5854\u770b\u5b88", {false, true});
  for (auto _ : state) benchmark::DoNotOptimize(search.Next(book, 0).offset);
}
BENCHMARK(BM_NextFarHit)->Unit(benchmark::kMillisecond);

void BM_PreviousFarHit(benchmark::State& state) {
  const BookText& book = ChineseBook();
  const TextSearch search(u"\u706f\u5854\u770b\u5b88", {});
  for (auto _ : state) benchmark::DoNotOptimize(search.Previous(book, book.Length() - 2000).offset);
}
BENCHMARK(BM_PreviousFarHit)->Unit(benchmark::kMillisecond);

void BM_CountAllHits(benchmark::State& state) {
  const BookText& book = ChineseBook();
  const TextSearch search(state.range(0) == 1 ? kWord.substr(0, 1) : kWord, {false, true});
  size_t hits = 0;
  for (auto _ : state) {
    hits = search.All(book)->size();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_CountAllHits)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_CountAllHitsLatin(benchmark::State& state) {
  const BookText& book = ChineseBook();
  const TextSearch search(u"Lantern", {});
  for (auto _ : state) benchmark::DoNotOptimize(search.All(book)->size());
}
BENCHMARK(BM_CountAllHitsLatin)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
