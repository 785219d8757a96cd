// Layout throughput on a large generated book (Chinese with its punctuation, and English), the laid-out text's
// memory against the text's own size, a plain measuring pass for comparison, and loading a large UTF-8 file.
#include <benchmark/benchmark.h>

#include <iconv.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "BenchBooks.h"
#include "engine/PageLayout.h"
#include "engine/TextDocument.h"
#include "fonts/FontCatalogue.h"
#include "platform/CodePage.h"
#include "platform/Files.h"

namespace {

using namespace folivra;

constexpr size_t kTextUnits = 10'000'000;

std::u16string ChineseBook() { return ChineseProse(kTextUnits); }

std::u16string EnglishBook() {
  const char16_t* words[] = {u"the",       u"of",        u"and",   u"to",       u"a",           u"in",
                             u"was",       u"he",        u"that",  u"it",       u"his",         u"her",
                             u"with",      u"as",        u"had",   u"for",      u"she",         u"not",
                             u"at",        u"but",       u"be",    u"on",       u"they",        u"said",
                             u"which",     u"would",     u"there", u"remember", u"afterwards",  u"extraordinary",
                             u"Elizabeth", u"(himself)", u"Mr.",   u"1813",     u"house_keeper"};
  const char16_t* marks[] = {u" ", u" ", u" ", u" ", u" ", u", ", u". ", u"; ", u"! ", u"? "};
  std::mt19937 random(2);
  std::u16string text;
  text.reserve(kTextUnits + 1000);
  while (text.size() < kTextUnits) {
    text += u"    ";
    const int length = 20 + static_cast<int>(random() % 150);
    for (int k = 0; k < length; ++k) {
      text += words[random() % std::size(words)];
      text += marks[random() % std::size(marks)];
    }
    text += u"\n";
  }
  return text;
}

// Prose of common words of a script that needs shaping, with its punctuation and digits.
std::u16string WordsBook(const std::vector<std::u16string>& words, const std::u16string& stop, unsigned seed) {
  std::mt19937 random(seed);
  std::u16string text;
  text.reserve(kTextUnits + 1000);
  while (text.size() < kTextUnits) {
    const int length = 20 + static_cast<int>(random() % 150);
    for (int k = 0; k < length; ++k) {
      text += words[random() % words.size()];
      text += random() % 9 == 0 ? stop + u" " : u" ";
    }
    text += u"\n";
  }
  return text;
}

std::u16string ArabicBook() {
  return WordsBook({u"\u0641\u064a", u"\u0645\u0646", u"\u0639\u0644\u0649", u"\u0625\u0644\u0649", u"\u0623\u0646",
                    u"\u0647\u0630\u0627", u"\u0643\u0627\u0646", u"\u0627\u0644\u062a\u064a",
                    u"\u0627\u0644\u0630\u064a", u"\u0645\u0639", u"\u0642\u0627\u0644", u"\u0643\u062a\u0627\u0628",
                    u"\u0645\u062f\u064a\u0646\u0629", u"\u0627\u0644\u0639\u0627\u0644\u0645",
                    u"\u0627\u0644\u0646\u0627\u0633", u"\u0627\u0644\u0645\u0633\u062a\u0634\u0641\u0649\u0627\u062a",
                    u"1948", u"\u0648\u0627\u0644\u0643\u062a\u0627\u0628\u0629"},
                   u"\u060c", 3);
}

std::u16string DevanagariBook() {
  return WordsBook(
      {u"\u0915\u0947", u"\u092e\u0947\u0902", u"\u0939\u0948", u"\u0914\u0930", u"\u0915\u0940", u"\u0938\u0947",
       u"\u092f\u0939", u"\u090f\u0915", u"\u0939\u093f\u0928\u094d\u0926\u0940",
       u"\u0915\u094d\u0937\u0947\u0924\u094d\u0930", u"\u0938\u094d\u0935\u0924\u0902\u0924\u094d\u0930\u0924\u093e",
       u"\u092a\u094d\u0930\u0927\u093e\u0928\u092e\u0902\u0924\u094d\u0930\u0940",
       u"\u0926\u0941\u0928\u093f\u092f\u093e", u"\u0928\u092e\u0938\u094d\u0924\u0947"},
      u"\u0964", 4);
}

enum BookKind { kEnglish = 0, kChinese = 1, kArabic = 2, kDevanagari = 3 };

struct Book {
  TextDocument document;
  Theme theme;
};

const Book& GetBook(int kind) {
  static Book books[4];
  Book& book = books[kind];
  if (!book.document.HasText()) {
    BuildFontCatalogue();
    static const char16_t* const fonts[] = {u"DejaVu Sans", u"WenQuanYi Zen Hei", u"Noto Sans Arabic Regular",
                                            u"Noto Sans Devanagari Regular"};
    book.document.text = kind == kChinese      ? ChineseBook()
                         : kind == kArabic     ? ArabicBook()
                         : kind == kDevanagari ? DevanagariBook()
                                               : EnglishBook();
    book.document.textId = static_cast<uint64_t>(kind) + 1;
    Theme& t = book.theme;
    SetThemeFont(TheFontCatalogue(), t, fonts[kind], 24, 0);
    t.m_pageWidth = 794;
    t.m_pageHeight = 1123;
    t.m_marginLeft = t.m_marginRight = 50;
    t.m_marginTop = t.m_marginBottom = 60;
    t.m_lineSpacing = 1258291;  // 1.2
  }
  return book;
}

void SetCounters(benchmark::State& state, const PageLayout& layout, size_t units) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * units));
  state.counters["pages"] = static_cast<double>(layout.Pages().size());
  state.counters["lines"] = static_cast<double>(layout.Lines().size());
  state.counters["memory_x_text"] =
      static_cast<double>(layout.LayoutBytes()) / static_cast<double>(units * sizeof(char16_t));
}

// Layout of the whole book with the theme's metrics, as on every theme change, on one thread.
void BM_Layout(benchmark::State& state) {
  const Book& book = GetBook(static_cast<int>(state.range(0)));
  std::shared_ptr<const PageLayout> layout;
  for (auto _ : state) {
    layout = Layout(book.document, TextMetrics::Make(book.theme), 1);
    benchmark::DoNotOptimize(layout->Pages().data());
  }
  SetCounters(state, *layout, book.document.text->size());
}
BENCHMARK(BM_Layout)->ArgName("book")->Arg(kChinese)->Arg(kEnglish)->Unit(benchmark::kMillisecond);
// Scripts that need shaping: every paragraph is shaped (words looked up once per thread) and broken on its
// shaped advances.
BENCHMARK(BM_Layout)->ArgName("book")->Arg(kArabic)->Arg(kDevanagari)->Unit(benchmark::kMillisecond);

// Typographic breaking (word breaks, punctuation rules, justification), on one thread.
void BM_LayoutTypographic(benchmark::State& state) {
  const Book& book = GetBook(static_cast<int>(state.range(0)));
  std::shared_ptr<const PageLayout> layout;
  for (auto _ : state) {
    layout = Layout(book.document, TextMetrics::Make(book.theme, true), 1);
    benchmark::DoNotOptimize(layout->Pages().data());
  }
  SetCounters(state, *layout, book.document.text->size());
}
BENCHMARK(BM_LayoutTypographic)
    ->ArgName("book")
    ->Arg(kChinese)
    ->Arg(kEnglish)
    ->Arg(kArabic)
    ->Unit(benchmark::kMillisecond);

// The same on as many threads as the cores allow (paragraph ranges broken apart), in wall time.
void BM_LayoutParallel(benchmark::State& state) {
  const Book& book = GetBook(static_cast<int>(state.range(0)));
  std::shared_ptr<const PageLayout> layout;
  for (auto _ : state) {
    layout = Layout(book.document, TextMetrics::Make(book.theme));
    benchmark::DoNotOptimize(layout->Pages().data());
  }
  SetCounters(state, *layout, book.document.text->size());
}
BENCHMARK(BM_LayoutParallel)
    ->ArgName("book")
    ->Arg(kChinese)
    ->Arg(kEnglish)
    ->Arg(kArabic)
    ->Arg(kDevanagari)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Layout alone, with metrics made once and their advances already measured.
void BM_LayoutWithMetrics(benchmark::State& state) {
  const Book& book = GetBook(static_cast<int>(state.range(0)));
  const std::shared_ptr<const TextMetrics> metrics = TextMetrics::Make(book.theme);
  std::shared_ptr<const PageLayout> layout = Layout(book.document, metrics);
  for (auto _ : state) {
    layout = Layout(book.document, metrics, 1);
    benchmark::DoNotOptimize(layout->Pages().data());
  }
  SetCounters(state, *layout, book.document.text->size());
}
BENCHMARK(BM_LayoutWithMetrics)
    ->ArgName("book")
    ->Arg(kChinese)
    ->Arg(kEnglish)
    ->Arg(kArabic)
    ->Arg(kDevanagari)
    ->Unit(benchmark::kMillisecond);

// The floor: every code unit's advance summed, nothing else.
void BM_MeasureOnly(benchmark::State& state) {
  const Book& book = GetBook(static_cast<int>(state.range(0)));
  const TextMetrics metrics(book.theme);
  const std::u16string& text = *book.document.text;
  for (auto _ : state) {
    int64_t sum = 0;
    for (char16_t c : text) sum += metrics.Advance(c);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MeasureOnly)->ArgName("book")->Arg(kChinese)->Arg(kEnglish)->Unit(benchmark::kMillisecond);

// Both books repeated to 20 MB and cut at a character boundary: a cut inside a character would leave the file
// invalid UTF-8 and time the fallback decoder instead.
std::string Utf8Book() {
  constexpr size_t kSize = 20'000'000;
  const std::string one = Utf16ToUtf8(*GetBook(kChinese).document.text) + Utf16ToUtf8(*GetBook(kEnglish).document.text);
  std::string bytes;
  while (bytes.size() <= kSize) bytes += one;
  size_t cut = kSize;
  while ((static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) --cut;
  bytes.resize(cut);
  return bytes;
}

// Loads `bytes` from a file over and over; fails unless the text comes out as `expected`.
void LoadFile(benchmark::State& state, const std::string& bytes, const std::u16string& expected) {
  const std::string path = "/tmp/folivra-bench-book-" + std::to_string(::getpid()) + ".txt";
  WriteWholeFile(path, bytes.data(), bytes.size());
  const std::u16string path16 = Utf8ToUtf16(path);
  TextDocument document;
  for (auto _ : state) {
    document = TextDocument();
    benchmark::DoNotOptimize(Load(document, path16));
  }
  std::remove(path.c_str());
  if (!document.HasText() || *document.text != expected) state.SkipWithError("the book decoded otherwise");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// Loading a 20 MB UTF-8 book (no byte-order mark, so it is also checked for valid UTF-8).
void BM_LoadUtf8File(benchmark::State& state) {
  const std::string bytes = Utf8Book();
  LoadFile(state, bytes, Utf8ToUtf16(bytes));
}
BENCHMARK(BM_LoadUtf8File)->Unit(benchmark::kMillisecond);

// UTF-8 into GB18030 in one iconv call; empty when iconv cannot.
std::string ToGb18030(const std::string& utf8) {
  iconv_t cd = iconv_open("GB18030", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out(utf8.size() * 2, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* o = out.data();
  size_t oLeft = out.size();
  const bool ok = iconv(cd, &in, &inLeft, &o, &oLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  out.resize(ok ? out.size() - oLeft : 0);
  return out;
}

// The same book in GB18030, which the loader detects and decodes: to set beside BM_LoadUtf8File.
void BM_LoadGb18030File(benchmark::State& state) {
  const std::string utf8 = Utf8Book();
  const std::string gb = ToGb18030(utf8);
  if (gb.empty()) {
    state.SkipWithError("iconv has no GB18030");
    return;
  }
  LoadFile(state, gb, Utf8ToUtf16(utf8));
}
BENCHMARK(BM_LoadGb18030File)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
