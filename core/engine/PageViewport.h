#pragma once
// The part of a document one reader view shows: the view's size, its scroll position, the cache of rendered
// pages around it, and painting them with the selection. Pages are drawn from the snapshot shown; the cache
// holds view height / PageStride + 2 pages, slot k holding page TopPage() + k, and scrolling renders only the
// pages that enter it. Belongs to its view; UI thread only.
// Pixels throughout: document points have the pages one below the other, PageStride apart; the view's
// top-left corner is the document point (ScrollX, ScrollY).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/PageSnapshot.h"
#include "engine/TextSelection.h"
#include "graphics/RvBmp.h"
#include "graphics/RvRaster.h"
#include "platform/PaintTarget.h"

namespace folivra {

class PageViewport {
 public:
  // Shows a snapshot from its start: no view size, scrolled to the top, nothing cached.
  void Open(PageSnapshot snapshot);
  // Shows another snapshot of the same document. With the same layout the cached pages are drawn again and the
  // scroll stays; with a new layout it starts over as Open does, then scrolls to the reading position it had, and
  // the result is true (places taken in the old layout, such as a selection's, mean nothing in the new one).
  bool Replace(PageSnapshot snapshot);
  // Shows nothing.
  void Close();
  bool IsOpen() const { return static_cast<bool>(m_snapshot); }
  const PageSnapshot& Snapshot() const { return m_snapshot; }
  // The layout shown; null when closed.
  const PageLayout* Layout() const { return m_snapshot.layout.get(); }

  // The view's size; sizes the cache, rendering the slots it adds. Nothing when closed.
  void SetViewSize(int32_t width, int32_t height);
  // Pages are rendered at `scale` (fixed point): bitmaps that much larger, drawn from the outlines, that a
  // paint target maps back onto the page's size (PixelBlock::scale). Every coordinate here stays in page
  // pixels. Renders the cached pages again when it changes.
  void SetRenderScale(int64_t scale);
  // What fills the gaps between pages and the room right of them, 0xRRGGBB; white at first.
  void SetSurround(uint32_t rgb) { m_surround = rgb; }
  uint32_t Surround() const { return m_surround; }
  int64_t RenderScale() const { return m_renderScale; }
  // Scrolls to document row y, kept within the document, and rotates the cache: only pages that enter it render.
  void SetScrollY(int64_t y);
  // Scrolls to document column x, kept within 0 ... document width - view width.
  void SetScrollX(int64_t x);
  void ScrollXBy(int64_t dx) { SetScrollX(int64_t{m_scrollX} + dx); }

  // The offset of the line at the view's top (see PageLayout::OffsetAtRow); 0 when closed.
  int32_t ReadingPosition() const;
  // Scrolls so that the line holding offset `count` is at the top; a count past the text changes nothing. With
  // pages already cached the scroll is kept within the document and the cache follows, as SetScrollY does.
  void ScrollToReadingPosition(int32_t count);

  // Paints the view from the cache: pages, white gaps and right area, the selection inverted. Nothing when closed.
  void Paint(PaintTarget& dc, const TextSelection& selection) const;

  int32_t ViewWidth() const { return m_viewWidth; }
  int32_t ViewHeight() const { return m_viewHeight; }
  int32_t DocWidth() const { return m_snapshot.layout ? m_snapshot.layout->DocWidth() : 0; }
  int32_t DocHeight() const { return m_snapshot.layout ? m_snapshot.layout->DocHeight() : 0; }
  int32_t PageStride() const { return m_snapshot.layout ? m_snapshot.layout->PageStride() : 0; }
  int32_t ScrollX() const { return m_scrollX; }
  int32_t ScrollY() const { return m_scrollY; }
  int32_t TopPage() const { return m_topPage; }
  int32_t PageCacheCount() const { return m_pageCacheCount; }
  const CRvBmp32* CachedPage(int32_t slot) const {
    return slot >= 0 && slot < m_pageCacheCount ? m_pageCache[static_cast<size_t>(slot)].get() : nullptr;
  }
  // How many times a cache slot has been rendered since the viewport was made.
  uint64_t CacheRenderCount() const { return m_cacheRenders; }

 private:
  void RenderCachedPages();
  void RenderSlot(size_t slot);

  PageSnapshot m_snapshot;
  std::vector<std::unique_ptr<CRvBmp32>> m_pageCache;  // allocated slots; the first m_pageCacheCount in use
  int32_t m_pageCacheCount = 0;
  RvRaster m_rasterizer;
  uint64_t m_cacheRenders = 0;
  int32_t m_viewWidth = 0;
  int32_t m_viewHeight = 0;
  int32_t m_scrollX = 0;
  int32_t m_scrollY = 0;
  int32_t m_topPage = 0;  // page of the first cache slot
  int64_t m_renderScale = int64_t{1} << 20;
  uint32_t m_surround = 0xFFFFFF;
};

}  // namespace folivra
