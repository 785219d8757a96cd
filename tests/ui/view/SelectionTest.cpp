// The selection tool: mouse drags, the drag's scroll timer, key moves, keeping the caret in the window, the caret.

#include <QSignalSpy>

#include "ViewTestSupport.h"

namespace folivra::testing {
namespace {

struct Selection : ::testing::Test {
  ViewFixture f{500, 400, ViewTheme(400, 300), NumberedLines(60)};
  Selection() { f.view.SetTool(kToolSelection); }
  // Window x of the boundary after `n` characters of a line (the font is monospaced).
  int BoundaryX(int n) { return static_cast<int>(CeilPixels(n * f.Layout().Metrics().Advance(u'L'))); }
};

TEST_F(Selection, DragSelectsTheTextBetweenPressAndRelease) {
  QSignalSpy changed(&f.view, &ReaderViewBase::commandStateChanged);
  EXPECT_FALSE(f.view.HasSelection());
  // From before the first character of line 1 to the middle of the fifth character of line 3.
  f.Press(PagePt(2, f.LineTop(1) + 10));
  EXPECT_TRUE(f.view.IsTimerRunning(ViewTimer::SelectionDrag));
  f.Move(PagePt(200, f.LineTop(2) + 10));
  f.Move(PagePt(BoundaryX(4) + 2, f.LineTop(3) + 10));
  f.Release(PagePt(BoundaryX(4) + 2, f.LineTop(3) + 10));
  EXPECT_FALSE(f.view.IsTimerRunning(ViewTimer::SelectionDrag));
  EXPECT_TRUE(f.view.HasSelection());
  EXPECT_EQ(f.view.SelectedText(), u"Line 001\r\nLine 002\r\nLine");
  EXPECT_GE(changed.count(), 1) << "Copy becomes enabled";
  // The caret is where the pointer let go.
  EXPECT_EQ(f.view.CaretRect().TopLeft(), PagePt(BoundaryX(4), f.LineTop(3)));

  // Dragging upwards selects the same way; a click clears.
  f.Drag(PagePt(BoundaryX(3) + 2, f.LineTop(2) + 10), PagePt(2, f.LineTop(2) + 10));
  EXPECT_EQ(f.view.SelectedText(), u"Lin");
  f.Drag(PagePt(30, f.LineTop(0) + 10), PagePt(30, f.LineTop(0) + 10));
  EXPECT_FALSE(f.view.HasSelection());
  EXPECT_EQ(f.view.SelectedText(), u"");
}

// The frame re-reads its commands when the tool or the automatic scroll changes, and when a selection comes or
// goes; moves that keep the selection as it was, and plain scrolling, say nothing.
TEST_F(Selection, TheFrameHearsWhenItsCommandsMayHaveChanged) {
  QSignalSpy changed(&f.view, &ReaderViewBase::commandStateChanged);
  int want = 0;
  const auto step = [&](const char* what, int emits, auto&& action) {
    action();
    want += emits;
    EXPECT_EQ(changed.count(), want) << what;
  };
  step("same tool again", 1, [&] { f.view.SetTool(kToolSelection); });
  step("press", 0, [&] { f.Press(PagePt(2, f.LineTop(1) + 10)); });
  step("first move selects", 1, [&] { f.Move(PagePt(200, f.LineTop(2) + 10)); });
  step("more of it", 0, [&] { f.Move(PagePt(200, f.LineTop(3) + 10)); });
  step("release", 0, [&] { f.Release(PagePt(200, f.LineTop(3) + 10)); });
  step("Shift+Right keeps a selection", 0, [&] { f.Click(Qt::Key_Right, Qt::ShiftModifier); });
  step("Right drops it", 1, [&] { f.Click(Qt::Key_Right); });
  step("Right again", 0, [&] { f.Click(Qt::Key_Right); });
  step("automatic scroll on", 1, [&] { f.view.SetAutoScroll(true); });
  step("its tick", 0, [&] { f.view.OnTimer(ViewTimer::AutoScroll); });
  step("automatic scroll off", 1, [&] { f.view.SetAutoScroll(false); });
  step("page down", 0, [&] {
    f.view.PageDown();
    f.SmoothSteps();
  });
  step("go to a page", 0, [&] { f.view.GoToPage(0); });
  step("hand tool", 1, [&] { f.view.SetTool(kToolHand); });
  step("close", 1, [&] { f.view.CloseDocument(); });
  step("open", 1, [&] { f.view.OpenDocument(MakeSnapshot(f.document, f.theme)); });
}

TEST_F(Selection, DragOutsideTheWindowScrollsByTheDistanceEachTick) {
  f.Press(PagePt(10, f.LineTop(1) + 10));
  // 40 pixels below the client area's bottom edge.
  f.Move(PagePt(10, 400 + 40));
  const TextPos afterMove = f.Selection().SelEnd();
  f.view.OnTimer(ViewTimer::SelectionDrag);
  EXPECT_EQ(f.Viewport().ScrollY(), 40);
  f.view.OnTimer(ViewTimer::SelectionDrag);
  EXPECT_EQ(f.Viewport().ScrollY(), 80);
  EXPECT_EQ(f.view.VerticalBar()->value(), 80);
  EXPECT_GT(f.Selection().SelEnd().line, afterMove.line) << "the selection grows with the scroll";
  EXPECT_EQ(f.Selection().SelStart().line, 1) << "the start stays on its document line";

  // Inside the window the timer does nothing; above it, it scrolls back up.
  f.Move(PagePt(10, 200));
  f.view.OnTimer(ViewTimer::SelectionDrag);
  EXPECT_EQ(f.Viewport().ScrollY(), 80);
  f.Move(PagePt(10, -30));
  f.view.OnTimer(ViewTimer::SelectionDrag);
  EXPECT_EQ(f.Viewport().ScrollY(), 50);
  f.Release(PagePt(10, -30));
  EXPECT_FALSE(f.view.IsTimerRunning(ViewTimer::SelectionDrag));
}

// The view keeps where the selection started as a point of the document, so the window scrolling sideways
// under a drag leaves it on the character pressed on.
TEST_F(Selection, DragStartStaysOnItsCharacterWhenTheWindowScrollsSideways) {
  f.SetClientSize(60, 400);
  f.Press(PagePt(BoundaryX(2) + 2, f.LineTop(1) + 10));
  ASSERT_TRUE(f.view.Dragging());
  f.Click(Qt::Key_End);  // the caret, still on line 0, goes to its end and the window follows it
  ASSERT_GT(f.Viewport().ScrollX(), BoundaryX(2));
  f.Move(PagePt(30, f.LineTop(3) + 10));
  f.Release(PagePt(30, f.LineTop(3) + 10));
  EXPECT_FALSE(f.view.Dragging());
  EXPECT_EQ(f.Selection().SelStart(), (TextPos{0, 1, 2}));
  EXPECT_EQ(f.view.SelectedText().substr(0, 8), u"ne 001\r\n");
}

TEST_F(Selection, KeysMoveTheCaretAndShiftExtends) {
  ASSERT_TRUE(f.view.CaretShown());
  EXPECT_EQ(f.view.CaretRect().TopLeft(), PagePt(0, 0));
  f.Click(Qt::Key_Down);
  EXPECT_EQ(f.view.CaretRect().TopLeft(), PagePt(0, f.LineTop(1)));
  f.Click(Qt::Key_End);
  EXPECT_EQ(f.view.CaretRect().x, PagePx(BoundaryX(8)));
  f.Click(Qt::Key_Home);
  EXPECT_EQ(f.view.CaretRect().x, PagePx(0));
  f.Click(Qt::Key_Right);
  EXPECT_EQ(f.view.CaretRect().x, PagePx(BoundaryX(1)));
  EXPECT_FALSE(f.view.HasSelection());

  for (int i = 0; i < 3; ++i) f.Click(Qt::Key_Right, Qt::ShiftModifier);
  f.Click(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(f.view.SelectedText(), u"in");
  // Holding Shift itself works the same as the modifier.
  f.Key(QEvent::KeyPress, Qt::Key_Shift);
  f.Click(Qt::Key_Down);
  f.Key(QEvent::KeyRelease, Qt::Key_Shift);
  EXPECT_EQ(f.view.SelectedText(), u"ine 001\r\nLin");
  f.Click(Qt::Key_Up);
  EXPECT_FALSE(f.view.HasSelection()) << "a move without Shift drops the selection";
  EXPECT_EQ(f.view.CaretRect().y, PagePx(f.LineTop(1)));

  // The hand tool has no caret; the selection tool brings it back where it was.
  f.view.SetTool(kToolHand);
  EXPECT_FALSE(f.view.CaretShown());
  f.view.SetTool(kToolSelection);
  EXPECT_TRUE(f.view.CaretShown());
  EXPECT_EQ(f.view.CaretRect().y, PagePx(f.LineTop(1)));
}

// Down onto a line just below the window scrolls smoothly, onto one far below jumps; likewise Up.
TEST_F(Selection, CaretMovesKeepTheCaretInTheWindow) {
  const int k = 30;
  const int b = 400 - f.LineHeightPixels();  // lowest top of a whole line box
  const struct {
    int key;
    int distance;  // how far outside its place the target line is
    bool smooth;
  } cases[] = {
      {Qt::Key_Down, 20, true}, {Qt::Key_Down, 99, true}, {Qt::Key_Down, 100, false}, {Qt::Key_Down, 150, false},
      {Qt::Key_Up, 20, true},   {Qt::Key_Up, 99, true},   {Qt::Key_Up, 100, false},   {Qt::Key_Up, 150, false},
  };
  for (const auto& c : cases) {
    const bool down = c.key == Qt::Key_Down;
    const int from = down ? k - 1 : k + 1;
    f.Selection().ClearSelection();
    f.Selection().SetCaret(TextPos{f.Layout().Lines()[from].page, from, 0});
    const int docTop = f.LineTop(k) + f.Viewport().ScrollY();
    const int place = down ? b : 0;
    f.Viewport().SetScrollY(docTop - (down ? place + c.distance : place - c.distance));
    ASSERT_EQ(f.LineTop(k), down ? place + c.distance : -c.distance);
    const int before = f.Viewport().ScrollY();
    f.Click(c.key);
    if (c.smooth) {
      EXPECT_EQ(f.Viewport().ScrollY(), before) << c.key << " " << c.distance;
      EXPECT_EQ(f.view.PendingScroll(), down ? -c.distance : c.distance) << c.distance;
      f.SmoothSteps();
    } else {
      EXPECT_EQ(f.view.PendingScroll(), 0) << c.key << " " << c.distance;
    }
    EXPECT_EQ(f.LineTop(k), place) << c.key << " " << c.distance;
    EXPECT_EQ(f.view.CaretRect().y, PagePx(place)) << c.key << " " << c.distance;
  }
}

TEST_F(Selection, CaretSidewaysComesJustInsideTheWindow) {
  f.SetClientSize(60, 400);  // narrower than a line of "Line 000"
  f.Click(Qt::Key_End);
  EXPECT_EQ(f.Viewport().ScrollX(), BoundaryX(8) - (60 - 3));
  EXPECT_EQ(f.view.CaretRect().x, PagePx(60 - 3));
  EXPECT_EQ(f.view.HorizontalBar()->value(), f.Viewport().ScrollX());
  f.Click(Qt::Key_Home);
  EXPECT_EQ(f.Viewport().ScrollX(), 0);
}

TEST(ReaderViewCaret, AsTallAsALineAndAPixelWideForEachStarted16) {
  const struct {
    int fontSize;
    int height;
    int width;
  } cases[] = {{12, 14, 1}, {14, 16, 1}, {15, 17, 2}, {20, 23, 2}, {27, 31, 2}, {28, 33, 3}, {41, 48, 3}, {42, 49, 4}};
  for (const auto& c : cases) {
    ViewFixture f(400, 300, ViewTheme(400, 300, c.fontSize), NumberedLines(5));
    f.view.SetTool(kToolSelection);
    ASSERT_TRUE(f.view.CaretShown());
    EXPECT_EQ(f.view.CaretRect(), PageRectOf(0, 0, c.width, c.height)) << c.fontSize;
  }
}

}  // namespace
}  // namespace folivra::testing
