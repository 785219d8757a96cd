// Our path + rasterizer + fill against FreeType's smooth rasterizer on the same glyph outlines: a full page
// (794 x 1123 pixels, 24 px text) of Latin text in DejaVu Serif and of Chinese text in WenQuanYi Zen Hei.
// Ours draws one path per line of text, as the page renderer does; FreeType renders every glyph into a grey
// bitmap that is then composited onto the page with the text colour.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "fonts/FontFace.h"
#include "fonts/InstalledFonts.h"
#include "graphics/GlyphOutline.h"
#include "graphics/RvBmp.h"
#include "graphics/RvPath.h"
#include "graphics/RvRaster.h"

namespace {

using namespace folivra;

constexpr int kPageWidth = 794;
constexpr int kPageHeight = 1123;
constexpr int kMargin = 36;
constexpr int kFontPixels = 24;
// Baselines start at 1123 - 36 - 24 = 1063 and drop by 34 down to 43, the last one not below the
// margin of 36, so a page holds at most 31 lines, each 794 - 2 * 36 = 722 pixels wide.
constexpr int kLineStride = 34;
constexpr uint32_t kTextColour = 0xFF202020;
constexpr uint32_t kPaper = 0xFFF4F0E8;

std::string FontFile(const std::string& fileName) {
  for (const std::string& path : InstalledFontFiles()) {
    // The slash makes the whole file name match, so a longer name that merely ends in the same
    // letters is passed over. An empty result means the font is not installed.
    if (path.size() > fileName.size() && path.ends_with("/" + fileName)) return path;
  }
  return "";
}

struct PlacedGlyph {
  // Borrowed from the face, which PageRun keeps beside the lines; the pointer must not be used
  // once that face is gone.
  const FontOutline* outline = nullptr;
  int64_t x = 0;  // pen position, path units
};

struct TextLine {
  int64_t baseline = 0;  // path units, y up
  std::vector<PlacedGlyph> glyphs;
};

struct PageRun {
  std::unique_ptr<FontFace> face;
  std::vector<TextLine> lines;
  int glyphsWithOutline = 0;
};

// Lays the text out in lines from the top of the page until the page is full.
PageRun LayOut(const std::string& fontFile, const std::u16string& text) {
  PageRun run;
  const std::string path = FontFile(fontFile);
  // A missing font leaves the face null and the lines empty. The benchmarks test the face before
  // they use anything else of the run.
  if (path.empty()) return run;
  run.face = FontFace::Open(path, 0);
  // Lengths here are pixels with 20 fraction bits, so this is the em size of 24 pixels in path
  // units.
  const int64_t scale = int64_t{kFontPixels} << 20;
  const int upem = run.face->UnitsPerEm();
  const int64_t right = int64_t{kPageWidth - kMargin} << 20;
  int64_t baseline = int64_t{kPageHeight - kMargin - kFontPixels} << 20;
  TextLine line;
  line.baseline = baseline;
  int64_t x = int64_t{kMargin} << 20;
  for (char16_t ch : text) {
    const uint16_t glyph = run.face->GlyphForChar(ch, {});
    // Multiplying before dividing keeps the fraction: an advance of 1024 in an em of 2048 gives
    // 1024 * (24 << 20) / 2048, which is 12 pixels.
    const int64_t advance = int64_t{run.face->GlyphAdvance(glyph)} * scale / upem;
    // The test runs before the glyph is placed, so a character that would cross the right margin
    // opens the next line instead. Lines break at any character, even inside a word.
    if (x + advance > right) {
      run.lines.push_back(std::move(line));
      baseline -= int64_t{kLineStride} << 20;
      // Leaves with the baseline already below the margin, which is also what keeps the check
      // after the loop from adding one more line.
      if (baseline < (int64_t{kMargin} << 20)) break;
      line = TextLine{};
      line.baseline = baseline;
      x = int64_t{kMargin} << 20;
    }
    const FontOutline* outline = run.face->GlyphOutline(glyph, {});
    // Blanks have no contours, so they are neither stored nor counted, but their advance still
    // moves the pen.
    if (outline && outline->n_contours > 0) {
      line.glyphs.push_back({outline, x});
      ++run.glyphsWithOutline;
    }
    x += advance;
  }
  if (!line.glyphs.empty() && baseline >= (int64_t{kMargin} << 20)) run.lines.push_back(std::move(line));
  return run;
}

// Grows by whole pieces and then cuts to the exact length in UTF-16 units. The piece must not be
// empty when a length is asked for, or the loop would not end.
std::u16string Repeat(const std::u16string& piece, size_t length) {
  std::u16string out;
  while (out.size() < length) out += piece;
  out.resize(length);
  return out;
}

const PageRun& LatinPage() {
  // Laid out on the first call and kept until the program ends. The benchmarks fetch the page
  // before their loops, so layout time stays out of the figures.
  static const PageRun run = LayOut(
      "DejaVuSerif.ttf",
      Repeat(u"It was the best of times, it was the worst of times, it was the age of wisdom, it was the age of "
             u"foolishness, it was the epoch of belief, it was the epoch of incredulity, it was the season of Light, "
             u"it was the season of Darkness, it was the spring of hope, it was the winter of despair. ",
             1250));
  return run;
}

const PageRun& ChinesePage() {
  static const PageRun run =
      LayOut("wqy-zenhei.ttc",
             Repeat(u"天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往秋收冬藏闰余成岁律吕调阳云腾致雨露结为霜金生丽水玉出昆冈"
                    u"剑号巨阙珠称夜光果珍李柰菜重芥姜海咸河淡鳞潜羽翔龙师火帝鸟官人皇始制文字乃服衣裳推位让国有虞陶唐"
                    u"吊民伐罪周发殷汤坐朝问道垂拱平章爱育黎首臣伏戎羌遐迩一体率宾归王鸣凤在竹白驹食场化被草木赖及万方"
                    u"盖此身发四大五常恭惟鞠养岂敢毁伤女慕贞洁男效才良知过必改得能莫忘罔谈彼短靡恃己长信使可覆器欲难量"
                    u"墨悲丝染诗赞羔羊景行维贤克念作圣德建名立形端表正空谷传声虚堂习听祸因恶积福缘善庆尺璧非宝寸阴是竞",
                    1000));
  return run;
}

const PageRun& PageFor(int which) { return which == 0 ? LatinPage() : ChinesePage(); }

void ClearPage(CRvBmp32& page) {
  for (int y = 0; y < page.m_height; ++y) {
    uint8_t* row = page.Row(y);
    // Copies the colour as four bytes in memory order: on a little-endian machine blue, green,
    // red, alpha, the order in which the FreeType blend below takes kTextColour apart.
    for (int x = 0; x < page.m_width; ++x) std::memcpy(row + 4 * x, &kPaper, 4);
  }
}

// ---- Ours: one path per line, one raster pass per line ----------------------------------------------------

void DrawPageOurs(const PageRun& run, CRvBmp32& page, GlyphPlacement& placement, RvRaster& raster) {
  const int upem = run.face->UnitsPerEm();
  for (const TextLine& line : run.lines) {
    // The path is shared by the lines through the placement, so it must be emptied before each one
    // or the earlier lines would be drawn again.
    PathClear(placement.path);
    placement.originY = line.baseline;
    for (const PlacedGlyph& g : line.glyphs) {
      placement.originX = g.x;
      AppendGlyphOutline(g.outline, placement, upem);
    }
    const RvPath& path = placement.path;
    // A line that added no outline is left out before its bounds are read.
    if (path.count <= 1) continue;
    // The shift rounds down to whole pixels, also for negative values, so a path starting at 36.75
    // gets left = 36. The raster's origin and the fill position both come from these two values
    // and must stay in step.
    const int64_t left = path.minX >> 20;
    const int64_t bottom = path.minY >> 20;
    RasterClear(raster);
    // The height is rounded up, plus one row because the bottom was rounded down. From 10.9 to
    // 12.1 the height is 1.2, rounded up to 2, yet the path touches rows 10, 11 and 12. The origin
    // is passed in 64ths of a pixel.
    RasterSetup(raster, static_cast<int32_t>(((path.maxY - path.minY + kOne - 1) >> 20) + 1),
                static_cast<int32_t>(left * 64), static_cast<int32_t>(bottom * 64));
    RasterAddPath(raster, path);
    RasterFill(raster, page, static_cast<int32_t>(left), static_cast<int32_t>(bottom), kTextColour);
  }
}

void BM_PageOurs(benchmark::State& state) {
  const PageRun& run = PageFor(static_cast<int>(state.range(0)));
  if (!run.face) {
    state.SkipWithError("font not installed");
    return;
  }
  // Bitmap, placement and raster are made once outside the loop, so the iterations measure drawing
  // with buffers already in place.
  CRvBmp32 page(kPageWidth, kPageHeight);
  GlyphPlacement placement;
  placement.xScale = int64_t{kFontPixels} << 20;
  placement.yScale = int64_t{kFontPixels} << 20;
  RvRaster raster;
  // Blending costs the same whatever the page holds, so the page is cleared once.
  ClearPage(page);
  for (auto _ : state) {
    DrawPageOurs(run, page, placement, raster);
    // Counts as a use of memory, so the pixel writes of an iteration cannot be dropped as unused.
    benchmark::ClobberMemory();
  }
  state.counters["glyphs"] = run.glyphsWithOutline;
  state.counters["lines"] = static_cast<double>(run.lines.size());
  state.SetLabel(state.range(0) == 0 ? "DejaVu Serif" : "WenQuanYi Zen Hei");
}
BENCHMARK(BM_PageOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- FreeType: every glyph rendered to a grey bitmap and composited ---------------------------------------

struct FreeTypeRenderer {
  FT_Library library = nullptr;
  // Both buffers keep their capacity from glyph to glyph, so after the largest glyph no more
  // allocation is needed in the timed loop.
  std::vector<FT_Vector> points;
  std::vector<unsigned char> grey;
  FreeTypeRenderer() { FT_Init_FreeType(&library); }
  ~FreeTypeRenderer() { FT_Done_FreeType(library); }

  // Scales the outline to 26.6, renders it into a bitmap just large enough for it, and blends that
  // onto the page. kx and ky are path units per font unit times 256; originX and originY are the
  // pen in path units.
  void DrawGlyph(const FontOutline& source, int64_t kx, int64_t ky, int64_t originX, int64_t originY, CRvBmp32& page) {
    // The same placement arithmetic as ours, down to 26.6.
    points.resize(source.points.size());
    for (size_t i = 0; i < source.points.size(); ++i) {
      // With an em of 2048 the factor is 3 << 20, so a coordinate of 1024 becomes (1024 * (3 <<
      // 20)) >> 8 = 12 << 20, and the shift by 14 leaves 768, or 12 pixels in 64ths.
      points[i].x = (originX + ((source.points[i].x * kx) >> 8)) >> 14;
      points[i].y = (originY + ((source.points[i].y * ky) >> 8)) >> 14;
    }
    FT_Outline outline{};
    outline.n_points = static_cast<short>(source.n_points);
    outline.n_contours = static_cast<short>(source.n_contours);
    outline.points = points.data();
    // FreeType's struct wants writable pointers, hence the casts. The translation below changes
    // only the points, which are a copy, so the face's own outline stays as it was.
    outline.tags = reinterpret_cast<char*>(const_cast<uint8_t*>(source.tags.data()));
    outline.contours = const_cast<short*>(source.contours.data());

    FT_BBox box;
    // The control box takes in the off-curve points too: quick to find and never smaller than the
    // shape, though it may be larger.
    FT_Outline_Get_CBox(&outline, &box);
    // Lower edges round down and upper edges round up to whole pixels: -10 gives -1, and 650 gives
    // (650 + 63) >> 6 = 11.
    const int x0 = static_cast<int>(box.xMin >> 6);
    const int y0 = static_cast<int>(box.yMin >> 6);
    const int x1 = static_cast<int>((box.xMax + 63) >> 6);
    const int y1 = static_cast<int>((box.yMax + 63) >> 6);
    const int width = x1 - x0;
    const int height = y1 - y0;
    if (width <= 0 || height <= 0) return;
    // Moves the box's lower left corner to the bitmap's origin. The shift is a whole number of
    // pixels, so the coverage values do not change.
    FT_Outline_Translate(&outline, -x0 * 64, -y0 * 64);
    // The buffer still holds the previous glyph, and the rasterizer writes only the spans it
    // covers, so it has to be zeroed first.
    grey.assign(static_cast<size_t>(width) * height, 0);

    FT_Bitmap target{};
    target.rows = height;
    target.width = width;
    target.pitch = width;
    target.buffer = grey.data();
    target.num_grays = 256;
    target.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Raster_Params params{};
    params.target = &target;
    params.source = &outline;
    params.flags = FT_RASTER_FLAG_AA;
    FT_Outline_Render(library, &outline, &params);

    const uint32_t colour[3] = {kTextColour & 0xFF, (kTextColour >> 8) & 0xFF, (kTextColour >> 16) & 0xFF};
    for (int r = 0; r < height; ++r) {
      const int y = y1 - 1 - r;  // the grey bitmap's rows run top-down
      if (y < 0 || y >= page.m_height) continue;
      const unsigned char* coverage = grey.data() + static_cast<size_t>(r) * width;
      uint8_t* row = page.Row(y);
      for (int c = 0; c < width; ++c) {
        const uint32_t a = coverage[c];
        const int x = x0 + c;
        if (a == 0 || x < 0 || x >= page.m_width) continue;
        uint8_t* px = row + 4 * x;
        // Stretches 255 to 256, so full coverage gives the text colour exactly; 128 becomes 129
        // and 127 stays. The two weights add up to 256, which keeps the blended value within a
        // byte.
        const uint32_t w = a + (a >> 7);  // 0..256
        for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>((colour[k] * w + px[k] * (256 - w)) >> 8);
        px[3] = 255;
      }
    }
  }
};

void BM_PageFreeType(benchmark::State& state) {
  const PageRun& run = PageFor(static_cast<int>(state.range(0)));
  if (!run.face) {
    state.SkipWithError("font not installed");
    return;
  }
  CRvBmp32 page(kPageWidth, kPageHeight);
  FreeTypeRenderer renderer;
  const int upem = run.face->UnitsPerEm();
  // The 8 extra bits keep precision when the em does not divide evenly: for an em of 1000 the step
  // is 6442450 / 256, about 25165.82, rather than 25165.
  const int64_t k = (int64_t{kFontPixels} << 20) * 256 / upem;
  ClearPage(page);
  for (auto _ : state) {
    for (const TextLine& line : run.lines) {
      for (const PlacedGlyph& g : line.glyphs) renderer.DrawGlyph(*g.outline, k, k, g.x, line.baseline, page);
    }
    benchmark::ClobberMemory();
  }
  state.counters["glyphs"] = run.glyphsWithOutline;
  state.counters["lines"] = static_cast<double>(run.lines.size());
  state.SetLabel(state.range(0) == 0 ? "DejaVu Serif" : "WenQuanYi Zen Hei");
}
BENCHMARK(BM_PageFreeType)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Both renderers in turn on the same page, timed by the thread's CPU clock; the best time of each over the run
// and their ratio (ours / FreeType's; the goal is at most 1). Taking the best of many alternating runs keeps the
// comparison fair on a busy machine.
double ThreadMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_PageRatio(benchmark::State& state) {
  const PageRun& run = PageFor(static_cast<int>(state.range(0)));
  if (!run.face) {
    state.SkipWithError("font not installed");
    return;
  }
  CRvBmp32 page(kPageWidth, kPageHeight);
  ClearPage(page);
  GlyphPlacement placement;
  placement.xScale = int64_t{kFontPixels} << 20;
  placement.yScale = int64_t{kFontPixels} << 20;
  RvRaster raster;
  FreeTypeRenderer renderer;
  const int64_t k = (int64_t{kFontPixels} << 20) * 256 / run.face->UnitsPerEm();
  // Larger than any real time, so the first iteration sets both minima.
  double bestOurs = 1e300;
  double bestFreeType = 1e300;
  for (auto _ : state) {
    const double start = ThreadMilliseconds();
    DrawPageOurs(run, page, placement, raster);
    // One reading ends our part and starts FreeType's, so nothing between the two goes untimed.
    const double middle = ThreadMilliseconds();
    for (const TextLine& line : run.lines) {
      for (const PlacedGlyph& g : line.glyphs) renderer.DrawGlyph(*g.outline, k, k, g.x, line.baseline, page);
    }
    const double end = ThreadMilliseconds();
    bestOurs = std::min(bestOurs, middle - start);
    bestFreeType = std::min(bestFreeType, end - middle);
    benchmark::ClobberMemory();
  }
  state.counters["ours_ms"] = bestOurs;
  state.counters["freetype_ms"] = bestFreeType;
  state.counters["ratio"] = bestOurs / bestFreeType;
  state.SetLabel(state.range(0) == 0 ? "DejaVu Serif" : "WenQuanYi Zen Hei");
}
// A longer minimum time gives more iterations, and with them a better chance that each renderer
// has one undisturbed run.
BENCHMARK(BM_PageRatio)->Arg(0)->Arg(1)->MinTime(2.0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
