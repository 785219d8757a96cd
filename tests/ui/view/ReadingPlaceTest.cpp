// The reader keeps its place in every book: closing a book or the window keeps it, opening the book again
// (from any frame over the same settings) returns to it, and a start without a file reopens the book read last.

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QStatusBar>
#include <QTemporaryDir>

#include <memory>

#include "ViewTestSupport.h"
#include "ui/app/CMainFrame.h"
#include "ui/app/FrameChrome.h"
#include "ui/app/GoToPage.h"
#include "ui/common/MessageBox.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

namespace folivra::testing {
namespace {

// Runs real main frames over temporary text files and one in-memory settings store, and checks
// what survives from one frame to the next. A test writes its books, opens and scrolls them in one
// frame, then builds another over the same store and looks at the book, page or recent list it
// comes up with. The store is the only thing the frames share, so whatever a later frame knows
// must have been written there first. Other tests check page and percentage input, the title and
// status bar, and files dropped on the window.
struct ReadingPlace : ::testing::Test {
  QTemporaryDir dir;
  MemorySettingsStore settings;

  // Numbering from 1000 keeps the number four digits wide, so the lines of one book are equally
  // long. The local QFile closes when it goes out of scope, so the text is on disk before a caller
  // opens the path.
  QString WriteBook(const char* name, int lines) {
    QByteArray text;
    for (int i = 0; i < lines; ++i) text += QByteArray(name) + " line " + QByteArray::number(1000 + i) + "\n";
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
  }

  // A frame over the shared settings, as a new start of the program.
  struct Start {
    // Declared before the frame because members are initialised in that order and the frame's
    // constructor is given this pointer.
    CChildView* view = new CChildView;
    std::unique_ptr<CMainFrame> frame;
    explicit Start(SettingsStore& settings) : frame(std::make_unique<CMainFrame>(settings, view)) { frame->show(); }
  };
};

TEST_F(ReadingPlace, ClosingKeepsThePlaceAndAStartWithoutAFileReturnsToIt) {
  const QString a = WriteBook("a.txt", 600);
  const QString b = WriteBook("b.txt", 600);
  int32_t placeA = 0;
  {
    Start run(settings);
    ASSERT_TRUE(run.frame->OpenDocumentFile(a));
    run.view->GoToPage(7);
    placeA = run.view->ReadingPosition();
    ASSERT_GT(placeA, 0);
    // Another book: a's place is kept on the way.
    ASSERT_TRUE(run.frame->OpenDocumentFile(b));
    // The first book stood at page index 7 a moment ago, so index 0 shows that places are kept per
    // book.
    EXPECT_EQ(run.view->TopPage(), 0) << "a book never read starts at its beginning";
    ASSERT_TRUE(run.frame->OpenDocumentFile(a));
    EXPECT_EQ(run.view->ReadingPosition(), placeA);
    // A different page from the 7 kept on the way to the other book, so the later checks can tell
    // the place kept at closing from that older one.
    run.view->GoToPage(9);
    placeA = run.view->ReadingPosition();
    run.frame->close();
  }
  EXPECT_TRUE(settings.Contains(keys::kReadingSection, keys::kReadingPositions));

  Start again(settings);
  // The argument is only the book for a first start; passing b while a was read last shows that
  // the remembered book wins.
  again.frame->OpenLastBook(b);
  ASSERT_TRUE(again.view->HasDocument());
  EXPECT_EQ(again.frame->Document().path, a.toStdU16String());
  EXPECT_EQ(again.view->TopPage(), 9);
  EXPECT_EQ(again.view->ReadingPosition(), placeA);

  // While reading, the place is written every few seconds (here by hand), before any close.
  again.view->GoToPage(3);
  again.frame->KeepReadingPlace();
  // The previous frame is still open here, so page 3 can only have come from the explicit call
  // above.
  Start third(settings);
  third.frame->OpenDocumentFile(a);
  EXPECT_EQ(third.view->TopPage(), 3);
}

TEST_F(ReadingPlace, TheFirstBookOnlyWhenNothingWasReadAndAMissingLastBookIsNoError) {
  const QString sample = WriteBook("sample.txt", 50);
  const QString gone = WriteBook("gone.txt", 50);
  {
    Start first(settings);
    first.frame->OpenLastBook(sample);
    EXPECT_EQ(first.frame->Document().path, sample.toStdU16String());
    // Opened last, so this becomes the book the next start looks for. It is removed only after the
    // frame has closed.
    ASSERT_TRUE(first.frame->OpenDocumentFile(gone));
    first.frame->close();
  }
  ASSERT_TRUE(QFile::remove(gone));
  ScopedMessageCapture capture;
  Start next(settings);
  next.frame->OpenLastBook(sample);
  // The sample passed as first book is not opened in place of the missing one, because something
  // has been read before.
  EXPECT_FALSE(next.view->HasDocument());
  EXPECT_TRUE(capture.Messages().empty());
  EXPECT_TRUE(next.frame->statusBar()->currentMessage().contains(gone))
      << next.frame->statusBar()->currentMessage().toStdString();
}

// Separators become "-" so that a comparison covers their position too.
QStringList MenuTexts(QMenu* menu) {
  QStringList texts;
  for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return texts;
}

TEST_F(ReadingPlace, OpenRecentListsTheLastTenNewestFirstDropsMissingOnesAndClears) {
  QStringList books;
  for (int i = 0; i < 12; ++i) books << WriteBook(qPrintable(QStringLiteral("r%1.txt").arg(i)), 5);
  Start run(settings);
  for (const QString& book : books) ASSERT_TRUE(run.frame->OpenDocumentFile(book));
  ASSERT_TRUE(run.frame->OpenDocumentFile(books[4]));  // opened again: first
  QMenu* menu = run.frame->Chrome().RecentMenu();
  QStringList expected;
  int n = 1;
  // Opening 0 to 11 and then 4 again moves 4 to the front without a second entry, and ten places
  // leave out 0 and 1. The shortcut digits run from 1 to 9, and the tenth item gets 10 % 10 = 0.
  for (const int i : {4, 11, 10, 9, 8, 7, 6, 5, 3, 2}) expected << QStringLiteral("&%1 %2").arg(n++ % 10).arg(books[i]);
  expected << QStringLiteral("-") << QStringLiteral("Clear");
  EXPECT_EQ(MenuTexts(menu), expected);

  // Choosing an item opens its book; a book whose file is gone is taken off with a status message, no box.
  ASSERT_TRUE(run.frame->Dispatch(kCmdRecentFirst + 1));
  EXPECT_EQ(run.frame->Document().path, books[11].toStdU16String());
  ASSERT_TRUE(QFile::remove(books[9]));
  ScopedMessageCapture capture;
  // Emitted by hand, as Qt does just before a menu opens; this is when missing files are dropped.
  emit menu->aboutToShow();
  EXPECT_TRUE(capture.Messages().empty());
  EXPECT_FALSE(MenuTexts(menu).join(u'\n').contains(books[9]));
  EXPECT_TRUE(run.frame->statusBar()->currentMessage().contains(books[9]));
  // Nine books remain, plus the separator and Clear; books pushed out earlier do not come back to
  // fill the gap.
  EXPECT_EQ(menu->actions().size(), 9 + 2);

  // The list outlives the window.
  run.frame->close();
  Start next(settings);
  EXPECT_EQ(MenuTexts(next.frame->Chrome().RecentMenu()).size(), 9 + 2);
  ASSERT_TRUE(next.frame->Dispatch(kCmdRecentClear));
  EXPECT_EQ(MenuTexts(next.frame->Chrome().RecentMenu()), QStringList{QStringLiteral("Clear")});
  EXPECT_FALSE(next.frame->QueryCommand(kCmdRecentClear).enabled);
  EXPECT_FALSE(next.frame->QueryCommand(kCmdRecentFirst).enabled);
  // Built while the cleared frame is still open, so the empty list must already be in the
  // settings.
  Start third(settings);
  EXPECT_EQ(MenuTexts(third.frame->Chrome().RecentMenu()), QStringList{QStringLiteral("Clear")});
}

TEST(GoToPage, APageNumberOrAPercentage) {
  struct Case {
    const char* text;
    int pages;
    std::optional<int> page;
  };
  // Results are zero-based indexes. A percentage counts pages from one and rounds a half up: 12.5
  // % of 200 is page 25, index 24, and 50% of 3 is 1.5, so page 2, index 1. 0% still gives the
  // first page.
  const Case cases[] = {
      {"1", 200, 0},
      {"200", 200, 199},
      {" 17 ", 200, 16},
      {"0", 200, std::nullopt},
      {"201", 200, std::nullopt},
      {"-3", 200, std::nullopt},
      {"ten", 200, std::nullopt},
      {"", 200, std::nullopt},
      {"50%", 200, 99},
      {"0%", 200, 0},
      {"100%", 200, 199},
      {"12.5 %", 200, 24},
      {"101%", 200, std::nullopt},
      {"-1%", 200, std::nullopt},
      {"%", 200, std::nullopt},
      {"1", 0, std::nullopt},
      {"50%", 3, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(GoToTarget(QString::fromUtf8(c.text), c.pages), c.page) << c.text;
  // Takes a zero-based page but counts it as read: index 99 of 200 is page 100, hence 50%.
  EXPECT_EQ(PlaceText(99, 200), QStringLiteral("page 100 / 200   50%"));
  EXPECT_EQ(PlaceText(0, 3), QStringLiteral("page 1 / 3   33%"));
  EXPECT_EQ(PlaceText(0, 0), QString());
}

TEST_F(ReadingPlace, TheTitleNamesTheBookAndTheStatusBarTheGoToPage) {
  const QString book = WriteBook("known.txt", 1500);
  Start run(settings);
  EXPECT_EQ(run.frame->windowTitle(), QStringLiteral("Folivra"));
  EXPECT_FALSE(run.frame->QueryCommand(kCmdGoTo).enabled);
  ASSERT_TRUE(run.frame->OpenDocumentFile(book));
  EXPECT_EQ(run.frame->windowTitle(), QStringLiteral("known.txt - Folivra"));
  EXPECT_EQ(run.frame->windowFilePath(), book);
  const int pages = run.view->PageCount();
  ASSERT_EQ(pages, static_cast<int>(run.view->Viewport().Layout()->Pages().size()));
  ASSERT_GT(pages, 20);
  EXPECT_EQ(run.frame->Chrome().Place(), QStringLiteral("page 1 / %1   %2%").arg(pages).arg(100 / pages));

  ASSERT_TRUE(run.frame->QueryCommand(kCmdGoTo).enabled);
  ASSERT_TRUE(run.frame->GoToText(QStringLiteral("12")));
  EXPECT_EQ(run.view->TopPage(), 11);
  EXPECT_EQ(run.frame->Chrome().Place(), PlaceText(11, pages));
  ASSERT_TRUE(run.frame->GoToText(QStringLiteral("50%")));
  // Half the pages rounded up, then made zero-based: 41 pages would give page 21, index 20.
  EXPECT_EQ(run.view->TopPage(), (pages + 1) / 2 - 1);
  EXPECT_FALSE(run.frame->GoToText(QStringLiteral("%1").arg(pages + 1)));
  EXPECT_EQ(run.view->TopPage(), (pages + 1) / 2 - 1);

  // Scrolling moves the page shown in the status bar with it.
  run.frame->Dispatch(kCmdNextImage);
  // The command goes one page on from the index checked above.
  EXPECT_EQ(run.frame->Chrome().Place(), PlaceText((pages + 1) / 2, pages));
  run.frame->Dispatch(kCmdPageDown);
  // Page down scrolls in timer ticks, driven here by hand; the limit of 100 keeps a scroll that
  // never finishes from hanging the test.
  for (int i = 0; i < 100 && run.view->PendingScroll() != 0; ++i) run.view->OnTimer(ViewTimer::SmoothScroll);
  EXPECT_EQ(run.frame->Chrome().Place(), PlaceText(run.view->TopPage(), pages));
}

// What the desktop sends when files are dragged over the window and let go there.
bool Drop(CMainFrame& frame, const QList<QUrl>& urls) {
  QMimeData data;
  data.setUrls(urls);
  const QPoint at(frame.width() / 2, frame.height() / 2);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&frame, &enter);
  // As on a desktop, no drop follows a drag that was refused on entering.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&frame, &drop);
  QApplication::processEvents();
  return drop.isAccepted();
}

TEST_F(ReadingPlace, ATextFileDroppedOnTheWindowOpens) {
  const QString book = WriteBook("dropped.txt", 30);
  const QString notes = WriteBook("notes.md", 30);
  const QString picture = dir.filePath(QStringLiteral("cover.png"));
  QFile png(picture);
  ASSERT_TRUE(png.open(QIODevice::WriteOnly));
  // The length is given because the data holds zero bytes, at which a plain C string would end.
  png.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  png.close();
  Start run(settings);

  // A folder, a file that is not text and a web address are each refused on their own.
  for (const QList<QUrl>& refused : {QList<QUrl>{QUrl::fromLocalFile(dir.path())},
                                     {QUrl::fromLocalFile(picture)},
                                     {QUrl(QStringLiteral("https://example.org/book.txt"))}}) {
    EXPECT_FALSE(Drop(*run.frame, refused)) << refused.first().toString().toStdString();
  }
  EXPECT_FALSE(run.view->HasDocument());
  // One text file among the dropped ones is enough, even when a refused kind comes first.
  ASSERT_TRUE(Drop(*run.frame, {QUrl::fromLocalFile(picture), QUrl::fromLocalFile(book)}));
  EXPECT_EQ(run.frame->Document().path, book.toStdU16String());
  ASSERT_TRUE(Drop(*run.frame, {QUrl::fromLocalFile(notes)}));
  EXPECT_EQ(run.frame->Document().path, notes.toStdU16String());
}

}  // namespace
}  // namespace folivra::testing
