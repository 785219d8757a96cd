#pragma once
// A reader view on the offscreen platform with a known document: numbered one-line paragraphs in DejaVu Sans
// Mono, a theme of the given page size, and a client area of exactly the given size. Events are sent straight
// to the view, and timer ticks are driven by hand, so nothing here waits on the clock.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdio>
#include <memory>
#include <string>

#include "../../support/TestDocument.h"
#include "../../support/TestFonts.h"
#include "engine/TextDocument.h"
#include "themes/Theme.h"
#include "ui/view/CChildView.h"

namespace folivra::testing {

// A point of the window in page pixels.
inline PagePoint PagePt(int64_t x, int64_t y) { return {PagePx(x), PagePx(y)}; }
inline PageRect PageRectOf(int64_t x, int64_t y, int64_t width, int64_t height) {
  return {PagePx(x), PagePx(y), PagePx(width), PagePx(height)};
}

inline std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// "Line 000" to "Line <n-1>", one paragraph each, lines ending in LF.
inline std::u16string NumberedLines(int n) {
  std::string text;
  char buf[32];
  for (int i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "Line %03d\n", i);
    text += buf;
  }
  return U16(text);
}

// No margins, no indent, no page number; a light yellow page so that pages, gaps and text all differ.
inline Theme ViewTheme(int pageWidth, int pageHeight, int fontSize = 20) {
  Theme t;
  SetThemeFont(TestFonts(), t, u"DejaVu Sans Mono", fontSize, 0);
  t.m_pageWidth = pageWidth;
  t.m_pageHeight = pageHeight;
  t.m_paragraphBlanks = ParagraphIndent::None;
  t.m_pageGap = 10;
  t.m_backColor = ThemeColor{0xC0, 0xF0, 0xFF, 0};  // RGB FF F0 C0
  t.m_textColor = ThemeColor{0, 0, 0, 255};
  return t;
}

inline constexpr uint32_t kPageRgb = 0xFFF0C0;

struct ViewFixture {
  TextDocument document;
  Theme theme;
  CChildView view;

  ViewFixture(int clientWidth, int clientHeight, Theme t, std::u16string text)
      : document(MakeDocument(std::move(text))), theme(std::move(t)) {
    view.show();
    SetClientSize(clientWidth, clientHeight);
    view.OpenDocument(MakeSnapshot(document, theme));
  }

  void SetClientSize(int w, int h) {
    view.resize(w + view.VerticalBar()->sizeHint().width(), h + view.HorizontalBar()->sizeHint().height());
    QApplication::processEvents();
  }

  PageViewport& Viewport() { return view.Viewport(); }
  TextSelection& Selection() { return view.Selection(); }
  const PageLayout& Layout() { return *view.Viewport().Layout(); }

  // Runs the smooth scroll to its end; returns the moves of the window, one per tick.
  std::vector<int> SmoothSteps() {
    std::vector<int> steps;
    for (int guard = 0; view.IsTimerRunning(ViewTimer::SmoothScroll) && guard < 10000; ++guard) {
      const int before = Viewport().ScrollY();
      view.OnTimer(ViewTimer::SmoothScroll);
      steps.push_back(Viewport().ScrollY() - before);
    }
    return steps;
  }

  // `p` in the window's page pixels, as the view's points are: the event comes where the page shows it.
  void Mouse(QEvent::Type type, PagePoint p, Qt::MouseButtons buttons = Qt::LeftButton) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const QPointF at = view.ToWidget(PageRect{p.x, p.y, PagePx(1), PagePx(1)}).topLeft();
    QMouseEvent e(type, at, view.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&view, &e);
  }
  void Press(PagePoint p) { Mouse(QEvent::MouseButtonPress, p); }
  void Move(PagePoint p) { Mouse(QEvent::MouseMove, p); }
  void Release(PagePoint p) { Mouse(QEvent::MouseButtonRelease, p, Qt::NoButton); }
  void Drag(PagePoint from, PagePoint to) {
    Press(from);
    Move(PagePoint{(from.x + to.x) / 2, (from.y + to.y) / 2});
    Move(to);
    Release(to);
  }

  void Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false) {
    QKeyEvent e(type, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(&view, &e);
  }
  void Click(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Key(QEvent::KeyPress, key, modifiers);
    Key(QEvent::KeyRelease, key, modifiers);
  }

  void Wheel(QWidget* target, int delta) {
    const QPointF at(10, 10);
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
  }

  // Window y of the top of line `line`'s box.
  int LineTop(int line) {
    const Line& l = Layout().Lines()[static_cast<size_t>(line)];
    return l.page * Viewport().PageStride() + static_cast<int>(FloorPixels(l.y)) - Viewport().ScrollY();
  }
  int LineHeightPixels() { return static_cast<int>(RoundPixels(Layout().Metrics().LineHeight())); }
};

}  // namespace folivra::testing
