// The reading window's commands in the frame: the zoom steps and their keys, the zoom kept for the next start,
// full screen with F11 and Esc, and Ctrl+Q.

#include <QDockWidget>
#include <QMenuBar>
#include <QTest>

#include "ViewTestSupport.h"
#include "ui/app/CMainFrame.h"
#include "ui/app/WindowCommands.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

namespace folivra::testing {
namespace {

TEST(WindowCommands, ZoomStepsFromTheZoomInForce) {
  const struct {
    double zoom;
    bool in;
    int next;
  } cases[] = {
      {1.0, true, 110},  {1.0, false, 90},  {1.25, true, 150}, {1.2, true, 125},  {1.2, false, 110},
      {0.25, false, 25}, {8.0, true, 800}, {1.104, true, 125}, {0.999, true, 110}, {0.3, false, 25},
  };
  for (const auto& c : cases) EXPECT_EQ(NextZoomStep(c.zoom, c.in), c.next) << c.zoom << (c.in ? " in" : " out");
}

TEST(WindowCommands, ZoomKeysAndTheZoomKeptForTheNextWindow) {
  MemorySettingsStore settings;
  {
    CChildView* view = new CChildView;
    CMainFrame frame(settings, view);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(view->ZoomPercent(), 110);
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(view->ZoomPercent(), 90);
    QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(view->ZoomPercent(), 100);
    EXPECT_FALSE(frame.QueryCommand(kCmdZoomActual).enabled) << "already at the page's own size";
    ASSERT_TRUE(frame.Dispatch(kCmdZoomIn));
    ASSERT_TRUE(frame.Dispatch(kCmdZoomIn));
    ASSERT_TRUE(frame.Dispatch(kCmdZoomFitWidth));
    EXPECT_TRUE(view->FitWidth());
    EXPECT_TRUE(frame.QueryCommand(kCmdZoomFitWidth).checked);
  }
  EXPECT_EQ(settings.ReadInt(keys::kWorkspaceSection, keys::kViewZoom), 125u);
  EXPECT_EQ(settings.ReadInt(keys::kWorkspaceSection, keys::kViewFitWidth), 1u);
  CChildView* view = new CChildView;
  CMainFrame frame(settings, view);
  EXPECT_EQ(view->ZoomPercent(), 125);
  EXPECT_TRUE(view->FitWidth());
}

TEST(WindowCommands, FullScreenWithF11AndEscLeavesIt) {
  MemorySettingsStore settings;
  CChildView* view = new CChildView;
  CMainFrame frame(settings, view);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  view->setFocus();
  EXPECT_FALSE(frame.QueryCommand(kCmdLeaveFullScreen).enabled) << "Esc is the view's outside full screen";
  QTest::keyClick(view, Qt::Key_F11);
  EXPECT_TRUE(frame.isFullScreen());
  EXPECT_TRUE(frame.QueryCommand(kCmdFullScreen).checked);
  EXPECT_FALSE(frame.menuBar()->isVisible());
  EXPECT_FALSE(frame.BookmarkDock()->isVisible()) << "only the pages";
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_FALSE(frame.isFullScreen());
  EXPECT_TRUE(frame.menuBar()->isVisible());
  EXPECT_TRUE(frame.BookmarkDock()->isVisible()) << "the panes come back";
  QTest::keyClick(view, Qt::Key_F11);
  QTest::keyClick(view, Qt::Key_F11);
  EXPECT_FALSE(frame.isFullScreen());

  QTest::keyClick(view, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(frame.isVisible()) << "Ctrl+Q quits";
}

}  // namespace
}  // namespace folivra::testing
