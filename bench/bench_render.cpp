// Page rendering: ClearPage + RenderPage of a full 794 x 1123 page at 24 px, Latin (DejaVu Serif) and Chinese
// (WenQuanYi Zen Hei), on a solid colour and on a texture, and pages rendered by one and by two threads at once.
// Colour emoji (Noto Color Emoji) blended on a page: 300 at 22 px, at 1x and 2x, with a warm and a cold cache.
// The dense pages are those of a print tool's density on white: Liberation Mono 13 px with 32 px margins, and
// WenQuanYi Zen Hei 17 px with 48 px margins, lines 1.2 apart, no ruled lines or page number.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/PageLayout.h"
#include "engine/PageSnapshot.h"
#include "fonts/ColourGlyph.h"
#include "engine/TextDocument.h"
#include "fonts/FontCatalogue.h"
#include "fonts/FontFace.h"
#include "graphics/ColourBitmaps.h"
#include "graphics/RvImage.h"

namespace {

using namespace folivra;

std::u16string LatinText() {
  const char16_t* words[] = {
      u"the", u"of",  u"and",     u"to",   u"a",        u"in",         u"was",           u"he",     u"that",
      u"it",  u"his", u"her",     u"with", u"as",       u"had",        u"for",           u"she",    u"not",
      u"at",  u"but", u"lantern", u"shop", u"remember", u"afterwards", u"extraordinary", u"Ottilie"};
  const char16_t* marks[] = {u" ", u" ", u" ", u" ", u" ", u", ", u". ", u"; "};
  std::mt19937 random(3);
  std::u16string text;
  while (text.size() < 200000) {
    text += u"    ";
    const int length = 40 + static_cast<int>(random() % 120);
    for (int k = 0; k < length; ++k) {
      text += words[random() % std::size(words)];
      text += marks[random() % std::size(marks)];
    }
    text += u"\r\n";
  }
  return text;
}

std::u16string ChineseText() {
  std::mt19937 random(4);
  std::u16string text;
  while (text.size() < 200000) {
    text += u"\u3000\u3000";
    const int length = 60 + static_cast<int>(random() % 400);
    for (int k = 0; k < length; ++k) text += static_cast<char16_t>(0x4E00 + random() % 0x5000);
    text += u"\u3002\r\n";
  }
  return text;
}

struct Book {
  TextDocument document;
  Theme theme;
  PageSnapshot snapshot;
  int glyphsOnPage = 0;  // drawn code units (not blanks) of the page the benchmarks render
};

constexpr int32_t kPage = 3;

// `texture`: a built-in paper texture, else a solid colour.
Book& GetBook(bool chinese, bool texture, bool dense = false) {
  static Book books[8];
  Book& book = books[(dense ? 4 : 0) + (chinese ? 2 : 0) + (texture ? 1 : 0)];
  if (book.document.HasText()) return book;
  BuildFontCatalogue();
  book.document.text = chinese ? ChineseText() : LatinText();
  book.document.textId = 1;
  Theme& t = book.theme;
  SetThemeFont(TheFontCatalogue(), t, chinese ? u"WenQuanYi Zen Hei" : u"DejaVu Serif", 24, 0);
  t.m_pageWidth = 794;
  t.m_pageHeight = 1123;
  if (chinese) {
    // 30 lines of 32 ideographs.
    t.m_marginLeft = t.m_marginRight = 13;
    t.m_marginTop = t.m_marginBottom = 20;
    t.m_lineSpacing = 3 * kOne / 2;
  } else {
    t.m_marginLeft = t.m_marginRight = 60;
    t.m_marginTop = t.m_marginBottom = 60;
    t.m_lineSpacing = 2 * kOne;
  }
  t.m_lineWidth = kOne;
  t.m_pageNumberPos = PageNumberCorner::RightBottom;
  if (dense) {
    SetThemeFont(TheFontCatalogue(), t, chinese ? u"WenQuanYi Zen Hei" : u"Liberation Mono", chinese ? 17 : 13, 0);
    t.m_marginLeft = t.m_marginRight = t.m_marginTop = t.m_marginBottom = chinese ? 48 : 32;
    t.m_lineSpacing = FixedFromDouble(1.2);
    t.m_textColor = ThemeColor{0, 0, 0, 255};
    t.m_lineWidth = 0;
    t.m_pageNumberPos = PageNumberCorner::None;
  }
  if (texture) {
    // The textures sit in backgrounds/ of the source tree; the benchmark runs from the build folder or beside it.
    for (const char* folder : {"../backgrounds/", "../../backgrounds/", "backgrounds/", "/work/main/backgrounds/"}) {
      const std::string path = std::string(folder) + "001.png";
      if (const auto image = OpenImage(path); image && image->Bitmap()) {
        t.m_texturePath = std::u16string(path.begin(), path.end());
        break;
      }
    }
  }
  book.snapshot = MakeSnapshot(book.document, t);
  const Page& page = book.snapshot.layout->Pages()[kPage];
  for (int32_t line = page.firstLine; line < page.firstLine + page.lineCount; ++line) {
    for (const char16_t c : book.snapshot.layout->LineText(line)) book.glyphsOnPage += c != u' ' && c != u'\u3000';
  }
  return book;
}

// Clears and draws page kPage over and over; counts pages and the time per glyph.
void RenderPages(benchmark::State& state, Book& book) {
  CRvBmp32 page(book.theme.m_pageWidth, book.theme.m_pageHeight);
  RvRaster raster;
  for (auto _ : state) {
    book.snapshot.renderer->ClearPage(page);
    book.snapshot.renderer->RenderPage(*book.snapshot.layout, kPage, raster, page);
    benchmark::DoNotOptimize(page.m_data);
  }
  state.counters["glyphs"] = book.glyphsOnPage;
  state.counters["ns_per_glyph"] =
      benchmark::Counter(static_cast<double>(book.glyphsOnPage) * 1e-9,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations());  // pages
}

void BM_RenderPage(benchmark::State& state) {
  Book& book = GetBook(state.range(0) != 0, state.range(1) != 0, state.range(2) != 0);
  if (state.range(1) != 0 && !book.snapshot.renderer->Background()) {
    state.SkipWithError("texture 001.png not found");
    return;
  }
  RenderPages(state, book);
}
BENCHMARK(BM_RenderPage)
    ->ArgNames({"chinese", "texture", "dense"})
    ->Args({0, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({0, 0, 1})
    ->Args({1, 0, 1})
    ->Unit(benchmark::kMillisecond);

// A page of text drawn from shaped glyphs (Arabic in Noto Sans Arabic, Devanagari in Noto Sans Devanagari) in
// the Latin page's theme, to compare the time per glyph with the plain path's.
void BM_RenderShapedPage(benchmark::State& state) {
  static Book books[2];
  Book& book = books[state.range(0)];
  if (!book.document.HasText()) {
    BuildFontCatalogue();
    const std::u16string words[2][6] = {
        {u"\u0641\u064a", u"\u0645\u0646", u"\u0627\u0644\u0639\u0627\u0644\u0645", u"\u0643\u062a\u0627\u0628",
         u"\u0645\u062f\u064a\u0646\u0629", u"\u0627\u0644\u0630\u064a"},
        {u"\u0915\u0947", u"\u092e\u0947\u0902", u"\u0939\u093f\u0928\u094d\u0926\u0940",
         u"\u0915\u094d\u0937\u0947\u0924\u094d\u0930", u"\u0926\u0941\u0928\u093f\u092f\u093e", u"\u0938\u0947"}};
    std::mt19937 random(5);
    std::u16string text;
    while (text.size() < 200000) {
      const int length = 40 + static_cast<int>(random() % 120);
      for (int k = 0; k < length; ++k) text += words[state.range(0)][random() % 6] + u" ";
      text += u"\r\n";
    }
    book.document.text = text;
    book.document.textId = 7;
    book.theme = GetBook(false, false).theme;
    SetThemeFont(TheFontCatalogue(), book.theme,
                 state.range(0) == 0 ? u"Noto Sans Arabic Regular" : u"Noto Sans Devanagari Regular", 24, 0);
    book.snapshot = MakeSnapshot(book.document, book.theme);
    const Page& page = book.snapshot.layout->Pages()[kPage];
    for (int32_t line = page.firstLine; line < page.firstLine + page.lineCount; ++line) {
      // Glyphs with ink, as the plain page counts its drawn units.
      for (const TextGlyph& g : book.snapshot.layout->ShapedLine(line)->Glyphs()) {
        const FontOutline* outline = g.face ? g.face->GlyphOutline(g.glyph, {}) : nullptr;
        book.glyphsOnPage += g.face ? (outline && outline->n_contours > 0) : (g.unit != u' ');
      }
    }
  }
  RenderPages(state, book);
}
BENCHMARK(BM_RenderShapedPage)->ArgName("devanagari")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Pages per second with 1 or 2 threads, each with its own raster and bitmap, as the converter renders.
void BM_RenderPagesThreads(benchmark::State& state) {
  Book& book = GetBook(state.range(0) != 0, false);
  const int threads = static_cast<int>(state.range(1));
  constexpr int kPagesPerThread = 16;
  const int32_t pages = static_cast<int32_t>(book.snapshot.layout->Pages().size());
  auto work = [&](int which) {
    CRvBmp32 page(book.theme.m_pageWidth, book.theme.m_pageHeight);
    RvRaster raster;
    for (int k = 0; k < kPagesPerThread; ++k) {
      book.snapshot.renderer->ClearPage(page);
      book.snapshot.renderer->RenderPage(*book.snapshot.layout, (which * kPagesPerThread + k) % pages, raster, page);
    }
  };
  for (auto _ : state) {
    std::vector<std::thread> running;
    for (int i = 1; i < threads; ++i) running.emplace_back(work, i);
    work(0);
    for (std::thread& t : running) t.join();
  }
  state.SetItemsProcessed(state.iterations() * threads * kPagesPerThread);
}
BENCHMARK(BM_RenderPagesThreads)
    ->ArgNames({"chinese", "threads"})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, 1})
    ->Args({1, 2})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// For comparison, on the same machine and page: FreeType's own rasterizer on the same unhinted outlines, glyph by
// glyph (outlines loaded beforehand, as our glyph cache holds them), each coverage bitmap blended into the page.
void BM_FreeTypeBaseline(benchmark::State& state) {
  Book& book = GetBook(state.range(0) != 0, false);
  const FontFace& face = *book.theme.m_face;
  FT_Library library = nullptr;
  FT_Face ftFace = nullptr;
  if (FT_Init_FreeType(&library) || FT_New_Face(library, face.Path().c_str(), face.FaceIndex(), &ftFace) ||
      FT_Set_Pixel_Sizes(ftFace, 0, 24)) {
    state.SkipWithError("FreeType could not open the face");
    return;
  }
  // Every glyph of the page with its pen position in 26.6, y up from the bottom edge.
  struct Placed {
    FT_Glyph glyph;
    FT_Vector pen;
  };
  std::map<FT_UInt, FT_Glyph> loaded;
  std::vector<Placed> placed;
  const PageLayout& layout = *book.snapshot.layout;
  const TextMetrics& metrics = layout.Metrics();
  const Page& page = layout.Pages()[kPage];
  for (int32_t line = page.firstLine; line < page.firstLine + page.lineCount; ++line) {
    const LineStart start = layout.LineStartOf(line);
    int64_t x = layout.Lines()[line].x + start.indent;
    const int64_t y = int64_t{book.theme.m_pageHeight} * kOne - metrics.Ascent() - layout.Lines()[line].y;
    for (const char16_t c : layout.LineText(line).substr(start.skip)) {
      const FT_UInt index = FT_Get_Char_Index(ftFace, c);
      if (index != 0) {
        FT_Glyph& glyph = loaded[index];
        if (!glyph && !FT_Load_Glyph(ftFace, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) {
          FT_Get_Glyph(ftFace->glyph, &glyph);
        }
        if (glyph) placed.push_back({glyph, {static_cast<FT_Pos>(x >> 14), static_cast<FT_Pos>(y >> 14)}});
      }
      x += metrics.Advance(c);
    }
  }
  CRvBmp32 bitmap(book.theme.m_pageWidth, book.theme.m_pageHeight);
  const ThemeColor colour = book.theme.m_textColor;
  for (auto _ : state) {
    book.snapshot.renderer->ClearPage(bitmap);
    for (const Placed& p : placed) {
      FT_Glyph copy = nullptr;
      FT_Glyph_Copy(p.glyph, &copy);
      FT_Vector origin = p.pen;
      if (FT_Glyph_To_Bitmap(&copy, FT_RENDER_MODE_NORMAL, &origin, 1) == 0) {
        const FT_BitmapGlyph g = reinterpret_cast<FT_BitmapGlyph>(copy);
        for (unsigned r = 0; r < g->bitmap.rows; ++r) {
          const int row = g->top - 1 - static_cast<int>(r);  // bottom-up page rows
          if (row < 0 || row >= bitmap.m_height) continue;
          const uint8_t* cover = g->bitmap.buffer + r * g->bitmap.pitch;
          uint8_t* px = bitmap.Row(row) + g->left * 4;
          for (unsigned c = 0; c < g->bitmap.width; ++c, px += 4) {
            const uint32_t a = cover[c];
            if (a == 0) continue;
            px[0] = static_cast<uint8_t>((colour.blue * a + px[0] * (256 - a)) >> 8);
            px[1] = static_cast<uint8_t>((colour.green * a + px[1] * (256 - a)) >> 8);
            px[2] = static_cast<uint8_t>((colour.red * a + px[2] * (256 - a)) >> 8);
          }
        }
      }
      FT_Done_Glyph(copy);
    }
    benchmark::DoNotOptimize(bitmap.m_data);
  }
  state.counters["glyphs"] = static_cast<double>(placed.size());
  state.SetItemsProcessed(state.iterations());
  for (auto& [index, glyph] : loaded) FT_Done_Glyph(glyph);
  FT_Done_Face(ftFace);
  FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeBaseline)->ArgName("chinese")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 300 emoji at 22 px (20 lines of 15, 60 different ones) on a 794 x 1123 page, at the page's scale (1 or 2):
// cache 1 keeps the scaled images from page to page, 0 scales what it draws each time, 2 starts each page with
// an empty cache (a page of emoji not seen before).
void BM_BlendEmoji(benchmark::State& state) {
  const int64_t scale = state.range(0);
  const int64_t cacheMode = state.range(1);
  static const std::unique_ptr<FontFace> face = FontFace::Open("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", 0);
  if (!face->HasColourGlyphs()) {
    state.SkipWithError("Noto Color Emoji not found (fonts-noto-color-emoji)");
    return;
  }
  std::vector<const ColourBitmap*> emoji;
  for (char32_t c = 0x1F600; c < 0x1F600 + 60; ++c) {
    const ColourGlyph* glyph = face->ColourGlyphFor(face->GlyphForCodePoint(c));
    if (glyph && glyph->kind == ColourGlyph::Kind::Bitmap) emoji.push_back(&glyph->bitmap);
  }
  if (emoji.empty()) {
    state.SkipWithError("no emoji images");
    return;
  }
  CRvBmp32 page(static_cast<int>(794 * scale), static_cast<int>(1123 * scale));
  std::vector<uint8_t> rows(static_cast<size_t>(page.m_height));
  const int64_t em = 22 * kOne * scale;
  auto cache = std::make_unique<ColourBitmapCache>();
  for (auto _ : state) {
    if (cacheMode == 2) cache = std::make_unique<ColourBitmapCache>();
    for (int i = 0; i < 300; ++i) {
      const int64_t x = (60 + (i % 15) * 44) * kOne * scale + i % 7 * kOne / 7;
      const int64_t y = (1123 - 80 - (i / 15) * 50) * kOne * scale;
      BlendColourBitmap(*emoji[static_cast<size_t>(i) % emoji.size()], x, y, em, em, page, rows.data(),
                        cacheMode != 0 ? cache.get() : nullptr);
    }
    benchmark::DoNotOptimize(page.m_data);
  }
  state.SetItemsProcessed(state.iterations() * 300);  // emoji
}
BENCHMARK(BM_BlendEmoji)
    ->ArgNames({"scale", "cache"})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({1, 0})
    ->Args({1, 2})
    ->Args({2, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
