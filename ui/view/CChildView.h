#pragma once
// The reader view: the main window's client area. It owns the viewport and the selection of the document it
// shows and turns scroll bars, mouse, keys and timers into their calls: pages one below the other, smooth page
// and wheel scrolling, the hand tool that drags the pages and the selection tool that selects text with the
// mouse and the keyboard. The mouse drag is the view's own, kept in document points.
//
// Two units (ViewUnits.h): widget pixels, the client area's logical pixels with Qt's geometry types, origin at its
// top-left corner, y down; and page pixels, the layout's, in which the view scrolls, hits text and places the
// caret. Zoomer() is the one conversion between them. The client area is the widget less its two scroll bars,
// which are always shown (disabled when there is nothing to scroll). Window points are the client area's in page
// pixels; document points are window points plus the scroll position: the pages stand one below the other.
// Pages are rendered at the zoom times the device pixel ratio, from the outlines.
// Everything runs on the UI thread; a conversion may render pages of the same snapshot on other threads
// meanwhile.

#include <QBasicTimer>
#include <QCursor>
#include <QFlags>
#include <QImage>
#include <QPoint>

#include <cstdint>
#include <optional>

#include "ui/common/CommandIds.h"
#include "ui/common/ReaderViewBase.h"
#include "engine/PageViewport.h"
#include "engine/TextSelection.h"
#include "ui/view/HeldKeys.h"
#include "ui/view/SmoothScroller.h"
#include "ui/view/ViewTimers.h"
#include "ui/view/ViewUnits.h"

class QScrollBar;

namespace folivra {

// What a handler has changed and the view brings up to date at its end, always in this order.
enum class ViewPart : uint16_t {
  ScrollBars = 1 << 0,      // both bars follow the document and the window
  Caret = 1 << 1,           // placed where the selection's caret is, shown or hidden with the tool
  CaretBlink = 1 << 2,      // moved by a key: shown solid, its blink starting over
  Focus = 1 << 3,           // the keyboard focus comes to the view (once the caret is placed, so it blinks)
  Cursor = 1 << 4,          // the tool's pointer shape
  Pages = 1 << 5,           // the client area repainted
  SelectionState = 1 << 6,  // a selection may have come or gone: the frame hears when it did
  CommandState = 1 << 7,    // the tool, the automatic scroll or the document changed: the frame re-reads all
};
Q_DECLARE_FLAGS(ViewParts, ViewPart)
Q_DECLARE_OPERATORS_FOR_FLAGS(ViewParts)

class CChildView final : public ReaderViewBase {
  Q_OBJECT

 public:
  explicit CChildView(QWidget* parent = nullptr);
  ~CChildView() override;

  void OpenDocument(const PageSnapshot& snapshot) override;
  void ShowRelaid(const PageSnapshot& snapshot) override;
  void CloseDocument() override;
  bool HasDocument() const override;
  int Tool() const override { return m_tool; }
  void SetTool(int tool) override;
  void PageUp() override;
  void PageDown() override;
  bool AutoScroll() const override { return m_autoScroll; }
  void SetAutoScroll(bool on) override;
  static constexpr int kMinAutoScrollSpeed = 5;
  static constexpr int kMaxAutoScrollSpeed = 1000;
  void SetAutoScrollSpeed(int pixelsPerSecond) override;
  int AutoScrollSpeed() const override { return m_autoSpeed; }
  void SetAutoScrollPaused(bool paused) override;
  bool AutoScrollPaused() const override { return m_autoPaused; }
  int TopPage() const override { return m_viewport.TopPage(); }
  void GoToPage(int index) override;
  int PageCount() const override { return HasDocument() ? static_cast<int>(m_viewport.Layout()->Pages().size()) : 0; }
  int32_t ReadingPosition() const override;
  void ScrollToReadingPosition(int32_t position) override;
  bool HasSelection() const override;
  std::u16string SelectedText() const override;
  std::shared_ptr<const PageLayout> ShownLayout() const override;
  void ShowFound(int32_t offset, int32_t length) override;

  // What the view shows: the layout and renderer, which a conversion may hold on to; empty without a document.
  const PageSnapshot& Snapshot() const { return m_viewport.Snapshot(); }
  // The view's scroll and page cache and its caret and selection, for tests.
  const PageViewport& Viewport() const { return m_viewport; }
  PageViewport& Viewport() { return m_viewport; }
  const TextSelection& Selection() const { return m_selection; }
  TextSelection& Selection() { return m_selection; }
  // The caret's top-left corner in the window; none without a document or caret.
  std::optional<PagePoint> CaretWindowPos() const;

  // The client area's size in widget pixels.
  QSize ClientSize() const;
  // The client area in page pixels: its size divided by the zoom.
  PageSize ViewSize() const;

  // The view's zoom: a percentage of the page's size, or the page's width fitted to the window. It scales the
  // pages shown, not the theme: the lines stay the layout's. Pages are rendered at the zoom times the screen's
  // pixel density.
  static constexpr int kMinZoomPercent = 25;
  static constexpr int kMaxZoomPercent = 800;
  void SetZoom(int percent, bool fitWidth) override;
  int ZoomPercent() const override { return m_zoomPercent; }
  bool FitWidth() const override { return m_fitWidth; }
  void SetSurround(QColor colour) override;
  // The zoom in force: the percentage, or what fits the page's width.
  double Zoom() const override;
  // Page columns the page is moved right by to stand in the middle of a wider window.
  PagePx PageOffsetX() const;
  // The zoom and the centring in force: the one conversion between widget and page pixels.
  ViewZoom Zoomer() const;
  // A point of the widget in the window's page pixels (the zoom undone, the centring taken off), and a rectangle
  // of them back in widget pixels.
  PagePoint ToView(QPointF widget) const;
  QRect ToWidget(const PageRect& view) const;
  QScrollBar* VerticalBar() const { return m_vertBar; }
  QScrollBar* HorizontalBar() const { return m_horzBar; }
  // Distance still to scroll smoothly; positive towards the start.
  int32_t PendingScroll() const { return m_scroller.Pending(); }
  bool IsTimerRunning(ViewTimer timer) const { return m_timers.IsRunning(timer); }
  // One tick of a view timer, as when it fires.
  void OnTimer(ViewTimer timer);
  // True from a left-button press on a document until its release.
  bool Dragging() const { return m_drag.mode != DragMode::None; }
  // The caret as drawn: shown with the selection tool while there is a caret; its rectangle in the window.
  bool CaretShown() const { return m_caretShown; }
  PageRect CaretRect() const { return m_caretRect; }
  // The cursor shown over the client area for the current tool.
  const QCursor& ToolCursor() const { return m_tool == kToolHand ? m_cursorHand : m_cursorBeam; }
  // True while the last paint went through the back buffer (a selection was shown).
  bool PaintedThroughBackBuffer() const { return !m_backBuffer.isNull(); }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  enum class DragMode { None, Hand, Select };
  // The mouse drag in progress, from the left button's press to its release.
  struct Drag {
    DragMode mode = DragMode::None;
    // Hand: the window point the pages are held at, moving with the pointer. Select: the document point the
    // selection started from, where it stays however the window scrolls.
    PagePoint anchor;
    // Where the pointer last was, in the window.
    PagePoint pointer;
  };

  void Refresh(ViewParts parts);
  void LayoutClient();
  void UpdateRenderScale();
  void SyncScrollBars();
  bool PlaceCaret();
  void ResetCaretBlink();
  void NoteSelectionState();
  void OfferPrimarySelection();
  void OnVertBarAction(int action);
  void OnHorzBarAction(int action);
  void AddPendingScroll(PagePx distance);
  void SmoothScrollTick();
  void SelectionDragTick();
  void EndDrag();
  void DragTo(PagePoint pointer);
  PagePoint ToDocument(PagePoint window) const;
  void ScrollYBy(PagePx dy);
  void KeepCaretVisible();
  // The viewport's scroll position, in page pixels as all of its numbers are.
  PagePx ScrollX() const { return PagePx(m_viewport.ScrollX()); }
  PagePx ScrollY() const { return PagePx(m_viewport.ScrollY()); }
  // A line of the layout, rounded to whole pixels.
  PagePx LineHeight() const;
  // Tells the viewport the window's size in page pixels.
  void GiveViewportTheViewSize();

  QCursor m_cursorArrow;
  QCursor m_cursorHand;
  QCursor m_cursorBeam;
  PageViewport m_viewport;
  TextSelection m_selection;
  SmoothScroller m_scroller;
  ViewTimers m_timers{this};
  HeldKeys m_heldKeys;
  Drag m_drag;
  bool m_autoScroll = false;
  bool m_autoPaused = false;
  int m_autoSpeed = 25;      // page pixels a second
  int m_autoCarry = 0;       // thousandths of a pixel not yet scrolled
  // A tap of Up or Down: where the window was when the key went down, and whether it has repeated since.
  PagePx m_tapFrom;
  bool m_tapRepeated = false;
  int m_tool = kToolHand;
  // Only while a selection is shown: the viewport paints into it and the client area is copied from it, so the
  // inverted selection never reaches the screen half drawn.
  QImage m_backBuffer;
  // Rows of the pages turned top-down on their way to the window, reused from paint to paint.
  QImage m_scratch;

  QScrollBar* m_vertBar = nullptr;
  QScrollBar* m_horzBar = nullptr;
  QBasicTimer m_blinkTimer;
  PageRect m_caretRect;
  bool m_caretShown = false;
  bool m_caretBlinkOn = true;
  bool m_lastHasSelection = false;
  int m_zoomPercent = 100;
  bool m_fitWidth = false;
};

}  // namespace folivra
