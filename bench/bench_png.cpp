// Our PNG writer on real pages: the second page of the sample book under the default built-in theme (paper
// texture, RGB file) and under a plain white theme without ruled lines (palette file), encoded in memory,
// against libdeflate's own time for the same rows at the same level and against libpng with its defaults
// (level 6, adaptive filters). BM_Libdeflate also sweeps libdeflate's levels over the unfiltered rows of every
// built-in theme's page, to choose the writer's levels: the "bytes" counters set beside libpng's. The dense page
// is the converter's page at a print tool's density: Liberation Mono 13 px on white, 32 px margins.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <png.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/PageSnapshot.h"
#include "engine/TextDocument.h"
#include "fonts/FontCatalogue.h"
#include "graphics/PngWriter.h"
#include "graphics/RvRaster.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "themes/ThemeList.h"

namespace {

using namespace folivra;

constexpr int32_t kPageIndex = 1;
constexpr int kWhiteTheme = -1;
constexpr int kDenseTheme = -2;

// Pages as the converter renders them: bottom-up. Theme index into the built-in list, kWhiteTheme or kDenseTheme.
const CRvBmp32& Page(int theme) {
  static std::vector<std::unique_ptr<CRvBmp32>> pages(8);
  std::unique_ptr<CRvBmp32>& page = pages[static_cast<size_t>(theme + 2)];
  if (page) return *page;
  static ThemeList themes;
  static TextDocument document;
  if (themes.themes.empty()) {
    BuildFontCatalogue();
    MakeBuiltInThemes(themes, TheFontCatalogue(), BuiltInTextureFolder(ExecutableFolder()));
    Load(document, Utf8ToUtf16(FOLIVRA_SAMPLE_BOOK));
  }
  Theme t = *themes.themes[static_cast<size_t>(theme < 0 ? themes.selected : theme)];
  if (theme == kDenseTheme) {
    SetThemeFont(TheFontCatalogue(), t, u"Liberation Mono", 13, 0);
    t.m_marginLeft = t.m_marginTop = t.m_marginRight = t.m_marginBottom = 32;
    t.m_lineSpacing = FixedFromDouble(1.2);
    t.m_textColor = ThemeColor{0, 0, 0, 255};
    t.m_pageNumberPos = PageNumberCorner::None;
  }
  if (theme < 0) {
    t.m_texturePath.clear();
    t.m_backColor = ThemeColor{255, 255, 255, 255};
    t.m_lineWidth = 0;  // ruled lines crossing glyphs blend into more than 256 colours
  }
  const PageSnapshot snapshot = MakeSnapshot(document, t);
  page = std::make_unique<CRvBmp32>(t.m_pageWidth, t.m_pageHeight);
  RvRaster raster;
  snapshot.renderer->ClearPage(*page);
  snapshot.renderer->RenderPage(*snapshot.layout, kPageIndex, raster, *page);
  return *page;
}

int ThemeOf(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void Label(benchmark::State& state, int theme) {
  state.SetLabel(theme == kWhiteTheme   ? "white"
                 : theme == kDenseTheme ? "dense"
                                        : "built-in " + std::to_string(theme + 1));
}

// The whole writer: rows packed from the bottom-up page, deflated, chunks and CRCs, in memory.
void BM_PngWriter(benchmark::State& state) {
  const int theme = ThemeOf(state);
  const bool palette = state.range(1) != 0;
  const CRvBmp32& page = Page(theme);
  PngWriter writer;
  for (auto _ : state) {
    if (!writer.Encode(page, RowOrder::BottomUp, palette)) {
      state.SkipWithError("encoding failed");
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(writer.Bytes().size());
  state.counters["palette"] = writer.WrotePalette() ? 1 : 0;
  Label(state, theme);
}

// Packing the rows alone: RGB samples (arg 1 = 0) or palette indices (1).
void BM_PackRows(benchmark::State& state) {
  const int theme = ThemeOf(state);
  const bool palette = state.range(1) != 0;
  const CRvBmp32& page = Page(theme);
  std::vector<uint8_t> rows(static_cast<size_t>(page.m_height) * (1 + 3 * static_cast<size_t>(page.m_width)) + 16);
  std::vector<uint8_t> paletteBytes(768);
  for (auto _ : state) {
    if (palette) {
      benchmark::DoNotOptimize(PackIndexedRows(page, RowOrder::BottomUp, rows.data(), paletteBytes.data()));
    } else {
      PackRgbRows(page, RowOrder::BottomUp, rows.data());
    }
    benchmark::ClobberMemory();
  }
  Label(state, theme);
}

void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// libpng's defaults for RGB rows, for the size and time a plain libpng writer would have.
size_t LibpngDefaults(const CRvBmp32& page, std::vector<uint8_t>& out, std::vector<uint8_t>& rgb) {
  out.clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return 0;
  }
  png_set_write_fn(png, &out, AppendToVector, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(page.m_width), static_cast<png_uint_32>(page.m_height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t w = static_cast<size_t>(page.m_width);
  for (int r = page.m_height - 1; r >= 0; --r) {
    const uint8_t* p = page.Row(r);
    for (size_t x = 0; x < w; ++x) {
      rgb[3 * x + 0] = p[4 * x + 2];
      rgb[3 * x + 1] = p[4 * x + 1];
      rgb[3 * x + 2] = p[4 * x + 0];
    }
    png_write_row(png, rgb.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out.size();
}

void BM_LibpngDefaults(benchmark::State& state) {
  const int theme = ThemeOf(state);
  const CRvBmp32& page = Page(theme);
  std::vector<uint8_t> out;
  std::vector<uint8_t> rgb(static_cast<size_t>(page.m_width) * 3);
  size_t n = 0;
  for (auto _ : state) n = LibpngDefaults(page, out, rgb);
  state.counters["bytes"] = static_cast<double>(n);
  Label(state, theme);
}

// libdeflate alone, at a level (arg 2), on the rows the writer deflates: RGB (arg 1 = 0) or palette indices (1),
// packed once outside the timing.
void BM_Libdeflate(benchmark::State& state) {
  const int theme = ThemeOf(state);
  const bool palette = state.range(1) != 0;
  const int level = static_cast<int>(state.range(2));
  const CRvBmp32& page = Page(theme);
  const size_t w = static_cast<size_t>(page.m_width);
  const size_t h = static_cast<size_t>(page.m_height);
  std::vector<uint8_t> rows(h * (1 + 3 * w) + kPackSpill);
  std::vector<uint8_t> paletteBytes(768);
  size_t size = h * (1 + 3 * w);
  if (palette) {
    if (PackIndexedRows(page, RowOrder::BottomUp, rows.data(), paletteBytes.data()) == 0) {
      state.SkipWithError("more than 256 colours");
      return;
    }
    size = h * (1 + w);
  } else {
    PackRgbRows(page, RowOrder::BottomUp, rows.data());
  }
  libdeflate_compressor* c = libdeflate_alloc_compressor(level);
  std::vector<uint8_t> out(libdeflate_zlib_compress_bound(c, size));
  size_t n = 0;
  for (auto _ : state) {
    n = libdeflate_zlib_compress(c, rows.data(), size, out.data(), out.size());
    benchmark::DoNotOptimize(n);
  }
  libdeflate_free_compressor(c);
  state.counters["bytes"] = static_cast<double>(n);
  Label(state, theme);
}

// The default theme's page (RGB) and the white page (palette); args: theme, palette.
BENCHMARK(BM_PngWriter)
    ->Args({3, 0})
    ->Args({kWhiteTheme, 1})
    ->Args({kWhiteTheme, 0})
    ->Args({kDenseTheme, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackRows)->Args({3, 0})->Args({kWhiteTheme, 1})->Args({kDenseTheme, 1})->Unit(benchmark::kMillisecond);
// libdeflate's own time beside the writer's, then every level on every theme's page.
BENCHMARK(BM_Libdeflate)
    ->Args({3, 0, kPngRgbLevel})
    ->Args({kWhiteTheme, 1, kPngPaletteLevel})
    ->Args({kDenseTheme, 1, kPngPaletteLevel})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngDefaults)->DenseRange(kWhiteTheme, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libdeflate)
    ->ArgsProduct({benchmark::CreateDenseRange(kWhiteTheme, 4, 1), {0}, benchmark::CreateDenseRange(1, 6, 1)})
    ->Args({kWhiteTheme, 1, 1})
    ->Args({kWhiteTheme, 1, 2})
    ->Args({kWhiteTheme, 1, 3})
    ->Args({kWhiteTheme, 1, 6})
    ->Args({kDenseTheme, 1, 1})
    ->Args({kDenseTheme, 1, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
