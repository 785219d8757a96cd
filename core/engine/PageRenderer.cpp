// Drawing a page: background, text as filled glyph outlines, ruled lines, page number, watermark.
//
// Page bitmaps are bottom-up, so rasterizer y is measured up from the page's bottom edge: a point t pixels below
// the top edge has y = page height - t. Line positions in the layout are measured down from the top edge.

#include "engine/PageRenderer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "engine/PageLayout.h"
#include "fonts/ColourGlyph.h"
#include "fonts/FontFace.h"
#include "graphics/ColourBitmaps.h"
#include "graphics/FixedPoint.h"
#include "graphics/GlyphOutline.h"
#include "graphics/RvImage.h"
#include "text/UnitClass.h"

namespace folivra {
namespace {

// Distance of the page number's box from the page edges, whatever the margins.
constexpr int32_t kPageNumberInset = 50;

// Path records of a line of about a hundred glyphs.
constexpr int32_t kLineRecords = 4096;

// A length at the scale pages are drawn at; at kOne exactly the length.
int64_t Scaled(int64_t v, int64_t scale) {
  if (scale == kOne) return v;
  return static_cast<int64_t>((static_cast<__int128>(v) * scale) >> kFixedShift);
}

// Stands in the outline table for a code unit not looked up yet (null means: no glyph or no outline).
const FontOutline kNotLookedUp{};

// A glyph outline with the em it is drawn in.
struct GlyphShape {
  const FontOutline* outline = nullptr;
  int unitsPerEm = 0;
};

// The outline of a code unit: the face's own glyph, else the one of the face that has the character (which
// draws in its own em).
GlyphShape LookUpShape(const FontFace& face, const FontStyle& style, char16_t c) {
  if (const uint16_t glyph = face.GlyphForChar(c, style)) return {face.GlyphOutline(glyph, style), face.UnitsPerEm()};
  if (const FontFace* fallback = face.FallbackFor(c)) {
    if (const uint16_t glyph = fallback->GlyphForChar(c, style)) {
      return {fallback->GlyphOutline(glyph, style), fallback->UnitsPerEm()};
    }
  }
  // No face has it: the missing-glyph box shows that something is there.
  if (face.HasFace() && IsVisibleCharacter(c)) return {face.MissingGlyphOutline(style), face.UnitsPerEm()};
  return {};
}

}  // namespace

// The outlines of code units placed once at a renderer's own scale, shared by the threads drawing its pages: an
// entry is published once, complete, and never changes; the table owns what its entries point at.
class PlacedOutlineTable {
 public:
  PlacedOutlineTable() : m_of(std::make_unique<std::atomic<const PlacedOutline*>[]>(65536)) {}

  const PlacedOutline& Get(char16_t c, const FontOutline* outline, int unitsPerEm, const GlyphPlacement& placement) {
    if (const PlacedOutline* known = m_of[c].load(std::memory_order_acquire)) return *known;
    auto placed = std::make_unique<PlacedOutline>();
    PlaceOutlineOnce(outline, placement.xScale, placement.yScale, unitsPerEm, *placed);
    std::lock_guard lock(m_mutex);
    if (const PlacedOutline* known = m_of[c].load(std::memory_order_relaxed)) return *known;
    m_of[c].store(placed.get(), std::memory_order_release);
    m_owned.push_back(std::move(placed));
    return *m_owned.back();
  }

 private:
  std::unique_ptr<std::atomic<const PlacedOutline*>[]> m_of;  // null: not placed yet
  std::mutex m_mutex;
  std::vector<std::unique_ptr<PlacedOutline>> m_owned;
};

namespace {

// Where a run's glyph outlines come from: the renderer's table, filled from the face on first
// use. The table holds one outline per code unit; a parallel one the em of the face it came from.
// At the page's own scale the outlines are appended as placed once (`placed`), else placed glyph by glyph.
struct OutlineSource {
  const FontFace* face = nullptr;
  FontStyle style;
  std::atomic<const FontOutline*>* table = nullptr;
  std::atomic<uint16_t>* unitsPerEm = nullptr;
  PlacedOutlineTable* placed = nullptr;

  GlyphShape Shape(char16_t c) const {
    const FontOutline* known = table[c].load(std::memory_order_acquire);
    if (known != &kNotLookedUp) return {known, unitsPerEm[c].load(std::memory_order_relaxed)};
    const GlyphShape shape = LookUpShape(*face, style, c);
    unitsPerEm[c].store(static_cast<uint16_t>(shape.unitsPerEm), std::memory_order_relaxed);
    table[c].store(shape.outline, std::memory_order_release);
    return shape;
  }

  // Appends the glyph of code unit c at the placement's origin.
  void Append(char16_t c, GlyphPlacement& placement) const {
    if (!face) return;
    const GlyphShape shape = Shape(c);
    if (!shape.outline) return;
    if (placed && AppendPlacedOutline(placed->Get(c, shape.outline, shape.unitsPerEm, placement), placement)) return;
    AppendGlyphOutline(shape.outline, placement, shape.unitsPerEm);
  }
};

// Appends the glyphs of `text` to the placement's path from page column `x` (unscaled), advancing the pen by
// the layout's advances; each glyph is placed at its scaled pen, so that scaling adds up no error along a line.
// A code unit without glyph draws nothing but still takes its room.
void AppendRun(const TextMetrics& metrics, const OutlineSource& source, std::u16string_view text, int64_t x,
               int64_t scale, GlyphPlacement& placement) {
  for (const char16_t c : text) {
    placement.originX = Scaled(x, scale);
    source.Append(c, placement);
    x += metrics.Advance(c);
  }
}

// The same for a line with room between its characters: the joined blanks and the room of each gap passed are
// added to the pen.
void AppendJustifiedRun(const TextMetrics& metrics, const OutlineSource& source, std::u16string_view text,
                        const Justification& j, int64_t origin, int64_t scale, GlyphPlacement& placement) {
  int64_t advance = 0;
  int64_t passed = 0;
  size_t join = 0;
  for (size_t i = j.first; i < text.size(); ++i) {
    const char16_t c = text[i];
    for (; join < j.joins.size() && JoinedOffset(j.joins[join]) - j.base <= i; ++join) {
      if ((j.joins[join] & kJoinedAsBlank) == 0) continue;
      advance += j.blankWidth;
      if (j.atBlanks) ++passed;
    }
    if (!j.atBlanks && i > j.first && i < j.end && !(c >= 0xDC00 && c <= 0xDFFF)) ++passed;
    const int64_t room = j.gaps > 0 ? j.extra * std::min<int64_t>(passed, j.gaps) / j.gaps : 0;
    placement.originX = Scaled(origin + advance + room, scale);
    source.Append(c, placement);
    advance += metrics.Advance(c);
    if (j.atBlanks && i < j.end && (c == u' ' || c == u'\t' || c == u'\u3000')) ++passed;
  }
}

// Appends the glyphs of a shaped line from page column `x` (unscaled) on the baseline `baseline` (unscaled, y up):
// the theme's own drawing for plain units, the shaped faces' glyphs at their offsets for the rest.
void AppendShapedLine(const OutlineSource& source, const ShapedText& line, int64_t x, int64_t baseline, int64_t scale,
                      GlyphPlacement& placement) {
  for (const TextGlyph& g : line.Glyphs()) {
    placement.originX = Scaled(x + g.x, scale);
    placement.originY = Scaled(baseline + g.yOffset, scale);
    if (!g.face) {
      source.Append(g.unit, placement);
      continue;
    }
    if (!g.missing && g.face->HasColourGlyphs() && g.face->ColourGlyphFor(g.glyph)) continue;  // drawn after
    const FontOutline* outline =
        g.missing ? g.face->MissingGlyphOutline(source.style) : g.face->GlyphOutline(g.glyph, source.style);
    AppendGlyphOutline(outline, placement, g.face->UnitsPerEm());
  }
}

void FillRun(const RvPath& path, RvRaster& raster, CRvBmp32& bitmap, uint32_t colour, uint8_t* drawn);

// Draws the glyphs of a shaped line that have a colour form, over the line's text: images blended, layers
// filled one by one in their colours.
void DrawColourGlyphs(const ShapedText& line, int64_t x, int64_t baseline, int64_t scale, const FontStyle& style,
                      uint32_t textColour, GlyphPlacement& placement, RvRaster& raster, CRvBmp32& bitmap,
                      uint8_t* drawn, ColourBitmapCache* cache) {
  for (const TextGlyph& g : line.Glyphs()) {
    if (!g.face || g.missing || !g.face->HasColourGlyphs()) continue;
    const ColourGlyph* colour = g.face->ColourGlyphFor(g.glyph);
    if (!colour) continue;
    placement.originX = Scaled(x + g.x, scale);
    placement.originY = Scaled(baseline + g.yOffset, scale);
    if (colour->kind == ColourGlyph::Kind::Bitmap) {
      BlendColourBitmap(colour->bitmap, placement.originX, placement.originY, placement.xScale, placement.yScale,
                        bitmap, drawn, cache);
      continue;
    }
    for (const ColourLayer& layer : colour->layers) {
      PathClear(placement.path);
      AppendGlyphOutline(g.face->GlyphOutline(layer.glyph, style), placement, g.face->UnitsPerEm());
      FillRun(placement.path, raster, bitmap, LayerColour(layer, textColour), drawn);
    }
  }
}

// Where a raster pass starts, in whole pixels. Rows are independent, so only the bitmap's own rows are set up:
// a glyph or ruled line of a damaged theme (a font size or line width in the millions) may span billions of
// rows. Columns left of the bitmap still count towards a row's winding, so x stays, kept where 26.6 holds it.
struct RasterWindow {
  int64_t x = 0;
  int64_t y = 0;
  int64_t rows = 0;
};

RasterWindow WindowOn(const CRvBmp32& bitmap, int64_t x, int64_t y, int64_t rows) {
  constexpr int64_t kMaxPixels = (int64_t{INT32_MAX} >> kRasterShift) - 1;
  RasterWindow w;
  w.x = std::clamp(x, -kMaxPixels, kMaxPixels);
  w.y = std::clamp<int64_t>(y, 0, bitmap.m_height);
  w.rows = std::clamp<int64_t>(y + rows, 0, bitmap.m_height) - w.y;
  return w;
}

// Sets the raster up for the rows of the window; false when none of them is on the bitmap.
bool SetupWindow(RvRaster& raster, const RasterWindow& w) {
  RasterClear(raster);
  if (w.rows <= 0) return false;
  RasterSetup(raster, static_cast<int32_t>(w.rows), static_cast<int32_t>(w.x * kRasterOne),
              static_cast<int32_t>(w.y * kRasterOne));
  return true;
}

// Flags the window's rows as drawn on, when flags are kept.
void MarkRows(uint8_t* drawn, const RasterWindow& w) {
  if (drawn) std::memset(drawn + w.y, 1, static_cast<size_t>(w.rows));
}

// One raster pass over a run's path, just big enough for its box (on the bitmap).
void FillRun(const RvPath& path, RvRaster& raster, CRvBmp32& bitmap, uint32_t colour, uint8_t* drawn) {
  if (path.count <= 1) return;
  const RasterWindow w =
      WindowOn(bitmap, FloorPixels(path.minX), FloorPixels(path.minY), CeilPixels(path.maxY - path.minY) + 1);
  if (!SetupWindow(raster, w)) return;
  MarkRows(drawn, w);
  RasterAddPath(raster, path);
  RasterFill(raster, bitmap, static_cast<int32_t>(w.x), static_cast<int32_t>(w.y), colour);
}

// The pixel of a solid background: the theme's colour with alpha 0.
std::array<uint8_t, 4> SolidPixel(const Theme& t) {
  return {t.m_backColor.blue, t.m_backColor.green, t.m_backColor.red, 0};
}

// Sets `count` pixels from `to` on to `pixel` (4 bytes).
void FillPixels(uint8_t* to, size_t count, const std::array<uint8_t, 4>& pixel) {
#if defined(__x86_64__) && defined(__GNUC__)
  // The processor's string store writes whole cache lines without reading them first, where stores of vectors
  // (and memcpy of a row to each other row) read every line of a page that is no longer in the cache.
  uint32_t word;
  std::memcpy(&word, pixel.data(), 4);
  const uint64_t two = uint64_t{word} * 0x100000001u;
  void* at = to;
  size_t words = count / 2;
  asm volatile("rep stosq" : "+D"(at), "+c"(words) : "a"(two) : "memory");
  if (count % 2) std::memcpy(to + 4 * (count - 1), pixel.data(), 4);
#else
  for (size_t i = 0; i < count; ++i) std::memcpy(to + 4 * i, pixel.data(), 4);
#endif
}

// Gives a picture without alpha channel the inverse of its luma as alpha: black opaque, white transparent.
void AlphaFromLuma(CRvBmp32& image) {
  for (int32_t r = 0; r < image.m_height; ++r) {
    uint8_t* px = image.Row(r);
    for (int32_t c = 0; c < image.m_width; ++c, px += 4) {
      const int32_t luma = 306 * px[2] + 601 * px[1] + 117 * px[0];
      px[3] = static_cast<uint8_t>((255 * 1024 - luma) >> 10);
    }
  }
}

// Blends the watermark over the page with its bottom-left pixel on page pixel (left, bottom), y up.
void BlendWatermark(const CRvBmp32& mark, int64_t left, int64_t bottom, CRvBmp32& page) {
  const int64_t firstCol = std::max<int64_t>(0, -left);
  const int64_t firstRow = std::max<int64_t>(0, -bottom);
  const int64_t endCol = std::min<int64_t>(mark.m_width, int64_t{page.m_width} - left);
  const int64_t endRow = std::min<int64_t>(mark.m_height, int64_t{page.m_height} - bottom);
  for (int64_t r = firstRow; r < endRow; ++r) {
    const uint8_t* src = mark.Row(static_cast<int>(r)) + firstCol * 4;
    uint8_t* dst = page.Row(static_cast<int>(bottom + r)) + (left + firstCol) * 4;
    for (int64_t c = firstCol; c < endCol; ++c, src += 4, dst += 4) {
      const uint32_t a = src[3];
      for (int k = 0; k < 3; ++k) dst[k] = static_cast<uint8_t>(((256 - a) * dst[k] + a * src[k]) >> 8);
      dst[3] = 255;
    }
  }
}

// Blends the watermark scaled: each page pixel takes the watermark pixel under its bottom-left corner.
void BlendWatermarkScaled(const CRvBmp32& mark, int64_t left, int64_t bottom, int64_t scale, CRvBmp32& page) {
  const int64_t firstRow = std::max<int64_t>(0, FloorPixels(Scaled(bottom * kOne, scale)));
  const int64_t endRow = std::min<int64_t>(page.m_height, CeilPixels(Scaled((bottom + mark.m_height) * kOne, scale)));
  const int64_t firstCol = std::max<int64_t>(0, FloorPixels(Scaled(left * kOne, scale)));
  const int64_t endCol = std::min<int64_t>(page.m_width, CeilPixels(Scaled((left + mark.m_width) * kOne, scale)));
  for (int64_t r = firstRow; r < endRow; ++r) {
    const int64_t sr = r * kOne / scale - bottom;
    if (sr < 0 || sr >= mark.m_height) continue;
    const uint8_t* srcRow = mark.Row(static_cast<int>(sr));
    uint8_t* dst = page.Row(static_cast<int>(r)) + firstCol * 4;
    for (int64_t c = firstCol; c < endCol; ++c, dst += 4) {
      const int64_t sc = c * kOne / scale - left;
      if (sc < 0 || sc >= mark.m_width) continue;
      const uint8_t* src = srcRow + sc * 4;
      const uint32_t a = src[3];
      for (int k = 0; k < 3; ++k) dst[k] = static_cast<uint8_t>(((256 - a) * dst[k] + a * src[k]) >> 8);
      dst[3] = 255;
    }
  }
}

// The texture tiled to page size: it repeats at its natural size from the bottom-left corner, cut at the top and
// right edges. Null without a texture or when it cannot be had, saying why in `problems`.
std::unique_ptr<const CRvBmp32> TiledBackground(const Theme& t, std::vector<PictureProblem>& problems) {
  std::optional<PictureProblem> problem;
  const std::unique_ptr<CRvImage> image = LoadThemePicture(t, false, &problem);
  if (problem) problems.push_back(std::move(*problem));
  if (!image) return nullptr;
  const CRvBmp32& texture = *image->Bitmap();
  auto background = std::make_unique<CRvBmp32>(t.m_pageWidth, t.m_pageHeight);
  if (background->IsEmpty() ||
      !background->Tile(texture, 0, 0, int64_t{texture.m_width} * kOne, int64_t{texture.m_height} * kOne)) {
    return nullptr;
  }
  return background;
}

// The watermark with an alpha channel; null without one or when it cannot be had, saying why in `problems`.
std::unique_ptr<const CRvBmp32> WatermarkWithAlpha(const Theme& t, std::vector<PictureProblem>& problems) {
  std::optional<PictureProblem> problem;
  const std::unique_ptr<CRvImage> image = LoadThemePicture(t, true, &problem);
  if (problem) problems.push_back(std::move(*problem));
  if (!image) return nullptr;
  std::unique_ptr<CRvBmp32> mark = image->Bitmap()->Clone32();
  if (mark && !image->HasAlpha()) AlphaFromLuma(*mark);
  return mark;
}

template <typename T>
std::unique_ptr<std::atomic<T>[]> FilledTable(T value) {
  auto table = std::make_unique<std::atomic<T>[]>(65536);
  for (size_t c = 0; c < 65536; ++c) table[c].store(value, std::memory_order_relaxed);
  return table;
}

}  // namespace

PageRenderer::PageRenderer(std::shared_ptr<const TextMetrics> metrics)
    : m_metrics(std::move(metrics)),
      m_background(TiledBackground(m_metrics->AppliedTheme(), m_pictureProblems)),
      m_watermark(WatermarkWithAlpha(m_metrics->AppliedTheme(), m_pictureProblems)),
      m_outlineOf(FilledTable<const FontOutline*>(&kNotLookedUp)),
      m_outlineUnitsPerEm(FilledTable<uint16_t>(0)),
      m_placed(std::make_unique<PlacedOutlineTable>()),
      m_colourImages(std::make_unique<ColourBitmapCache>()) {}

PageRenderer::~PageRenderer() = default;

void PageRenderer::ClearPage(CRvBmp32& bitmap, int64_t scale) const {
  if (bitmap.IsEmpty()) return;
  if (m_background && scale != kOne && scale > 0) {
    // Each pixel takes the texture pixel under its bottom-left corner: a picture, not text, so no outlines.
    const CRvBmp32& from = *m_background;
    for (int32_t r = 0; r < bitmap.m_height; ++r) {
      const auto* src = reinterpret_cast<const uint32_t*>(
          from.Row(static_cast<int>(std::min<int64_t>(int64_t{r} * kOne / scale, from.m_height - 1))));
      auto* dst = reinterpret_cast<uint32_t*>(bitmap.Row(r));
      for (int32_t c = 0; c < bitmap.m_width; ++c) {
        dst[c] = src[std::min<int64_t>(int64_t{c} * kOne / scale, from.m_width - 1)];
      }
    }
    return;
  }
  if (TextureFits(bitmap)) {
    std::memcpy(bitmap.m_data, m_background->m_data, bitmap.BlockSize());
    return;
  }
  FillPixels(bitmap.m_data, bitmap.BlockSize() / 4, SolidPixel(AppliedTheme()));
}

bool PageRenderer::TextureFits(const CRvBmp32& bitmap) const {
  return m_background && m_background->m_width == bitmap.m_width && m_background->m_height == bitmap.m_height &&
         m_background->m_stride == bitmap.m_stride;
}

void PageRenderer::ClearDrawnRows(CRvBmp32& bitmap, const std::vector<uint8_t>& drawnRows) const {
  if (bitmap.IsEmpty()) return;
  if (drawnRows.size() != static_cast<size_t>(bitmap.m_height)) {
    ClearPage(bitmap);
    return;
  }
  const bool texture = TextureFits(bitmap);
  const auto pixel = SolidPixel(AppliedTheme());
  for (int32_t r = 0; r < bitmap.m_height;) {
    if (!drawnRows[static_cast<size_t>(r)]) {
      ++r;
      continue;
    }
    int32_t end = r + 1;
    while (end < bitmap.m_height && drawnRows[static_cast<size_t>(end)]) ++end;
    const size_t bytes = static_cast<size_t>(end - r) * static_cast<size_t>(bitmap.m_stride);
    if (texture) {
      std::memcpy(bitmap.Row(r), m_background->Row(r), bytes);
    } else {
      FillPixels(bitmap.Row(r), bytes / 4, pixel);
    }
    r = end;
  }
}

std::optional<uint32_t> PageRenderer::PlainBackground(const CRvBmp32& bitmap) const {
  if (TextureFits(bitmap)) return std::nullopt;
  const auto pixel = SolidPixel(AppliedTheme());
  uint32_t word;
  std::memcpy(&word, pixel.data(), 4);
  return word;
}

void PageRenderer::RenderPage(const PageLayout& layout, int32_t pageIndex, RvRaster& raster, CRvBmp32& bitmap,
                              int64_t scale, std::vector<uint8_t>* drawnRows) const {
  uint8_t* drawn = nullptr;
  if (drawnRows) {
    drawnRows->assign(static_cast<size_t>(std::max(bitmap.m_height, 0)), 0);
    drawn = drawnRows->data();
  }
  const std::vector<Page>& pages = layout.Pages();
  if (pageIndex < 0 || static_cast<size_t>(pageIndex) >= pages.size() || bitmap.IsEmpty() || scale <= 0) return;
  const TextMetrics& metrics = *m_metrics;
  const Theme& t = metrics.AppliedTheme();
  const OutlineSource face{t.m_face, ThemeFontStyle(t), m_outlineOf.get(), m_outlineUnitsPerEm.get(),
                           scale == kOne ? m_placed.get() : nullptr};
  const int64_t pageTop = int64_t{t.m_pageHeight} * kOne;  // the top edge, measured up from the bottom
  const uint32_t textColour = t.m_textColor.Word();

  GlyphPlacement placement;
  // Room for a full line of text at once, rather than growing step by step on every page.
  PathReserve(placement.path, kLineRecords);
  placement.xScale = Scaled(metrics.EmWidth(), scale);
  placement.yScale = Scaled(int64_t{t.m_fontSize} * kOne, scale);

  const Page& page = pages[static_cast<size_t>(pageIndex)];
  for (int32_t line = page.firstLine; line < page.firstLine + page.lineCount; ++line) {
    const Line& l = layout.Lines()[static_cast<size_t>(line)];
    const LineStart start = layout.LineStartOf(line);
    PathClear(placement.path);
    placement.originY = Scaled(pageTop - metrics.Ascent() - l.y, scale);  // the baseline
    if (layout.LineIsShaped(line)) {
      AppendShapedLine(face, *layout.ShapedLine(line), layout.DrawnX(line), pageTop - metrics.Ascent() - l.y, scale,
                       placement);
    } else if (const Justification j = layout.JustificationOf(line); j.HasRoom()) {
      AppendJustifiedRun(metrics, face, layout.LineText(line), j, l.x + start.indent, scale, placement);
    } else {
      AppendRun(metrics, face, layout.LineText(line).substr(start.skip), l.x + start.indent, scale, placement);
    }
    FillRun(placement.path, raster, bitmap, textColour, drawn);
    if (layout.LineIsShaped(line)) {
      DrawColourGlyphs(*layout.ShapedLine(line), layout.DrawnX(line), pageTop - metrics.Ascent() - l.y, scale,
                       face.style, textColour, placement, raster, bitmap, drawn, m_colourImages.get());
    }

    if (t.m_lineWidth > 0) {
      // Centred on the pixel boundary nearest the bottom of the line's box.
      const int64_t y = RoundPixels(Scaled(pageTop - metrics.LineHeight() - l.y, scale));
      const int64_t width = Scaled(t.m_lineWidth, scale);
      const int64_t y0 = y * kOne - width / 2;
      const int64_t y1 = y0 + width;
      const int64_t x0 = Scaled(int64_t{t.m_marginLeft} * kOne, scale);
      PathClear(placement.path);
      PathAddRect(placement.path, x0, y0, Scaled((int64_t{t.m_pageWidth} - t.m_marginRight) * kOne, scale), y1);
      const RasterWindow w = WindowOn(bitmap, FloorPixels(x0), FloorPixels(y0), CeilPixels(y1) - FloorPixels(y0));
      if (SetupWindow(raster, w)) {
        MarkRows(drawn, w);
        RasterAddPath(raster, placement.path);
        RasterFill(raster, bitmap, static_cast<int32_t>(w.x), static_cast<int32_t>(w.y), t.m_lineColor.Word());
      }
    }
  }

  if (t.m_pageNumberPos != PageNumberCorner::None) {
    const std::string digits = std::to_string(int64_t{pageIndex} + 1);
    const std::u16string number(digits.begin(), digits.end());
    int64_t width = 0;
    for (const char16_t c : number) width += metrics.Advance(c);
    const PageNumberCorner corner = t.m_pageNumberPos;
    const bool right = corner == PageNumberCorner::RightBottom || corner == PageNumberCorner::RightTop;
    const bool bottom = corner == PageNumberCorner::RightBottom || corner == PageNumberCorner::LeftBottom;
    const int64_t top = bottom ? int64_t{t.m_pageHeight} - kPageNumberInset : kPageNumberInset;
    PathClear(placement.path);
    const int64_t x =
        right ? FixedFromDouble(static_cast<double>(t.m_pageWidth - kPageNumberInset) - FixedToDouble(width))
              : int64_t{kPageNumberInset} * kOne;
    placement.originY = Scaled(pageTop - top * kOne - metrics.Ascent(), scale);
    AppendRun(metrics, face, number, x, scale, placement);
    FillRun(placement.path, raster, bitmap, textColour, drawn);
  }

  // Last, over text, lines and number.
  if (m_watermark) {
    if (drawn) std::memset(drawn, 1, static_cast<size_t>(bitmap.m_height));
    const int64_t mw = m_watermark->m_width;
    const int64_t mh = m_watermark->m_height;
    int64_t left, bottomEdge;
    if (t.m_markX < 0 && t.m_markY < 0) {
      left = (t.m_pageWidth - mw) / 2;
      bottomEdge = (t.m_pageHeight - mh) / 2;
    } else {
      left = t.m_markX;
      bottomEdge = t.m_pageHeight - mh - t.m_markY;
    }
    if (scale == kOne) {
      BlendWatermark(*m_watermark, left, bottomEdge, bitmap);
    } else {
      BlendWatermarkScaled(*m_watermark, left, bottomEdge, scale, bitmap);
    }
  }
}

}  // namespace folivra
