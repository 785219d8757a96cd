// Scroll bars, smooth scrolling, the wheel, the hand tool, its keys and the automatic scroll.

#include <QSignalSpy>

#include <limits>
#include <numeric>

#include "SmoothScrollTable.h"
#include "ViewTestSupport.h"

namespace folivra::testing {
namespace {

constexpr int kPageWidth = 400;
constexpr int kPageHeight = 300;
constexpr int kStride = kPageHeight + 10;

struct Scroll : ::testing::Test {
  // 300 x 500 client: the page is 100 pixels wider than the window.
  ViewFixture f{300, 500, ViewTheme(kPageWidth, kPageHeight), NumberedLines(200)};
};

TEST(ReaderViewBars, WithoutADocumentTheBarsAreEmptyAndDisabled) {
  CChildView view;
  view.show();
  view.resize(400, 300);
  for (QScrollBar* bar : {view.VerticalBar(), view.HorizontalBar()}) {
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(bar->pageStep(), 100);
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_TRUE(bar->isVisible()) << "the bars stay, disabled";
  }
  EXPECT_FALSE(view.HasDocument());
}

TEST_F(Scroll, BarsSpanTheDocumentWithTheWindowAsPage) {
  EXPECT_EQ(f.view.ClientSize(), QSize(300, 500));
  const int docHeight = f.Viewport().DocHeight();
  ASSERT_EQ(docHeight, kStride * static_cast<int>(f.Layout().Pages().size()));
  ASSERT_GT(docHeight, 2000);
  QScrollBar* v = f.view.VerticalBar();
  EXPECT_EQ(v->maximum(), docHeight - 500);
  EXPECT_EQ(v->pageStep(), 500);
  EXPECT_EQ(v->value(), 0);
  EXPECT_TRUE(v->isEnabled());
  QScrollBar* h = f.view.HorizontalBar();
  EXPECT_EQ(h->maximum(), kPageWidth - 300);
  EXPECT_EQ(h->pageStep(), 300);

  f.view.GoToPage(3);
  EXPECT_EQ(v->value(), 3 * kStride);

  // A window wider than the page has nothing to scroll sideways, and comes back to the page's left edge.
  f.Viewport().SetScrollX(60);
  f.SetClientSize(500, 500);
  EXPECT_EQ(h->maximum(), 0);
  EXPECT_FALSE(h->isEnabled());
  EXPECT_EQ(f.Viewport().ScrollX(), 0);
  EXPECT_EQ(f.Viewport().ViewWidth(), 500);
}

TEST_F(Scroll, PageDownAndPageUpMoveAQuarterOfTheRestEachTick) {
  f.view.PageDown();
  EXPECT_EQ(f.view.PendingScroll(), -400);
  EXPECT_EQ(f.Viewport().ScrollY(), 0) << "nothing moves before the first tick";
  EXPECT_TRUE(f.view.IsTimerRunning(ViewTimer::SmoothScroll));
  EXPECT_EQ(f.SmoothSteps(), (std::vector<int>{100, 75, 57, 42, 32, 24, 18, 13, 10, 8, 6, 4, 3, 2, 2, 1, 1, 1, 1}));
  EXPECT_EQ(f.Viewport().ScrollY(), 400);
  EXPECT_EQ(f.view.VerticalBar()->value(), 400);
  EXPECT_EQ(f.view.PendingScroll(), 0);

  f.view.PageUp();
  EXPECT_EQ(f.view.PendingScroll(), 400);
  EXPECT_EQ(f.SmoothSteps(), (std::vector<int>{-100, -75, -56, -42, -31, -24, -18, -13, -10, -7, -6,
                                               -4,   -3,  -2,  -2,  -1,  -1,  -1,  -1,  -1,  -1, -1}));
  EXPECT_EQ(f.Viewport().ScrollY(), 0);
  EXPECT_FALSE(f.view.IsTimerRunning(ViewTimer::SmoothScroll));
}

// Any distance, here from the wheel, away from both ends of the document: the window moves by each step.
TEST_F(Scroll, SmoothScrollTicksFollowTheTable) {
  for (const SmoothScrollCase& c : SmoothScrollCases()) {
    f.Viewport().SetScrollY(2000);
    f.Wheel(&f.view, c.distance);
    std::vector<int> moves;
    for (const int32_t step : c.steps) moves.push_back(-step);
    EXPECT_EQ(f.SmoothSteps(), moves) << c.distance;
    EXPECT_EQ(f.Viewport().ScrollY(), 2000 - c.distance) << c.distance;
  }
}

TEST_F(Scroll, PendingDistanceIsWorkedOffEvenWhereTheWindowCannotMove) {
  f.view.PageUp();  // already at the top
  const std::vector<int> steps = f.SmoothSteps();
  EXPECT_FALSE(steps.empty());
  EXPECT_EQ(std::accumulate(steps.begin(), steps.end(), 0), 0);
  EXPECT_EQ(f.view.PendingScroll(), 0);
  EXPECT_FALSE(f.view.IsTimerRunning(ViewTimer::SmoothScroll));
}

TEST_F(Scroll, AWheelNotchScrolls120PixelsInTicks) {
  f.Wheel(&f.view, -120);  // towards the user
  EXPECT_EQ(f.view.PendingScroll(), -120);
  EXPECT_EQ(f.SmoothSteps(), (std::vector<int>{30, 23, 17, 13, 10, 7, 5, 4, 3, 2, 2, 1, 1, 1, 1}));
  EXPECT_EQ(f.Viewport().ScrollY(), 120);

  // Over either bar the wheel does the same, and notches add up.
  f.Wheel(f.view.VerticalBar(), 120);
  f.Wheel(f.view.HorizontalBar(), 120);
  EXPECT_EQ(f.view.PendingScroll(), 240);
  f.SmoothSteps();
  EXPECT_EQ(f.Viewport().ScrollY(), 0);
}

TEST(ReaderViewBars, WheelWithoutADocumentDoesNothing) {
  CChildView view;
  view.show();
  QWheelEvent e(QPointF(5, 5), view.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(&view, &e);
  EXPECT_EQ(view.PendingScroll(), 0);
  EXPECT_FALSE(view.IsTimerRunning(ViewTimer::SmoothScroll));
}

TEST_F(Scroll, ScrollBarPartsMoveAsTheirKindSays) {
  QScrollBar* v = f.view.VerticalBar();
  QScrollBar* h = f.view.HorizontalBar();
  const int maxY = f.Viewport().DocHeight() - 500;
  struct Case {
    QScrollBar* bar;
    QAbstractSlider::SliderAction action;
    int startY, startX;
    int wantY, wantX;
    int wantPending;
  } cases[] = {
      {v, QAbstractSlider::SliderSingleStepAdd, 100, 0, 102, 0, 0},
      {v, QAbstractSlider::SliderSingleStepSub, 100, 0, 98, 0, 0},
      {v, QAbstractSlider::SliderSingleStepSub, 1, 0, 0, 0, 0},
      {v, QAbstractSlider::SliderPageStepAdd, 100, 0, 100, 0, -400},  // smoothly, later
      {v, QAbstractSlider::SliderPageStepSub, 100, 0, 100, 0, 400},
      {v, QAbstractSlider::SliderToMinimum, 700, 0, 0, 0, 0},
      {v, QAbstractSlider::SliderToMaximum, 700, 0, maxY, 0, 0},
      {h, QAbstractSlider::SliderSingleStepAdd, 0, 10, 0, 12, 0},
      {h, QAbstractSlider::SliderSingleStepSub, 0, 1, 0, 0, 0},
      {h, QAbstractSlider::SliderPageStepAdd, 0, 0, 0, 100, 0},  // 240 at once, limited by the page
      {h, QAbstractSlider::SliderPageStepSub, 0, 100, 0, 0, 0},
      {h, QAbstractSlider::SliderToMaximum, 0, 0, 0, 100, 0},
      {h, QAbstractSlider::SliderToMinimum, 0, 70, 0, 0, 0},
  };
  for (const Case& c : cases) {
    f.Viewport().SetScrollY(c.startY);
    f.Viewport().SetScrollX(c.startX);
    c.bar->triggerAction(c.action);
    EXPECT_EQ(f.Viewport().ScrollY(), c.wantY) << c.action;
    EXPECT_EQ(f.Viewport().ScrollX(), c.wantX) << c.action;
    EXPECT_EQ(f.view.PendingScroll(), c.wantPending) << c.action;
    EXPECT_EQ(c.bar->value(), c.bar == v ? f.Viewport().ScrollY() : f.Viewport().ScrollX()) << c.action;
    f.SmoothSteps();
  }
}

TEST_F(Scroll, DraggingTheThumbScrollsWithIt) {
  QScrollBar* v = f.view.VerticalBar();
  v->setSliderDown(true);
  v->setSliderPosition(777);
  EXPECT_EQ(f.Viewport().ScrollY(), 777);
  EXPECT_EQ(f.Viewport().TopPage(), 777 / kStride);
  v->setSliderDown(false);
  EXPECT_EQ(v->value(), 777);
  f.view.HorizontalBar()->setSliderPosition(55);
  EXPECT_EQ(f.Viewport().ScrollX(), 55);
}

TEST_F(Scroll, HandDragMovesThePagesWithThePointer) {
  ASSERT_EQ(f.view.Tool(), kToolHand);
  f.Viewport().SetScrollY(100);
  // Pointer 30 up and 20 left: the window scrolls 30 down and 20 right.
  f.Drag(PagePt(150, 300), PagePt(130, 270));
  EXPECT_EQ(f.Viewport().ScrollY(), 130);
  EXPECT_EQ(f.Viewport().ScrollX(), 20);
  EXPECT_EQ(f.view.VerticalBar()->value(), 130);
  EXPECT_FALSE(f.view.Dragging());

  // Back down past the top: the window stops there; the anchor still follows the pointer, so the next move
  // up scrolls at once.
  f.Press(PagePt(150, 100));
  f.Move(PagePt(150, 400));
  EXPECT_EQ(f.Viewport().ScrollY(), 0);
  f.Move(PagePt(150, 390));
  EXPECT_EQ(f.Viewport().ScrollY(), 10);
  f.Release(PagePt(150, 390));
  // A pointer moving with no button down does nothing.
  f.Move(PagePt(10, 10));
  EXPECT_EQ(f.Viewport().ScrollY(), 10);
}

// The pages follow the pointer's travel since its last move, wherever other scrolling took them meanwhile.
TEST_F(Scroll, HandDragGoesOnFromWhereOtherScrollingLeftThePages) {
  f.Viewport().SetScrollY(100);
  f.Press(PagePt(150, 300));
  f.Move(PagePt(150, 280));
  EXPECT_EQ(f.Viewport().ScrollY(), 120);
  f.view.SetAutoScroll(true);
  for (int i = 0; i < 5; ++i) f.view.OnTimer(ViewTimer::AutoScroll);
  f.view.SetAutoScroll(false);
  f.Wheel(&f.view, -40);
  f.SmoothSteps();
  EXPECT_EQ(f.Viewport().ScrollY(), 165);
  f.Move(PagePt(140, 270));
  EXPECT_EQ(f.Viewport().ScrollY(), 175);
  EXPECT_EQ(f.Viewport().ScrollX(), 10);
  f.Release(PagePt(140, 270));
  EXPECT_EQ(f.view.VerticalBar()->value(), 175);
}

TEST_F(Scroll, HandToolUpAndDownScrollAPixelATickWhileHeld) {
  f.Viewport().SetScrollY(50);
  f.Key(QEvent::KeyPress, Qt::Key_Down);
  EXPECT_TRUE(f.view.IsTimerRunning(ViewTimer::KeyDown));
  for (int i = 0; i < 3; ++i) f.view.OnTimer(ViewTimer::KeyDown);
  EXPECT_EQ(f.Viewport().ScrollY(), 53);
  // The key's repeats come as release and press pairs; they neither stop nor restart the timer.
  f.Key(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, true);
  f.Key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, true);
  EXPECT_TRUE(f.view.IsTimerRunning(ViewTimer::KeyDown));
  f.Key(QEvent::KeyRelease, Qt::Key_Down);
  EXPECT_FALSE(f.view.IsTimerRunning(ViewTimer::KeyDown));

  f.Key(QEvent::KeyPress, Qt::Key_Up);
  EXPECT_TRUE(f.view.IsTimerRunning(ViewTimer::KeyUp));
  f.view.OnTimer(ViewTimer::KeyUp);
  EXPECT_EQ(f.Viewport().ScrollY(), 52);
  f.Key(QEvent::KeyRelease, Qt::Key_Up);
  EXPECT_FALSE(f.view.IsTimerRunning(ViewTimer::KeyUp));
  EXPECT_FALSE(f.view.CaretShown()) << "no caret with the hand tool";
}

TEST_F(Scroll, HeldKeyStopsWhenTheFocusGoesElsewhere) {
  f.Key(QEvent::KeyPress, Qt::Key_Down);
  ASSERT_TRUE(f.view.IsTimerRunning(ViewTimer::KeyDown));
  QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(&f.view, &out);
  EXPECT_FALSE(f.view.IsTimerRunning(ViewTimer::KeyDown));
  // The next press starts it again rather than being taken for a repeat.
  f.Key(QEvent::KeyPress, Qt::Key_Down);
  EXPECT_TRUE(f.view.IsTimerRunning(ViewTimer::KeyDown));
}

TEST_F(Scroll, AutoScrollMovesAPixelATickUntilSwitchedOff) {
  QSignalSpy changed(&f.view, &ReaderViewBase::commandStateChanged);
  f.view.SetAutoScroll(true);
  EXPECT_TRUE(f.view.AutoScroll());
  EXPECT_TRUE(f.view.IsTimerRunning(ViewTimer::AutoScroll));
  for (int i = 0; i < 5; ++i) f.view.OnTimer(ViewTimer::AutoScroll);
  EXPECT_EQ(f.Viewport().ScrollY(), 5);
  EXPECT_EQ(f.view.VerticalBar()->value(), 5);

  // At the end its ticks change nothing.
  f.view.GoToPage(100000);
  const int end = f.Viewport().ScrollY();
  EXPECT_EQ(end, f.Viewport().DocHeight() - 500);
  f.view.OnTimer(ViewTimer::AutoScroll);
  EXPECT_EQ(f.Viewport().ScrollY(), end);

  f.view.SetAutoScroll(false);
  EXPECT_FALSE(f.view.AutoScroll());
  EXPECT_FALSE(f.view.IsTimerRunning(ViewTimer::AutoScroll));
  EXPECT_GE(changed.count(), 2) << "the frame's check follows";
}

TEST_F(Scroll, AutoScrollSpeedIsPixelsASecondOverItsTicks) {
  // Ticks of 40 ms: pixels moved over 25 ticks (a second) at each speed, what is left of a pixel carried on.
  const struct {
    int speed;
    int afterOneTick;
    int afterASecond;
  } cases[] = {{25, 1, 25}, {10, 0, 10}, {50, 2, 50}, {35, 1, 35}, {1, 0, 5}, {5000, 40, 1000}};
  for (const auto& c : cases) {
    f.Viewport().SetScrollY(0);
    f.view.SetAutoScrollSpeed(c.speed);
    f.view.SetAutoScroll(true);
    f.view.OnTimer(ViewTimer::AutoScroll);
    EXPECT_EQ(f.Viewport().ScrollY(), c.afterOneTick) << c.speed;
    for (int i = 1; i < 25; ++i) f.view.OnTimer(ViewTimer::AutoScroll);
    EXPECT_EQ(f.Viewport().ScrollY(), c.afterASecond) << c.speed;
    f.view.SetAutoScroll(false);
  }
}

TEST_F(Scroll, AutoScrollPausesAndGoesOn) {
  f.view.SetAutoScrollPaused(true);
  EXPECT_FALSE(f.view.AutoScrollPaused()) << "nothing to pause while it is off";
  f.view.SetAutoScroll(true);
  f.view.SetAutoScrollPaused(true);
  EXPECT_TRUE(f.view.AutoScroll());
  EXPECT_TRUE(f.view.AutoScrollPaused());
  EXPECT_FALSE(f.view.IsTimerRunning(ViewTimer::AutoScroll));
  f.view.SetAutoScrollPaused(false);
  EXPECT_TRUE(f.view.IsTimerRunning(ViewTimer::AutoScroll));
  // Switched off and on again it runs, not paused.
  f.view.SetAutoScrollPaused(true);
  f.view.SetAutoScroll(false);
  f.view.SetAutoScroll(true);
  EXPECT_FALSE(f.view.AutoScrollPaused());
  EXPECT_TRUE(f.view.IsTimerRunning(ViewTimer::AutoScroll));
}

TEST_F(Scroll, ReaderKeysPageGoToTheEndsAndTapALine) {
  const int end = f.Viewport().DocHeight() - 500;
  const int line = f.LineHeightPixels();
  const int page = static_cast<int>(SmoothScroller::PageDistance(500));
  for (const int tool : {kToolHand, kToolSelection}) {
    f.view.SetTool(tool);
    f.Viewport().SetScrollY(0);
    f.Click(Qt::Key_Space);
    f.SmoothSteps();
    EXPECT_EQ(f.Viewport().ScrollY(), page) << tool;
    f.Click(Qt::Key_Space, Qt::ShiftModifier);
    f.SmoothSteps();
    EXPECT_EQ(f.Viewport().ScrollY(), 0) << tool;
    // Home and End: the hand tool's own; under the selection tool, with Ctrl.
    const Qt::KeyboardModifiers ends = tool == kToolHand ? Qt::NoModifier : Qt::ControlModifier;
    f.Click(Qt::Key_End, ends);
    EXPECT_EQ(f.Viewport().ScrollY(), end) << tool;
    f.Click(Qt::Key_Home, ends);
    EXPECT_EQ(f.Viewport().ScrollY(), 0) << tool;
  }

  // A tap of Down or Up moves one line in all, however far the held-key timer got before the release.
  f.view.SetTool(kToolHand);
  f.Viewport().SetScrollY(100);
  for (const int ticks : {0, 3}) {
    f.Key(QEvent::KeyPress, Qt::Key_Down);
    for (int i = 0; i < ticks; ++i) f.view.OnTimer(ViewTimer::KeyDown);
    f.Key(QEvent::KeyRelease, Qt::Key_Down);
    f.SmoothSteps();
    EXPECT_EQ(f.Viewport().ScrollY(), 100 + line) << ticks;
    f.Key(QEvent::KeyPress, Qt::Key_Up);
    for (int i = 0; i < ticks; ++i) f.view.OnTimer(ViewTimer::KeyUp);
    f.Key(QEvent::KeyRelease, Qt::Key_Up);
    f.SmoothSteps();
    EXPECT_EQ(f.Viewport().ScrollY(), 100) << ticks;
  }
  // Held until it repeats, the key moves only what its timer moved.
  f.Key(QEvent::KeyPress, Qt::Key_Down);
  f.Key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, true);
  f.view.OnTimer(ViewTimer::KeyDown);
  f.Key(QEvent::KeyRelease, Qt::Key_Down);
  f.SmoothSteps();
  EXPECT_EQ(f.Viewport().ScrollY(), 101);
}

TEST_F(Scroll, GoToPageScrollsToThePageTopWithinTheDocument) {
  const int maxY = f.Viewport().DocHeight() - 500;
  const struct {
    int index;
    int wantY;
  } cases[] = {{2, 2 * kStride}, {0, 0}, {5, 5 * kStride}, {-1, 0}, {100000, maxY}};
  for (const auto& c : cases) {
    f.view.GoToPage(c.index);
    EXPECT_EQ(f.Viewport().ScrollY(), c.wantY) << c.index;
    EXPECT_EQ(f.view.TopPage(), c.wantY / kStride) << c.index;
  }
}

}  // namespace
}  // namespace folivra::testing
