// The "Contents" pane in the main frame with the real reader view: the chapters of the book listed, the one
// being read marked and named in the status bar, the chapter keys, and a user's pattern for one book.

#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "ViewTestSupport.h"
#include "ui/app/CMainFrame.h"
#include "ui/contents/ContentsCommands.h"
#include "ui/contents/ContentsPane.h"
#include "platform/SettingsStore.h"

namespace folivra::testing {
namespace {

struct ContentsInFrame : ::testing::Test {
  QTemporaryDir dir;
  MemorySettingsStore settings;
  CChildView* view = new CChildView;
  CMainFrame frame{settings, view};

  QString WriteBook(const char* name) {
    QByteArray text;
    for (int chapter = 1; chapter <= 3; ++chapter) {
      text += "Chapter " + QByteArray::number(chapter) + "\n\n";
      text += "~ scene ~\n";
      for (int i = 0; i < 300; ++i) text += "Words of the chapter, one paragraph after another.\n";
    }
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
  }

  ContentsPane& pane() { return *frame.Contents(); }

  void Open(const QString& path) {
    QSignalSpy found(&pane(), &ContentsPane::chaptersFound);
    ASSERT_TRUE(frame.OpenDocumentFile(path));
    ASSERT_TRUE(found.wait(5000));
  }
};

TEST_F(ContentsInFrame, ListsTheChaptersAndFollowsTheReading) {
  frame.resize(800, 600);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  Open(WriteBook("book.txt"));
  // Each chapter: its heading, "~ scene ~" and 300 paragraphs of 50 characters.
  const int32_t length = 9 + 9 + 300 * 50;
  ASSERT_EQ(pane().Chapters(),
            (std::vector<Chapter>{{u"Chapter 1", 0}, {u"Chapter 2", length}, {u"Chapter 3", 2 * length}}));
  EXPECT_EQ(pane().List()->count(), 3);
  EXPECT_EQ(pane().CurrentChapter(), 0);
  EXPECT_EQ(pane().StatusText(), QStringLiteral("Chapter 1"));
  EXPECT_FALSE(frame.QueryCommand(kCmdPreviousChapter).enabled);

  QTest::keyClick(view, Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(view->ReadingPosition(), length);
  EXPECT_EQ(pane().StatusText(), QStringLiteral("Chapter 2"));
  EXPECT_TRUE(pane().List()->item(1)->font().bold());
  EXPECT_FALSE(pane().List()->item(0)->font().bold());

  // Scrolling on into the next chapter marks it.
  view->ScrollToReadingPosition(2 * length + 500);
  EXPECT_EQ(pane().CurrentChapter(), 2);
  EXPECT_FALSE(frame.QueryCommand(kCmdNextChapter).enabled);
  // Back from inside a chapter goes to its start, then to the one before.
  ASSERT_TRUE(frame.Dispatch(kCmdPreviousChapter));
  EXPECT_EQ(view->ReadingPosition(), 2 * length);
  ASSERT_TRUE(frame.Dispatch(kCmdPreviousChapter));
  EXPECT_EQ(view->ReadingPosition(), length);

  QTest::mouseClick(pane().List()->viewport(), Qt::LeftButton, {},
                    pane().List()->visualItemRect(pane().List()->item(0)).center());
  EXPECT_EQ(view->ReadingPosition(), 0);
}

TEST_F(ContentsInFrame, APatternForOneBookFindsItsOwnHeadings) {
  const QString first = WriteBook("first.txt");
  const QString second = WriteBook("second.txt");
  Open(first);
  QSignalSpy found(&pane(), &ContentsPane::chaptersFound);
  EXPECT_FALSE(pane().SetPattern(u"([", true)) << "not a regular expression";
  ASSERT_TRUE(pane().SetPattern(u"^~ .* ~$", true));
  ASSERT_TRUE(found.wait(5000));
  ASSERT_EQ(pane().Chapters().size(), 3u);
  EXPECT_EQ(pane().Chapters()[0], (Chapter{u"~ scene ~", 9}));

  // Another book keeps the built-in rules; the first book its pattern.
  Open(second);
  EXPECT_EQ(pane().Chapters()[0].title, u"Chapter 1");
  Open(first);
  EXPECT_EQ(pane().Chapters()[0].title, u"~ scene ~");
}

}  // namespace
}  // namespace folivra::testing
