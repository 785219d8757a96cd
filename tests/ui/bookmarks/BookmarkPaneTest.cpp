/*
 * Exercises the CFileView pane and its CViewTree over a settings store. The Pane fixture writes a
 * sample tree into the store as bytes and builds the pane on it; tests then act through commands,
 * synthetic events or direct calls on the tree. Results are read in three places: the widget
 * through Describe, the saved bytes through Stored, and the paths gathered by OpenBookCatcher.
 * Commands work on the item picked by PrepareContextMenu, so that call comes before OnCommand. An
 * answer to a modal dialog is queued with WhenModal before the command that opens it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

#include "PaneHelpers.h"
#include "bookmarks/BookmarkEdits.h"
#include "bookmarks/BookmarkStore.h"
#include "ui/bookmarks/CDlgNewBook.h"
#include "ui/bookmarks/CDlgPropBook.h"
#include "ui/bookmarks/CDlgPropFolder.h"
#include "ui/bookmarks/CFileView.h"
#include "bookmarks/MemoryBookmarkTree.h"
#include "ui/common/AppEvents.h"
#include "ui/common/MessageBox.h"
#include "ui/settings/QtSettingsStore.h"

namespace folivra {
namespace {

using namespace testing_ui;

// Collects the books the pane asks to open.
class OpenBookCatcher final : public QObject {
 public:
  // In order of arrival and not cleared between checks, so later expectations include the earlier
  // paths.
  QStringList paths;
  bool event(QEvent* e) override {
    if (e->type() != kOpenBookEvent) return QObject::event(e);
    paths << static_cast<OpenBookEvent*>(e)->Path();
    return true;
  }
  // As a filter on another object: sees the events on their way there.
  bool eventFilter(QObject*, QEvent* e) override {
    // The event is noted but not consumed: false lets it travel on to the watched object.
    if (e->type() == kOpenBookEvent) paths << static_cast<OpenBookEvent*>(e)->Path();
    return false;
  }
};

// A double click as a real platform delivers it: press, release, double click, release.
void DoubleClick(QWidget* w, QPoint pos) {
  const QPoint global = w->mapToGlobal(pos);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
    // A release still names the left button as its cause, but that button no longer counts as
    // held, hence NoButton in the state argument.
    const bool down = type != QEvent::MouseButtonRelease;
    QMouseEvent event(type, pos, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
  }
}

// The stored value read back without widgets.
std::string Stored(const SettingsStore& settings) {
  MemoryBookmarkTree tree;
  const auto bytes = settings.ReadBinary(keys::kStoreSection, keys::kStoreValue);
  // A missing value and an empty one are told apart: the first gives this text, the second an
  // empty string further down.
  if (!bytes) return "(nothing stored)";
  FillTree(tree, *bytes);
  std::string out;
  // Same shape as Describe, without the expansion marks.
  std::function<void(TreeItem)> walk = [&](TreeItem item) {
    const CTxtNode* node = tree.GetNode(item);
    out += QString::fromStdU16String(node->m_name).toStdString();
    // Books end the recursion here; what follows treats the node as a folder and visits its
    // children.
    if (!node->IsFolder()) {
      const auto* book = static_cast<const CTxtBook*>(node);
      out += "<" + QString::fromStdU16String(book->m_path).toStdString() + "|" + std::to_string(book->m_position) + ">";
      return;
    }
    out += '{';
    for (TreeItem c = tree.FirstChild(item); c; c = tree.NextSibling(c)) {
      // A comma goes before each child but the first: A with a1 and a2 gives A{a1<...>,a2{...}}.
      if (c != tree.FirstChild(item)) out += ',';
      walk(c);
    }
    out += '}';
  };
  // Has to come before the walk, which uses the node of the top item without a null check.
  if (bytes->empty()) return "";
  // One top-level item is assumed; siblings of it would not be printed.
  walk(tree.TopItem());
  return out;
}

// Makes the output of Describe comparable with that of Stored. A plus sign inside a label would be
// dropped as well, so labels in these tests have none.
std::string Plain(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '+'), s.end());
  return s;
}

// A pane shown on screen over a stored tree:
// root{A{a1,a2{x}},B,C{c1}}, every folder expanded so every item can be pointed at.
struct Pane {
  // Declared before the pane that is built on it: members are destroyed in reverse order, so the
  // store outlives the pane.
  MemorySettingsStore settings;
  std::unique_ptr<CFileView> pane;
  OpenBookCatcher catcher;

  // With false the store stays without a value, and the pane starts with its default tree.
  explicit Pane(bool sample = true) {
    if (sample) {
      // Built without widgets and written before the pane exists, because the pane takes up the
      // stored tree when it is constructed. The four books have different positions, 1 to 4, so a
      // mixed-up book shows in the text.
      MemoryBookmarkTree t;
      const TreeItem root = AddFolder(t, nullptr, u"root");
      const TreeItem a = AddFolder(t, root, u"A");
      AddBook(t, a, u"a1", u"/a1.txt", 1);
      AddBook(t, AddFolder(t, a, u"a2"), u"x", u"/x.txt", 2);
      AddBook(t, root, u"B", u"/B.txt", 3);
      AddBook(t, AddFolder(t, root, u"C"), u"c1", u"/c1.txt", 4);
      settings.WriteBinary(keys::kStoreSection, keys::kStoreValue, StoreBytes(t));
    }
    pane = std::make_unique<CFileView>(settings);
    pane->SetOpenBookReceiver(&catcher);
    pane->resize(300, 500);
    pane->show();
    // The positions given by at() and empty() depend on a laid-out viewport, so the window has to
    // be up first.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
  }
  CViewTree& tree() const { return *pane->Tree(); }
  QTreeWidgetItem* item(const char* label) const { return FindItem(tree(), QString::fromUtf8(label)); }
  // In viewport coordinates, as the mouse and drag events need them. An item inside a collapsed
  // folder has no visible rectangle, so call expandAll() before pointing at one.
  QPoint at(const char* label) const { return tree().visualItemRect(item(label)).center(); }
  // Five pixels above the lower edge. The sample has eight rows even when fully expanded, which
  // leaves the bottom of a pane 500 high bare.
  QPoint empty() const { return QPoint(10, tree().viewport()->height() - 5); }
  void expandAll() const { tree().expandAll(); }
};

TEST(BookmarkPane, StartsWithTheDefaultTreeOrTheStoredOne) {
  Pane fresh(false);
  EXPECT_EQ(fresh.pane->windowTitle(), "Book Marks");
  EXPECT_EQ(fresh.tree().objectName(), "4");
  EXPECT_EQ(Describe(fresh.tree()), "book marks+{favourite+{}}");

  Pane stored;
  EXPECT_EQ(Describe(stored.tree()), "root+{A{a1</a1.txt|1>,a2{x</x.txt|2>}},B</B.txt|3>,C{c1</c1.txt|4>}}")
      << "only the top-level folder is expanded";
}

TEST(BookmarkPane, ContextMenuEnablement) {
  Pane p;
  struct Case {
    const char* where;  // nullptr: empty space
    // Command id to the expected enabled state.
    std::map<int, bool> enabled;
  };
  const Case cases[] = {
      {nullptr,
       {{kCmdBookOpen, false},
        {kCmdBookNewFolder, false},
        {kCmdBookRename, false},
        {kCmdBookRemove, false},
        {kCmdBookProperties, false}}},
      {"B",
       {{kCmdBookOpen, true},
        {kCmdBookNewFolder, false},
        {kCmdBookRename, true},
        {kCmdBookRemove, true},
        {kCmdBookProperties, true}}},
      {"A",
       {{kCmdBookOpen, false},
        {kCmdBookNewFolder, true},
        {kCmdBookRename, true},
        {kCmdBookRemove, true},
        {kCmdBookProperties, true}}},
  };
  for (const Case& c : cases) {
    // Starts from another item, so the check on CurrentItem() proves that the right click itself
    // moved the choice, or cleared it over empty space.
    p.tree().setCurrentItem(p.item("root"));
    // Through the real event: the menu pops up at the pointer.
    const QPoint pos = c.where ? p.at(c.where) : p.empty();
    // Sent to the viewport, since that is the widget under the pointer in a scroll area; the
    // global position goes along for placing the menu.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, p.tree().viewport()->mapToGlobal(pos));
    QApplication::sendEvent(p.tree().viewport(), &event);
    EXPECT_TRUE(p.pane->ContextMenu()->isVisible());
    // The popup would otherwise stay open during the next case.
    p.pane->ContextMenu()->hide();
    EXPECT_EQ(p.pane->CurrentItem(), c.where ? p.item(c.where) : nullptr);
    EXPECT_EQ(p.tree().selectedItems().size(), c.where ? 1 : 0) << "empty space clears the selection";
    // In these cases Open needs a book and New Folder needs a folder, while the other three work
    // on both. Over empty space the five are off.
    for (const auto& [id, on] : c.enabled)
      EXPECT_EQ(p.pane->CommandAction(id)->isEnabled(), on) << (c.where ? c.where : "empty") << " " << id;
  }
  // Separators become "-", so the grouping is compared together with the order of the texts.
  QStringList texts;
  for (QAction* a : p.pane->ContextMenu()->actions()) texts << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(texts, (QStringList{"&Open (double click)", "New Folder", "-", "Rename", "&Remove", "&Properities..."}));
}

// Drags an item onto a point of the viewport through the tree's drag events.
void DragTo(Pane& p, const char* dragged, QPoint to) {
  // The tree itself remembers which item is being dragged; the mime data below has an empty
  // payload and just marks the kind of drag by its format.
  p.tree().BeginDrag(p.item(dragged));
  QMimeData mime;
  mime.setData("application/x-folivra-bookmark", QByteArray());
  QWidget* vp = p.tree().viewport();
  // Enter, move and drop follow in the order of a real drag, all at the same point.
  QDragEnterEvent enter(to, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &enter);
  QDragMoveEvent move(to, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &move);
  // Over empty space itemAt() gives null, and then no target may be highlighted either.
  EXPECT_EQ(p.tree().DropTarget(), p.tree().itemAt(to)) << "the item under the pointer is highlighted";
  QDropEvent drop(to, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &drop);
  // The drag state is cleared whether or not the drop moved something.
  EXPECT_EQ(p.tree().DraggedItem(), nullptr);
  EXPECT_EQ(p.tree().DropTarget(), nullptr);
}

TEST(BookmarkPane, DragAndDropMoves) {
  const std::string unchanged = "root{A{a1</a1.txt|1>,a2{x</x.txt|2>}},B</B.txt|3>,C{c1</c1.txt|4>}}";
  struct Case {
    const char* dragged;
    const char* target;  // nullptr: empty space
    std::string expected;
  };
  // The first four drops change nothing: an item onto itself, a folder onto something inside it,
  // the top folder onto its own child, and a drop onto empty space. Dropped on a folder, an item
  // becomes its last child, as A does after c1 in C. Dropped on a book, it goes into that book's
  // folder just before it: c1 onto B turns root's children into A, c1, B, C.
  const Case cases[] = {
      {"A", "A", unchanged},
      {"A", "x", unchanged},
      {"root", "C", unchanged},
      {"A", nullptr, unchanged},
      {"A", "C", "root{B</B.txt|3>,C{c1</c1.txt|4>,A{a1</a1.txt|1>,a2{x</x.txt|2>}}}}"},
      {"c1", "B", "root{A{a1</a1.txt|1>,a2{x</x.txt|2>}},c1</c1.txt|4>,B</B.txt|3>,C{}}"},
      {"C", "a1", "root{A{C{c1</c1.txt|4>},a1</a1.txt|1>,a2{x</x.txt|2>}},B</B.txt|3>}"},
  };
  for (const Case& c : cases) {
    // A new pane for each case, so one move does not shape the next.
    Pane p;
    p.expandAll();
    DragTo(p, c.dragged, c.target ? p.at(c.target) : p.empty());
    EXPECT_EQ(Plain(Describe(p.tree())), c.expected) << c.dragged << " onto " << (c.target ? c.target : "nothing");
    EXPECT_EQ(Stored(p.settings), c.expected) << "saved at once";
    // Refused drops are left out of this check, because there the item keeps the expansion it got
    // from expandAll().
    if (QTreeWidgetItem* moved = p.item(c.dragged); moved && c.expected != unchanged) {
      EXPECT_FALSE(moved->isExpanded()) << "moved items come out collapsed";
    }
  }
}

TEST(BookmarkPane, RenameInPlace) {
  Pane p;
  p.expandAll();
  // Chosen once for the three edits below: B stays the current item after a refused and a
  // cancelled edit.
  p.pane->PrepareContextMenu(p.at("B"), false);
  // Starts the rename command, types the text and ends with the given key. A failing ASSERT inside
  // leaves this lambda but not the test around it.
  const auto edit = [&](const QString& text, Qt::Key key) {
    ASSERT_TRUE(p.pane->OnCommand(kCmdBookRename));
    // The in-place editor is a child of the viewport, not of the tree widget's own frame.
    auto* editor = p.tree().viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->maxLength(), 63);
    editor->setText(text);
    QTest::keyClick(editor, key);
    // The editor commits on the next turn of the loop; the message comes one turn later.
    QApplication::processEvents();
    QApplication::processEvents();
    // Deferred deletes may be left over by processEvents(); a closed editor still in place could
    // then be found by the next call instead of the new one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor goes away
  };
  {
    // The empty name is refused after the editor has closed, so the capture has to live until the
    // event turns inside edit() are done.
    ScopedMessageCapture capture;
    edit("", Qt::Key_Return);
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].text, "The name should not be empty string!");
    EXPECT_EQ(capture.Messages()[0].caption, "Folivra");
  }
  // After the refusal the label falls back to the old name.
  EXPECT_EQ(p.item("B")->text(0), "B");
  edit("cancelled", Qt::Key_Escape);
  EXPECT_EQ(p.item("cancelled"), nullptr);
  edit("Bee", Qt::Key_Return);
  ASSERT_NE(p.item("Bee"), nullptr);
  // The label and the node hold the name separately, and it is the node's name that gets stored,
  // so both have to follow the edit.
  EXPECT_EQ(p.tree().NodeOf(p.item("Bee"))->m_name, u"Bee");
  EXPECT_EQ(Stored(p.settings), "root{A{a1</a1.txt|1>,a2{x</x.txt|2>}},Bee</B.txt|3>,C{c1</c1.txt|4>}}");
}

TEST(BookmarkPane, TheTopLevelFolderStaysAndAFolderOfBooksIsRemovedOnlyWhenTheUserSaysSo) {
  Pane p;
  p.expandAll();
  p.pane->PrepareContextMenu(p.at("root"), false);
  EXPECT_FALSE(p.pane->CommandAction(kCmdBookRemove)->isEnabled());
  // The command refuses by itself too, so calling it past the disabled menu entry does not remove
  // the top folder.
  EXPECT_FALSE(p.pane->OnCommand(kCmdBookRemove));
  ASSERT_NE(p.item("root"), nullptr);
  EXPECT_TRUE(p.pane->CommandAction(kCmdBookNewFolder)->isEnabled()) << "book marks can still be filed";

  struct Case {
    const char* item;
    QMessageBox::StandardButton answer;
    const char* question;  // null: removed without one
    bool removed;
  };
  // The cases share one pane and depend on their order: A survives the first answer and goes with
  // the last, which leaves the top folder empty. Books are counted at any depth: A holds a1
  // directly and x inside a2, which makes 2, while C holds one and gets the singular wording.
  const Case cases[] = {
      {"A", QMessageBox::No, "The folder \"A\" holds 2 book marks. Remove it with everything in it?", false},
      {"B", QMessageBox::No, nullptr, true},
      {"C", QMessageBox::Yes, "The folder \"C\" holds a book mark. Remove it with everything in it?", true},
      {"A", QMessageBox::Yes, "The folder \"A\" holds 2 book marks. Remove it with everything in it?", true},
  };
  for (const Case& c : cases) {
    // A new capture per case, so the size below counts the questions of one removal.
    ScopedMessageCapture capture(c.answer);
    p.pane->PrepareContextMenu(p.at(c.item), false);
    ASSERT_TRUE(p.pane->OnCommand(kCmdBookRemove)) << c.item;
    // For B the prepared answer is No, yet the book goes: a book is removed without asking.
    ASSERT_EQ(capture.Messages().size(), c.question ? 1u : 0u) << c.item;
    if (c.question) {
      EXPECT_EQ(capture.Messages()[0].text, QString::fromUtf8(c.question));
      EXPECT_EQ(capture.Messages()[0].buttons, QMessageBox::Yes | QMessageBox::No);
    }
    EXPECT_EQ(p.item(c.item) == nullptr, c.removed) << c.item;
  }
  EXPECT_EQ(Stored(p.settings), "root{}");
  // An empty folder goes without a question.
  p.pane->PrepareContextMenu(p.at("root"), false);
  // Made directly on the tree, which skips the name dialog of the menu command.
  ASSERT_TRUE(p.tree().NewFolder(p.item("root"), QStringLiteral("empty")));
  // Were the question asked, No would keep the folder and the last check would fail.
  ScopedMessageCapture capture(QMessageBox::No);
  p.pane->PrepareContextMenu(p.at("empty"), false);
  ASSERT_TRUE(p.pane->OnCommand(kCmdBookRemove));
  EXPECT_TRUE(capture.Messages().empty());
  EXPECT_EQ(p.item("empty"), nullptr);
}

TEST(BookmarkPane, DoubleClickAndOpenPostTheBook) {
  Pane p;
  p.expandAll();
  // expandAll() opened a2 before, so the toggle of a double click closes it, and no book is posted
  // for a folder.
  DoubleClick(p.tree().viewport(), p.at("a2"));
  // The book event is posted, not sent, so it reaches the catcher in a turn of the event loop.
  QApplication::processEvents();
  EXPECT_TRUE(p.catcher.paths.isEmpty());
  EXPECT_FALSE(p.item("a2")->isExpanded()) << "a double click on a folder closes it";

  DoubleClick(p.tree().viewport(), p.at("B"));
  QApplication::processEvents();
  // Exactly one entry: the four mouse events of a double click open the book once.
  EXPECT_EQ(p.catcher.paths, QStringList{"/B.txt"});

  p.pane->PrepareContextMenu(p.at("c1"), false);
  EXPECT_TRUE(p.pane->OnCommand(kCmdBookOpen));
  QApplication::processEvents();
  EXPECT_EQ(p.catcher.paths, (QStringList{"/B.txt", "/c1.txt"}));
}

TEST(BookmarkPane, TheEventGoesToTheMainWindowByDefault) {
  // Declared first so that it is destroyed last, after the frame and the pane the frame owns.
  MemorySettingsStore settings;
  QMainWindow frame;
  OpenBookCatcher catcher;
  auto* pane = new CFileView(settings, &frame);  // the frame owns it
  frame.addDockWidget(Qt::LeftDockWidgetArea, pane);
  // No receiver is set on the pane here, so the frame it was created with gets the event; a filter
  // lets the test see this without subclassing the frame.
  frame.installEventFilter(&catcher);
  QTreeWidgetItem* book = pane->Tree()->NewBook(pane->Tree()->topLevelItem(0), "b", "/b.txt", 0);
  ASSERT_TRUE(pane->OpenBook(book));
  QApplication::processEvents();
  // The event filter sees it on its way to the frame.
  EXPECT_EQ(catcher.paths, QStringList{"/b.txt"});
}

TEST(BookmarkPane, NewFolderAndProperties) {
  Pane p;
  p.pane->PrepareContextMenu(p.at("root"), false);
  // Queued before the command, because OnCommand stays inside the modal dialog until this callback
  // closes it.
  WhenModal<CDlgPropFolder>([](CDlgPropFolder* dlg) {
    EXPECT_FALSE(dlg->NameBox()->isReadOnly());
    dlg->NameBox()->setText("New one");
    dlg->accept();
  });
  ASSERT_TRUE(p.pane->OnCommand(kCmdBookNewFolder));
  // The new folder is added as the last child of the top folder, collapsed and not selected.
  EXPECT_EQ(Describe(p.tree()), "root+{A{a1</a1.txt|1>,a2{x</x.txt|2>}},B</B.txt|3>,C{c1</c1.txt|4>},New one{}}");
  EXPECT_FALSE(p.item("New one")->isSelected());
  EXPECT_EQ(Stored(p.settings), Plain(Describe(p.tree())));

  p.expandAll();
  p.pane->PrepareContextMenu(p.at("B"), false);
  // Filled by the dialog callbacks while OnCommand is running, so it can be read as soon as the
  // command returns.
  QString shown;
  WhenModal<CDlgPropBook>([&shown](CDlgPropBook* dlg) {
    // Name, path and position in that order, which gives "B|/B.txt|3" for B.
    shown = dlg->Box("1025")->text() + "|" + dlg->Box("1026")->text() + "|" + dlg->Box("1031")->text();
    dlg->accept();
  });
  ASSERT_TRUE(p.pane->OnCommand(kCmdBookProperties));
  EXPECT_EQ(shown, "B|/B.txt|3");

  p.pane->PrepareContextMenu(p.at("A"), false);
  WhenModal<CDlgPropFolder>([&shown](CDlgPropFolder* dlg) {
    shown = dlg->NameBox()->text();
    EXPECT_TRUE(dlg->NameBox()->isReadOnly());
    // Clears the box before accepting: if the properties dialog wrote its text back, the folder
    // would lose its label and the last check would not find it.
    dlg->NameBox()->clear();
    dlg->accept();
  });
  ASSERT_TRUE(p.pane->OnCommand(kCmdBookProperties));
  EXPECT_EQ(shown, "A");
  EXPECT_NE(p.item("A"), nullptr) << "properties change nothing";
}

// Changes reach the settings file as they are made: a run killed without closing keeps them.
TEST(BookmarkPane, ChangesSurviveARunThatNeverEnds) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("Folivra.ini");
  // A store on a real ini file takes the place of the one in memory, so a second store can read
  // what has reached the disk.
  QtSettingsStore settings(ini);
  auto pane = std::make_unique<CFileView>(settings);
  CViewTree& tree = *pane->Tree();
  QTreeWidgetItem* favourite = FindItem(tree, "favourite");
  WhenModal<CDlgNewBook>([](CDlgNewBook* dlg) {
    dlg->NameBox()->setText("Novel");
    // Index 1 in the folder list is "favourite", right after the top folder.
    dlg->FolderList()->setCurrentIndex(1);
    dlg->accept();
  });
  ASSERT_TRUE(pane->AddBookmark("/home/u/novel.txt", 1234));
  QTreeWidgetItem* novel = FindItem(tree, "Novel");
  ASSERT_NE(novel, nullptr);
  EXPECT_EQ(novel->parent(), favourite);
  // The first argument is the target and the second the item moved: the book leaves "favourite"
  // and becomes the last child of the top folder.
  ASSERT_TRUE(tree.DropItem(tree.topLevelItem(0), novel));
  // Looked up again by label, so the test does not rely on the move keeping the same
  // QTreeWidgetItem.
  ASSERT_TRUE(tree.RenameTo(FindItem(tree, "Novel"), "Renamed"));

  // Read by another store while the pane still lives, as the next run would after a kill.
  QtSettingsStore reread(ini);
  // The addition, the move and the new name are all there: "favourite" is empty again and the book
  // sits beside it as "Renamed".
  EXPECT_EQ(Stored(reread), "book marks{favourite{},Renamed</home/u/novel.txt|1234>}");
}

}  // namespace
}  // namespace folivra

namespace folivra {
namespace {

TEST(BookmarkPane, EditsAreUndoneOneByOneAndSaved) {
  Pane p;
  const std::string start = Describe(p.tree());
  // A copy of the raw bytes taken before the edits, for an exact comparison once they are undone.
  const std::vector<uint8_t> stored = *p.settings.ReadBinary(keys::kStoreSection, keys::kStoreValue);
  EXPECT_FALSE(p.pane->CanUndo());
  // Four different kinds of change follow: a new folder, a rename, a removal and a move. The loop
  // below has to undo exactly as many.
  ASSERT_NE(p.tree().NewFolder(p.item("C"), QStringLiteral("new")), nullptr);
  ASSERT_TRUE(p.tree().RenameTo(p.item("B"), QStringLiteral("Bee")));
  p.tree().Remove(p.item("A"));
  ASSERT_TRUE(p.tree().DropItem(p.item("root"), p.item("c1")));
  const std::string edited = Describe(p.tree());
  // Shows that the edits took effect, so the equality at the end is not trivially true.
  EXPECT_EQ(edited.find("A{"), std::string::npos);

  // Each undo takes back one change, newest first, and the settings follow.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(p.pane->Undo()) << i;
  EXPECT_FALSE(p.pane->CanUndo());
  // With nothing left to undo the call returns false, and the comparisons after it show that it
  // changed neither the tree nor the store.
  EXPECT_FALSE(p.pane->Undo());
  // The same tree (folders other than the top one come back collapsed) and the same stored bytes.
  std::string back = Describe(p.tree());
  EXPECT_EQ(back, start);
  EXPECT_EQ(*p.settings.ReadBinary(keys::kStoreSection, keys::kStoreValue), stored);
}

}  // namespace
}  // namespace folivra
