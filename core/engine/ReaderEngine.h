/*
 * Passes a reader window's calls on to the viewport and the selection, and answers questions about
 * measures from the metrics last applied. Layout, or ApplyTheme with a document that has text, has
 * to come before the calls that go through L(), such as those for lines, caret moves and selected
 * text. Calls that ask the viewport, or test m_metrics or m_renderer first, give zero, null or a
 * default value until then.
 */
#pragma once
// The page engine of one reader window as a single object: a snapshot (layout and renderer), a viewport and a
// selection held together. Kept while callers move to those parts.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PageLayout.h"
#include "engine/PageRenderer.h"
#include "engine/PageSnapshot.h"
#include "engine/PageViewport.h"
#include "engine/TextSelection.h"

namespace folivra {

// Drag modes the reader window sets while a mouse drag is on.
inline constexpr int32_t kDragNone = 0;
inline constexpr int32_t kDragHand = 1;
// SetScrollY shifts the drag anchor in this mode only.
inline constexpr int32_t kDragSelect = 2;

class ReaderEngine {
 public:
  // The drag mode and anchor keep their values.
  void Reset();
  // Enough for Advance, FitLine and ClearPage, which need a theme but no layout.
  void ApplyThemeMetrics(const Theme& theme);
  // Needs metrics: Layout, ApplyTheme or ApplyThemeMetrics must have set them since the last
  // Reset.
  int64_t Advance(char16_t c) const { return m_metrics->Advance(c); }
  const char16_t* FitLine(const char16_t* p, bool paragraphStart) const {
    return folivra::FitLine(*m_metrics, p, paragraphStart);
  }
  // Starts over at the top with no view size, so SetViewSize must follow before Paint has pages to
  // show.
  void Layout(const TextDocument& document, const Theme& theme);
  // A null document or one without text leaves everything as it was. The selection survives when
  // the layout is kept and is reset when the text is laid out anew.
  void ApplyTheme(const Theme& theme, const TextDocument* document);
  int32_t PageStride() const { return m_metrics ? m_metrics->PageStride() : 0; }

  int32_t ReadingPosition() const { return m_viewport.ReadingPosition(); }
  void ScrollToReadingPosition(int32_t count) { m_viewport.ScrollToReadingPosition(count); }

  const std::vector<Page>& Pages() const { return L().Pages(); }
  const std::vector<Line>& Lines() const { return L().Lines(); }
  std::u16string_view LineText(int32_t line) const { return L().LineText(line); }
  int32_t NextLine(int32_t line) const { return L().NextLine(line); }
  int32_t PreviousLine(int32_t line) const { return L().PreviousLine(line); }
  bool LineStartsParagraph(int32_t line) const { return L().LineStartsParagraph(line); }
  LineStart LineStartOf(int32_t line) const { return L().LineStartOf(line); }
  LineStartRule StartRule() const { return m_metrics ? m_metrics->StartRule() : LineStartRule{}; }
  size_t LayoutBytes() const { return L().LayoutBytes(); }

  const Theme* AppliedTheme() const { return m_metrics ? &m_metrics->AppliedTheme() : nullptr; }
  int64_t EmWidth() const { return m_metrics ? m_metrics->EmWidth() : 0; }
  int64_t LineHeight() const { return m_metrics ? m_metrics->LineHeight() : 0; }
  int64_t Ascent() const { return m_metrics ? m_metrics->Ascent() : 0; }
  int64_t ExtraLeading() const { return m_metrics ? m_metrics->ExtraLeading() : 0; }
  int32_t DocWidth() const { return m_viewport.DocWidth(); }
  int32_t DocHeight() const { return m_viewport.DocHeight(); }
  int32_t ScrollX() const { return m_viewport.ScrollX(); }
  int32_t ScrollY() const { return m_viewport.ScrollY(); }
  int32_t TopPage() const { return m_viewport.TopPage(); }
  const TextDocument* Document() const { return m_document; }
  TextPos Caret() const { return m_selection.Caret(); }
  TextPos SelStart() const { return m_selection.SelStart(); }
  TextPos SelEnd() const { return m_selection.SelEnd(); }

  void ClearPage(CRvBmp32& bitmap) const { m_renderer->ClearPage(bitmap); }
  // Leaves the bitmap untouched when nothing is laid out.
  void RenderPage(int32_t pageIndex, RvRaster& raster, CRvBmp32& bitmap) const {
    if (m_viewport.Layout()) m_renderer->RenderPage(L(), pageIndex, raster, bitmap);
  }
  void SetViewSize(int32_t width, int32_t height) { m_viewport.SetViewSize(width, height); }
  void SetScrollY(int32_t y);
  // Takes a distance where SetScrollY takes a position: at column 40, a call with 10 scrolls to 50
  // if the document is wide enough.
  void SetScrollX(int32_t dx) { m_viewport.ScrollXBy(dx); }
  void Paint(PaintTarget& dc) const { m_viewport.Paint(dc, m_selection); }

  int32_t ViewWidth() const { return m_viewport.ViewWidth(); }
  int32_t ViewHeight() const { return m_viewport.ViewHeight(); }
  int32_t PageCacheCount() const { return m_viewport.PageCacheCount(); }
  const CRvBmp32* CachedPage(int32_t slot) const { return m_viewport.CachedPage(slot); }
  uint64_t CacheRenderCount() const { return m_viewport.CacheRenderCount(); }
  const CRvBmp32* Background() const { return m_renderer ? m_renderer->Background() : nullptr; }
  const CRvBmp32* Watermark() const { return m_renderer ? m_renderer->Watermark() : nullptr; }

  int32_t ComparePos(const TextPos& a, const TextPos& b) const { return folivra::ComparePos(a, b); }
  std::optional<PixelPoint> CaretPagePos() const { return m_selection.CaretPagePos(L()); }
  // The caret's place in the view, which may lie outside the visible part. On page 2 with stride
  // 400, page row 50 and scroll 700 it is at row 150. Empty when CaretPagePos is.
  std::optional<PixelPoint> CaretWindowPos() const;
  void SetCaret(const TextPos& caret) { m_selection.SetCaret(caret); }
  void ClearSelection() { m_selection.ClearSelection(); }
  // This and the caret moves below change the selection alone; the view does not scroll after the
  // caret.
  void CaretHome(bool extend = false) { m_selection.Move(L(), CaretMove::Home, extend); }
  void CaretEnd(bool extend = false) { m_selection.Move(L(), CaretMove::End, extend); }
  void CaretLeft(bool extend = false) { m_selection.Move(L(), CaretMove::Left, extend); }
  void CaretRight(bool extend = false) { m_selection.Move(L(), CaretMove::Right, extend); }
  void CaretUp(bool extend = false) { m_selection.Move(L(), CaretMove::Up, extend); }
  void CaretDown(bool extend = false) { m_selection.Move(L(), CaretMove::Down, extend); }
  // Takes window pixels and selects from the anchor set by SetDragAnchor; both points are turned
  // into document points with the current scroll.
  void DragSelect(int32_t x, int32_t y);
  std::optional<std::u16string> GetSelectedText() const { return m_selection.SelectedText(L()); }
  // May be asked with nothing open, as the layout is tested before L() is used.
  bool HasSelection() const { return m_viewport.Layout() && m_selection.HasSelection(L()); }

  void SetDragMode(int32_t mode) { m_dragMode = mode; }
  void SetDragAnchor(int32_t x, int32_t y) {
    m_dragX = x;
    m_dragY = y;
  }
  int32_t DragMode() const { return m_dragMode; }
  int32_t DragX() const { return m_dragX; }
  int32_t DragY() const { return m_dragY; }

  const PageSnapshot& Snapshot() const { return m_viewport.Snapshot(); }

 private:
  // Valid only while the viewport is open. The reference can dangle after Layout, Reset or an
  // ApplyTheme that lays out anew; hold a copy of Snapshot() to keep the layout longer.
  const PageLayout& L() const { return *m_viewport.Layout(); }

  // Layout and ApplyTheme take these two from the snapshot shown; ApplyThemeMetrics replaces them
  // alone, and they then differ from what the viewport draws with.
  std::shared_ptr<const TextMetrics> m_metrics;
  std::shared_ptr<const PageRenderer> m_renderer;
  PageViewport m_viewport;
  TextSelection m_selection;
  // Not owned: the document must outlive its use through Document(). Reset sets it to null.
  const TextDocument* m_document = nullptr;
  // In window pixels, so the anchor has to be adjusted when the view scrolls under it.
  int32_t m_dragX = 0;
  int32_t m_dragY = 0;
  int32_t m_dragMode = 0;
};

}  // namespace folivra
