/*
 * Keeps the viewport, the selection and the engine's own metrics and renderer pointers in
 * agreement. Layout and ApplyTheme copy what they need out of a new snapshot before moving it into
 * the viewport, and reset the selection only afterwards, because L() must already give the new
 * layout.
 */
#include "engine/ReaderEngine.h"

#include <algorithm>
#include <climits>

namespace folivra {

void ReaderEngine::Reset() {
  m_viewport.Close();
  m_selection.ClearSelection();
  m_metrics.reset();
  m_renderer.reset();
  m_document = nullptr;
}

// The viewport keeps its snapshot, so pages already cached do not change.
void ReaderEngine::ApplyThemeMetrics(const Theme& theme) {
  m_metrics = TextMetrics::Make(theme);
  m_renderer = PageRenderer::Make(m_metrics);
}

void ReaderEngine::Layout(const TextDocument& document, const Theme& theme) {
  PageSnapshot snapshot = MakeSnapshot(document, theme);
  m_metrics = snapshot.layout->SharedMetrics();
  m_renderer = snapshot.renderer;
  m_document = &document;
  m_viewport.Open(std::move(snapshot));
  m_selection.Reset(L());
}

void ReaderEngine::ApplyTheme(const Theme& theme, const TextDocument* document) {
  if (!document || !document->HasText()) return;
  PageSnapshot next = folivra::ApplyTheme(m_viewport.Snapshot(), *document, theme);
  // Must be asked before Replace, after which the viewport holds the new layout and `next` has
  // been moved from.
  const bool newLayout = next.layout != m_viewport.Snapshot().layout;
  m_metrics = next.renderer->SharedMetrics();
  m_renderer = next.renderer;
  m_document = document;
  m_viewport.Replace(std::move(next));
  if (newLayout) m_selection.Reset(L());
}

void ReaderEngine::SetScrollY(int32_t y) {
  // The viewport may limit y, so the shift comes from the scroll actually reached: going from 0 to
  // 30 turns an anchor at 100 into 70, and 70 + 30 is document row 100 again.
  const int32_t before = m_viewport.ScrollY();
  m_viewport.SetScrollY(y);
  // A selection drag's anchor stays on the document point it was pressed on.
  if (m_dragMode == kDragSelect) m_dragY += before - m_viewport.ScrollY();
}

std::optional<PixelPoint> ReaderEngine::CaretWindowPos() const {
  const std::optional<PixelPoint> page = CaretPagePos();
  if (!page) return std::nullopt;
  const int64_t y = int64_t{Caret().page} * PageStride() + page->y - ScrollY();
  return PixelPoint{page->x - ScrollX(), static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX))};
}

void ReaderEngine::DragSelect(int32_t x, int32_t y) {
  if (!m_viewport.Layout()) return;
  const PixelPoint anchor{m_dragX + ScrollX(), m_dragY + ScrollY()};
  const PixelPoint pointer{x + ScrollX(), y + ScrollY()};
  m_selection.DragSelect(L(), anchor, pointer);
}

}  // namespace folivra
