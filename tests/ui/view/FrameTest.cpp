// The reader view inside the main frame: opening a file, the commands that act on the view, copying the
// selection to the clipboard, and a file that cannot be opened.

#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include "ViewTestSupport.h"
#include "app/CMainFrame.h"
#include "common/AppEvents.h"
#include "common/MessageBox.h"
#include "graphics/RvBmp.h"
#include "graphics/RvRaster.h"
#include "platform/SettingsStore.h"

namespace folivra::testing {
namespace {

struct InFrame : ::testing::Test {
  QTemporaryDir dir;
  MemorySettingsStore settings;
  CChildView* view = new CChildView;
  CMainFrame frame{settings, view};

  QString WriteText(const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
};

TEST_F(InFrame, CommandsActOnTheOpenDocument) {
  frame.show();
  EXPECT_FALSE(frame.QueryCommand(kCmdHandle).enabled);
  EXPECT_FALSE(frame.QueryCommand(kCmdPageDown).enabled);
  EXPECT_EQ(view->ContextMenu(), frame.ReaderContextMenu());

  ASSERT_TRUE(frame.OpenDocumentFile(WriteText("book.txt", QByteArray("First paragraph here.\nSecond one.\n").repeated(40))));
  ASSERT_TRUE(view->HasDocument());
  for (int id : {kCmdHandle, kCmdSelection, kCmdPageUp, kCmdPageDown, kCmdAutoScroll, kCmdNextImage}) {
    EXPECT_TRUE(frame.QueryCommand(id).enabled) << id;
  }
  EXPECT_TRUE(frame.QueryCommand(kCmdHandle).checked);

  ASSERT_TRUE(frame.Dispatch(kCmdSelection));
  EXPECT_EQ(view->Tool(), kToolSelection);
  EXPECT_TRUE(frame.CommandAction(kCmdSelection)->isChecked());
  EXPECT_FALSE(frame.CommandAction(kCmdHandle)->isChecked());

  ASSERT_TRUE(frame.Dispatch(kCmdPageDown));
  EXPECT_EQ(view->PendingScroll(), -4 * view->ClientSize().height() / 5);

  ASSERT_TRUE(frame.Dispatch(kCmdAutoScroll));
  EXPECT_TRUE(view->IsTimerRunning(ViewTimer::AutoScroll));
  EXPECT_TRUE(frame.CommandAction(kCmdAutoScroll)->isChecked());
  ASSERT_TRUE(frame.Dispatch(kCmdAutoScroll));
  EXPECT_FALSE(view->IsTimerRunning(ViewTimer::AutoScroll));
  EXPECT_FALSE(frame.CommandAction(kCmdAutoScroll)->isChecked());

  ASSERT_TRUE(frame.Dispatch(kCmdNextImage));
  EXPECT_EQ(view->TopPage(), 1);
  ASSERT_TRUE(frame.Dispatch(kCmdPreviousImage));
  EXPECT_EQ(view->TopPage(), 0);
}

TEST_F(InFrame, CopyPutsTheSelectionOnTheClipboard) {
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(WriteText("two.txt", "First paragraph here.\nSecond one.\n")));
  frame.Dispatch(kCmdSelection);
  EXPECT_FALSE(frame.CommandAction(kCmdCopy)->isEnabled()) << "nothing selected";

  QApplication::clipboard()->setText(QStringLiteral("before"));
  for (int key : {Qt::Key_Down, Qt::Key_End}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::ShiftModifier);
    QApplication::sendEvent(view, &press);
  }
  EXPECT_TRUE(frame.CommandAction(kCmdCopy)->isEnabled()) << "the view told the frame";
  ASSERT_TRUE(frame.Dispatch(kCmdCopy));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("First paragraph here.\nSecond one."))
      << "lines end in a line feed alone, as on every Linux desktop";
}

TEST_F(InFrame, AFileThatCannotBeOpenedLeavesNoDocument) {
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(WriteText("good.txt", "Some text.\n")));
  ScopedMessageCapture capture;
  EXPECT_FALSE(frame.OpenDocumentFile(dir.filePath(QStringLiteral("missing.txt"))));
  ASSERT_EQ(capture.Messages().size(), 1u);
  EXPECT_FALSE(view->HasDocument());
  EXPECT_FALSE(frame.QueryCommand(kCmdPageDown).enabled);
  const QImage shot = view->grab(QRect(QPoint(0, 0), view->ClientSize())).toImage();
  EXPECT_EQ(shot.pixel(shot.width() / 2, shot.height() / 2) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
}  // namespace folivra::testing

namespace folivra::testing {
namespace {

TEST_F(InFrame, ABookOpensAtTheReadingPositionItKeeps) {
  frame.show();
  QByteArray text;
  for (int i = 0; i < 400; ++i) text += QByteArray("Line ") + QByteArray::number(1000 + i) + "\n";  // 9 characters a line
  const QString path = WriteText("kept.txt", text);

  // What the bookmark pane posts when a book is opened.
  QCoreApplication::postEvent(&frame, new OpenBookEvent(path, 9 * 150));
  QCoreApplication::sendPostedEvents(&frame);
  ASSERT_TRUE(view->HasDocument());
  EXPECT_GT(view->TopPage(), 0);
  EXPECT_EQ(view->ReadingPosition(), 9 * 150);
  // What the window paints comes from its cache: every slot must hold its own page, not the one shown before.
  const ReaderEngine& engine = view->Engine();
  ASSERT_GT(engine.PageCacheCount(), 0);
  for (int32_t slot = 0; slot < engine.PageCacheCount(); ++slot) {
    const Theme& t = *engine.AppliedTheme();
    CRvBmp32 fresh(t.m_pageWidth, t.m_pageHeight);
    RvRaster raster;
    engine.ClearPage(fresh);
    engine.RenderPage(engine.TopPage() + slot, raster, fresh);
    const CRvBmp32& cached = *engine.CachedPage(slot);
    EXPECT_TRUE(std::equal(cached.m_data, cached.m_data + cached.BlockSize(), fresh.m_data)) << "slot " << slot;
  }

  QCoreApplication::postEvent(&frame, new OpenBookEvent(path, 0));
  QCoreApplication::sendPostedEvents(&frame);
  EXPECT_EQ(view->TopPage(), 0);
  EXPECT_EQ(view->ReadingPosition(), 0);
}

}  // namespace
}  // namespace folivra::testing
