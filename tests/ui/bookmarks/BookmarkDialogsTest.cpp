/*
 * Puts the bookmark dialogs to work without showing them: a test fills the boxes, calls accept(),
 * then looks at result() and at the messages gathered by ScopedMessageCapture. CDlgNewBook is
 * built over a CViewTree and files the new book there itself, so its tests also compare the tree
 * through Describe. The folder and book dialogs get plain values and touch no tree. A capture has
 * to exist before the accept() that is expected to refuse.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "PaneHelpers.h"
#include "bookmarks/BookmarkStore.h"
#include "ui/bookmarks/CDlgNewBook.h"
#include "ui/bookmarks/CDlgPropBook.h"
#include "ui/bookmarks/CDlgPropFolder.h"
#include "ui/common/MessageBox.h"

namespace folivra {
namespace {

using namespace testing_ui;

// Keeps the order of the messages, so one comparison checks their number, wording and sequence.
QStringList Texts(const std::vector<ShownMessage>& messages) {
  QStringList out;
  for (const ShownMessage& m : messages) out << m.text;
  return out;
}

TEST(BookmarkDialogs, NewBookListsFoldersAndChecksInOrder) {
  CViewTree tree;
  BuildDefaultTree(tree);
  QTreeWidgetItem* favourite = FindItem(tree, "favourite");
  // BuildDefaultTree leaves this folder expanded; it is closed here so that the check on
  // isExpanded() below can tell whether filing a book opens it.
  favourite->setExpanded(false);
  tree.NewFolder(favourite, "deeper");
  // A book among the folders: it must not turn up in the folder list.
  tree.NewBook(tree.topLevelItem(0), "a book", "/a.txt", 5);

  CDlgNewBook dlg(tree, "/home/u/doc.txt", -7);
  EXPECT_EQ(dlg.windowTitle(), "New book");
  // Folders are listed depth first, two blanks per level: index 0 is the top folder, 1
  // "favourite", 2 "deeper".
  QStringList entries;
  for (int i = 0; i < dlg.FolderList()->count(); ++i) entries << dlg.FolderList()->itemText(i);
  EXPECT_EQ(entries, (QStringList{"book marks", "  favourite", "    deeper"}));
  EXPECT_EQ(dlg.FolderList()->currentIndex(), -1) << "nothing chosen at first";
  EXPECT_EQ(dlg.findChild<QLineEdit*>("1026")->text(), "/home/u/doc.txt");
  EXPECT_EQ(dlg.findChild<QLineEdit*>("1031")->text(), "-7");
  EXPECT_TRUE(dlg.findChild<QLineEdit*>("1026")->isReadOnly());
  EXPECT_TRUE(dlg.findChild<QLineEdit*>("1031")->isReadOnly());
  EXPECT_EQ(dlg.NameBox()->maxLength(), 63);

  ScopedMessageCapture capture;
  dlg.accept();  // no folder and no name: the folder is asked for first
  dlg.FolderList()->setCurrentIndex(1);
  dlg.accept();
  EXPECT_EQ(Texts(capture.Messages()), (QStringList{"You should select a folder.", "The Name should not be empty!"}));
  EXPECT_NE(dlg.result(), QDialog::Accepted);

  dlg.NameBox()->setText("   ");  // only the empty name is refused
  dlg.accept();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(capture.Messages().size(), 2u);
  ASSERT_NE(dlg.AddedItem(), nullptr);
  EXPECT_EQ(dlg.AddedItem()->parent(), favourite);
  // "deeper" already holds index 0, so the new book lands at 1.
  EXPECT_EQ(favourite->indexOfChild(dlg.AddedItem()), 1) << "filed as the last child";
  EXPECT_FALSE(dlg.AddedItem()->isSelected());
  EXPECT_FALSE(favourite->isExpanded()) << "its folder stays as it was";
  // The three blanks before '<' are the accepted name, kept untrimmed.
  EXPECT_EQ(Describe(tree), "book marks+{favourite{deeper{},   </home/u/doc.txt|-7>},a book</a.txt|5>}");
}

TEST(BookmarkDialogs, NewBookRefusesAPathItCannotKeep) {
  CViewTree tree;
  BuildDefaultTree(tree);
  // Name and folder are both valid below, which leaves the 512 characters of the path as the one
  // reason to refuse.
  CDlgNewBook dlg(tree, QString(512, u'p'), 0);
  dlg.NameBox()->setText("long");
  dlg.FolderList()->setCurrentIndex(0);
  ScopedMessageCapture capture;
  dlg.accept();
  EXPECT_EQ(Texts(capture.Messages()), QStringList{"The file path is too long to be kept in the book marks."});
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Describe(tree), "book marks+{favourite+{}}");
}

TEST(BookmarkDialogs, FolderDialogInItsTwoModes) {
  ScopedMessageCapture capture;
  CDlgPropFolder shown("favourite", false);
  EXPECT_EQ(shown.windowTitle(), "Properties");
  EXPECT_TRUE(shown.NameBox()->isReadOnly());
  EXPECT_EQ(shown.NameBox()->text(), "favourite");
  shown.NameBox()->clear();  // properties mode accepts anything and changes nothing
  shown.accept();
  EXPECT_EQ(shown.result(), QDialog::Accepted);
  EXPECT_TRUE(capture.Messages().empty());

  // The same class with true asks for a new name: the box is editable and an empty text keeps the
  // dialog open. After acceptance the caller finds the text in m_name.
  CDlgPropFolder fresh(QString(), true);
  EXPECT_FALSE(fresh.NameBox()->isReadOnly());
  fresh.accept();
  EXPECT_EQ(Texts(capture.Messages()), QStringList{"The name should not be empty."});
  EXPECT_NE(fresh.result(), QDialog::Accepted);
  fresh.NameBox()->setText("Essays");
  fresh.accept();
  EXPECT_EQ(fresh.result(), QDialog::Accepted);
  EXPECT_EQ(fresh.m_name, "Essays");
}

TEST(BookmarkDialogs, BookDialogShowsThePosition) {
  // Zero, a negative number and the largest int32_t: the position is shown as a signed decimal
  // without clamping.
  for (int32_t position : {0, -5, 2147483647}) {
    CDlgPropBook dlg("name", "/p.txt", position);
    EXPECT_EQ(dlg.windowTitle(), "Properities");
    EXPECT_EQ(dlg.Box("1031")->text(), QString::number(position));
    for (const char* box : {"1025", "1026", "1031"}) EXPECT_TRUE(dlg.Box(box)->isReadOnly()) << box;
  }
}

}  // namespace
}  // namespace folivra
