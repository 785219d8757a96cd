// Font catalogue build time and glyph outline cost, first load against cache hit.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "fonts/FontCatalogue.h"
#include "fonts/FontFace.h"
#include "fonts/InstalledFonts.h"

namespace {

using namespace folivra;

std::string DejaVuSans() {
  for (const std::string& path : InstalledFontFiles()) {
    if (path.size() >= 15 && path.compare(path.size() - 15, 15, "/DejaVuSans.ttf") == 0) return path;
  }
  return "";
}

// The first build in the process also pays for loading fontconfig's configuration and caches.
void BM_BuildCatalogueFirstInProcess(benchmark::State& state) {
  for (auto _ : state) {
    auto catalogue = BuildInstalledFontCatalogue();
    benchmark::DoNotOptimize(catalogue.get());
    state.counters["names"] = double(catalogue->NameCount());
    state.counters["faces"] = double(catalogue->FileCount());
  }
}
BENCHMARK(BM_BuildCatalogueFirstInProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BuildCatalogue(benchmark::State& state) {
  for (auto _ : state) {
    auto catalogue = BuildInstalledFontCatalogue();
    benchmark::DoNotOptimize(catalogue.get());
  }
}
BENCHMARK(BM_BuildCatalogue)->Unit(benchmark::kMillisecond);

// Every iteration asks for an outline the face has not loaded yet (glyphs in turn, then a fresh face).
void BM_FirstGlyphOutline(benchmark::State& state) {
  const std::string path = DejaVuSans();
  const bool bold = state.range(0) != 0;
  const FontStyle style{bold, false, false};
  std::unique_ptr<FontFace> face;
  uint16_t glyph = 0;
  uint16_t glyphs = 0;
  for (auto _ : state) {
    if (!face || glyph >= glyphs) {
      state.PauseTiming();
      face = FontFace::Open(path, 0);
      glyphs = 4000;  // DejaVu Sans has more glyphs than this
      glyph = 1;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(face->GlyphOutline(glyph++, style));
  }
  state.SetLabel(bold ? "bold" : "regular");
}
BENCHMARK(BM_FirstGlyphOutline)->Arg(0)->Arg(1);

void BM_CachedGlyphOutline(benchmark::State& state) {
  const auto face = FontFace::Open(DejaVuSans(), 0);
  for (uint16_t g = 1; g <= 256; ++g) face->GlyphOutline(g, {});
  uint16_t glyph = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(face->GlyphOutline(glyph, {}));
    glyph = uint16_t(glyph % 256 + 1);
  }
}
BENCHMARK(BM_CachedGlyphOutline);

void BM_GlyphForChar(benchmark::State& state) {
  const auto face = FontFace::Open(DejaVuSans(), 0);
  char16_t c = 0x20;
  for (auto _ : state) {
    benchmark::DoNotOptimize(face->GlyphForChar(c, {}));
    c = c == 0x7E ? 0x20 : char16_t(c + 1);
  }
}
BENCHMARK(BM_GlyphForChar);

}  // namespace

BENCHMARK_MAIN();
