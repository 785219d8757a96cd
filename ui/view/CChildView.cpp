#include "ui/view/CChildView.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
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
  GiveViewportTheViewSize();
  Refresh(ViewPart::ScrollBars | ViewPart::Pages | ViewPart::Caret | ViewPart::Focus | ViewPart::CommandState);
}

void CChildView::ShowRelaid(const PageSnapshot& snapshot) {
  if (!HasDocument() || !snapshot) return;
  // The caret and the selection are carried by their text offsets into a new layout.
  const std::shared_ptr<const PageLayout> before = m_viewport.Snapshot().layout;
  if (m_viewport.Replace(snapshot)) m_selection.Relaid(*before, *m_viewport.Layout());
  // Fit width follows the page's width.
  UpdateRenderScale();
  GiveViewportTheViewSize();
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
  if (m_scroller.PageUp(ViewSize().height.Int32())) m_timers.Start(ViewTimer::SmoothScroll);
}

void CChildView::PageDown() {
  if (!HasDocument()) return;
  if (m_scroller.PageDown(ViewSize().height.Int32())) m_timers.Start(ViewTimer::SmoothScroll);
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
  m_viewport.SetScrollY((PagePx(m_viewport.PageStride()) * index).Int32());
  Refresh(ViewPart::ScrollBars | ViewPart::Pages | ViewPart::Caret);
}

int32_t CChildView::ReadingPosition() const { return m_viewport.ReadingPosition(); }

void CChildView::ScrollToReadingPosition(int32_t position) {
  if (!HasDocument() || position < 0) return;
  m_scroller.DropPending();
  m_viewport.ScrollToReadingPosition(position);
  // The viewport moved its cache with the jump; the window may since have changed size.
  GiveViewportTheViewSize();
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
  // remains, which then scrolls smoothly, so the eye sees which way the text moved. All of it in page pixels:
  // the window's height as the zoom shows it, not the widget's.
  const PageSize window = ViewSize();
  const PagePx h = window.height;
  const PagePx row(layout.RowOfLine(start.line));
  const PagePx target = row - h / 3;
  // Where the window comes to rest with the smooth scroll in hand.
  const PagePx y = ScrollY() - PagePx(m_scroller.Pending());
  if (row < y || row + LineHeight() > y + h) {
    m_scroller.DropPending();
    const PagePx distance = target - ScrollY();
    if (distance > 2 * h) {
      m_viewport.SetScrollY((target - h).Int32());
    } else if (distance < -(2 * h)) {
      m_viewport.SetScrollY((target + h).Int32());
    }
    AddPendingScroll(ScrollY() - target);
  }
  // Sideways the hit's start is brought in at once.
  const PagePx x = PagePx(CeilPixels(layout.PenAt(start.line, start.index))) - ScrollX();
  if (x < PagePx(0) || x > window.width - PagePx(3)) m_viewport.ScrollXBy((x - window.width / 3).Value());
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
  // The zoom is what makes the page's width (page pixels) the client's (widget pixels).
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
  GiveViewportTheViewSize();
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

PageSize CChildView::ViewSize() const { return ViewZoom(Zoom()).ToPage(ClientSize()); }

PagePx CChildView::PageOffsetX() const {
  // A window wider than the page shows it in the middle.
  return std::max(PagePx(0), (ViewSize().width - PagePx(m_viewport.DocWidth())) / 2);
}

ViewZoom CChildView::Zoomer() const { return ViewZoom(Zoom(), PageOffsetX()); }

PagePoint CChildView::ToView(QPointF widget) const { return Zoomer().ToPage(widget); }

QRect CChildView::ToWidget(const PageRect& view) const { return Zoomer().ToWidget(view); }

void CChildView::GiveViewportTheViewSize() {
  const PageSize view = ViewSize();
  m_viewport.SetViewSize(view.width.Int32(), view.height.Int32());
}

PagePx CChildView::LineHeight() const {
  return HasDocument() ? PagePx(RoundPixels(m_viewport.Layout()->Metrics().LineHeight())) : PagePx(0);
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
    GiveViewportTheViewSize();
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
  const PageSize client = ViewSize();
  // The bars count page pixels.
  const struct {
    QScrollBar* bar;
    int32_t document;
    int window;
    int32_t scroll;
  } bars[] = {
      {m_vertBar, m_viewport.DocHeight(), client.height.Int32(), m_viewport.ScrollY()},
      {m_horzBar, m_viewport.DocWidth(), client.width.Int32(), m_viewport.ScrollX()},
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
      ScrollYBy(PagePx(-2));
      break;
    case QAbstractSlider::SliderSingleStepAdd:
      ScrollYBy(PagePx(2));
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
  const int64_t page = SmoothScroller::PageDistance(ViewSize().width.Int32());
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
      m_viewport.SetScrollX((PagePx(m_viewport.DocWidth()) - ViewSize().width).Value());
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
void CChildView::ScrollYBy(PagePx dy) { m_viewport.SetScrollY(std::max(PagePx(0), ScrollY() + dy).Int32()); }

// ---- timers ----------------------------------------------------------------------------------------------

void CChildView::AddPendingScroll(PagePx distance) {
  if (m_scroller.Add(distance.Value())) m_timers.Start(ViewTimer::SmoothScroll);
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
      ScrollYBy(PagePx(timer == ViewTimer::KeyUp ? -SmoothScroller::kSteadyStep : SmoothScroller::kSteadyStep));
      Refresh(ViewPart::ScrollBars | ViewPart::Caret | ViewPart::Pages);
      break;
    case ViewTimer::AutoScroll: {
      // The speed in pixels a second over ticks of kAutoScrollTickMs; what is left of a pixel waits.
      m_autoCarry += m_autoSpeed * kAutoScrollTickMs;
      const int step = m_autoCarry / 1000;
      m_autoCarry %= 1000;
      if (step == 0) break;
      ScrollYBy(PagePx(step));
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
  if (step != 0) ScrollYBy(-PagePx(step));
  if (!m_scroller.Running()) m_timers.Stop(ViewTimer::SmoothScroll);
  Refresh(ViewPart::ScrollBars | ViewPart::Caret | ViewPart::Pages);
}

// The further outside the window the pointer is, the faster the pages come.
void CChildView::SelectionDragTick() {
  if (m_drag.mode == DragMode::None) return;
  const int32_t dy = SmoothScroller::DragScrollStep(m_drag.pointer.y.Int32(), ViewSize().height.Int32());
  if (dy == 0) return;
  DragTo(m_drag.pointer);
  ScrollYBy(PagePx(dy));
  Refresh(ViewPart::ScrollBars | ViewPart::Caret | ViewPart::Pages | ViewPart::SelectionState);
}

// ---- mouse -----------------------------------------------------------------------------------------------

PagePoint CChildView::ToDocument(PagePoint window) const { return {window.x + ScrollX(), window.y + ScrollY()}; }

void CChildView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    ReaderViewBase::mousePressEvent(event);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  event->accept();
  if (!HasDocument()) return;
  const PagePoint p = ToView(event->position());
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
  const bool selecting = m_drag.mode == DragMode::Select;
  DragTo(m_drag.pointer);
  EndDrag();
  Refresh(ViewPart::ScrollBars | ViewPart::Caret | ViewPart::Pages | ViewPart::SelectionState);
  if (selecting) OfferPrimarySelection();
}

// What is selected is offered as the primary selection, as X11 programs do: a middle click elsewhere pastes it.
// Done when a drag or a key move ends, not on every pointer move.
void CChildView::OfferPrimarySelection() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard || !clipboard->supportsSelection() || !HasSelection()) return;
  clipboard->setText(QString::fromStdU16String(SelectedText()), QClipboard::Selection);
}

void CChildView::EndDrag() {
  m_drag.mode = DragMode::None;
  m_timers.Stop(ViewTimer::SelectionDrag);
}

void CChildView::DragTo(PagePoint pointer) {
  if (m_drag.mode == DragMode::Hand) {
    // The pages follow the pointer's travel since the last move; the anchor moves along with it.
    m_viewport.ScrollXBy((m_drag.anchor.x - pointer.x).Value());
    ScrollYBy(m_drag.anchor.y - pointer.y);
    m_drag.anchor = pointer;
  } else if (m_drag.mode == DragMode::Select) {
    const PagePoint to = ToDocument(pointer);
    m_selection.DragSelect(*m_viewport.Layout(), PixelPoint{m_drag.anchor.x.Int32(), m_drag.anchor.y.Int32()},
                           PixelPoint{to.x.Int32(), to.y.Int32()});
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
    if (extend) OfferPrimarySelection();
    return;
  }
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    // Held keys repeat; the timer runs from the first press to the release.
    if (!m_heldKeys.IsHeld(key)) {
      m_heldKeys.Press(key);
      m_tapFrom = ScrollY();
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
      const PagePx line = LineHeight();
      const PagePx target = m_tapFrom + (key == Qt::Key_Up ? -line : line);
      const PagePx remaining = target - ScrollY();
      if (remaining != PagePx(0) && (remaining > PagePx(0)) == (key == Qt::Key_Down)) AddPendingScroll(-remaining);
    }
  }
  event->accept();
}

// Brings the caret into the window after a key move: sideways at once, up and down smoothly when the caret is
// near, at once when it is far.
void CChildView::KeepCaretVisible() {
  const std::optional<PagePoint> caret = CaretWindowPos();
  if (!caret) return;
  const PageSize client = ViewSize();
  const PagePx x = caret->x;
  const PagePx y = caret->y;
  const PagePx w = client.width;
  const PagePx h = client.height;
  const PagePx zero(0);
  const PagePx edge(3);    // the caret kept this far inside the right edge
  const PagePx near(100);  // nearer than this the window scrolls smoothly, further it jumps
  if (x < zero) {
    m_viewport.ScrollXBy(x.Value());
  } else if (x > w - edge) {
    m_viewport.ScrollXBy((x - (w - edge)).Value());
  }
  if (y < zero) {
    if (y > -near) {
      AddPendingScroll(-y);
    } else {
      m_viewport.SetScrollY((ScrollY() + y).Int32());
    }
  } else {
    // The lowest top at which the caret's whole line box is in the window.
    const PagePx b = h - LineHeight();
    if (y > b) {
      if (y < b + near) {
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
    if (const std::optional<PagePoint> pos = CaretWindowPos()) {
      // As tall as a line and one pixel wide per started 16 pixels of height.
      const PagePx h = LineHeight();
      const PagePx w((h.Value() + 15) >> 4);
      if (!m_caretShown) ResetCaretBlink();
      m_caretRect = PageRect{pos->x, pos->y, w, h};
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

std::optional<PagePoint> CChildView::CaretWindowPos() const {
  if (!HasDocument()) return std::nullopt;
  const std::optional<PixelPoint> page = m_selection.CaretPagePos(*m_viewport.Layout());
  if (!page) return std::nullopt;
  const PagePx top = PagePx(m_viewport.PageStride()) * m_selection.Caret().page;
  return PagePoint{PagePx(page->x) - ScrollX(), top + PagePx(page->y) - ScrollY()};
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
  const ViewZoom zoom = Zoomer();
  const auto paintPages = [&](QPainter& p) {
    // From here the painter draws in page pixels.
    p.scale(zoom.Factor(), zoom.Factor());
    const int32_t offset = zoom.OffsetX().Int32();
    if (offset > 0) p.fillRect(QRect(0, 0, offset, ViewSize().height.Int32() + 1), surround);
    p.translate(offset, 0);
    QtPaintTarget target(p, zoom.ToPage(dirty), &m_scratch);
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
