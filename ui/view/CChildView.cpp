#include "view/CChildView.h"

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

#include "view/HandCursor.h"
#include "view/QtPaintTarget.h"

namespace folivra {
namespace {

// Key codes the view keeps flags for and acts on.
constexpr int kVkShift = 16;
constexpr int kVkEnd = 35;
constexpr int kVkHome = 36;
constexpr int kVkLeft = 37;
constexpr int kVkUp = 38;
constexpr int kVkRight = 39;
constexpr int kVkDown = 40;

int VirtualKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Shift: return kVkShift;
    case Qt::Key_End: return kVkEnd;
    case Qt::Key_Home: return kVkHome;
    case Qt::Key_Left: return kVkLeft;
    case Qt::Key_Up: return kVkUp;
    case Qt::Key_Right: return kVkRight;
    case Qt::Key_Down: return kVkDown;
    default: return 0;
  }
}

int TimerInterval(int id) {
  switch (id) {
    case kTimerKeyUp:
    case kTimerKeyDown: return 10;
    case kTimerSelectionDrag: return 50;
    case kTimerSmoothScroll: return 20;
    case kTimerAutoScroll: return 40;
    default: return 0;
  }
}

int32_t ClampToInt32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A line height (fixed point) in whole pixels, rounded.
int32_t RoundedPixels(int64_t v) { return ClampToInt32((v + (int64_t{1} << 19)) >> 20); }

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
    m_engine.SetScrollY(m_vertBar->value());
    UpdateVertBar();
    Repaint();
    UpdateCaret();
  });
  connect(m_horzBar, &QAbstractSlider::sliderReleased, this, [this] {
    if (!HasDocument()) return;
    ScrollXTo(m_horzBar->value());
    UpdateCaret();
    UpdateHorzBar();
    Repaint();
  });
  UpdateScrollBars();
  UpdateCursor();
}

CChildView::~CChildView() = default;

// ---- documents -------------------------------------------------------------------------------------------

bool CChildView::HasDocument() const { return m_engine.Document() != nullptr && m_engine.AppliedTheme() != nullptr; }

void CChildView::OpenDocument(const TextDocument& document, const Theme& theme) {
  // A file that did not load shows no document rather than an empty one.
  if (!document.HasText()) {
    CloseDocument();
    return;
  }
  // Nothing of the previous document carries over: no drag, no scroll still to go.
  StopTimer(kTimerSelectionDrag);
  StopTimer(kTimerSmoothScroll);
  m_smoothTimer = false;
  m_pendingScroll = 0;
  m_engine.SetDragMode(kDragNone);

  m_engine.Reset();
  m_engine.Layout(document, theme);
  const QSize client = ClientSize();
  m_engine.SetViewSize(client.width(), client.height());
  UpdateScrollBars();
  Repaint();
  UpdateCaret();
  setFocus(Qt::OtherFocusReason);
  m_lastHasSelection = HasSelection();
  emit commandStateChanged();
}

void CChildView::ApplyDocumentTheme(const TextDocument& document, const Theme& theme) {
  if (!HasDocument() || !document.HasText()) return;
  m_engine.ApplyTheme(theme, &document);
  const QSize client = ClientSize();
  m_engine.SetViewSize(client.width(), client.height());
  // The reading position may come back near the end, where the new layout cannot scroll as far.
  m_engine.SetScrollY(m_engine.ScrollY());
  m_engine.SetScrollX(0);
  UpdateScrollBars();
  Repaint();
  UpdateCaret();
  NoteCommandState();
}

void CChildView::CloseDocument() {
  for (const int id : {kTimerSelectionDrag, kTimerSmoothScroll, kTimerKeyUp, kTimerKeyDown}) StopTimer(id);
  m_keyDown[kVkUp] = m_keyDown[kVkDown] = 0;
  m_smoothTimer = false;
  m_pendingScroll = 0;
  m_engine.SetDragMode(kDragNone);
  m_engine.Reset();
  m_backBuffer = QImage();
  UpdateCaret();
  UpdateScrollBars();
  Repaint();
  m_lastHasSelection = false;
  emit commandStateChanged();
}

// ---- commands --------------------------------------------------------------------------------------------

void CChildView::SetTool(int tool) {
  if (tool != kToolHand && tool != kToolSelection) return;
  m_tool = tool;
  UpdateCaret();
  UpdateCursor();
  emit commandStateChanged();
}

void CChildView::PageUp() {
  if (!HasDocument()) return;
  AddPendingScroll(int64_t{4} * ClientSize().height() / 5);
}

void CChildView::PageDown() {
  if (!HasDocument()) return;
  AddPendingScroll(int64_t{-4} * ClientSize().height() / 5);
}

void CChildView::SetAutoScroll(bool on) {
  m_autoScroll = on;
  if (on) {
    StartTimer(kTimerAutoScroll);
  } else {
    StopTimer(kTimerAutoScroll);
  }
  emit commandStateChanged();
}

void CChildView::GoToPage(int index) {
  if (!HasDocument() || index == m_engine.TopPage()) return;
  m_engine.SetScrollY(ClampToInt32(int64_t{index} * m_engine.PageStride()));
  UpdateScrollBars();
  Repaint();
  UpdateCaret();
}

int32_t CChildView::ReadingPosition() const { return HasDocument() ? m_engine.ReadingPosition() : 0; }

void CChildView::ScrollToReadingPosition(int32_t position) {
  if (!HasDocument() || position < 0) return;
  m_pendingScroll = 0;
  m_engine.ScrollToReadingPosition(position);
  // The engine moved its cache with the jump; the window may since have changed size.
  const QSize client = ClientSize();
  m_engine.SetViewSize(client.width(), client.height());
  m_engine.SetScrollY(m_engine.ScrollY());
  UpdateScrollBars();
  Repaint();
  UpdateCaret();
}

bool CChildView::HasSelection() const { return HasDocument() && m_engine.HasSelection(); }

std::u16string CChildView::SelectedText() const {
  if (!HasDocument()) return {};
  return m_engine.GetSelectedText().value_or(std::u16string());
}

void CChildView::NoteCommandState() {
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

void CChildView::resizeEvent(QResizeEvent* event) {
  ReaderViewBase::resizeEvent(event);
  LayoutClient();
}

// Places the bars and gives the engine the client size: on every resize and when the look changes.
void CChildView::LayoutClient() {
  const QSize client = ClientSize();
  m_vertBar->setGeometry(client.width(), 0, width() - client.width(), client.height());
  m_horzBar->setGeometry(0, client.height(), client.width(), height() - client.height());
  // The back buffer is made again at the new size when a selection is next painted.
  m_backBuffer = QImage();
  if (HasDocument()) {
    m_engine.SetViewSize(client.width(), client.height());
    // A taller or wider window may no longer scroll as far.
    m_engine.SetScrollY(m_engine.ScrollY());
    m_engine.SetScrollX(0);
  }
  UpdateScrollBars();
  UpdateCaret();
  update();
}

void CChildView::UpdateScrollBars() {
  UpdateVertBar();
  UpdateHorzBar();
}

void CChildView::UpdateVertBar() {
  const QSignalBlocker block(m_vertBar);
  if (!HasDocument()) {
    m_vertBar->setRange(0, 0);
    m_vertBar->setPageStep(100);
    m_vertBar->setValue(0);
    m_vertBar->setEnabled(false);
    return;
  }
  const int view = ClientSize().height();
  const int max = std::max(0, m_engine.DocHeight() - view);
  m_vertBar->setRange(0, max);
  m_vertBar->setPageStep(std::max(view, 1));
  m_vertBar->setValue(m_engine.ScrollY());
  m_vertBar->setEnabled(max > 0);
}

void CChildView::UpdateHorzBar() {
  const QSignalBlocker block(m_horzBar);
  if (!HasDocument()) {
    m_horzBar->setRange(0, 0);
    m_horzBar->setPageStep(100);
    m_horzBar->setValue(0);
    m_horzBar->setEnabled(false);
    return;
  }
  const int view = ClientSize().width();
  const int max = std::max(0, m_engine.DocWidth() - view);
  m_horzBar->setRange(0, max);
  m_horzBar->setPageStep(std::max(view, 1));
  m_horzBar->setValue(m_engine.ScrollX());
  m_horzBar->setEnabled(max > 0);
}

// Called with the bar's slider already moved by the action; the view decides where it ends up.
void CChildView::OnVertBarAction(int action) {
  if (!HasDocument()) return;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: ScrollYBy(-2); break;
    case QAbstractSlider::SliderSingleStepAdd: ScrollYBy(2); break;
    case QAbstractSlider::SliderPageStepSub:
    case QAbstractSlider::SliderPageStepAdd:
      // Page moves go through the smooth scroll; the bar follows the window tick by tick.
      if (action == QAbstractSlider::SliderPageStepSub) {
        PageUp();
      } else {
        PageDown();
      }
      m_vertBar->setSliderPosition(m_engine.ScrollY());
      return;
    case QAbstractSlider::SliderToMinimum: m_engine.SetScrollY(0); break;
    case QAbstractSlider::SliderToMaximum: m_engine.SetScrollY(std::numeric_limits<int32_t>::max()); break;
    case QAbstractSlider::SliderMove: m_engine.SetScrollY(m_vertBar->sliderPosition()); break;
    default: return;
  }
  UpdateVertBar();
  m_vertBar->setSliderPosition(m_engine.ScrollY());
  Repaint();
  UpdateCaret();
}

void CChildView::OnHorzBarAction(int action) {
  if (!HasDocument()) return;
  const int64_t page = int64_t{4} * ClientSize().width() / 5;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: m_engine.SetScrollX(-2); break;
    case QAbstractSlider::SliderSingleStepAdd: m_engine.SetScrollX(2); break;
    case QAbstractSlider::SliderPageStepSub: m_engine.SetScrollX(ClampToInt32(-page)); break;
    case QAbstractSlider::SliderPageStepAdd: m_engine.SetScrollX(ClampToInt32(page)); break;
    case QAbstractSlider::SliderToMinimum: ScrollXTo(0); break;
    case QAbstractSlider::SliderToMaximum:
      ScrollXTo(int64_t{m_engine.DocWidth()} - ClientSize().width());
      break;
    case QAbstractSlider::SliderMove: ScrollXTo(m_horzBar->sliderPosition()); break;
    default: return;
  }
  UpdateCaret();
  UpdateHorzBar();
  m_horzBar->setSliderPosition(m_engine.ScrollX());
  Repaint();
}

void CChildView::ScrollXTo(int64_t x) { m_engine.SetScrollX(ClampToInt32(x - m_engine.ScrollX())); }

// Scrolls vertically by dy, not above the top; the engine keeps it within the document.
void CChildView::ScrollYBy(int64_t dy) {
  m_engine.SetScrollY(ClampToInt32(std::max<int64_t>(0, int64_t{m_engine.ScrollY()} + dy)));
}

// ---- smooth scrolling and timers -------------------------------------------------------------------------

void CChildView::AddPendingScroll(int64_t distance) {
  m_pendingScroll = ClampToInt32(int64_t{m_pendingScroll} + distance);
  if (!m_smoothTimer) {
    m_smoothTimer = true;
    StartTimer(kTimerSmoothScroll);
  }
}

QBasicTimer* CChildView::TimerFor(int id) {
  return const_cast<QBasicTimer*>(static_cast<const CChildView*>(this)->TimerFor(id));
}

const QBasicTimer* CChildView::TimerFor(int id) const {
  switch (id) {
    case kTimerKeyUp: return &m_timerUp;
    case kTimerKeyDown: return &m_timerDown;
    case kTimerSelectionDrag: return &m_timerDrag;
    case kTimerSmoothScroll: return &m_timerSmooth;
    case kTimerAutoScroll: return &m_timerAuto;
    default: return nullptr;
  }
}

void CChildView::StartTimer(int id) {
  if (QBasicTimer* timer = TimerFor(id)) timer->start(TimerInterval(id), Qt::PreciseTimer, this);
}

void CChildView::StopTimer(int id) {
  if (QBasicTimer* timer = TimerFor(id)) timer->stop();
}

bool CChildView::IsTimerRunning(int id) const {
  const QBasicTimer* timer = TimerFor(id);
  return timer && timer->isActive();
}

void CChildView::timerEvent(QTimerEvent* event) {
  const int qtId = event->timerId();
  if (qtId == m_timerBlink.timerId()) {
    m_caretBlinkOn = !m_caretBlinkOn;
    if (m_caretShown) update(m_caretRect);
    return;
  }
  for (const int id : {kTimerKeyUp, kTimerKeyDown, kTimerSelectionDrag, kTimerSmoothScroll, kTimerAutoScroll}) {
    if (qtId == TimerFor(id)->timerId()) {
      OnTimer(id);
      return;
    }
  }
  ReaderViewBase::timerEvent(event);
}

void CChildView::OnTimer(int id) {
  if (!HasDocument()) return;
  switch (id) {
    case kTimerSmoothScroll: {
      // A quarter of what is left, rounded towards the larger move: at least one pixel up, and the arithmetic
      // shift makes every step down at least one pixel too.
      const int32_t p = m_pendingScroll;
      int32_t step = 0;
      if (p > 0) step = std::max(p >> 2, 1);
      if (p < 0) step = p >> 2;
      if (step != 0) {
        ScrollYBy(-int64_t{step});
        UpdateCaret();
        // Worked off whether or not the window could still move.
        m_pendingScroll -= step;
      }
      UpdateVertBar();
      Repaint();
      if (m_pendingScroll == 0) {
        m_smoothTimer = false;
        StopTimer(kTimerSmoothScroll);
      }
      break;
    }
    case kTimerKeyUp:
    case kTimerKeyDown:
    case kTimerAutoScroll:
      ScrollYBy(id == kTimerKeyUp ? -1 : 1);
      UpdateCaret();
      UpdateVertBar();
      Repaint();
      break;
    case kTimerSelectionDrag: {
      if (m_engine.DragMode() == kDragNone) break;
      // The further outside the window the pointer is, the faster the pages come.
      const int bottom = ClientSize().height();
      int32_t d = 0;
      if (m_mouseY < 0) {
        d = m_mouseY;
      } else if (m_mouseY > bottom) {
        d = m_mouseY - bottom;
      }
      if (d == 0) break;
      DragTo(m_mouseX, m_mouseY);
      ScrollYBy(d);
      UpdateCaret();
      UpdateVertBar();
      Repaint();
      NoteCommandState();
      break;
    }
    default: break;
  }
}

// ---- mouse -----------------------------------------------------------------------------------------------

void CChildView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    ReaderViewBase::mousePressEvent(event);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  event->accept();
  if (!HasDocument()) return;
  const QPoint p(static_cast<int>(std::floor(event->position().x())),
                 static_cast<int>(std::floor(event->position().y())));
  m_mouseX = p.x();
  m_mouseY = p.y();
  m_engine.SetDragMode(m_tool);
  m_engine.SetDragAnchor(p.x(), p.y());
  if (m_tool == kToolSelection) {
    m_engine.ClearSelection();
    StartTimer(kTimerSelectionDrag);
    Repaint();
    NoteCommandState();
  }
  // The widget keeps the pointer until the button is released (Qt's implicit grab).
}

void CChildView::mouseMoveEvent(QMouseEvent* event) {
  if (m_engine.DragMode() == kDragNone || !HasDocument()) {
    ReaderViewBase::mouseMoveEvent(event);
    return;
  }
  m_mouseX = static_cast<int32_t>(std::floor(event->position().x()));
  m_mouseY = static_cast<int32_t>(std::floor(event->position().y()));
  DragTo(m_mouseX, m_mouseY);
  UpdateCaret();
  UpdateScrollBars();
  Repaint();
  NoteCommandState();
}

void CChildView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || m_engine.DragMode() == kDragNone || !HasDocument()) {
    ReaderViewBase::mouseReleaseEvent(event);
    return;
  }
  m_mouseX = static_cast<int32_t>(std::floor(event->position().x()));
  m_mouseY = static_cast<int32_t>(std::floor(event->position().y()));
  DragTo(m_mouseX, m_mouseY);
  m_engine.SetDragMode(kDragNone);
  StopTimer(kTimerSelectionDrag);
  UpdateScrollBars();
  Repaint();
  UpdateCaret();
  NoteCommandState();
}

void CChildView::DragTo(int x, int y) {
  if (m_engine.DragMode() == kDragHand) {
    // The pages follow the pointer; the anchor moves along with it.
    m_engine.SetScrollX(ClampToInt32(int64_t{m_engine.DragX()} - x));
    ScrollYBy(int64_t{m_engine.DragY()} - y);
    m_engine.SetDragAnchor(x, y);
  } else if (m_engine.DragMode() == kDragSelect) {
    m_engine.DragSelect(x, y);
  }
}

void CChildView::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (!HasDocument()) return;
  // 120 per notch; towards the start when the wheel turns away from the user.
  const int delta = event->angleDelta().y();
  if (delta != 0) AddPendingScroll(delta);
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
  const int vk = VirtualKey(event->key());
  if (vk == kVkShift) {
    m_keyDown[kVkShift] = 1;
    event->accept();
    return;
  }
  if (!HasDocument() || vk == 0) {
    ReaderViewBase::keyPressEvent(event);
    return;
  }
  if (m_tool == kToolSelection) {
    const bool extend = m_keyDown[kVkShift] != 0 || (event->modifiers() & Qt::ShiftModifier) != 0;
    switch (vk) {
      case kVkHome: m_engine.CaretHome(extend); break;
      case kVkEnd: m_engine.CaretEnd(extend); break;
      case kVkLeft: m_engine.CaretLeft(extend); break;
      case kVkRight: m_engine.CaretRight(extend); break;
      case kVkUp: m_engine.CaretUp(extend); break;
      case kVkDown: m_engine.CaretDown(extend); break;
      default: break;
    }
    KeepCaretVisible();
    UpdateScrollBars();
    Repaint();
    UpdateCaret();
    ResetCaretBlink();
    NoteCommandState();
    event->accept();
    return;
  }
  if (vk == kVkUp || vk == kVkDown) {
    // Held keys repeat; the timer runs from the first press to the release.
    if (!m_keyDown[vk]) {
      m_keyDown[vk] = 1;
      StartTimer(vk == kVkUp ? kTimerKeyUp : kTimerKeyDown);
    }
    event->accept();
    return;
  }
  ReaderViewBase::keyPressEvent(event);
}

void CChildView::keyReleaseEvent(QKeyEvent* event) {
  const int vk = VirtualKey(event->key());
  if (vk != 0 && m_keyDown[vk]) {
    // The releases of a held key's repeats are not the real one.
    if (!event->isAutoRepeat()) {
      m_keyDown[vk] = 0;
      if (vk == kVkUp) StopTimer(kTimerKeyUp);
      if (vk == kVkDown) StopTimer(kTimerKeyDown);
    }
    event->accept();
    return;
  }
  ReaderViewBase::keyReleaseEvent(event);
}

// Brings the caret into the window after a key move: sideways at once, up and down smoothly when the caret is
// near, at once when it is far.
bool CChildView::KeepCaretVisible() {
  const std::optional<PixelPoint> caret = m_engine.CaretWindowPos();
  if (!caret) return false;
  const QSize client = ClientSize();
  const int64_t x = caret->x;
  const int64_t y = caret->y;
  const int64_t w = client.width();
  const int64_t h = client.height();
  if (x < 0) {
    m_engine.SetScrollX(ClampToInt32(x));
  } else if (x > w - 3) {
    m_engine.SetScrollX(ClampToInt32(x - (w - 3)));
  }
  if (y < 0) {
    if (y > -100) {
      AddPendingScroll(-y);
    } else {
      m_engine.SetScrollY(ClampToInt32(int64_t{m_engine.ScrollY()} + y));
    }
  } else {
    // The lowest top at which the caret's whole line box is in the window.
    const int64_t b = h - RoundedPixels(m_engine.LineHeight());
    if (y > b) {
      if (y < b + 100) {
        AddPendingScroll(b - y);
      } else {
        ScrollYBy(y - b);
      }
    }
  }
  return true;
}

// A key released while the focus is elsewhere never reaches the view: forget what is held.
void CChildView::focusOutEvent(QFocusEvent* event) {
  m_keyDown.fill(0);
  StopTimer(kTimerKeyUp);
  StopTimer(kTimerKeyDown);
  m_timerBlink.stop();
  if (m_caretShown) update(m_caretRect);
  ReaderViewBase::focusOutEvent(event);
}

void CChildView::focusInEvent(QFocusEvent* event) {
  if (m_caretShown) ResetCaretBlink();
  ReaderViewBase::focusInEvent(event);
}

// ---- caret and cursor ------------------------------------------------------------------------------------

void CChildView::UpdateCaret() {
  if (m_tool == kToolSelection && HasDocument()) {
    if (const std::optional<PixelPoint> pos = m_engine.CaretWindowPos()) {
      // As tall as a line and one pixel wide per started 16 pixels of height.
      const int h = RoundedPixels(m_engine.LineHeight());
      const int w = (h + 15) >> 4;
      const QRect rect(pos->x, pos->y, w, h);
      if (!m_caretShown) ResetCaretBlink();
      m_caretRect = rect;
      m_caretShown = true;
      Repaint();
      return;
    }
  }
  if (m_caretShown) {
    m_caretShown = false;
    m_timerBlink.stop();
    Repaint();
  }
}

void CChildView::ResetCaretBlink() {
  m_caretBlinkOn = true;
  const int flash = QApplication::cursorFlashTime();
  if (flash > 0 && m_caretShown) {
    m_timerBlink.start(flash / 2, this);
  } else {
    m_timerBlink.stop();
  }
  if (m_caretShown) update(m_caretRect);
}

void CChildView::UpdateCursor() { setCursor(ToolCursor()); }

bool CChildView::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::ScreenChangeInternal:
      // The hand is drawn for the screen's pixel density.
      m_cursorHand = MakeHandCursor(devicePixelRatioF());
      UpdateCursor();
      break;
    case QEvent::StyleChange:
      // Another look may bring scroll bars of another width.
      LayoutClient();
      break;
    default: break;
  }
  return ReaderViewBase::event(event);
}

// ---- painting --------------------------------------------------------------------------------------------

void CChildView::Repaint() { update(QRect(QPoint(0, 0), ClientSize())); }

void CChildView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QSize clientSize = ClientSize();
  const QRect client(QPoint(0, 0), clientSize);
  // The square where the two bars meet.
  painter.fillRect(QRect(clientSize.width(), clientSize.height(), width() - clientSize.width(),
                         height() - clientSize.height()),
                   palette().window());
  const QRect dirty = event->rect() & client;
  if (dirty.isEmpty()) return;
  painter.setClipRect(dirty);
  if (!HasDocument()) {
    m_backBuffer = QImage();
    painter.fillRect(dirty, Qt::white);
    return;
  }
  const qreal dpr = devicePixelRatioF();
  // Whole ratios scale each page pixel to a square of device pixels; others are smoothed rather than uneven.
  const bool smooth = dpr != std::floor(dpr);
  if (m_engine.HasSelection()) {
    const QSize deviceSize(static_cast<int>(std::ceil(clientSize.width() * dpr)),
                           static_cast<int>(std::ceil(clientSize.height() * dpr)));
    if (m_backBuffer.size() != deviceSize || m_backBuffer.devicePixelRatio() != dpr) {
      m_backBuffer = QImage(deviceSize, QImage::Format_RGB32);
      m_backBuffer.setDevicePixelRatio(dpr);
      m_backBuffer.fill(Qt::white);
    }
    {
      QPainter back(&m_backBuffer);
      back.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
      back.setClipRect(dirty);
      QtPaintTarget target(back, dirty, &m_scratch);
      m_engine.Paint(target);
    }
    painter.drawImage(dirty.topLeft(), m_backBuffer,
                      QRectF(dirty.x() * dpr, dirty.y() * dpr, dirty.width() * dpr, dirty.height() * dpr));
  } else {
    m_backBuffer = QImage();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    QtPaintTarget target(painter, dirty, &m_scratch);
    m_engine.Paint(target);
  }
  if (m_caretShown && m_caretBlinkOn && hasFocus()) {
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.fillRect(m_caretRect, Qt::black);
  }
}

}  // namespace folivra
