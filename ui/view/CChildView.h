#pragma once
// The reader view: the main window's client area. It owns the page engine and turns scroll bars, mouse, keys
// and timers into engine calls: pages one below the other, smooth page and wheel scrolling, the hand tool that
// drags the pages and the selection tool that selects text with the mouse and the keyboard.
//
// Coordinates are the client area's logical pixels, origin at its top-left corner, y down; the client area is
// the widget less its two scroll bars, which are always shown (disabled when there is nothing to scroll).
// On a high-density screen the pages are scaled by the device pixel ratio, pixel for pixel at whole ratios.
// Everything runs on the UI thread; a conversion may render pages from the engine on other threads meanwhile.

#include <QBasicTimer>
#include <QCursor>
#include <QImage>

#include <array>
#include <cstdint>

#include "common/CommandIds.h"
#include "common/ReaderViewBase.h"
#include "engine/ReaderEngine.h"

class QScrollBar;

namespace folivra {

// The view's timers, by the numbers they always had: the Up and Down key codes, the selection drag, the smooth
// scroll and the automatic scroll.
inline constexpr int kTimerKeyUp = 38;
inline constexpr int kTimerKeyDown = 40;
inline constexpr int kTimerSelectionDrag = 1000;
inline constexpr int kTimerSmoothScroll = 1001;
inline constexpr int kTimerAutoScroll = 1002;

class CChildView final : public ReaderViewBase {
  Q_OBJECT

 public:
  explicit CChildView(QWidget* parent = nullptr);
  ~CChildView() override;

  void OpenDocument(const TextDocument& document, const Theme& theme) override;
  void ApplyDocumentTheme(const TextDocument& document, const Theme& theme) override;
  void CloseDocument() override;
  bool HasDocument() const override;
  int Tool() const override { return m_tool; }
  void SetTool(int tool) override;
  void PageUp() override;
  void PageDown() override;
  bool AutoScroll() const override { return m_autoScroll; }
  void SetAutoScroll(bool on) override;
  int TopPage() const override { return m_engine.TopPage(); }
  void GoToPage(int index) override;
  int32_t ReadingPosition() const override;
  void ScrollToReadingPosition(int32_t position) override;
  bool HasSelection() const override;
  std::u16string SelectedText() const override;

  // The engine, for the conversion (which renders from it) and for tests.
  const ReaderEngine& Engine() const { return m_engine; }
  ReaderEngine& Engine() { return m_engine; }

  // The client area's size in logical pixels.
  QSize ClientSize() const;
  QScrollBar* VerticalBar() const { return m_vertBar; }
  QScrollBar* HorizontalBar() const { return m_horzBar; }
  // Distance still to scroll smoothly; positive towards the start.
  int32_t PendingScroll() const { return m_pendingScroll; }
  bool IsTimerRunning(int id) const;
  // One tick of a view timer, as when it fires.
  void OnTimer(int id);
  // The caret as drawn: shown with the selection tool while there is a caret; its rectangle in client pixels.
  bool CaretShown() const { return m_caretShown; }
  QRect CaretRect() const { return m_caretRect; }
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
  void LayoutClient();
  void UpdateScrollBars();
  void UpdateVertBar();
  void UpdateHorzBar();
  void OnVertBarAction(int action);
  void OnHorzBarAction(int action);
  void Repaint();
  void UpdateCaret();
  void UpdateCursor();
  void AddPendingScroll(int64_t distance);
  void DragTo(int x, int y);
  void ScrollXTo(int64_t x);
  void ScrollYBy(int64_t dy);
  bool KeepCaretVisible();
  void StartTimer(int id);
  void StopTimer(int id);
  QBasicTimer* TimerFor(int id);
  const QBasicTimer* TimerFor(int id) const;
  void NoteCommandState();
  void ResetCaretBlink();

  QCursor m_cursorArrow;
  QCursor m_cursorHand;
  QCursor m_cursorBeam;
  ReaderEngine m_engine;
  // Set while a key the view acts on is held (Shift, and Up or Down while their timers run), by key code.
  std::array<uint8_t, 256> m_keyDown{};
  int32_t m_pendingScroll = 0;
  bool m_smoothTimer = false;
  bool m_autoScroll = false;
  bool m_caretShown = false;
  int m_tool = kToolHand;
  int32_t m_mouseX = 0;
  int32_t m_mouseY = 0;
  // Only while a selection is shown: the engine paints into it and the client area is copied from it, so the
  // inverted selection never reaches the screen half drawn.
  QImage m_backBuffer;
  // Rows of the pages turned top-down on their way to the window, reused from paint to paint.
  QImage m_scratch;

  QScrollBar* m_vertBar = nullptr;
  QScrollBar* m_horzBar = nullptr;
  QBasicTimer m_timerUp;
  QBasicTimer m_timerDown;
  QBasicTimer m_timerDrag;
  QBasicTimer m_timerSmooth;
  QBasicTimer m_timerAuto;
  QBasicTimer m_timerBlink;
  QRect m_caretRect;
  bool m_caretBlinkOn = true;
  bool m_lastHasSelection = false;
};

}  // namespace folivra
