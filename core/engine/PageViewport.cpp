/*
 * Keeps a row of rendered page bitmaps in step with the scroll position and paints the view from
 * it. Opening a snapshot only stores it; the first SetViewSize gives the cache its slots and
 * renders them, and SetScrollY then shifts bitmaps between slots as the top page changes. Slot k
 * stands for page m_topPage + k, so m_topPage has to be right before a slot is rendered. Paint
 * renders nothing itself: it copies the bitmaps out and inverts the selected pieces over them.
 */
#include "engine/PageViewport.h"

#include <algorithm>
#include <climits>

#include "engine/PageRenderer.h"
#include "graphics/FixedPoint.h"

namespace folivra {

// Close resets the view size and scroll, but the render scale, the surround colour and the render
// count carry over to the new snapshot.
void PageViewport::Open(PageSnapshot snapshot) {
  Close();
  m_snapshot = std::move(snapshot);
}

bool PageViewport::Replace(PageSnapshot snapshot) {
  // Layouts are compared by pointer, so an equal layout built separately counts as new.
  if (m_snapshot && snapshot && snapshot.layout == m_snapshot.layout) {
    // Lines, scroll position and selection stay; only the pixels change.
    m_snapshot.renderer = std::move(snapshot.renderer);
    RenderCachedPages();
    return false;
  }
  // Read before Open, which drops the old layout and zeroes the scroll position this is computed
  // from.
  const int32_t position = ReadingPosition();
  Open(std::move(snapshot));
  ScrollToReadingPosition(position);
  return true;
}

void PageViewport::Close() {
  m_snapshot = PageSnapshot{};
  m_pageCache.clear();
  m_pageCacheCount = 0;
  m_viewWidth = m_viewHeight = 0;
  m_scrollX = m_scrollY = 0;
  m_topPage = 0;
}

// Needs an open snapshot and a slot within m_pageCache. A slot past the last page is still cleared
// to the background, since RenderPage draws nothing for an index outside the layout.
void PageViewport::RenderSlot(size_t slot) {
  const Theme& t = m_snapshot.renderer->AppliedTheme();
  std::unique_ptr<CRvBmp32>& bitmap = m_pageCache[slot];
  const int32_t width = PageBitmapSize(t.m_pageWidth, m_renderScale);
  const int32_t height = PageBitmapSize(t.m_pageHeight, m_renderScale);
  // The bitmap is reused while its size matches; a new theme or scale can change the size.
  if (!bitmap || bitmap->m_width != width || bitmap->m_height != height) {
    bitmap = std::make_unique<CRvBmp32>(width, height);
  }
  m_snapshot.renderer->ClearPage(*bitmap, m_renderScale);
  m_snapshot.renderer->RenderPage(*m_snapshot.layout, m_topPage + static_cast<int32_t>(slot), m_rasterizer, *bitmap,
                                  m_renderScale);
  ++m_cacheRenders;
}

void PageViewport::RenderCachedPages() {
  for (size_t slot = 0; slot < static_cast<size_t>(m_pageCacheCount); ++slot) RenderSlot(slot);
}

void PageViewport::SetRenderScale(int64_t scale) {
  // A scale set while closed is kept and used once slots are rendered.
  if (scale <= 0 || scale == m_renderScale) return;
  m_renderScale = scale;
  if (m_snapshot) RenderCachedPages();
}

void PageViewport::SetViewSize(int32_t width, int32_t height) {
  if (!m_snapshot) return;
  m_viewWidth = width;
  m_viewHeight = height;
  const int32_t stride = PageStride();
  if (stride <= 0) return;
  // Two extra slots cover a page cut off at each edge. With a view of 1000 and a stride of 400
  // this gives 4: scrolled to row 399, the view spans rows 399 to 1398, which touch pages 0 to 3.
  const int32_t count = std::max(height, 0) / stride + 2;
  if (count == m_pageCacheCount) return;
  if (count < m_pageCacheCount) {
    m_pageCacheCount = count;  // the bitmaps beyond stay for later
    return;
  }
  if (m_pageCache.size() < static_cast<size_t>(count)) m_pageCache.resize(static_cast<size_t>(count));
  // Slots coming back into use are rendered again even if they kept a bitmap, because scrolling in
  // the meantime moved only the slots in use.
  for (size_t slot = static_cast<size_t>(m_pageCacheCount); slot < static_cast<size_t>(count); ++slot) {
    RenderSlot(slot);
  }
  m_pageCacheCount = count;
}

void PageViewport::SetScrollY(int64_t y) {
  // The upper bound goes first and zero last, so a document shorter than the view ends at 0, not
  // at a negative row.
  int64_t to = std::min<int64_t>(y, int64_t{DocHeight()} - m_viewHeight);
  to = std::max<int64_t>(to, 0);
  const int32_t scroll = static_cast<int32_t>(to);
  m_scrollY = scroll;

  const int32_t stride = PageStride();
  if (stride <= 0) return;
  const int32_t top = scroll / stride;
  if (top == m_topPage) return;
  const int64_t shift = int64_t{top} - m_topPage;
  // Set before any rendering below, as RenderSlot derives its page from it.
  m_topPage = top;
  const int64_t count = m_pageCacheCount;
  const auto first = m_pageCache.begin();
  // No cached page stays in range after such a jump. This also takes the case of an empty cache,
  // where nothing is rendered.
  if (shift >= count || -shift >= count) {
    RenderCachedPages();
  } else if (shift > 0) {
    // Pages still in range keep their bitmaps; the slots that come free at the end take the new pages.
    std::rotate(first, first + shift, first + count);
    for (int64_t slot = count - shift; slot < count; ++slot) RenderSlot(static_cast<size_t>(slot));
  } else {
    // Scrolling back by one page with 4 slots rotates by 3: the last bitmap comes to slot 0 and is
    // redrawn there, while the other three move up one slot.
    std::rotate(first, first + (count + shift), first + count);
    for (int64_t slot = 0; slot < -shift; ++slot) RenderSlot(static_cast<size_t>(slot));
  }
}

void PageViewport::SetScrollX(int64_t x) {
  const int64_t to = std::min<int64_t>(x, int64_t{DocWidth()} - m_viewWidth);
  m_scrollX = static_cast<int32_t>(std::max<int64_t>(to, 0));
}

int32_t PageViewport::ReadingPosition() const {
  return m_snapshot.layout ? m_snapshot.layout->OffsetAtRow(m_scrollY) : 0;
}

void PageViewport::ScrollToReadingPosition(int32_t count) {
  if (!m_snapshot.layout) return;
  const TextPos pos = m_snapshot.layout->PositionAt(count);
  if (!pos.IsSet()) return;
  m_scrollX = 0;
  const int32_t scrollY = m_snapshot.layout->RowOfLine(pos.line);
  if (m_pageCacheCount > 0) {
    // A view already showing pages (a bookmark opened over its book): the cache must follow the jump, or its
    // slots would go on showing the pages of the old scroll position.
    SetScrollY(scrollY);
    return;
  }
  // Nothing is cached yet, so the position is only stored; SetViewSize later renders from this
  // page on.
  m_topPage = pos.page;
  m_scrollY = scrollY;
}

void PageViewport::Paint(PaintTarget& dc, const TextSelection& selection) const {
  if (!m_snapshot) return;
  const PageLayout& layout = *m_snapshot.layout;
  const int32_t stride = layout.PageStride();
  if (stride <= 0) return;
  const int32_t pageWidth = layout.AppliedTheme().m_pageWidth;
  const int32_t pageHeight = layout.AppliedTheme().m_pageHeight;

  // The first cached page usually starts above the view: at scroll 950 with stride 400, slot 0 is
  // page 2 and is drawn at -150, the next one at 250.
  int32_t b = -(m_scrollY % stride);
  for (int32_t slot = 0; slot < m_pageCacheCount && b < m_viewHeight; ++slot, b += stride) {
    const CRvBmp32& page = *m_pageCache[static_cast<size_t>(slot)];
    PixelBlock block;
    block.width = page.m_width;
    block.height = page.m_height;
    block.stride = page.m_stride;
    block.data = page.m_data;
    block.scale = m_renderScale;
    dc.DrawPixels(-m_scrollX, b, block);
    dc.FillRect(-m_scrollX, b + pageHeight, pageWidth - m_scrollX, b + stride, m_surround);
  }
  dc.FillRect(pageWidth - m_scrollX, 0, m_viewWidth, m_viewHeight, m_surround);

  TextPos start = selection.SelStart();
  TextPos end = selection.SelEnd();
  if (start.page < 0 || end.page < 0 || start.line < 0 || end.line < 0) return;
  // Only the lines are put in order here; a backward selection within one line is swapped in the
  // loop.
  if (start.line > end.line) std::swap(start, end);
  // Only the lines of the pages in the view can show.
  const std::vector<Page>& pages = layout.Pages();
  const size_t firstPage = std::min(static_cast<size_t>(m_scrollY / stride), pages.size() - 1);
  const size_t lastPage =
      std::min(static_cast<size_t>((int64_t{m_scrollY} + std::max(m_viewHeight, 0)) / stride), pages.size() - 1);
  // A selection wholly outside the visible pages leaves from greater than to, and the loop does
  // not run.
  const int32_t from = std::max(start.line, pages[firstPage].firstLine);
  const int32_t to = std::min(end.line, pages[lastPage].firstLine + pages[lastPage].lineCount - 1);
  const int32_t boxHeight = static_cast<int32_t>(FloorPixels(layout.Metrics().LineHeight()));
  for (int32_t line = from; line <= to; ++line) {
    const Line& l = layout.Lines()[static_cast<size_t>(line)];
    const int32_t length = static_cast<int32_t>(layout.LineText(line).size());
    int32_t partStart = line == start.line ? std::clamp(start.index, 0, length) : 0;
    int32_t partEnd = line == end.line ? std::clamp(end.index, 0, length) : length;
    if (partStart > partEnd) std::swap(partStart, partEnd);
    // Nothing of this line is selected: floor and ceiling would still make a one-pixel sliver.
    if (partStart == partEnd) continue;
    const int64_t top = int64_t{l.page} * stride + FloorPixels(l.y) - m_scrollY;
    const int64_t bottom = top + boxHeight;
    if (bottom <= 0 || top >= m_viewHeight) continue;
    // A line of both directions shows a logical range in several pieces, left to right; a column two pieces
    // round into is inverted once.
    int64_t painted = INT64_MIN;
    for (const auto& [x0, x1] : layout.PiecesOf(line, partStart, partEnd)) {
      // If one piece ends at 10.3 and the next starts there, the first paints up to 11 and the
      // second would start at 10; starting at 11 keeps column 10 from being inverted back.
      const int64_t left = std::max(FloorPixels(x0), painted);
      const int64_t right = CeilPixels(x1);
      if (right <= left) continue;
      painted = right;
      dc.InvertRect(static_cast<int>(left - m_scrollX), static_cast<int>(top), static_cast<int>(right - m_scrollX),
                    static_cast<int>(bottom));
    }
  }
}

}  // namespace folivra
