/*
 * Checks the toolbar's layout, a list of command ids in which 0 stands for a separator, from the
 * standard buttons through storage to editing in the customize dialog. Storage is tested by
 * building a new frame over the same settings, and the dialog by a timer callback that operates it
 * while the command that opened it is still running.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QToolBar>

#include "FakeReaderView.h"
#include "ui/app/CDlgCustomize.h"
#include "ui/app/CMainFrame.h"
#include "ui/app/Commands.h"
#include "ui/common/CommandIds.h"

namespace folivra {
namespace {

// The standard layout as a vector, the type ToolbarLayout() is compared with.
std::vector<int> Standard() { return {ToolbarCommands().begin(), ToolbarCommands().end()}; }

TEST(Toolbar, StartsWithTheStandardButtons) {
  MemorySettingsStore settings;
  CMainFrame frame(settings, new FakeReaderView);
  EXPECT_EQ(frame.ToolBar()->objectName(), "129");
  EXPECT_EQ(frame.ToolbarLayout(), Standard());
  // Every command of the program's own that has a prompt is on it.
  for (int id : {kCmdOpen, kCmdConvert, kCmdNextImage, kCmdPreviousImage, kCmdHandle, kCmdSelection, kCmdPageUp,
                 kCmdPageDown, kCmdAutoScroll, kCmdAddBookmark}) {
    EXPECT_NE(std::find(Standard().begin(), Standard().end(), id), Standard().end()) << id;
  }
}

TEST(Toolbar, ACustomisedLayoutIsKeptAndBadOnesAreIgnored) {
  MemorySettingsStore settings;
  {
    CMainFrame frame(settings, new FakeReaderView);
    // Save has no icon and 4242 is no command: both are left out.
    frame.SetToolbarLayout({kCmdAbout, 0, kCmdSave, kCmdOpen, 4242, kCmdCut});
    EXPECT_EQ(frame.ToolbarLayout(), (std::vector<int>{kCmdAbout, 0, kCmdOpen, kCmdCut}));
  }
  // The layout is stored as decimal ids joined by commas, after the unusable ones were dropped:
  // About, a separator, Open, Cut.
  EXPECT_EQ(settings.ReadString("Workspace", "ToolbarButtons"), u"57664,0,57601,57635");
  {
    CMainFrame frame(settings, new FakeReaderView);
    EXPECT_EQ(frame.ToolbarLayout(), (std::vector<int>{kCmdAbout, 0, kCmdOpen, kCmdCut}));
  }
  // One unreadable entry rejects the whole stored text: the first string starts with the valid id
  // of Open, yet the standard layout comes back rather than a toolbar with Open alone.
  for (const char16_t* garbage : {u"57601,open", u"@ByteArray(x)"}) {
    settings.WriteString("Workspace", "ToolbarButtons", garbage);
    CMainFrame frame(settings, new FakeReaderView);
    EXPECT_EQ(frame.ToolbarLayout(), Standard());
  }
}

TEST(Toolbar, TheCustomizeCommandEditsTheLayout) {
  MemorySettingsStore settings;
  CMainFrame frame(settings, new FakeReaderView);
  EXPECT_TRUE(frame.CommandAction(kCmdCustomize)->isEnabled());

  bool seen = false;
  // Set before Dispatch because the dialog is modal: Dispatch doesn't return until it closes, and
  // the timer fires inside its event loop.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<CDlgCustomize*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    // A failed ASSERT in here leaves only the lambda, so the outer test needs this flag to know
    // that the steps ran.
    seen = true;
    EXPECT_EQ(dlg->Commands()->count(), static_cast<int>(frame.ToolbarCandidates().size()));
    dlg->Buttons()->clear();
    dlg->Commands()->setCurrentRow(0);  // Open, the first menu command with an icon
    dlg->AddSelected();
    dlg->AddSeparator();
    dlg->Commands()->setCurrentRow(dlg->Commands()->count() - 1);
    dlg->AddSelected();
    // The entry just added is the selected one. The list goes from Open, separator, last to Open,
    // last, separator, and with the second move to last, Open, separator.
    dlg->MoveSelected(-1);
    dlg->MoveSelected(-1);
    dlg->MoveSelected(-5);  // already at the top: stays
    dlg->accept();
  });
  EXPECT_TRUE(frame.Dispatch(kCmdCustomize));
  ASSERT_TRUE(seen);
  const int last = frame.ToolbarCandidates().back();
  EXPECT_EQ(frame.ToolbarLayout(), (std::vector<int>{last, kCmdOpen, 0}));

  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<CDlgCustomize*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    // The reset changes only the dialog's list; rejecting afterwards must leave the frame's layout
    // as it was.
    dlg->ResetLayout();
    dlg->reject();
  });
  frame.Dispatch(kCmdCustomize);
  EXPECT_EQ(frame.ToolbarLayout(), (std::vector<int>{last, kCmdOpen, 0})) << "cancel changes nothing";
}

}  // namespace
}  // namespace folivra
