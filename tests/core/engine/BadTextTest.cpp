// Text files no one meant to read: empty, binary, odd marks, endless lines, a gibibyte file. Each loads (or is
// refused), lays out without losing or repeating a character under normal and degenerate themes, and renders.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/PageViewport.h"
#include "engine/TextDocument.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "support/TestFonts.h"

namespace folivra {
namespace {

namespace fs = std::filesystem;
using folivra::testing::TestFonts;

class BadTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "folivra-badtext-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (m_dir / name).string();
    EXPECT_TRUE(WriteWholeFile(path, bytes.data(), bytes.size()));
    return path;
  }
  fs::path m_dir;
};

std::string RandomBytes(size_t n, unsigned seed, int lowest) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(lowest, 255);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(byte(random));
  return s;
}

std::string Repeat(const std::string& s, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += s;
  return out;
}

// The text without its line breaks: what the lines of any layout hold, one after another.
std::u16string WithoutBreaks(const std::u16string& text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c != u'\r' && c != u'\n') out += c;
  }
  return out;
}

Theme ThemeOf(int width, int height, int margins, int size, int paragraphBlanks) {
  Theme t;
  InitTheme(t);
  SetThemeFont(TestFonts(), t, u"DejaVu Sans", size, 0);
  t.m_pageWidth = width;
  t.m_pageHeight = height;
  t.m_marginLeft = t.m_marginTop = t.m_marginRight = t.m_marginBottom = margins;
  t.m_paragraphBlanks = paragraphBlanks != 0 ? ParagraphIndent::TwoEm : ParagraphIndent::None;
  t.m_pageNumberPos = PageNumberCorner::RightBottom;
  SetThemeLines(t, kOne, {0, 0, 0, 255});
  return t;
}

Theme ScaledTheme(int64_t horzScale) {
  Theme t = ThemeOf(300, 200, 10, 14, 1);
  t.m_horzScale = horzScale;
  return t;
}

// Lays the text out under the theme and checks what every layout must give: at least one page, every line on
// its page in order, every character exactly once; then renders the first, a middle and the last page.
void CheckLayout(const TextDocument& document, const Theme& theme) {
  const PageSnapshot snapshot = MakeSnapshot(document, theme);
  const PageLayout& layout = *snapshot.layout;
  const auto& pages = layout.Pages();
  const auto& lines = layout.Lines();
  ASSERT_GE(pages.size(), 1u);
  std::u16string laidOut;
  int32_t expectedFirst = 0;
  for (size_t p = 0; p < pages.size(); ++p) {
    ASSERT_EQ(pages[p].firstLine, expectedFirst) << "page " << p;
    if (p + 1 < pages.size()) {
      ASSERT_GE(pages[p].lineCount, 1) << "only the last page may be empty";
    }
    expectedFirst += pages[p].lineCount;
  }
  ASSERT_EQ(static_cast<size_t>(expectedFirst), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    ASSERT_EQ(lines[i].textStart, laidOut.size()) << "line " << i;
    laidOut += layout.LineText(static_cast<int32_t>(i));
  }
  EXPECT_TRUE(laidOut == WithoutBreaks(*document.text)) << "every character once, in order";

  CRvBmp32 page(theme.m_pageWidth, theme.m_pageHeight);
  RvRaster raster;
  const int32_t count = static_cast<int32_t>(pages.size());
  for (int32_t index : {0, count / 2, count - 1}) {
    snapshot.renderer->ClearPage(page);
    snapshot.renderer->RenderPage(layout, index, raster, page);
  }
  PageViewport viewport;
  viewport.Open(snapshot);
  viewport.SetViewSize(theme.m_pageWidth + 20, 3 * theme.m_pageHeight);
  viewport.SetScrollY(viewport.DocHeight());
  viewport.SetScrollY(0);
}

TEST_F(BadTextTest, OddFilesLoadAndLayOutUnderAnyTheme) {
  using namespace std::string_literals;
  const struct {
    const char* what;
    std::string bytes;
  } files[] = {
      {"empty", ""s},
      {"binary with zero bytes", RandomBytes(32 * 1024, 1, 0)},
      {"binary without zero bytes", RandomBytes(32 * 1024, 2, 1)},
      {"UTF-16LE mark and binary", "\xff\xfe"s + RandomBytes(6 * 1024, 3, 1)},
      {"UTF-16BE mark and binary", "\xfe\xff"s + RandomBytes(6 * 1024, 4, 1)},
      {"UTF-8 mark and binary", "\xef\xbb\xbf"s + RandomBytes(16 * 1024, 5, 1)},
      {"lone surrogates", "\xff\xfe"s + Repeat("\x00\xd8"
                                               "a\x00"
                                               "\x00\xdc\x00\xdc"
                                               "\x3d\xd8\x00\xde",
                                               500)},
      {"control characters", Repeat("\x01\x02\x07\x08\t\x0b\x0c\x1b\x7f", 1000)},
      {"line breaks only", Repeat("\r\n\n\r\r\n\n\n\r\r", 3000)},
      {"one endless word", std::string(20 * 1000, 'w')},
      {"one endless run of blanks", std::string(20 * 1000, ' ') + "end"},
      {"ideographic blanks", Repeat("\xe3\x80\x80", 10000)},
  };
  const struct {
    const char* what;
    Theme theme;
  } themes[] = {
      {"ordinary page", ThemeOf(300, 200, 10, 14, 1)},
      {"margins wider than the page", ThemeOf(20, 20, 30, 14, 1)},
      {"a glyph larger than the page", ThemeOf(40, 30, 2, 400, 0)},
      {"font size 0", ThemeOf(100, 100, 5, 0, 1)},
      // A stored scale of 0 (the editor takes none below 0.10) is drawn at the smallest.
      {"horizontal scale 0", ScaledTheme(0)},
      {"horizontal scale 1/4096", ScaledTheme(kOne / 4096)},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.what);
    TextDocument document;
    ASSERT_TRUE(Load(document, Utf8ToUtf16(Write("odd.txt", f.bytes))));
    ASSERT_TRUE(document.HasText());
    EXPECT_EQ(document.text->find(u'\0'), std::u16string::npos);
    for (const auto& t : themes) {
      SCOPED_TRACE(t.what);
      CheckLayout(document, t.theme);
    }
  }
}

// A run of letters without a blank or a line break (a sequence, a dump) is broken at the right edge like any
// word wider than a line, and its lines are found as quickly as those of ordinary text, however long the run.
TEST_F(BadTextTest, AnEndlessWordBreaksAtTheEdgeOfEveryLine) {
  Theme theme = ThemeOf(300, 200, 10, 14, 0);
  SetThemeFont(TestFonts(), theme, u"DejaVu Sans Mono", 14, 0);
  std::u16string letters;
  for (int i = 0; i < 4 * 1000 * 1000; ++i) letters += u"ACGT"[i % 4];
  TextDocument document;
  document.text = letters + u" tail";
  document.textId = 77001;
  const std::shared_ptr<const PageLayout> layout = Layout(document, theme);
  const auto& lines = layout->Lines();
  ASSERT_GE(lines.size(), 2u);
  const uint32_t perLine = lines[0].textLength;
  ASSERT_GT(perLine, 10u);
  // Monospaced letters: every line holds as many as the first, and the short rest and the tail end the text.
  uint64_t total = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    total += lines[i].textLength;
    if (i + 1 < lines.size()) {
      ASSERT_EQ(lines[i].textLength, perLine) << "line " << i;
    }
  }
  EXPECT_EQ(total, document.text->size());
  EXPECT_EQ(lines.size(), (letters.size() + 5 + perLine - 1) / perLine);
}

// A file of a gibibyte: it loads (its zeros at the end dropped) instead of being refused. The bulk is a hole,
// so the file costs no disk space.
TEST_F(BadTextTest, AGibibyteFileLoadsWithoutItsTrailingZeros) {
  const std::string path = Write("gibibyte.txt", "Chapter 1\r\nIt begins.\r\n");
  std::error_code error;
  fs::resize_file(path, uint64_t{1} << 30, error);
  if (error) GTEST_SKIP() << "cannot make a sparse file here: " << error.message();
  TextDocument document;
  ASSERT_TRUE(Load(document, Utf8ToUtf16(path)));
  EXPECT_EQ(*document.text, u"Chapter 1\r\nIt begins.\r\n");
  CheckLayout(document, ThemeOf(300, 200, 10, 14, 1));
}

}  // namespace
}  // namespace folivra
