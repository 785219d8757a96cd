#pragma once
// Draws the pages of a layout under one theme: the page background (tiled texture or solid colour), the text as
// filled glyph outlines, ruled lines, the page number and the watermark. Built once per theme and then only
// read: every member is const, and any number of threads may draw at once, each with its own raster and bitmap.
// Shared as std::shared_ptr<const PageRenderer>, so that a conversion keeps drawing what it started with while
// the reader moves on to another theme or book.
// Page bitmaps are page-size CRvBmp32, rows bottom-up (memory row 0 is the page's bottom edge), so the
// rasterizer's y points up from the bottom edge.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/TextMetrics.h"
#include "graphics/FixedPoint.h"
#include "graphics/RvBmp.h"
#include "graphics/RvRaster.h"
#include "themes/ThemePictures.h"

namespace folivra {

class PageLayout;
class PlacedOutlineTable;
class ColourBitmapCache;
struct FontOutline;

// The size of a page's bitmap drawn at `scale`: the page's size times the scale, rounded up.
inline int32_t PageBitmapSize(int32_t pagePixels, int64_t scale) {
  return static_cast<int32_t>(CeilPixels(int64_t{pagePixels} * scale));
}

class PageRenderer {
 public:
  // Loads the texture (tiled to page size) and the watermark of the metrics' theme; a picture that cannot be
  // read, cannot be decoded or is too large for the pages (ThemePictureBound) is left out, and PictureProblems
  // says why.
  explicit PageRenderer(std::shared_ptr<const TextMetrics> metrics);
  static std::shared_ptr<const PageRenderer> Make(std::shared_ptr<const TextMetrics> metrics) {
    return std::make_shared<const PageRenderer>(std::move(metrics));
  }
  ~PageRenderer();
  PageRenderer(const PageRenderer&) = delete;
  PageRenderer& operator=(const PageRenderer&) = delete;

  const TextMetrics& Metrics() const { return *m_metrics; }
  const std::shared_ptr<const TextMetrics>& SharedMetrics() const { return m_metrics; }
  const Theme& AppliedTheme() const { return m_metrics->AppliedTheme(); }

  // Fills a page-size bitmap with the page background: the tiled texture, or the solid background colour with
  // alpha 0 (also for a bitmap of another size). `scale` (fixed point): the texture is stretched by it, for a
  // bitmap of the page's size times the scale.
  void ClearPage(CRvBmp32& bitmap, int64_t scale = kOne) const;
  // Draws page `pageIndex` of `layout` (text, ruled lines, page number, watermark) into a bitmap the caller has
  // cleared with ClearPage, using the caller's raster. The layout gives the lines; lengths, advances and colours
  // come from this renderer's theme. An index outside the layout draws nothing.
  // `scale` (fixed point, see PageBitmapSize): everything is drawn that much larger into a bitmap that much
  // larger, the text from its outlines; the lines and their places stay those of the layout.
  // `drawnRows`, when given, comes back with one flag per memory row of the bitmap: 1 where drawing may have
  // changed the row, 0 where it still holds what ClearPage gave it.
  void RenderPage(const PageLayout& layout, int32_t pageIndex, RvRaster& raster, CRvBmp32& bitmap,
                  int64_t scale = kOne, std::vector<uint8_t>* drawnRows = nullptr) const;
  // ClearPage at scale one for the rows flagged in `drawnRows` only: a bitmap cleared by ClearPage and drawn on
  // since, with those flags, comes back to what ClearPage gives. Flags for another height clear it whole.
  void ClearDrawnRows(CRvBmp32& bitmap, const std::vector<uint8_t>& drawnRows) const;
  // The one colour (0xAARRGGBB) ClearPage at scale one gives every pixel of the bitmap; none over a texture.
  std::optional<uint32_t> PlainBackground(const CRvBmp32& bitmap) const;

  // The texture tiled to page size and the watermark with its alpha, or null.
  const CRvBmp32* Background() const { return m_background.get(); }
  const CRvBmp32* Watermark() const { return m_watermark.get(); }
  // The texture and the watermark the pages are drawn without, texture first, and why.
  const std::vector<PictureProblem>& PictureProblems() const { return m_pictureProblems; }

 private:
  // True when ClearPage copies the texture into the bitmap as it is.
  bool TextureFits(const CRvBmp32& bitmap) const;

  // Set once in the constructor.
  const std::shared_ptr<const TextMetrics> m_metrics;
  // Declared before the pictures: their loading fills it.
  std::vector<PictureProblem> m_pictureProblems;
  const std::unique_ptr<const CRvBmp32> m_background;
  const std::unique_ptr<const CRvBmp32> m_watermark;
  // The glyph outline of each code unit, filled as pages are drawn, so that drawing threads do not queue on the
  // face's lock for every glyph; a parallel table the em of the face the outline came from. Atomic entries: the
  // only state that changes after construction.
  const std::unique_ptr<std::atomic<const FontOutline*>[]> m_outlineOf;
  const std::unique_ptr<std::atomic<uint16_t>[]> m_outlineUnitsPerEm;
  // Each code unit's outline placed once at the page's own scale, filled as pages are drawn at that scale.
  const std::unique_ptr<PlacedOutlineTable> m_placed;
  // Colour glyph images scaled to this renderer's em sizes, shared by the threads drawing its pages.
  const std::unique_ptr<ColourBitmapCache> m_colourImages;
};

}  // namespace folivra
