#pragma once
// The page engine: lays a TextDocument out into fixed-size pages of lines under a Theme, and (in its rendering
// and selection parts) draws the pages, keeps the page cache, the caret and the selection.
// Units: lengths inside the engine are pixels in 20-fraction-bit fixed point (1.0 = kOne) held in int64_t,
// except the fields marked "pixels". y grows downward from a page's top edge. The engine owns its layout and
// its copy of the applied theme; it borrows the document, which must outlive the layout or be laid out anew.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/LineStart.h"
#include "engine/TextDocument.h"
#include "graphics/RvBmp.h"
#include "graphics/RvRaster.h"
#include "platform/PaintTarget.h"
#include "themes/Theme.h"

namespace folivra {

struct FontOutline;

inline constexpr int64_t kOne = int64_t{1} << 20;

// The most UTF-16 code units a line holds, whatever their width: far more than any page shows in one line.
inline constexpr int32_t kMaxLineUnits = 4096;

// Line flags.
inline constexpr uint32_t kLineEndsParagraph = 1;  // a line break followed the line in the text

// One laid-out line. Its text is a slice of the engine's line text (LineText): the line's characters, leading
// blanks included, the line break not included. The lines of all pages are one array in text order, so a line's
// neighbours on its page are the array neighbours that belong to the same page.
struct Line {
  int64_t x = 0;           // left edge on the page: the left margin
  int64_t y = 0;           // top of the line's box from the page's top edge
  uint32_t textStart = 0;  // where the line's text begins in the line text: also the number of characters
                           // (line breaks not counted) before the line, the same under every theme
  uint32_t textLength = 0;
  uint32_t flags = 0;      // kLineEndsParagraph
  int32_t page = 0;        // index of the page holding the line
};

// The lines of one page: indices firstLine to firstLine + lineCount - 1 of the line array.
struct Page {
  int32_t firstLine = 0;
  int32_t lineCount = 0;

  int32_t FirstLine() const { return lineCount > 0 ? firstLine : -1; }  // -1: a page without lines
  int32_t LastLine() const { return lineCount > 0 ? firstLine + lineCount - 1 : -1; }
};

// A place in the layout: a page, a line (index into the line array, -1 for none) and the number of characters
// of the line's text before the place. Valid until the next Layout.
struct TextPos {
  int32_t page = -1;  // -1: no position
  int32_t line = -1;
  int32_t index = 0;

  friend bool operator==(const TextPos&, const TextPos&) = default;
};

// A point in whole pixels: on a page (from its top-left corner, y down) or in the window's client area.
struct PixelPoint {
  int32_t x = 0;
  int32_t y = 0;

  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// Drag modes the reader window sets while a mouse drag is on.
inline constexpr int32_t kDragNone = 0;
inline constexpr int32_t kDragHand = 1;
inline constexpr int32_t kDragSelect = 2;

class ReaderEngine {
 public:
  ReaderEngine();
  ~ReaderEngine();
  ReaderEngine(const ReaderEngine&) = delete;
  ReaderEngine& operator=(const ReaderEngine&) = delete;

  // Forgets the document, the applied theme, the view and the selection; the page list stays until Layout.
  void Reset();
  // Applies a copy of the theme: metrics, the advance table and the tab width. A theme without a face or with
  // size 0 gives zero metrics (everything has width 0), never a division by zero. The copy's lengths are kept to
  // ranges where nothing overflows: page sizes, gap and margins 0 to 2^28 pixels, font size and tab width 0 to
  // 65536, horizontal scale and line spacing 0 to 64, ruled-line width 0 to 2^28 pixels.
  void ApplyThemeMetrics(const Theme& theme);
  // The advance of one UTF-16 code unit under the applied theme. Safe to call from a rendering thread.
  // Code units below 128 come from m_advance, the ideograph ranges are one em, every other code unit is
  // measured with the face on first use.
  int64_t Advance(char16_t c) const {
    const int64_t known = m_unitAdvance[c].load(std::memory_order_relaxed);
    return known != kUnmeasured ? known : MeasureOther(c);
  }

  // Where the line starting at `p` ends (p points into zero-terminated text); at least one code unit unless
  // the line ends at a line break or the text's end, or is a paragraph's indented first line.
  const char16_t* FitLine(const char16_t* p, bool paragraphStart) const;
  // Appends one page filled with lines from `p`; returns where the next page starts. Every page built from
  // text that has not ended holds at least one line.
  const char16_t* BuildPage(const char16_t* p, bool& paragraphStart);
  // Lays the document out anew with the theme; a document without text lays out as empty text: one page
  // without lines. Caret at the start of page 0, scrolled to the top, no selection.
  void Layout(const TextDocument& document, const Theme& theme);
  // Applies a theme to the open document: a new layout that keeps the reading position when LayoutChanged,
  // otherwise only new metrics. Nothing happens without a document or text.
  void ApplyTheme(const Theme& theme, const TextDocument* document);
  // Pixels from the top of one page to the top of the next in the reader window.
  int32_t PageStride() const;

  // The number of characters before the line at the top of the window (line breaks not counted).
  int32_t ReadingPosition() const;
  // Scrolls so that the line holding character `count` is at the top; a count past the text changes nothing.
  // With pages already cached the scroll is clamped to the document and the cache follows, as SetScrollY does.
  void ScrollToReadingPosition(int32_t count);

  // The layout.
  const std::vector<Page>& Pages() const { return m_pages; }
  const std::vector<Line>& Lines() const { return m_lines; }
  std::u16string_view LineText(int32_t line) const {
    const Line& l = m_lines[static_cast<size_t>(line)];
    return std::u16string_view(m_lineText).substr(l.textStart, l.textLength);
  }
  // The next / previous line on the same page, or -1.
  int32_t NextLine(int32_t line) const;
  int32_t PreviousLine(int32_t line) const;
  // True when the line begins a paragraph: the first line of the text, or the line after one that ends one.
  bool LineStartsParagraph(int32_t line) const {
    return line == 0 || (m_lines[static_cast<size_t>(line) - 1].flags & kLineEndsParagraph) != 0;
  }
  // Skipped blanks and indent of a line, as layout, rendering and hit testing all take them.
  LineStart LineStartOf(int32_t line) const;
  LineStartRule StartRule() const;
  // Bytes of laid-out text and of line and page records in use (reserved capacity that was never written to
  // holds no memory).
  size_t LayoutBytes() const;

  // The applied theme and its metrics.
  const Theme* AppliedTheme() const { return m_theme.get(); }
  int64_t EmWidth() const { return m_emWidth; }
  int64_t LineHeight() const { return m_lineHeight; }
  int64_t Ascent() const { return m_ascent; }
  int64_t ExtraLeading() const { return m_extraLeading; }
  int32_t DocWidth() const { return m_docWidth; }
  int32_t DocHeight() const { return m_docHeight; }
  int32_t ScrollX() const { return m_scrollX; }
  int32_t ScrollY() const { return m_scrollY; }
  int32_t TopPage() const { return m_topPage; }
  const TextDocument* Document() const { return m_document; }
  TextPos Caret() const { return m_caret; }
  TextPos SelStart() const { return m_selStart; }
  TextPos SelEnd() const { return m_selEnd; }

  // ---- Rendering (ReaderEngineRender.cpp) ----
  // Page bitmaps are m_pageWidth x m_pageHeight CRvBmp32, rows bottom-up (memory row 0 is the page's bottom
  // edge), so the rasterizer's y points up from the bottom edge.

  // Fills a page-size bitmap with the page background: the tiled texture, or the solid background colour with
  // alpha 0 (also for a bitmap of another size).
  void ClearPage(CRvBmp32& bitmap) const;
  // Draws page `pageIndex` (text, ruled lines, page number, watermark) into a bitmap the caller has cleared with
  // ClearPage, using the caller's raster. Changes nothing in the engine, so several threads may render at once,
  // each with its own raster and bitmap, as long as nobody lays out or applies a theme meanwhile. An index
  // outside the layout draws nothing.
  void RenderPage(int32_t pageIndex, RvRaster& raster, CRvBmp32& bitmap) const;
  // The window's client size in pixels; sizes the page cache to height / PageStride + 2 pages, rendering the
  // slots it adds. Nothing without a document.
  void SetViewSize(int32_t width, int32_t height);
  // Scrolls to document row y (clamped to the document) and rotates the cache: only pages that enter it render.
  void SetScrollY(int32_t y);
  // Scrolls horizontally by dx pixels, clamped to 0 ... document width - view width.
  void SetScrollX(int32_t dx);
  // Paints the client area from the cache: pages, white gaps and right area, the selection inverted.
  // Nothing without a document.
  void Paint(PaintTarget& dc) const;

  int32_t ViewWidth() const { return m_viewWidth; }
  int32_t ViewHeight() const { return m_viewHeight; }
  // The page cache: slot k holds page TopPage() + k.
  int32_t PageCacheCount() const { return m_pageCacheCount; }
  const CRvBmp32* CachedPage(int32_t slot) const {
    return slot >= 0 && slot < m_pageCacheCount ? m_pageCache[static_cast<size_t>(slot)].get() : nullptr;
  }
  // How many times a cache slot has been rendered since the engine was made.
  uint64_t CacheRenderCount() const { return m_cacheRenders; }
  // The texture tiled to page size and the watermark with its alpha, or null.
  const CRvBmp32* Background() const { return m_background.get(); }
  const CRvBmp32* Watermark() const { return m_watermark.get(); }

  // ---- Caret, selection and drag (ReaderEngineSelection.cpp) ----

  // Negative, 0 or positive as b is before, at or after a in text order.
  int32_t ComparePos(const TextPos& a, const TextPos& b) const;
  // The caret's top-left corner in whole pixels on its page / in the window; none without a caret.
  std::optional<PixelPoint> CaretPagePos() const;
  std::optional<PixelPoint> CaretWindowPos() const;
  void SetCaret(const TextPos& caret) { m_caret = caret; }
  void ClearSelection();
  // The key moves of the selection tool; `extend` is the Shift form, which grows or shrinks the selection.
  void CaretHome(bool extend = false);
  void CaretEnd(bool extend = false);
  void CaretLeft(bool extend = false);
  void CaretRight(bool extend = false);
  void CaretUp(bool extend = false);
  void CaretDown(bool extend = false);
  // Selects from the drag anchor to the pointer at window point (x, y); the caret follows the pointer.
  void DragSelect(int32_t x, int32_t y);
  // The selected characters, with CR LF where a paragraph ends inside the selection; none without a selection.
  std::optional<std::u16string> GetSelectedText() const;
  // True exactly when GetSelectedText gives a string.
  bool HasSelection() const;

  // Drag state, window coordinates: set by the reader window when a drag starts; SetScrollY keeps a selection
  // drag's anchor on the same document point.
  void SetDragMode(int32_t mode) { m_dragMode = mode; }
  void SetDragAnchor(int32_t x, int32_t y) {
    m_dragX = x;
    m_dragY = y;
  }
  int32_t DragMode() const { return m_dragMode; }
  int32_t DragX() const { return m_dragX; }
  int32_t DragY() const { return m_dragY; }

 private:
  enum class CaretMove { Home, End, Left, Right, Up, Down };
  static constexpr int64_t kUnmeasured = INT64_MIN;

  int64_t MeasureOther(char16_t c) const;
  void ClearLayout();
  void AppendLine(const char16_t* start, const char16_t* end, uint32_t flags, int64_t y);

  // Rendering: frees the cache and the theme's pictures (Reset); loads the texture and watermark of the applied
  // theme (ApplyThemeMetrics); clears and renders every cache slot again (ApplyTheme without a new layout).
  void FreeRendering();
  void LoadThemeImages();
  void RenderCachedPages();
  void RenderSlot(size_t slot);
  // Selection helpers.
  void MoveCaret(CaretMove move);
  void KeyMove(CaretMove move, bool extend);
  int32_t IndexAtX(int32_t line, int64_t x) const;
  int64_t PenAt(int32_t line, int32_t index) const;

  std::unique_ptr<CRvBmp32> m_background;  // the texture tiled to page size, or none
  std::unique_ptr<CRvBmp32> m_watermark;   // the watermark with an alpha channel, or none
  std::vector<std::unique_ptr<CRvBmp32>> m_pageCache;  // allocated slots; the first m_pageCacheCount in use
  int32_t m_pageCacheCount = 0;
  RvRaster m_rasterizer;  // the window's raster
  uint64_t m_cacheRenders = 0;
  // The glyph outline of each code unit under the applied theme, filled as pages are drawn, so that rendering
  // threads do not queue on the face's lock for every glyph.
  std::unique_ptr<std::atomic<const FontOutline*>[]> m_outlineOf;
  std::unique_ptr<std::atomic<uint8_t>[]> m_outlineFromFallback;

  // Layout: pages in order; the lines of all pages in text order; their texts one after another.
  std::vector<Page> m_pages;
  std::vector<Line> m_lines;
  std::u16string m_lineText;
  const TextDocument* m_document = nullptr;
  uint64_t m_layoutTextId = 0;  // the document text the layout was made from

  int32_t m_viewWidth = 0;  // pixels, the reader window's client area
  int32_t m_viewHeight = 0;
  int32_t m_docWidth = 0;   // pixels: the page width
  int32_t m_docHeight = 0;  // pixels: page stride x number of pages
  int32_t m_scrollX = 0;    // pixels: document point at the window's top-left corner
  int32_t m_scrollY = 0;
  int32_t m_topPage = 0;    // page of the first cache slot
  std::unique_ptr<Theme> m_theme;

  // Selection and drag state (used by the selection part).
  int32_t m_dragX = 0;
  int32_t m_dragY = 0;
  int32_t m_dragMode = 0;
  TextPos m_selStart;
  TextPos m_selEnd;
  TextPos m_caret;

  // Metrics of the applied theme.
  int64_t m_emWidth = 0;       // font size x horizontal scale: a full-width character
  int64_t m_lineHeight = 0;    // the face's line box at the font size
  int64_t m_ascent = 0;        // top of a line box to its baseline
  int64_t m_extraLeading = 0;  // added to the font size between two lines' tops
  int64_t m_advance[128] = {}; // code units 0-127; entry 9 is the tab width
  // The advance of every code unit under the applied theme: the table above and the ideograph ranges filled
  // in at theme time, the rest measured once on first use (a glyph load per occurrence would dominate the
  // layout of text with non-ASCII punctuation). Atomic because rendering threads measure too.
  std::unique_ptr<std::atomic<int64_t>[]> m_unitAdvance;
};

}  // namespace folivra
