// End-to-end conversion: a book laid out with the built-in "theme4" (paper texture, ruled lines) written as PNG
// pages by the conversion worker on one and on two threads; pages and text kilobytes per second.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "convert/ConvertWorker.h"
#include "engine/PageSnapshot.h"
#include "engine/TextDocument.h"
#include "fonts/FontCatalogue.h"
#include "platform/Files.h"
#include "themes/ThemeList.h"

namespace {

using namespace folivra;

// The book is laid out once into a snapshot that both thread counts share, so the timed loop
// covers ConvertPages alone. The same constant limits the conversion, picks the last page for the
// text count and divides the CPU times, so the book must fill at least this many pages.
constexpr int kPages = 24;

std::u16string EnglishBook() {
  const std::u16string paragraph =
      u"    At the end of the lane, where the cobbles gave up and became sand, there was a shop that sold "
      u"nothing but lanterns. It had no sign. People found it the way they found the sea: by walking downhill "
      u"until there was nowhere further to go.\n\n";
  std::u16string text;
  while (text.size() < 60000) text += paragraph;
  return text;
}

struct Book {
  Book() {
    BuildFontCatalogue();
    MakeBuiltInThemes(themes, TheFontCatalogue(), BuiltInTextureFolder(ExecutableFolder()));
    document.text = EnglishBook();
    document.textId = 1;
    // Comes last because it takes the finished text and a theme from the list filled above; index
    // 3 is the fourth theme.
    snapshot = MakeSnapshot(document, *themes.themes[3]);
  }
  ThemeList themes;
  TextDocument document;
  PageSnapshot snapshot;
};

void BM_ConvertPng(benchmark::State& state) {
  static Book book;
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("folivra-bench-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(folder);
  ConvertOptions options;
  options.folder = folder;
  options.prefix = "p";
  options.threads = static_cast<int>(state.range(0));
  options.endPage = kPages;
  std::atomic<bool> cancel{false};
  ConvertResult last;
  for (auto _ : state) last = ConvertPages(book.snapshot, options, {}, cancel);
  std::filesystem::remove_all(folder);
  if (last.outcome != ConvertOutcome::Finished) state.SkipWithError("the conversion did not finish");
  const auto& pages = book.snapshot.layout->Pages();
  const auto& lines = book.snapshot.layout->Lines();
  const auto& end = lines[static_cast<size_t>(pages[kPages - 1].LastLine())];
  // The last line's end offset counts all text before it too: start 30000 and length 60 give
  // 30060.
  const double units = end.textStart + end.textLength;  // code units on the pages written
  // The value is per iteration: the library multiplies it by the iterations and divides by the
  // time, so 10 iterations in 4 s give 60 pages/s.
  state.counters["pages/s"] = benchmark::Counter(kPages, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["textKB/s"] = benchmark::Counter(units / 1024, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["render_ms/page"] = last.renderCpuMs / kPages;
  state.counters["encode_ms/page"] = last.encodeCpuMs / kPages;
}

// Real time is needed because the default clock counts the main thread's CPU time and would miss
// work done on other threads.
BENCHMARK(BM_ConvertPng)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
