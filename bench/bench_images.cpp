// Encoding one page image (794 x 1123 pixels, as the converter writes it) as PNG (our writer), JPEG
// (quality 75) and BMP, for a page of text on white and on a tiled paper texture. Time is per page; the
// "bytes" counter is the size of the file written.
// The text is drawn with FreeType's own renderer (DejaVu Serif, 24 px) so that this measures encoding only.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "fonts/InstalledFonts.h"
#include "graphics/RvBmp.h"
#include "graphics/RvImage.h"

namespace {

using namespace folivra;

constexpr int kPageWidth = 794;
constexpr int kPageHeight = 1123;
constexpr int kMargin = 48;
constexpr int kFontPixels = 24;
constexpr int kLineStride = 36;

const char kText[] =
    "It was late in the afternoon when the ferry finally left the harbour, and the passengers, tired of waiting, "
    "crowded to the rail to watch the town grow small behind them. Nobody spoke of the storm that had kept them "
    "there for three days; it seemed bad luck to mention it while the sea was still grey and restless. ";

std::string DejaVuSerif() {
  for (const std::string& path : InstalledFontFiles())
    if (path.ends_with("/DejaVuSerif.ttf")) return path;
  return "";
}

// Alpha-blends grey coverage onto the page in the text colour; page rows are top-down here.
void DrawText(CRvBmp32& page) {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  const std::string font = DejaVuSerif();
  if (font.empty() || FT_Init_FreeType(&lib) != 0) return;
  if (FT_New_Face(lib, font.c_str(), 0, &face) == 0) {
    FT_Set_Pixel_Sizes(face, 0, kFontPixels);
    int x = kMargin, baseline = kMargin + kFontPixels;
    size_t i = 0;
    while (baseline < kPageHeight - kMargin) {
      if (FT_Load_Char(face, static_cast<unsigned char>(kText[i]), FT_LOAD_RENDER) != 0) break;
      const FT_GlyphSlot g = face->glyph;
      const int advance = static_cast<int>(g->advance.x >> 6);
      if (x + advance > kPageWidth - kMargin) {  // the character opens the next line
        x = kMargin;
        baseline += kLineStride;
        continue;
      }
      i = (i + 1) % (sizeof kText - 1);
      for (unsigned r = 0; r < g->bitmap.rows; ++r) {
        const int y = baseline - g->bitmap_top + static_cast<int>(r);
        if (y < 0 || y >= kPageHeight) continue;
        for (unsigned c = 0; c < g->bitmap.width; ++c) {
          const int px = x + g->bitmap_left + static_cast<int>(c);
          if (px < 0 || px >= kPageWidth) continue;
          const unsigned a = g->bitmap.buffer[r * static_cast<unsigned>(g->bitmap.pitch) + c];
          uint8_t* p = page.Row(y) + 4 * px;
          for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>((p[k] * (255 - a) + 0x20 * a) / 255);
        }
      }
      x += advance;
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
}

// A 128 x 128 paper-like texture: warm base, fine noise and a few darker fibres.
CRvBmp32 PaperTexture() {
  CRvBmp32 tex(128, 128);
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const int n = static_cast<int>(next() >> 27) - 16;
      tex.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>((236 + n / 2) << 16 | (226 + n / 2) << 8 | (200 + n)));
    }
  for (int f = 0; f < 40; ++f) {
    int x = static_cast<int>(next() % 128), y = static_cast<int>(next() % 128);
    for (int s = 0; s < 20; ++s, x = (x + 1) % 128, y = (y + static_cast<int>(next() % 3) + 127) % 128)
      tex.SetPixel(x, y, 0xFFC8B896);
  }
  return tex;
}

std::unique_ptr<CRvBmp32> MakePage(bool textured) {
  auto page = std::make_unique<CRvBmp32>(kPageWidth, kPageHeight);
  if (textured) {
    const CRvBmp32 tex = PaperTexture();
    page->Tile(tex, 0, 0, int64_t{128} << 20, int64_t{128} << 20);
  } else {
    for (int y = 0; y < kPageHeight; ++y)
      for (int x = 0; x < kPageWidth; ++x) page->SetPixel(x, y, 0xFFFFFFFF);
  }
  DrawText(*page);
  return page;
}

template <typename Image>
void BM_Encode(benchmark::State& state, const char* ext) {
  const bool textured = state.range(0) != 0;
  Image image;
  image.SetBitmap(MakePage(textured));
  const std::string path =
      (std::filesystem::temp_directory_path() / ("folivra-bench-" + std::to_string(::getpid()) + ext)).string();
  for (auto _ : state) {
    if (!image.Save(path)) {
      state.SkipWithError("save failed");
      break;
    }
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) state.counters["bytes"] = static_cast<double>(st.st_size);
  std::remove(path.c_str());
  state.SetLabel(textured ? "text on texture" : "text on white");
}

void BM_EncodePng(benchmark::State& state) { BM_Encode<CRvImagePNG>(state, ".png"); }
void BM_EncodeJpeg(benchmark::State& state) { BM_Encode<CRvImageJPG>(state, ".jpg"); }
void BM_EncodeBmp(benchmark::State& state) { BM_Encode<CRvImageBMP>(state, ".bmp"); }

BENCHMARK(BM_EncodePng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeJpeg)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeBmp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
