// The reader view inside the main frame: opening a file, the commands that act on the view, copying the
// selection to the clipboard, and a file that cannot be opened.

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>

#include <algorithm>

#include "ViewTestSupport.h"
#include "ui/app/CMainFrame.h"
#include "ui/common/AppEvents.h"
#include "ui/common/MessageBox.h"
#include "ui/convert/CDlgConvert.h"
#include "convert/ConvertWorker.h"
#include "ui/widgets/CEditBrowser.h"
#include "graphics/RvBmp.h"
#include "graphics/RvRaster.h"
#include "platform/SettingsStore.h"

namespace folivra::testing {
namespace {

// Members are built in this order and destroyed in reverse, so settings and view exist before the
// frame that takes them, and the folder and settings outlive it. The view is a raw pointer handed
// to the frame; the fixture does not delete it.
struct InFrame : ::testing::Test {
  QTemporaryDir dir;
  MemorySettingsStore settings;
  CChildView* view = new CChildView;
  CMainFrame frame{settings, view};

  // The file is flushed and closed by QFile's destructor on return, before the caller can open the
  // path. The check is an EXPECT because ASSERT macros need a function returning void.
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

  ASSERT_TRUE(
      frame.OpenDocumentFile(WriteText("book.txt", QByteArray("First paragraph here.\nSecond one.\n").repeated(40))));
  ASSERT_TRUE(view->HasDocument());
  for (int id : {kCmdHandle, kCmdSelection, kCmdPageUp, kCmdPageDown, kCmdAutoScroll, kCmdNextImage}) {
    EXPECT_TRUE(frame.QueryCommand(id).enabled) << id;
  }
  // The hand tool is the one active when a book opens; choosing the selection tool below must
  // uncheck it.
  EXPECT_TRUE(frame.QueryCommand(kCmdHandle).checked);

  ASSERT_TRUE(frame.Dispatch(kCmdSelection));
  EXPECT_EQ(view->Tool(), kToolSelection);
  EXPECT_TRUE(frame.CommandAction(kCmdSelection)->isChecked());
  EXPECT_FALSE(frame.CommandAction(kCmdHandle)->isChecked());

  ASSERT_TRUE(frame.Dispatch(kCmdPageDown));
  // The command queues the scroll rather than jumping: four fifths of the window height, negative
  // for moving down. The product comes before the division, so a height of 503 gives -2012 / 5 =
  // -402.
  EXPECT_EQ(view->PendingScroll(), -4 * view->ClientSize().height() / 5);

  // One command both starts and stops the scrolling, and its check mark must follow the timer each
  // time.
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

// The convert dialog is not modal: while it writes the pages the reader scrolls, takes another theme and the
// dialog is closed; the files are those a conversion alone writes of the book as it was shown at "Convert".
TEST_F(InFrame, ConvertingGoesOnWhileTheReaderScrollsAndChangesTheme) {
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(WriteText(
      "long.txt",
      QByteArray("A paragraph that goes on long enough to fill a line or two of the page.\n").repeated(1500))));
  // Held by value until the end, so the reference run and the later renderer comparison use the
  // book as it looked before the theme changed.
  const PageSnapshot shown = frame.ConvertSnapshot();
  ASSERT_TRUE(shown);
  // A short book could be written out before the steps below get their turn.
  ASSERT_GE(shown.layout->Pages().size(), 40u);

  // The reference run calls ConvertPages directly. Its prefix must equal the one typed in the
  // dialog, because file names are compared as well as contents.
  ConvertOptions alone;
  alone.folder = dir.filePath("alone").toStdString();
  alone.prefix = "p";
  ASSERT_TRUE(QDir().mkpath(dir.filePath("alone")));
  const std::atomic<bool> never{false};
  ASSERT_EQ(ConvertPages(shown, alone, {}, never).outcome, ConvertOutcome::Finished);

  ASSERT_TRUE(frame.Dispatch(kCmdConvert));
  CDlgConvert* dlg = frame.ConvertDialog();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_FALSE(dlg->isModal());
  dlg->PrefixBox()->setText(QStringLiteral("p"));
  dlg->FolderBox()->setText(dir.filePath("dialog"));
  ASSERT_TRUE(QDir().mkpath(dir.filePath("dialog")));
  // The spy is connected before the click so that the end of the run cannot slip by unrecorded.
  QSignalSpy ended(dlg, &CDlgConvert::runEnded);
  ScopedMessageCapture capture;
  dlg->ConvertButton()->click();
  ASSERT_TRUE(dlg->Running());

  // The reader goes on meanwhile; the close box only hides the dialog.
  ASSERT_TRUE(frame.Dispatch(kCmdNextImage));
  ASSERT_TRUE(frame.Dispatch(kCmdPageDown));
  // Picks whichever of the first two themes is not selected, so the call is a real change.
  ASSERT_TRUE(frame.SelectTheme(frame.Session().Themes().selected == 0 ? 1 : 0));
  EXPECT_NE(frame.ConvertSnapshot().renderer, shown.renderer) << "the reader shows the new theme";
  dlg->close();
  EXPECT_FALSE(dlg->isVisible());

  // The wait runs the event loop and succeeds on a signal that arrives while it waits, so the run
  // must still be going when this line is reached.
  ASSERT_TRUE(ended.wait(60000));
  EXPECT_TRUE(capture.Messages().empty()) << "a hidden dialog's end goes to the status bar";
  EXPECT_EQ(frame.statusBar()->currentMessage(), QStringLiteral("Conversion finished."));
  const QStringList files = QDir(dir.filePath("alone")).entryList(QDir::Files, QDir::Name);
  // Both listings are sorted by name. Requiring them to be equal first means a missing or extra
  // page stops the test before the byte comparison.
  ASSERT_EQ(QDir(dir.filePath("dialog")).entryList(QDir::Files, QDir::Name), files);
  for (const QString& name : files) {
    QFile a(dir.filePath("alone/" + name));
    QFile b(dir.filePath("dialog/" + name));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_TRUE(a.readAll() == b.readAll()) << name.toStdString();
  }
  // Asked for again, the same dialog comes back.
  ASSERT_TRUE(frame.Dispatch(kCmdConvert));
  EXPECT_EQ(frame.ConvertDialog(), dlg);
  EXPECT_TRUE(dlg->isVisible());
}

TEST_F(InFrame, CopyPutsTheSelectionOnTheClipboard) {
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(WriteText("two.txt", "First paragraph here.\nSecond one.\n")));
  frame.Dispatch(kCmdSelection);
  EXPECT_FALSE(frame.CommandAction(kCmdCopy)->isEnabled()) << "nothing selected";

  // A known text is put there first, so a copy that does nothing cannot pass on what the clipboard
  // held earlier.
  QApplication::clipboard()->setText(QStringLiteral("before"));
  // From the start of the book, Shift+Down extends the selection to the second line and Shift+End
  // to that line's end, so both paragraphs are taken without the final line break. The events go
  // straight to the view, whichever widget has the focus.
  for (int key : {Qt::Key_Down, Qt::Key_End}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::ShiftModifier);
    QApplication::sendEvent(view, &press);
  }
  EXPECT_TRUE(frame.CommandAction(kCmdCopy)->isEnabled()) << "the view told the frame";
  ASSERT_TRUE(frame.Dispatch(kCmdCopy));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("First paragraph here.\nSecond one."))
      << "lines end in a line feed alone, as on every Linux desktop";
}

TEST_F(InFrame, AFileThatCannotBeOpenedLeavesTheBookShown) {
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(WriteText("good.txt", "Some text.\n")));
  // QImage compares pixels, so this picture shows whether the failed open disturbed the page. It
  // covers the client area alone.
  const QImage before = view->grab(QRect(QPoint(0, 0), view->ClientSize())).toImage();
  const QString title = frame.windowTitle();
  // Started after the good file was opened, so the single message expected below belongs to the
  // missing one.
  ScopedMessageCapture capture;
  EXPECT_FALSE(frame.OpenDocumentFile(dir.filePath(QStringLiteral("missing.txt"))));
  ASSERT_EQ(capture.Messages().size(), 1u);
  EXPECT_TRUE(view->HasDocument());
  EXPECT_EQ(frame.windowTitle(), title);
  EXPECT_EQ(view->grab(QRect(QPoint(0, 0), view->ClientSize())).toImage(), before) << "the same page, unchanged";
}

}  // namespace
}  // namespace folivra::testing

namespace folivra::testing {
namespace {

TEST_F(InFrame, ABookOpensAtTheReadingPositionItKeeps) {
  frame.show();
  QByteArray text;
  for (int i = 0; i < 400; ++i)
    text += QByteArray("Line ") + QByteArray::number(1000 + i) + "\n";  // 9 characters a line
  const QString path = WriteText("kept.txt", text);

  // What the bookmark pane posts when a book is opened.
  QCoreApplication::postEvent(&frame, new OpenBookEvent(path, 9 * 150));
  // Delivers the posted event at once, so the book is open when this returns. The event is made
  // with new because postEvent takes ownership of it.
  QCoreApplication::sendPostedEvents(&frame);
  ASSERT_TRUE(view->HasDocument());
  EXPECT_GT(view->TopPage(), 0);
  EXPECT_EQ(view->ReadingPosition(), 9 * 150);
  // What the window paints comes from its cache: every slot must hold its own page, not the one shown before.
  const PageViewport& viewport = view->Viewport();
  const PageSnapshot& shown = view->Snapshot();
  ASSERT_GT(viewport.PageCacheCount(), 0);
  // Slot n must hold page TopPage() + n. Each of those pages is drawn afresh with the same
  // renderer and layout, then compared with the cached bitmap over its whole block.
  for (int32_t slot = 0; slot < viewport.PageCacheCount(); ++slot) {
    const Theme& t = shown.renderer->AppliedTheme();
    CRvBmp32 fresh(t.m_pageWidth, t.m_pageHeight);
    RvRaster raster;
    // The page is cleared before it is drawn, since the new bitmap needs its background before the
    // text goes on it.
    shown.renderer->ClearPage(fresh);
    shown.renderer->RenderPage(*shown.layout, viewport.TopPage() + slot, raster, fresh);
    const CRvBmp32& cached = *viewport.CachedPage(slot);
    EXPECT_TRUE(std::equal(cached.m_data, cached.m_data + cached.BlockSize(), fresh.m_data)) << "slot " << slot;
  }

  // The same book again, now with position 0: the position in the event must win over the place
  // where the reader was.
  QCoreApplication::postEvent(&frame, new OpenBookEvent(path, 0));
  QCoreApplication::sendPostedEvents(&frame);
  EXPECT_EQ(view->TopPage(), 0);
  EXPECT_EQ(view->ReadingPosition(), 0);
}

}  // namespace
}  // namespace folivra::testing
