// The reading window's commands in the frame: the zoom steps and their keys, the zoom kept for the next start,
// full screen with F11 and Esc, and Ctrl+Q.

#include <QDockWidget>
#include <QFile>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "ViewTestSupport.h"
#include "ui/app/CMainFrame.h"
#include "ui/app/WindowCommands.h"
#include "ui/bookmarks/CFileView.h"
#include "ui/bookmarks/CViewTree.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "fonts/FontCatalogue.h"
#include "themes/ThemeList.h"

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
    // From 100 the two steps in give 110 and then 125. Fit width comes last and leaves that
    // percentage alone, which is why the settings hold 125 further down.
    ASSERT_TRUE(frame.Dispatch(kCmdZoomIn));
    ASSERT_TRUE(frame.Dispatch(kCmdZoomIn));
    ASSERT_TRUE(frame.Dispatch(kCmdZoomFitWidth));
    EXPECT_TRUE(view->FitWidth());
    EXPECT_TRUE(frame.QueryCommand(kCmdZoomFitWidth).checked);
  }
  // The block has ended, so the first frame is gone before the settings are read. Percentage and
  // fit width are kept under separate keys, and the second window takes over both: ZoomPercent
  // still answers 125 with fit width on.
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
  EXPECT_FALSE(frame.statusBar()->isVisible());
  EXPECT_FALSE(frame.BookmarkDock()->isVisible()) << "only the pages";
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_FALSE(frame.isFullScreen());
  EXPECT_TRUE(frame.menuBar()->isVisible());
  EXPECT_TRUE(frame.statusBar()->isVisible());
  EXPECT_TRUE(frame.BookmarkDock()->isVisible()) << "the panes come back";
  QTest::keyClick(view, Qt::Key_F11);
  QTest::keyClick(view, Qt::Key_F11);
  EXPECT_FALSE(frame.isFullScreen());

  QTest::keyClick(view, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(frame.isVisible()) << "Ctrl+Q quits";
}

// A frame showing a book of numbered lines.
struct BookInFrame : ::testing::Test {
  QTemporaryDir dir;
  // Members are built in this order and destroyed in reverse. The frame takes the settings and the
  // view, so both have to be declared above it, and the settings and the book's folder outlive the
  // frame.
  MemorySettingsStore settings;
  CChildView* view = new CChildView;
  CMainFrame frame{settings, view};

  // This is SetUp and not a constructor because the ASSERT macros return from the function on
  // failure, and googletest then leaves out the test body.
  void SetUp() override {
    const QString path = dir.filePath(QStringLiteral("book.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 2000; ++i) file.write(QStringLiteral("Line %1 of a long book.\n").arg(i).toUtf8());
    file.close();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ASSERT_TRUE(frame.OpenDocumentFile(path));
    view->setFocus();
  }
};

TEST_F(BookInFrame, AutoScrollSpeedKeysAreKeptAndShown) {
  // Automatic scroll is still off here: the key changes and stores the speed without starting it.
  QTest::keyClick(view, Qt::Key_Plus);
  EXPECT_EQ(view->AutoScrollSpeed(), 35);
  EXPECT_EQ(settings.ReadInt(keys::kWorkspaceSection, keys::kAutoScrollSpeed), 35u);
  ASSERT_TRUE(frame.Dispatch(kCmdAutoScroll));
  EXPECT_EQ(frame.statusBar()->currentMessage(), QStringLiteral("Auto scroll: 35 pixels a second"));
  QTest::keyClick(view, Qt::Key_Minus);
  QTest::keyClick(view, Qt::Key_Minus);
  EXPECT_EQ(frame.statusBar()->currentMessage(), QStringLiteral("Auto scroll: 20 pixels a second"));
  QTest::keyClick(view, Qt::Key_P);
  EXPECT_TRUE(view->AutoScrollPaused());
  EXPECT_EQ(frame.statusBar()->currentMessage(), QStringLiteral("Auto scroll paused"));
  QTest::keyClick(view, Qt::Key_P);
  EXPECT_FALSE(view->AutoScrollPaused());
  ASSERT_TRUE(frame.Dispatch(kCmdAutoScroll));
  EXPECT_EQ(frame.statusBar()->currentMessage(), QString());

  // The fixture's frame is still open, so the 20 read by this second window was stored when the
  // key was pressed and not on closing.
  CChildView* next = new CChildView;
  CMainFrame again(settings, next);
  EXPECT_EQ(next->AutoScrollSpeed(), 20);
}

TEST_F(BookInFrame, TextSizeKeysChangeTheThemeAndKeepThePlace) {
  view->GoToPage(20);
  const int32_t position = view->ReadingPosition();
  const int size = frame.Themes().Selected()->m_fontSize;
  const int pages = view->PageCount();
  QTest::keyClick(view, Qt::Key_BracketRight, Qt::ControlModifier);
  EXPECT_EQ(frame.Themes().Selected()->m_fontSize, size + kTextSizeStep);
  EXPECT_GT(view->PageCount(), pages) << "larger text takes more pages";
  // Larger text breaks the lines elsewhere, so the line now holding the old place may begin before
  // it, but not after it. A position of 1000 may thus become anything from 801 to 1000.
  EXPECT_LE(view->ReadingPosition(), position);
  EXPECT_GT(view->ReadingPosition(), position - 200) << "the same place, at the start of its line";
  // Saved with the theme list.
  ThemeList stored;
  // Loading into a fresh list while the frame is open shows that the key itself saved the theme.
  ASSERT_GT(LoadThemes(stored, settings, TheFontCatalogue()), 0);
  EXPECT_EQ(stored.Selected()->m_fontSize, size + kTextSizeStep);
  QTest::keyClick(view, Qt::Key_BracketLeft, Qt::ControlModifier);
  EXPECT_EQ(frame.Themes().Selected()->m_fontSize, size);
  EXPECT_EQ(view->PageCount(), pages);
}

TEST_F(BookInFrame, CtrlZTakesBackTheLastBookmarkEdit) {
  CViewTree& tree = *frame.FileView()->Tree();
  EXPECT_FALSE(frame.QueryCommand(kCmdUndo).enabled) << "nothing edited yet";
  ASSERT_NE(tree.NewFolder(tree.topLevelItem(0), QStringLiteral("later")), nullptr);
  const int children = tree.topLevelItem(0)->childCount();
  // The folder was made on the tree itself and not through a frame command, so the frame is told
  // to look at its commands again.
  frame.updateCommands();
  EXPECT_TRUE(frame.QueryCommand(kCmdUndo).enabled);
  // The key goes to the view, not to the tree, and the tree's edit is still taken back.
  QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(tree.topLevelItem(0)->childCount(), children - 1);
  EXPECT_FALSE(frame.QueryCommand(kCmdUndo).enabled);
}

}  // namespace
}  // namespace folivra::testing
