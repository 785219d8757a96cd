// A book or a theme whose layout runs out of memory: the reader refuses it with a message and keeps what it
// showed before, instead of ending.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "FakeReaderView.h"
#include "ui/app/CMainFrame.h"
#include "ui/common/CommandIds.h"
#include "ui/common/MessageBox.h"
#include "platform/SettingsKeys.h"

namespace folivra {
namespace {

// A frame over memory settings and a fake view, with a small book on disk. The order of the
// members matters: they are initialised as declared, so book can use dir, and frame gets a
// settings object and a view that already exist. Destruction runs backwards, so the frame goes
// before the settings it was given.
struct Reader {
  Reader() : view(new FakeReaderView), frame(settings, view) {
    QFile file(book);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("A few words of a book.");
  }
  QTemporaryDir dir;
  QString book = dir.filePath("book.txt");
  MemorySettingsStore settings;
  FakeReaderView* view;  // the frame's
  CMainFrame frame;
};

TEST(OutOfMemory, AThemeTheBookDoesNotFitInIsRefusedAndTheBookKeepsItsTheme) {
  Reader r;
  ASSERT_TRUE(r.frame.OpenDocumentFile(r.book));
  // Kept as a pointer, so the later comparison shows that the selection is still the same Theme
  // object and not just one with the same name.
  const Theme* before = r.frame.Themes().Selected();
  ASSERT_EQ(r.view->ShownTheme().m_name, before->m_name);
  ScopedMessageCapture messages;

  // Names the themes in which the fake view is to run out of memory during layout.
  r.view->outOfMemoryIn = {u"theme1"};
  EXPECT_FALSE(r.frame.SelectTheme(0));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text,
            "There is not enough memory to lay this book out in the theme \"theme1\". "
            "It keeps the theme it had.");
  EXPECT_EQ(r.frame.Themes().Selected(), before) << "the choice is refused";
  EXPECT_EQ(r.view->ShownTheme().m_name, before->m_name);
  EXPECT_EQ(r.frame.Session().Snapshot().layout, r.view->shown.layout) << "the session holds what is shown";
  EXPECT_TRUE(r.frame.Document().HasText());
  EXPECT_EQ(r.settings.ReadInt(keys::kThemesSection, keys::kThemesSelect), 3u) << "nothing is saved";
  // Theme commands are numbered from 20000, so the stored selection 3 belongs to 20003; its check
  // mark has to survive the refused choice.
  EXPECT_TRUE(r.frame.CommandAction(20003)->isChecked());

  // Another theme still works.
  EXPECT_TRUE(r.frame.SelectTheme(1));
  EXPECT_EQ(r.view->ShownTheme().m_name, r.frame.Themes().themes[1]->m_name);

  // When not even the theme it had fits any more, the book is closed.
  r.view->outOfMemoryIn = {u"theme1", u"theme2"};
  // Theme 0 fails first, then going back to the current theme, index 1, fails too, which leaves
  // nothing that can be shown.
  EXPECT_FALSE(r.frame.SelectTheme(0));
  ASSERT_EQ(messages.Messages().size(), 2u);
  EXPECT_TRUE(messages.Messages()[1].text.endsWith("The book was closed."))
      << messages.Messages()[1].text.toStdString();
  EXPECT_FALSE(r.view->HasDocument());
  EXPECT_FALSE(r.frame.Document().HasText());
  EXPECT_FALSE(r.frame.Session().Snapshot()) << "no layout kept for a closed book";
  // Closing the book does not move the selection: it stays on the last theme that was accepted.
  EXPECT_EQ(r.frame.Themes().selected, 1);
}

TEST(OutOfMemory, ABookThatDoesNotFitIsRefusedWithAMessage) {
  Reader r;
  ScopedMessageCapture messages;
  // Fails the theme already selected, so the very first layout of the book cannot succeed and
  // there is no earlier book to keep.
  r.view->outOfMemoryIn = {r.frame.Themes().Selected()->m_name};
  EXPECT_FALSE(r.frame.OpenDocumentFile(r.book));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text,
            QStringLiteral("Cannot open \"%1\".\nThere is not enough memory for this book.").arg(r.book));
  EXPECT_FALSE(r.view->HasDocument());
  EXPECT_FALSE(r.frame.Document().HasText());
  EXPECT_FALSE(r.frame.CommandAction(kCmdConvert)->isEnabled()) << "nothing to convert";

  // The same frame then opens the same file, which shows that the refused attempt left nothing
  // behind that blocks the next one.
  r.view->outOfMemoryIn.clear();
  EXPECT_TRUE(r.frame.OpenDocumentFile(r.book)) << "the reader goes on";
}

}  // namespace
}  // namespace folivra
