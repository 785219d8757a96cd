#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "EngineTestSupport.h"
#include "fonts/FontFace.h"

namespace folivra {
namespace {

using namespace folivra::testing;

constexpr uint32_t kOpaque = 0xFF000000;

// Every pixel of a page as 0xAARRGGBB must be `word`.
::testing::AssertionResult AllPixels(const CRvBmp32& page, uint32_t word) {
  for (int y = 0; y < page.m_height; ++y)
    for (int x = 0; x < page.m_width; ++x)
      if (page.PixelAt(x, y) != word)
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", row " << y << ") is " << std::hex << page.PixelAt(x, y) << ", not " << word;
  return ::testing::AssertionSuccess();
}

TEST(RenderBackground, TextureThatDoesNotLoadGivesTheSolidColour) {
  ScratchFolder dir;
  WriteBytes(dir.File("damaged.png"), {0x89, 'P', 'N', 'G', 1, 2, 3});
  WriteBytes(dir.File("texture.gif"), {'G', 'I', 'F', '8', '9', 'a'});
  const TextDocument doc = MakeDocument(u"");
  for (const std::string& path : {dir.File("missing.png"), dir.File("damaged.png"), dir.File("texture.gif")}) {
    Theme theme = PlainTheme(40, 30);
    theme.m_texturePath = U16(path);
    theme.m_backColor = ThemeColor{10, 20, 30, 255};
    const PageSnapshot snapshot = MakeSnapshot(doc, theme);
    EXPECT_EQ(snapshot.renderer->Background(), nullptr) << path;
    // Red x 65536 + green x 256 + blue: a solid background has alpha 0 whatever the colour's alpha.
    EXPECT_TRUE(AllPixels(RenderedPage(snapshot, 0), 0x001E140A)) << path;
  }
}

// The solid colour reaches every pixel of a bitmap of any size, the last one of an odd count included, over
// whatever the bitmap held.
TEST(RenderBackground, SolidColourFillsBitmapsOfAnySize) {
  Theme theme = PlainTheme(40, 30);
  theme.m_backColor = ThemeColor{10, 20, 30, 255};
  const PageSnapshot snapshot = MakeSnapshot(MakeDocument(u""), theme);
  for (const auto& [w, h] : {std::pair{1, 1}, {3, 1}, {7, 5}, {40, 30}, {41, 3}}) {
    CRvBmp32 page(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) page.SetPixel(x, y, 0xDEADBEEFu);
    snapshot.renderer->ClearPage(page);
    EXPECT_TRUE(AllPixels(page, 0x001E140A)) << w << " x " << h;
  }
}

// The rows RenderPage flags as untouched hold the cleared background, and clearing only the flagged rows gives
// back a cleared page, page after page, on a solid colour and on a texture, with ruled lines and page numbers.
TEST(RenderBackground, ClearingTheDrawnRowsGivesACleanPage) {
  ScratchFolder dir;
  const std::string path = dir.File("paper.png");
  ASSERT_TRUE(SavePicture(path, 30, 20, [](int x, int y) { return kOpaque | (y << 8) | x; }));
  const TextDocument doc = MakeDocument(u"one\r\n\r\n\r\ntwo words\r\nthree\r\n\r\nfour\r\nfive six seven\r\n");
  for (const bool texture : {false, true}) {
    SCOPED_TRACE(texture ? "texture" : "solid");
    Theme theme = PlainTheme(120, 90, u"DejaVu Sans Mono", 12);
    theme.m_backColor = ThemeColor{10, 20, 30, 255};
    if (texture) theme.m_texturePath = U16(path);
    SetThemeLines(theme, kOne, ThemeColor{0, 0, 200, 255});
    theme.m_pageNumberPos = PageNumberCorner::RightTop;
    const PageSnapshot snapshot = MakeSnapshot(doc, theme);
    ASSERT_GE(snapshot.layout->Pages().size(), 2u);
    CRvBmp32 clean(120, 90);
    snapshot.renderer->ClearPage(clean);
    CRvBmp32 page(120, 90);
    snapshot.renderer->ClearPage(page);
    RvRaster raster;
    std::vector<uint8_t> drawn;
    for (int32_t index = 0; index < 2; ++index) {
      snapshot.renderer->RenderPage(*snapshot.layout, index, raster, page, kOne, &drawn);
      ASSERT_EQ(drawn.size(), 90u);
      int plainRows = 0;
      for (int row = 0; row < 90; ++row) {
        if (drawn[static_cast<size_t>(row)]) continue;
        ++plainRows;
        EXPECT_TRUE(std::equal(page.Row(row), page.Row(row) + 4 * 120, clean.Row(row))) << "row " << row;
      }
      EXPECT_GT(plainRows, 0);
      EXPECT_LT(plainRows, 90);
      EXPECT_EQ(snapshot.renderer->PlainBackground(page).has_value(), !texture);
      snapshot.renderer->ClearDrawnRows(page, drawn);
      EXPECT_TRUE(SamePixels(page, clean)) << "page " << index + 1;
    }
  }
}

TEST(RenderBackground, TextureRepeatsFromTheBottomLeftCorner) {
  ScratchFolder dir;
  // Each texture pixel tells where it comes from: blue = column, green = row from the top.
  const std::string path = dir.File("paper.png");
  ASSERT_TRUE(SavePicture(path, 100, 100, [](int x, int y) { return kOpaque | 0x070000u | (y << 8) | x; }));
  Theme theme = PlainTheme(250, 330);
  theme.m_texturePath = U16(path);
  const TextDocument doc = MakeDocument(u"");
  const PageSnapshot snapshot = MakeSnapshot(doc, theme);
  ASSERT_NE(snapshot.renderer->Background(), nullptr);

  const CRvBmp32 page = RenderedPage(snapshot, 0);
  for (int row = 0; row < 330; ++row) {  // memory rows: row 0 is the bottom edge
    for (int x = 0; x < 250; ++x) {
      const uint32_t expected = kOpaque | 0x070000u | ((99 - row % 100) << 8) | (x % 100);
      ASSERT_EQ(page.PixelAt(x, row), expected) << "column " << x << ", row from the bottom " << row;
    }
  }
  // Two whole tiles and a half across; the 30-row strip at the top is the bottom of the texture.
  EXPECT_EQ(PagePixel(page, 249, 0), kOpaque | 0x070000u | (70 << 8) | 49);
  EXPECT_EQ(PagePixel(page, 0, 29), kOpaque | 0x070000u | (99 << 8) | 0);
  EXPECT_EQ(PagePixel(page, 0, 30), kOpaque | 0x070000u | (0 << 8) | 0);
}

TEST(RenderWatermark, Placement) {
  struct Case {
    const char* what;
    int pageWidth, pageHeight, markWidth, markHeight, markX, markY;
    InkBox expected;  // from the page's top-left corner, clipped to the page
  };
  const Case cases[] = {
      // Left edge (601 - 200) / 2 = 200, bottom edge (801 - 100) / 2 = 350 above the bottom.
      {"centred", 601, 801, 200, 100, -1, -1, {200, 351, 400, 451}},
      {"at (10, 20)", 601, 801, 200, 100, 10, 20, {10, 20, 210, 120}},
      {"one coordinate negative: placed, cut at the left", 300, 200, 50, 40, -3, 20, {0, 20, 47, 60}},
      {"larger than the page, centred", 50, 40, 60, 50, -1, -1, {0, 0, 50, 40}},
      {"cut at the right and the bottom", 100, 80, 30, 30, 90, 70, {90, 70, 100, 80}},
  };
  ScratchFolder dir;
  const TextDocument doc = MakeDocument(u"");
  for (const Case& c : cases) {
    const std::string path = dir.File("mark.bmp");
    ASSERT_TRUE(SavePicture(path, c.markWidth, c.markHeight, [](int, int) { return kOpaque; }));
    Theme theme = PlainTheme(c.pageWidth, c.pageHeight);
    theme.m_markPath = U16(path);
    theme.m_markX = c.markX;
    theme.m_markY = c.markY;
    const PageSnapshot snapshot = MakeSnapshot(doc, theme);
    ASSERT_NE(snapshot.renderer->Watermark(), nullptr) << c.what;
    const CRvBmp32 page = RenderedPage(snapshot, 0);
    const InkBox ink = InkOf(page, 0xFFFFFF);
    EXPECT_EQ(std::vector<int>({ink.left, ink.top, ink.right, ink.bottom}),
              std::vector<int>({c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
        << c.what;
    // Black without alpha channel is opaque: the page turns black, its alpha 255.
    EXPECT_EQ(PagePixel(page, c.expected.left, c.expected.top), kOpaque) << c.what;
  }
}

TEST(RenderWatermark, AlphaFromLumaOrFromTheFile) {
  ScratchFolder dir;
  const uint32_t pagePixel = 0x00C89664;  // red 200, green 150, blue 100, alpha 0 (solid background)
  struct Case {
    const char* what;
    std::string file;
    bool rgba;
    uint32_t markPixel;
    uint32_t expected;
  };
  const Case cases[] = {
      {"white without alpha leaves the colour", "white.bmp", false, 0xFFFFFFFF, 0xFF000000 | pagePixel},
      {"black without alpha turns the pixel black", "black.bmp", false, 0xFF000000, 0xFF000000},
      // Alpha 255 minus luma: (255 x 1024 - 1024 x 128) >> 10 = 127.
      {"mid grey is half transparent", "grey.png", false, 0xFF808080,
       0xFF000000 | ((129 * 200 + 127 * 128) >> 8) << 16 | ((129 * 150 + 127 * 128) >> 8) << 8 |
           ((129 * 100 + 127 * 128) >> 8)},
      // A PNG with alpha keeps it: ((256 - 128) x page + 128 x image) >> 8.
      {"RGBA keeps its alpha", "red.png", true, 0x80FF0000,
       0xFF000000 | ((128 * 200 + 128 * 255) >> 8) << 16 | ((128 * 150) >> 8) << 8 | ((128 * 100) >> 8)},
  };
  const TextDocument doc = MakeDocument(u"");
  for (const Case& c : cases) {
    const std::string path = dir.File(c.file);
    const PixelFunction pixel = [&](int, int) { return c.markPixel; };
    ASSERT_TRUE(c.rgba ? SaveRgbaPng(path, 2, 2, pixel) : SavePicture(path, 2, 2, pixel)) << c.what;
    Theme theme = PlainTheme(10, 10);
    theme.m_backColor = ThemeColor::FromWord(pagePixel);
    theme.m_markPath = U16(path);
    theme.m_markX = 0;
    theme.m_markY = 0;
    const PageSnapshot snapshot = MakeSnapshot(doc, theme);
    const CRvBmp32 page = RenderedPage(snapshot, 0);
    EXPECT_EQ(PagePixel(page, 1, 1), c.expected) << c.what;
    EXPECT_EQ(PagePixel(page, 2, 2), pagePixel) << c.what << ": outside the watermark";
  }
}

TEST(RenderPageNumber, FourPositions) {
  // DejaVu Sans Mono at 20 px: every digit is 1233/2048 em wide; the line box is 23.28 px high.
  const double w = 20.0 * 1233 / 2048;
  struct Case {
    int position;
    double left;  // of the number's box
    int top;
  };
  const Case cases[] = {
      {1, 300 - 50 - w, 200 - 50},  // "right-bottom"
      {2, 50, 200 - 50},            // "left-bottom"
      {3, 300 - 50 - w, 50},        // "right-top"
      {4, 50, 50},                  // "left-top"
  };
  const TextDocument doc = MakeDocument(u"");
  for (const Case& c : cases) {
    Theme theme = PlainTheme(300, 200);
    theme.m_pageNumberPos = PageNumberCornerFromStored(c.position);
    const PageSnapshot snapshot = MakeSnapshot(doc, theme);
    const InkBox ink = InkOf(RenderedPage(snapshot, 0), 0xFFFFFF);
    ASSERT_FALSE(ink.Empty()) << c.position;
    EXPECT_GE(ink.left, static_cast<int>(c.left)) << c.position;
    EXPECT_LE(ink.right, static_cast<int>(c.left + w) + 1) << c.position;
    // The digit fills most of its advance; for the right positions it ends just short of 50 px from the edge.
    EXPECT_GE(ink.right, static_cast<int>(c.left + w) - 3) << c.position;
    EXPECT_GE(ink.top, c.top) << c.position;
    EXPECT_LE(ink.bottom, c.top + 24) << c.position;
    EXPECT_GE(ink.bottom, c.top + 14) << c.position;  // the baseline lies about 18.5 px below the top
  }

  Theme none = PlainTheme(300, 200);
  const PageSnapshot snapshot = MakeSnapshot(doc, none);
  EXPECT_TRUE(InkOf(RenderedPage(snapshot, 0), 0xFFFFFF).Empty()) << "no page number with position 0";
}

TEST(RenderPageNumber, CountsFromOneAndGrowsLeftwards) {
  // Eleven pages of one line each; page index 10 shows "11", twice as wide as "1".
  std::u16string text;
  for (int i = 0; i < 11; ++i) text += u"\r\n";
  const TextDocument doc = MakeDocument(text);
  Theme theme = PlainTheme(300, 120);
  theme.m_lineSpacing = 5 * kOne;
  theme.m_pageNumberPos = PageNumberCorner::RightBottom;
  const PageSnapshot snapshot = MakeSnapshot(doc, theme);
  ASSERT_EQ(snapshot.layout->Pages().size(), 11u);
  const InkBox first = InkOf(RenderedPage(snapshot, 0), 0xFFFFFF);
  const InkBox last = InkOf(RenderedPage(snapshot, 10), 0xFFFFFF);
  EXPECT_EQ(first.right, last.right);
  EXPECT_LT(last.left, first.left - 8);
}

TEST(RenderRuledLines, CentredOnTheBottomOfTheLineBox) {
  // Two empty lines (so no text is drawn) 20 px apart; the box of DejaVu Sans Mono at 20 px is 23.28 px high,
  // so the boxes' bottoms round to the row boundaries 23 and 43 from the top.
  struct Case {
    int64_t width;
    int value;  // of the two rows at the boundary, white on black
  };
  // Half a row covered: (255 x 128) >> 8; a quarter: (255 x 64) >> 8.
  const Case cases[] = {{kOne, 127}, {kOne / 2, 63}};
  const TextDocument doc = MakeDocument(u"\r\n\r\n");
  for (const Case& c : cases) {
    Theme theme = PlainTheme(100, 60);
    theme.m_marginLeft = 10;
    theme.m_marginRight = 15;
    theme.m_backColor = ThemeColor{0, 0, 0, 0};
    theme.m_lineColor = ThemeColor{255, 255, 255, 255};
    theme.m_lineWidth = c.width;
    const PageSnapshot snapshot = MakeSnapshot(doc, theme);
    ASSERT_EQ(snapshot.layout->Lines().size(), 2u);
    const CRvBmp32 page = RenderedPage(snapshot, 0);
    for (const int boundary : {23, 43}) {
      for (const int x : {11, 50, 83}) {
        EXPECT_EQ(PagePixel(page, x, boundary - 2) & 0xFF, 0u) << boundary << " x " << x;
        EXPECT_EQ(PagePixel(page, x, boundary - 1) & 0xFF, static_cast<uint32_t>(c.value)) << boundary;
        EXPECT_EQ(PagePixel(page, x, boundary) & 0xFF, static_cast<uint32_t>(c.value)) << boundary;
        EXPECT_EQ(PagePixel(page, x, boundary + 1) & 0xFF, 0u) << boundary;
      }
      // From the left margin to the right one.
      EXPECT_EQ(PagePixel(page, 9, boundary) & 0xFF, 0u);
      EXPECT_NE(PagePixel(page, 10, boundary) & 0xFF, 0u);
      EXPECT_NE(PagePixel(page, 84, boundary) & 0xFF, 0u);
      EXPECT_EQ(PagePixel(page, 85, boundary) & 0xFF, 0u);
    }
  }

  Theme theme = PlainTheme(100, 60);
  theme.m_lineWidth = 0;
  const PageSnapshot snapshot = MakeSnapshot(doc, theme);
  EXPECT_TRUE(InkOf(RenderedPage(snapshot, 0), 0xFFFFFF).Empty()) << "width 0 draws no ruled line";
}

TEST(RenderPage, IndexOutsideTheLayoutDrawsNothing) {
  const TextDocument doc = MakeDocument(u"text");
  const PageSnapshot snapshot = MakeSnapshot(doc, PlainTheme(80, 40));
  EXPECT_FALSE(InkOf(RenderedPage(snapshot, 0), 0xFFFFFF).Empty());
  for (const int32_t index : {1, 5, -1}) EXPECT_TRUE(InkOf(RenderedPage(snapshot, index), 0xFFFFFF).Empty());
}

TEST(RenderPage, IndentedParagraphStartsTwoEmsIn) {
  // The blanks a paragraph's first line skips are not drawn: "  x" starts at the same place as "x".
  for (const char16_t* text : {u"x", u"  x", u"\tx", u"\u3000\u3000x"}) {
    const TextDocument doc = MakeDocument(text);
    Theme theme = PlainTheme(200, 40);
    theme.m_paragraphBlanks = ParagraphIndent::TwoEm;
    theme.m_marginLeft = 5;
    const PageSnapshot snapshot = MakeSnapshot(doc, theme);
    const InkBox ink = InkOf(RenderedPage(snapshot, 0), 0xFFFFFF);
    EXPECT_GE(ink.left, 5 + 40) << "two em widths of 20 px";
    EXPECT_LE(ink.left, 5 + 40 + 3);
  }
}

std::filesystem::path GoldenFile() {
  return std::filesystem::path(FOLIVRA_TESTS_DIR) / "core/engine/data/golden_page.png";
}

// A small page with an indented paragraph, a line broken by width, ruled lines and a page number, compared with
// a committed picture of it. FOLIVRA_UPDATE_GOLDEN=1 writes the picture anew (look at it before committing).
TEST(RenderPage, GoldenPage) {
  const TextDocument doc = MakeDocument(
      u"  Folivra draws its own glyphs: Quick brown foxes jump over lazy dogs.\r\n"
      u"Second paragraph, f(x)[0] = y_1; 0123456789!?");
  Theme theme = PlainTheme(260, 150, u"DejaVu Sans", 14);
  theme.m_paragraphBlanks = ParagraphIndent::TwoEm;
  theme.m_marginLeft = 12;
  theme.m_marginRight = 10;
  theme.m_marginTop = 10;
  theme.m_marginBottom = 10;
  theme.m_lineSpacing = kOne * 3 / 2;
  theme.m_textColor = ThemeColor{40, 30, 20, 255};
  theme.m_backColor = ThemeColor{230, 245, 250, 0};
  theme.m_lineColor = ThemeColor{200, 160, 120, 255};
  theme.m_lineWidth = kOne;
  theme.m_pageNumberPos = PageNumberCorner::RightBottom;
  const PageSnapshot snapshot = MakeSnapshot(doc, theme);
  CRvBmp32 page = RenderedPage(snapshot, 0);
  page.FlipRows();

  if (std::getenv("FOLIVRA_UPDATE_GOLDEN")) {
    std::filesystem::create_directories(GoldenFile().parent_path());
    CRvImagePNG out;
    out.SetBitmap(page.Clone32());
    ASSERT_TRUE(out.Save(GoldenFile().string()));
  }
  CRvImagePNG golden;
  ASSERT_TRUE(golden.Load(GoldenFile().string())) << GoldenFile();
  CRvBmp32& expected = *golden.Bitmap();
  expected.FlipRows();  // loaded bottom-up; the page was made top-down for writing
  ASSERT_EQ(expected.m_width, page.m_width);
  ASSERT_EQ(expected.m_height, page.m_height);
  int differing = 0;
  for (int y = 0; y < page.m_height; ++y)
    for (int x = 0; x < page.m_width; ++x)
      if ((page.PixelAt(x, y) & 0xFFFFFF) != (expected.PixelAt(x, y) & 0xFFFFFF)) ++differing;
  EXPECT_EQ(differing, 0) << "pixels differing from " << GoldenFile();
}

// Pages drawn by two threads at once, each with its own raster and bitmaps, equal pages drawn by one thread.
// The glyphs are new to the face's cache, so the threads also load them side by side.
TEST(RenderPage, TwoThreadsDrawWhatOneDraws) {
  std::u16string text;
  for (char16_t c = 0x5100; c < 0x5280; ++c) {
    text += c;
    if (c % 7 == 0) text += u"\uff0c";  // a full-width comma, measured through the face
    if (c % 29 == 0) text += u"\r\nLatin words, too; ";
  }
  const TextDocument doc = MakeDocument(text);
  Theme theme = PlainTheme(240, 180, u"WenQuanYi Zen Hei", 15);
  theme.m_lineWidth = kOne;
  theme.m_pageNumberPos = PageNumberCorner::RightTop;
  const PageSnapshot snapshot = MakeSnapshot(doc, theme);
  const int32_t pages = static_cast<int32_t>(snapshot.layout->Pages().size());
  ASSERT_GE(pages, 4);

  std::vector<CRvBmp32> a, b;
  auto renderAll = [&](std::vector<CRvBmp32>& out, bool reverse) {
    RvRaster raster;
    out.resize(static_cast<size_t>(pages));
    for (int32_t k = 0; k < pages; ++k) {
      const int32_t i = reverse ? pages - 1 - k : k;
      CRvBmp32& page = out[static_cast<size_t>(i)];
      page = CRvBmp32(240, 180);
      snapshot.renderer->ClearPage(page);
      snapshot.renderer->RenderPage(*snapshot.layout, i, raster, page);
    }
  };
  std::thread first(renderAll, std::ref(a), false);
  std::thread second(renderAll, std::ref(b), true);
  first.join();
  second.join();
  for (int32_t i = 0; i < pages; ++i) {
    const CRvBmp32 alone = RenderedPage(snapshot, i);
    EXPECT_TRUE(SamePixels(a[static_cast<size_t>(i)], alone)) << "page " << i;
    EXPECT_TRUE(SamePixels(b[static_cast<size_t>(i)], alone)) << "page " << i;
  }
}

}  // namespace
}  // namespace folivra

namespace folivra::testing {
namespace {

TEST(RenderPage, CharactersTheFaceLacksAreDrawnFromItsFallbackInTheirLayoutBox) {
  // DejaVu Sans Mono has no ideographs; the catalogue's Chinese default draws them where the layout put them.
  const TextDocument doc = MakeDocument(u"ab\u4e2d\u6587");
  Theme theme = PlainTheme(200, 40);
  FontFace* face = theme.m_face;
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(face->GlyphForChar(u'\u4e2d', {}), 0) << "the test needs a face without ideographs";
  ASSERT_NE(face->Fallback(), nullptr);

  const PageSnapshot snapshot = MakeSnapshot(doc, theme);
  const TextMetrics& metrics = snapshot.renderer->Metrics();
  const int letters = static_cast<int>(FloorPixels(metrics.Advance(u'a') + metrics.Advance(u'b')));
  const InkBox withFallback = InkOf(RenderedPage(snapshot, 0), 0xFFFFFF);
  // Two letters, then two ideographs one em (20 px) wide each: ink reaches into the second one and stays in its box.
  EXPECT_GT(withFallback.right, letters + 20);
  EXPECT_LE(withFallback.right, letters + 2 * 20 + 1);

  const FontFace* fallback = face->Fallback();
  face->SetFallback(nullptr);
  const InkBox without = InkOf(RenderedPage(MakeSnapshot(doc, theme), 0), 0xFFFFFF);  // a fresh outline table
  face->SetFallback(fallback);
  // Without a fallback the ideographs show as the face's missing-glyph boxes, in their room.
  EXPECT_GT(without.right, letters + 2) << "a missing character is never an empty space";
  EXPECT_LE(without.right, letters + 2 * 20 + 1);
}

}  // namespace
}  // namespace folivra::testing
