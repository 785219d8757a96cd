#include "ui/view/CChildView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/view/HandCursor.h"
#include "ui/view/QtPaintTarget.h"

namespace folivra {
namespace {

int32_t ClampToInt32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A line height (fixed point) in whole pixels, rounded.
int32_t RoundedPixels(int64_t v) { return ClampToInt32(RoundPixels(v)); }


// The keys the view acts on: the caret moves of the selection tool, the hand tool's Up and Down, and Shift.
bool IsViewKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Space:
      return true;
    default:
      return false;
  }
}

}  // namespace

CChildView::CChildView(QWidget* parent)
    : ReaderViewBase(parent),
      m_cursorArrow(Qt::ArrowCursor),
      m_cursorHand(MakeHandCursor(devicePixelRatioF())),
      m_cursorBeam(Qt::IBeamCursor) {
  setFocusPolicy(Qt::StrongFocus);
  // The view paints every pixel of its client area itself; nothing is erased first.
  setAttribute(Qt::WA_OpaquePaintEvent);

  m_vertBar = new QScrollBar(Qt::Vertical, this);
  m_horzBar = new QScrollBar(Qt::Horizontal, this);
  for (QScrollBar* bar : {m_vertBar, m_horzBar}) {
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setCursor(m_cursorArrow);
    bar->setSingleStep(2);
    // A wheel over a bar scrolls smoothly like one over the pages.
    bar->installEventFilter(this);
  }
  connect(m_vertBar, &QAbstractSlider::actionTriggered, this, &CChildView::OnVertBarAction);
  connect(m_horzBar, &QAbstractSlider::actionTriggered, this, &CChildView::OnHorzBarAction);
  // End of a thumb drag: the window goes where the bar is.
  connect(m_vertBar, &QAbstractSlider::sliderReleased, this, [this] {
    if (!HasDocument()) return;
    m_viewport.SetScrollY(m_vertBar->value());
    Refresh(ViewPart::ScrollBars | ViewPart::Caret | ViewPart::Pages);
  });
  connect(m_horzBar, &QAbstractSlider::sliderReleased, this, [this] {
    if (!HasDocument()) return;
    m_viewport.SetScrollX(m_horzBar->value());
    Refresh(ViewPart::ScrollBars | ViewPart::Caret | ViewPart::Pages);
  });
  Refresh(ViewPart::ScrollBars | ViewPart::Cursor);
}

CChildView::~CChildView() = default;

// Every handler ends here with what it changed; the order is fixed so that the frame hears last, of a view
// already up to date.
void CChildView::Refresh(ViewParts parts) {
  if (parts & ViewPart::ScrollBars) SyncScrollBars();
  if ((parts & ViewPart::Caret) && PlaceCaret()) parts |= ViewPart::Pages;
  if (parts & ViewPart::CaretBlink) ResetCaretBlink();
  if (parts & ViewPart::Focus) setFocus(Qt::OtherFocusReason);
  if (parts & ViewPart::Cursor) setCursor(ToolCursor());
  if (parts & ViewPart::Pages) update(QRect(QPoint(0, 0), ClientSize()));
  if (parts & (ViewPart::ScrollBars | ViewPart::CommandState)) emit placeChanged();
  if (parts & ViewPart::CommandState) {
    m_lastHasSelection = HasSelection();
    emit commandStateChanged();
  } else if (parts & ViewPart::SelectionState) {
    NoteSelectionState();
  }
}

// ---- documents -------------------------------------------------------------------------------------------

bool CChildView::HasDocument() const { return m_viewport.IsOpen(); }

void CChildView::OpenDocument(const PageSnapshot& snapshot) {
  // A file that did not load shows no document rather than an empty one.
  if (!snapshot) {
    CloseDocument();
    return;
  }
  // Nothing of the previous document carries over: no drag, no scroll still to go.
  EndDrag();
  m_timers.Stop(ViewTimer::SmoothScroll);
  m_scroller.Stop();

  m_viewport.Open(snapshot);
  m_selection.Reset(*m_viewport.Layout());
  UpdateRenderScale();
  const QSize client = ViewSize();
  m_viewport.SetViewSize(client.width(), client.height());
  Refresh(ViewPart::ScrollBars | ViewPart::Pages | ViewPart::Caret | ViewPart::Focus | ViewPart::CommandState);
}

void CChildView::ShowRelaid(const PageSnapshot& snapshot) {
  if (!HasDocument() || !snapshot) return;
  // The caret and the selection are carried by their text offsets into a new layout.
  const std::shared_ptr<const PageLayout> before = m_viewport.Snapshot().layout;
  if (m_viewport.Replace(snapshot)) m_selection.Relaid(*before, *m_viewport.Layout());
  // Fit width follows the page's width.
  UpdateRenderScale();
  const QSize client = ViewSize();
  m_viewport.SetViewSize(client.width(), client.height());
  // The reading position may come back near the end, where the new layout cannot scroll as far.
  m_viewport.SetScrollY(m_viewport.ScrollY());
  m_viewport.SetScrollX(m_viewport.ScrollX());
  Refresh(ViewPart::ScrollBars | ViewPart::Pages | ViewPart::Caret | ViewPart::SelectionState);
}

void CChildView::CloseDocument() {
  EndDrag();
  for (const ViewTimer timer : {ViewTimer::SmoothScroll, ViewTimer::KeyUp, ViewTimer::KeyDown}) m_timers.Stop(timer);
  m_heldKeys.Release(Qt::Key_Up);
  m_heldKeys.Release(Qt::Key_Down);
  m_scroller.Stop();
  m_viewport.Close();
  m_selection.Clear();
  m_backBuffer = QImage();
  Refresh(ViewPart::Caret | ViewPart::ScrollBars | ViewPart::Pages | ViewPart::CommandState);
}

// ---- commands --------------------------------------------------------------------------------------------

void CChildView::SetTool(int tool) {
  if (tool != kToolHand && tool != kToolSelection) return;
  m_tool = tool;
  Refresh(ViewPart::Caret | ViewPart::Cursor | ViewPart::CommandState);
}

void CChildView::PageUp() {
  if (!HasDocument()) return;
  if (m_scroller.PageUp(ViewSize().height())) m_timers.Start(ViewTimer::SmoothScroll);
}

void CChildView::PageDown() {
  if (!HasDocument()) return;
  if (m_scroller.PageDown(ViewSize().height())) m_timers.Start(ViewTimer::SmoothScroll);
}

void CChildView::SetAutoScroll(bool on) {
  m_autoScroll = on;
  m_autoPaused = false;
  m_autoCarry = 0;
  if (on) {
    m_timers.Start(ViewTimer::AutoScroll);
  } else {
    m_timers.Stop(ViewTimer::AutoScroll);
  }
  Refresh(ViewPart::CommandState);
}

void CChildView::SetAutoScrollSpeed(int pixelsPerSecond) {
  m_autoSpeed = std::clamp(pixelsPerSecond, kMinAutoScrollSpeed, kMaxAutoScrollSpeed);
  Refresh(ViewPart::CommandState);
}

void CChildView::SetAutoScrollPaused(bool paused) {
  if (!m_autoScroll) return;
  m_autoPaused = paused;
  if (paused) {
    m_timers.Stop(ViewTimer::AutoScroll);
  } else {
    m_timers.Start(ViewTimer::AutoScroll);
  }
  Refresh(ViewPart::CommandState);
}

void CChildView::GoToPage(int index) {
  if (!HasDocument() || index == m_viewport.TopPage()) return;
  m_viewport.SetScrollY(ClampToInt32(int64_t{index} * m_viewport.PageStride()));
  Refresh(ViewPart::ScrollBars | ViewPart::Pages | ViewPart::Caret);
}

int32_t CChildView::ReadingPosition() const { return m_viewport.ReadingPosition(); }

void CChildView::ScrollToReadingPosition(int32_t position) {
  if (!HasDocument() || position < 0) return;
  m_scroller.DropPending();
  m_viewport.ScrollToReadingPosition(position);
  // The viewport moved its cache with the jump; the window may since have changed size.
  const QSize client = ViewSize();
  m_viewport.SetViewSize(client.width(), client.height());
  m_viewport.SetScrollY(m_viewport.ScrollY());
  Refresh(ViewPart::ScrollBars | ViewPart::Pages | ViewPart::Caret);
}

std::shared_ptr<const PageLayout> CChildView::ShownLayout() const {
  return HasDocument() ? m_viewport.Snapshot().layout : nullptr;
}

void CChildView::ShowFound(int32_t offset, int32_t length) {
  if (!HasDocument()) return;
  const PageLayout& layout = *m_viewport.Layout();
  m_selection.SelectOffsets(layout, offset, length);
  const TextPos start = layout.PositionAt(offset);
  if (!start.IsSet()) return;
  // The hit's line goes a third of the way down the window. A far hit is jumped to until a window's height
  // remains, which then scrolls smoothly, so the eye sees which way the text moved.
  const int64_t h = ClientSize().height();
  const int64_t row = layout.RowOfLine(start.line);
  const int64_t target = row - h / 3;
  // Where the window comes to rest with the smooth scroll in hand.
  const int64_t y = m_viewport.ScrollY() - m_scroller.Pending();
  if (row < y || row + RoundedPixels(layout.Metrics().LineHeight()) > y + h) {
    m_scroller.DropPending();
    const int64_t distance = target - m_viewport.ScrollY();
    if (distance > 2 * h) {
      m_viewport.SetScrollY(ClampToInt32(target - h));
    } else if (distance < -2 * h) {
      m_viewport.SetScrollY(ClampToInt32(target + h));
    }
    AddPendingScroll(int64_t{m_viewport.ScrollY()} - target);
  }
  // Sideways the hit's start is brought in at once.
  const int64_t x = CeilPixels(layout.PenAt(start.line, start.index)) - m_viewport.ScrollX();
  if (x < 0 || x > ClientSize().width() - 3) m_viewport.ScrollXBy(x - ClientSize().width() / 3);
  Refresh(ViewPart::ScrollBars | ViewPart::Caret | ViewPart::Pages | ViewPart::SelectionState);
}

bool CChildView::HasSelection() const { return HasDocument() && m_selection.HasSelection(*m_viewport.Layout()); }

std::u16string CChildView::SelectedText() const {
  if (!HasDocument()) return {};
  return m_selection.SelectedText(*m_viewport.Layout()).value_or(std::u16string());
}

// Copy follows whether there is a selection; the frame hears only when that changed.
void CChildView::NoteSelectionState() {
  const bool has = HasSelection();
  if (has == m_lastHasSelection) return;
  m_lastHasSelection = has;
  emit commandStateChanged();
}

// ---- geometry and scroll bars ----------------------------------------------------------------------------

QSize CChildView::ClientSize() const {
  return QSize(std::max(0, width() - m_vertBar->sizeHint().width()),
               std::max(0, height() - m_horzBar->sizeHint().height()));
}

// ---- zoom ------------------------------------------------------------------------------------------------

double CChildView::Zoom() const {
  if (!m_fitWidth) return m_zoomPercent / 100.0;
  const int32_t page = m_viewport.DocWidth();
  if (page <= 0) return 1.0;
  return std::clamp(static_cast<double>(ClientSize().width()) / page, kMinZoomPercent / 100.0,
                    kMaxZoomPercent / 100.0);
}

void CChildView::SetZoom(int percent, bool fitWidth) {
  m_zoomPercent = std::clamp(percent, kMinZoomPercent, kMaxZoomPercent);
  m_fitWidth = fitWidth;
  if (!HasDocument()) {
    update();
    return;
  }
  // The line at the top stays at the top.
  const int32_t position = m_viewport.ReadingPosition();
  UpdateRenderScale();
  const QSize view = ViewSize();
  m_viewport.SetViewSize(view.width(), view.height());
  m_viewport.ScrollToReadingPosition(position);
  m_viewport.SetScrollX(m_viewport.ScrollX());
  m_backBuffer = QImage();
  update();
  Refresh(ViewPart::ScrollBars | ViewPart::Caret | ViewPart::Pages | ViewPart::CommandState);
}

void CChildView::UpdateRenderScale() {
  // Drawn for the screen's device pixels: sharp at 2x from the outlines, never a 1x page doubled.
  const double scale = Zoom() * devicePixelRatioF();
  m_viewport.SetRenderScale(std::max<int64_t>(1, std::llround(scale * static_cast<double>(kOne))));
}

QSize CChildView::ViewSize() const {
  const QSize client = ClientSize();
  const double zoom = Zoom();
  return QSize(static_cast<int>(std::floor(client.width() / zoom)), static_cast<int>(std::floor(client.height() / zoom)));
}

int32_t CChildView::PageOffsetX() const {
  // A window wider than the page shows it in the middle.
  return std::max(0, (ViewSize().width() - m_viewport.DocWidth()) / 2);
}

QPoint CChildView::ToView(QPointF widget) const {
  const double zoom = Zoom();
  return QPoint(static_cast<int>(std::floor(widget.x() / zoom)) - PageOffsetX(),
                static_cast<int>(std::floor(widget.y() / zoom)));
}

QRect CChildView::ToWidget(const QRect& view) const {
  const double zoom = Zoom();
  const QRectF r((view.x() + PageOffsetX()) * zoom, view.y() * zoom, view.width() * zoom, view.height() * zoom);
  return r.toAlignedRect();
}

void CChildView::resizeEvent(QResizeEvent* event) {
  ReaderViewBase::resizeEvent(event);
  LayoutClient();
}

// Places the bars and gives the viewport the client size: on every resize and when the look changes.
void CChildView::LayoutClient() {
  const QSize client = ClientSize();
  m_vertBar->setGeometry(client.width(), 0, width() - client.width(), client.height());
  m_horzBar->setGeometry(0, client.height(), client.width(), height() - client.height());
  // The back buffer is made again at the new size when a selection is next painted.
  m_backBuffer = QImage();
  if (HasDocument()) {
    // Fit width follows the window; a changed zoom renders the pages again.
    UpdateRenderScale();
    const QSize view = ViewSize();
    m_viewport.SetViewSize(view.width(), view.height());
    // A taller or wider window may no longer scroll as far.
    m_viewport.SetScrollY(m_viewport.ScrollY());
    m_viewport.SetScrollX(m_viewport.ScrollX());
  }
  // The whole widget: the square where the bars meet may have moved too.
  update();
  Refresh(ViewPart::ScrollBars | ViewPart::Caret);
}

// Each bar spans its side of the document with the window as its page; without a document both are empty
// and disabled.
void CChildView::SyncScrollBars() {
  const bool open = HasDocument();
  const QSize client = ViewSize();
  const struct {
    QScrollBar* bar;
    int32_t document;
    int window;
    int32_t scroll;
  } bars[] = {
      {m_vertBar, m_viewport.DocHeight(), client.height(), m_viewport.ScrollY()},
      {m_horzBar, m_viewport.DocWidth(), client.width(), m_viewport.ScrollX()},
  };
  for (const auto& b : bars) {
    const QSignalBlocker block(b.bar);
    const int max = open ? std::max(0, b.document - b.window) : 0;
    const int page = open ? std::max(b.window, 1) : 100;
    b.bar->setRange(0, max);
    // Setting the same step still repaints the bar.
    if (b.bar->pageStep() != page) b.bar->setPageStep(page);
    b.bar->setValue(open ? b.scroll : 0);
    b.bar->setEnabled(open && max > 0);
  }
}

// Called with the bar's slider already moved by the action; the view decides where it ends up.
void CChildView::OnVertBarAction(int action) {
  if (!HasDocument()) return;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      ScrollYBy(-2);
      break;
    case QAbstractSlider::SliderSingleStepAdd:
      ScrollYBy(2);
      break;
    case QAbstractSlider::SliderPageStepSub:
    case QAbstractSlider::SliderPageStepAdd:
      // Page moves go through the smooth scroll; the bar follows the window tick by tick.
      if (action == QAbstractSlider::SliderPageStepSub) {
        PageUp();
      } else {
        PageDown();
      }
      m_vertBar->setSliderPosition(m_viewport.ScrollY());
      return;
    case QAbstractSlider::SliderToMinimum:
      m_viewport.SetScrollY(0);
      break;
    case QAbstractSlider::SliderToMaximum:
      m_viewport.SetScrollY(std::numeric_limits<int32_t>::max());
      break;
    case QAbstractSlider::SliderMove:
      m_viewport.SetScrollY(m_vertBar->sliderPosition());
      break;
    default:
      return;
  }
  // The bar's own value, set when the action ends, is the slider position the sync leaves.
  Refresh(ViewPart::ScrollBars | ViewPart::Caret | ViewPart::Pages);
}

void CChildView::OnHorzBarAction(int action) {
  if (!HasDocument()) return;
  const int64_t page = SmoothScroller::PageDistance(ViewSize().width());
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      m_viewport.ScrollXBy(-2);
      break;
    case QAbstractSlider::SliderSingleStepAdd:
      m_viewport.ScrollXBy(2);
      break;
    case QAbstractSlider::SliderPageStepSub:
      m_viewport.ScrollXBy(-page);
      break;
    case QAbstractSlider::SliderPageStepAdd:
      m_viewport.ScrollXBy(page);
      break;
    case QAbstractSlider::SliderToMinimum:
      m_viewport.SetScrollX(0);
      break;
    case QAbstractSlider::SliderToMaximum:
      m_viewport.SetScrollX(int64_t{m_viewport.DocWidth()} - ViewSize().width());
      break;
    case QAbstractSlider::SliderMove:
      m_viewport.SetScrollX(m_horzBar->sliderPosition());
      break;
    default:
      return;
  }
  Refresh(ViewPart::ScrollBars | ViewPart::Caret | ViewPart::Pages);
}

// Scrolls vertically by dy, not above the top; the viewport keeps it within the document.
void CChildView::ScrollYBy(int64_t dy) {
  m_viewport.SetScrollY(ClampToInt32(std::max<int64_t>(0, int64_t{m_viewport.ScrollY()} + dy)));
}

// ---- timers ----------------------------------------------------------------------------------------------

void CChildView::AddPendingScroll(int64_t distance) {
  if (m_scroller.Add(distance)) m_timers.Start(ViewTimer::SmoothScroll);
}

void CChildView::timerEvent(QTimerEvent* event) {
  if (event->timerId() == m_blinkTimer.timerId()) {
    m_caretBlinkOn = !m_caretBlinkOn;
    if (m_caretShown) update(ToWidget(m_caretRect));
    return;
  }
  if (const std::optional<ViewTimer> timer = m_timers.Find(event->timerId())) {
    OnTimer(*timer);
    return;
  }
  ReaderViewBase::timerEvent(event);
}

void CChildView::OnTimer(ViewTimer timer) {
  if (!HasDocument()) return;
  switch (timer) {
    case ViewTimer::SmoothScroll:
      SmoothScrollTick();
      break;
    case ViewTimer::KeyUp:
    case ViewTimer::KeyDown:
      ScrollYBy(timer == ViewTimer::KeyUp ? -SmoothScroller::kSteadyStep : SmoothScroller::kSteadyStep);
      Refresh(ViewPart::ScrollBars | ViewPart::Caret | ViewPart::Pages);
      break;
    case ViewTimer::AutoScroll: {
      // The speed in pixels a second over ticks of kAutoScrollTickMs; what is left of a pixel waits.
      m_autoCarry += m_autoSpeed * kAutoScrollTickMs;
      const int step = m_autoCarry / 1000;
      m_autoCarry %= 1000;
      if (step == 0) break;
      ScrollYBy(step);
      Refresh(ViewPart::ScrollBars | ViewPart::Caret | ViewPart::Pages);
      break;
    }
    case ViewTimer::SelectionDrag:
      SelectionDragTick();
      break;
  }
}

void CChildView::SmoothScrollTick() {
  const int32_t step = m_scroller.Tick();
  if (step != 0) ScrollYBy(-int64_t{step});
  if (!m_scroller.Running()) m_timers.Stop(ViewTimer::SmoothScroll);
  Refresh(ViewPart::ScrollBars | ViewPart::Caret | ViewPart::Pages);
}

// The further outside the window the pointer is, the faster the pages come.
void CChildView::SelectionDragTick() {
  if (m_drag.mode == DragMode::None) return;
  const int32_t dy = SmoothScroller::DragScrollStep(m_drag.pointer.y(), ViewSize().height());
  if (dy == 0) return;
  DragTo(m_drag.pointer);
  ScrollYBy(dy);
  Refresh(ViewPart::ScrollBars | ViewPart::Caret | ViewPart::Pages | ViewPart::SelectionState);
}

// ---- mouse -----------------------------------------------------------------------------------------------

QPoint CChildView::ToDocument(QPoint window) const {
  return QPoint(ClampToInt32(int64_t{window.x()} + m_viewport.ScrollX()),
                ClampToInt32(int64_t{window.y()} + m_viewport.ScrollY()));
}

void CChildView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    ReaderViewBase::mousePressEvent(event);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  event->accept();
  if (!HasDocument()) return;
  const QPoint p = ToView(event->position());
  m_drag.pointer = p;
  // The widget keeps the pointer until the button is released (Qt's implicit grab).
  if (m_tool != kToolSelection) {
    m_drag.mode = DragMode::Hand;
    m_drag.anchor = p;
    return;
  }
  m_drag.mode = DragMode::Select;
  m_drag.anchor = ToDocument(p);
  m_selection.ClearSelection();
  m_timers.Start(ViewTimer::SelectionDrag);
  Refresh(ViewPart::Pages | ViewPart::SelectionState);
}

void CChildView::mouseMoveEvent(QMouseEvent* event) {
  if (m_drag.mode == DragMode::None || !HasDocument()) {
    ReaderViewBase::mouseMoveEvent(event);
    return;
  }
  m_drag.pointer = ToView(event->position());
  DragTo(m_drag.pointer);
  Refresh(ViewPart::ScrollBars | ViewPart::Caret | ViewPart::Pages | ViewPart::SelectionState);
}

void CChildView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || m_drag.mode == DragMode::None || !HasDocument()) {
    ReaderViewBase::mouseReleaseEvent(event);
    return;
  }
  m_drag.pointer = ToView(event->position());
  DragTo(m_drag.pointer);
  EndDrag();
  Refresh(ViewPart::ScrollBars | ViewPart::Caret | ViewPart::Pages | ViewPart::SelectionState);
}

void CChildView::EndDrag() {
  m_drag.mode = DragMode::None;
  m_timers.Stop(ViewTimer::SelectionDrag);
}

void CChildView::DragTo(QPoint pointer) {
  if (m_drag.mode == DragMode::Hand) {
    // The pages follow the pointer's travel since the last move; the anchor moves along with it.
    m_viewport.ScrollXBy(int64_t{m_drag.anchor.x()} - pointer.x());
    ScrollYBy(int64_t{m_drag.anchor.y()} - pointer.y());
    m_drag.anchor = pointer;
  } else if (m_drag.mode == DragMode::Select) {
    const QPoint to = ToDocument(pointer);
    m_selection.DragSelect(*m_viewport.Layout(), PixelPoint{m_drag.anchor.x(), m_drag.anchor.y()},
                           PixelPoint{to.x(), to.y()});
  }
}

void CChildView::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (!HasDocument()) return;
  // 120 per notch; towards the start when the wheel turns away from the user.
  if (m_scroller.Wheel(event->angleDelta().y())) m_timers.Start(ViewTimer::SmoothScroll);
}

bool CChildView::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == m_vertBar || watched == m_horzBar) && event->type() == QEvent::Wheel) {
    wheelEvent(static_cast<QWheelEvent*>(event));
    return true;
  }
  return ReaderViewBase::eventFilter(watched, event);
}

// ---- keys ------------------------------------------------------------------------------------------------

void CChildView::keyPressEvent(QKeyEvent* event) {
  const auto key = static_cast<Qt::Key>(event->key());
  if (key == Qt::Key_Shift) {
    m_heldKeys.Press(key);
    event->accept();
    return;
  }
  if (!HasDocument() || !IsViewKey(key)) {
    ReaderViewBase::keyPressEvent(event);
    return;
  }
  // Space pages like a book, Shift+Space back; Home and End (with Ctrl under the selection tool, whose Home and
  // End move the caret) go to the start and the end of the book.
  if (key == Qt::Key_Space) {
    if (event->modifiers() & Qt::ShiftModifier) {
      PageUp();
    } else {
      PageDown();
    }
    event->accept();
    return;
  }
  if ((key == Qt::Key_Home || key == Qt::Key_End) &&
      (m_tool != kToolSelection || (event->modifiers() & Qt::ControlModifier))) {
    m_scroller.DropPending();
    m_timers.Stop(ViewTimer::SmoothScroll);
    m_viewport.SetScrollY(key == Qt::Key_Home ? 0 : std::numeric_limits<int32_t>::max());
    event->accept();
    Refresh(ViewPart::ScrollBars | ViewPart::Caret | ViewPart::Pages);
    return;
  }
  if (m_tool == kToolSelection) {
    const bool extend = m_heldKeys.IsHeld(Qt::Key_Shift) || (event->modifiers() & Qt::ShiftModifier) != 0;
    const PageLayout& layout = *m_viewport.Layout();
    switch (key) {
      case Qt::Key_Home:
        m_selection.Move(layout, CaretMove::Home, extend);
        break;
      case Qt::Key_End:
        m_selection.Move(layout, CaretMove::End, extend);
        break;
      case Qt::Key_Left:
        m_selection.Move(layout, CaretMove::Left, extend);
        break;
      case Qt::Key_Right:
        m_selection.Move(layout, CaretMove::Right, extend);
        break;
      case Qt::Key_Up:
        m_selection.Move(layout, CaretMove::Up, extend);
        break;
      case Qt::Key_Down:
        m_selection.Move(layout, CaretMove::Down, extend);
        break;
      default:
        break;
    }
    KeepCaretVisible();
    event->accept();
    Refresh(ViewPart::ScrollBars | ViewPart::Caret | ViewPart::CaretBlink | ViewPart::Pages | ViewPart::SelectionState);
    return;
  }
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    // Held keys repeat; the timer runs from the first press to the release.
    if (!m_heldKeys.IsHeld(key)) {
      m_heldKeys.Press(key);
      m_tapFrom = m_viewport.ScrollY();
      m_tapRepeated = false;
      m_timers.Start(key == Qt::Key_Up ? ViewTimer::KeyUp : ViewTimer::KeyDown);
    } else if (event->isAutoRepeat()) {
      m_tapRepeated = true;
    }
    event->accept();
    return;
  }
  ReaderViewBase::keyPressEvent(event);
}

void CChildView::keyReleaseEvent(QKeyEvent* event) {
  const auto key = static_cast<Qt::Key>(event->key());
  if (!m_heldKeys.IsHeld(key)) {
    ReaderViewBase::keyReleaseEvent(event);
    return;
  }
  // The releases of a held key's repeats are not the real one.
  if (!event->isAutoRepeat()) {
    m_heldKeys.Release(key);
    if (key == Qt::Key_Up) m_timers.Stop(ViewTimer::KeyUp);
    if (key == Qt::Key_Down) m_timers.Stop(ViewTimer::KeyDown);
    // A tap, let go before the key repeated, moves one line in all.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && !m_tapRepeated && HasDocument()) {
      const int32_t line = RoundedPixels(m_viewport.Layout()->Metrics().LineHeight());
      const int64_t target = int64_t{m_tapFrom} + (key == Qt::Key_Up ? -line : line);
      const int64_t remaining = target - m_viewport.ScrollY();
      if (remaining != 0 && (remaining > 0) == (key == Qt::Key_Down)) AddPendingScroll(-remaining);
    }
  }
  event->accept();
}

// Brings the caret into the window after a key move: sideways at once, up and down smoothly when the caret is
// near, at once when it is far.
void CChildView::KeepCaretVisible() {
  const std::optional<PixelPoint> caret = CaretWindowPos();
  if (!caret) return;
  const QSize client = ViewSize();
  const int64_t x = caret->x;
  const int64_t y = caret->y;
  const int64_t w = client.width();
  const int64_t h = client.height();
  if (x < 0) {
    m_viewport.ScrollXBy(x);
  } else if (x > w - 3) {
    m_viewport.ScrollXBy(x - (w - 3));
  }
  if (y < 0) {
    if (y > -100) {
      AddPendingScroll(-y);
    } else {
      m_viewport.SetScrollY(ClampToInt32(int64_t{m_viewport.ScrollY()} + y));
    }
  } else {
    // The lowest top at which the caret's whole line box is in the window.
    const int64_t b = h - RoundedPixels(m_viewport.Layout()->Metrics().LineHeight());
    if (y > b) {
      if (y < b + 100) {
        AddPendingScroll(b - y);
      } else {
        ScrollYBy(y - b);
      }
    }
  }
}

// A key released while the focus is elsewhere never reaches the view: forget what is held.
void CChildView::focusOutEvent(QFocusEvent* event) {
  m_heldKeys.Clear();
  m_timers.Stop(ViewTimer::KeyUp);
  m_timers.Stop(ViewTimer::KeyDown);
  m_blinkTimer.stop();
  if (m_caretShown) update(ToWidget(m_caretRect));
  ReaderViewBase::focusOutEvent(event);
}

void CChildView::focusInEvent(QFocusEvent* event) {
  if (m_caretShown) ResetCaretBlink();
  ReaderViewBase::focusInEvent(event);
}

// ---- caret and cursor ------------------------------------------------------------------------------------

// Shows the caret where the selection has it, with the selection tool; true when the client area has to be
// painted again for it.
bool CChildView::PlaceCaret() {
  if (m_tool == kToolSelection && HasDocument()) {
    if (const std::optional<PixelPoint> pos = CaretWindowPos()) {
      // As tall as a line and one pixel wide per started 16 pixels of height.
      const int h = RoundedPixels(m_viewport.Layout()->Metrics().LineHeight());
      const int w = (h + 15) >> 4;
      if (!m_caretShown) ResetCaretBlink();
      m_caretRect = QRect(pos->x, pos->y, w, h);
      m_caretShown = true;
      return true;
    }
  }
  if (!m_caretShown) return false;
  m_caretShown = false;
  m_blinkTimer.stop();
  return true;
}

void CChildView::ResetCaretBlink() {
  m_caretBlinkOn = true;
  const int flash = QApplication::cursorFlashTime();
  if (flash > 0 && m_caretShown) {
    m_blinkTimer.start(flash / 2, this);
  } else {
    m_blinkTimer.stop();
  }
  if (m_caretShown) update(ToWidget(m_caretRect));
}

std::optional<PixelPoint> CChildView::CaretWindowPos() const {
  if (!HasDocument()) return std::nullopt;
  const std::optional<PixelPoint> page = m_selection.CaretPagePos(*m_viewport.Layout());
  if (!page) return std::nullopt;
  const int64_t y = int64_t{m_selection.Caret().page} * m_viewport.PageStride() + page->y - m_viewport.ScrollY();
  return PixelPoint{page->x - m_viewport.ScrollX(), ClampToInt32(y)};
}

bool CChildView::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::ScreenChangeInternal:
      // The hand and the pages are drawn for the screen's pixel density.
      m_cursorHand = MakeHandCursor(devicePixelRatioF());
      if (HasDocument()) UpdateRenderScale();
      Refresh(ViewPart::Cursor | ViewPart::Pages);
      break;
    case QEvent::StyleChange:
      // Another look may bring scroll bars of another width.
      LayoutClient();
      break;
    default:
      break;
  }
  return ReaderViewBase::event(event);
}

// ---- painting --------------------------------------------------------------------------------------------

void CChildView::SetSurround(QColor colour) {
  const uint32_t rgb = colour.rgb() & 0xFFFFFFu;
  if (rgb == m_viewport.Surround()) return;
  m_viewport.SetSurround(rgb);
  m_backBuffer = QImage();
  update();
}

void CChildView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QSize clientSize = ClientSize();
  const QRect client(QPoint(0, 0), clientSize);
  const QColor surround = QColor::fromRgb(m_viewport.Surround());
  // The square where the two bars meet.
  painter.fillRect(
      QRect(clientSize.width(), clientSize.height(), width() - clientSize.width(), height() - clientSize.height()),
      palette().window());
  const QRect dirty = event->rect() & client;
  if (dirty.isEmpty()) return;
  painter.setClipRect(dirty);
  if (!HasDocument()) {
    m_backBuffer = QImage();
    painter.fillRect(dirty, surround);
    return;
  }
  // The viewport paints in page pixels: the zoom scales them and the page stands in the middle of a wider
  // window. Its pages are rendered for the device pixels, so each page pixel lands on one of them.
  const double zoom = Zoom();
  const int32_t offset = PageOffsetX();
  const auto toView = [&](const QRect& r) {
    const QRectF v(r.x() / zoom - offset, r.y() / zoom, r.width() / zoom, r.height() / zoom);
    return v.toAlignedRect();
  };
  const auto paintPages = [&](QPainter& p) {
    p.scale(zoom, zoom);
    if (offset > 0) p.fillRect(QRect(0, 0, offset, ViewSize().height() + 1), surround);
    p.translate(offset, 0);
    QtPaintTarget target(p, toView(dirty), &m_scratch);
    m_viewport.Paint(target, m_selection);
  };
  const qreal dpr = devicePixelRatioF();
  if (m_selection.HasSelection(*m_viewport.Layout())) {
    const QSize deviceSize(static_cast<int>(std::ceil(clientSize.width() * dpr)),
                           static_cast<int>(std::ceil(clientSize.height() * dpr)));
    if (m_backBuffer.size() != deviceSize || m_backBuffer.devicePixelRatio() != dpr) {
      m_backBuffer = QImage(deviceSize, QImage::Format_RGB32);
      m_backBuffer.setDevicePixelRatio(dpr);
      m_backBuffer.fill(surround);
    }
    {
      QPainter back(&m_backBuffer);
      back.setClipRect(dirty);
      paintPages(back);
    }
    painter.drawImage(dirty.topLeft(), m_backBuffer,
                      QRectF(dirty.x() * dpr, dirty.y() * dpr, dirty.width() * dpr, dirty.height() * dpr));
  } else {
    m_backBuffer = QImage();
    painter.save();
    paintPages(painter);
    painter.restore();
  }
  if (m_caretShown && m_caretBlinkOn && hasFocus()) {
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.fillRect(ToWidget(m_caretRect), Qt::black);
  }
}

}  // namespace folivra
