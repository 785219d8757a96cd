#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "TreeText.h"
#include "bookmarks/BookmarkEdits.h"
#include "bookmarks/BookmarkStore.h"
#include "bookmarks/MemoryBookmarkTree.h"

namespace folivra {
namespace {

using namespace testing_bookmarks;

// root{A{a1,a2{x}},B,C{c1}} with every item reachable by name.
struct Fixture {
  MemoryBookmarkTree tree;
  std::map<std::string, TreeItem> items;
  Fixture() {
    const TreeItem root = items["root"] = AddFolder(tree, nullptr, u"root");
    const TreeItem a = items["A"] = AddFolder(tree, root, u"A");
    items["a1"] = AddBook(tree, a, u"a1", u"/a1", 1);
    const TreeItem a2 = items["a2"] = AddFolder(tree, a, u"a2");
    items["x"] = AddBook(tree, a2, u"x", u"/x", 2);
    items["B"] = AddBook(tree, root, u"B", u"/B", 3);
    const TreeItem c = items["C"] = AddFolder(tree, root, u"C");
    items["c1"] = AddBook(tree, c, u"c1", u"/c1", 4);
  }
};

TEST(BookmarkEdits, MoveItem) {
  const std::string unchanged = "root{A{a1</a1|1>,a2{x</x|2>}},B</B|3>,C{c1</c1|4>}}";
  struct Case {
    const char* target;
    const char* dragged;
    bool moved;
    std::string expected;
  };
  const Case cases[] = {
      {"A", "A", false, unchanged},
      {"a2", "A", false, unchanged},  // onto its own descendant
      {"x", "A", false, unchanged},
      {"C", "root", false, unchanged},                                             // the top-level folder never moves
      {"C", "A", true, "root{B</B|3>,C{c1</c1|4>,A{a1</a1|1>,a2{x</x|2>}}}}"},     // folder: last child, whole subtree
      {"root", "A", true, "root{B</B|3>,C{c1</c1|4>},A{a1</a1|1>,a2{x</x|2>}}}"},  // own folder: to its end
      {"B", "x", true, "root{A{a1</a1|1>,a2{}},x</x|2>,B</B|3>,C{c1</c1|4>}}"},    // book: just before it
      {"a1", "C", true, "root{A{C{c1</c1|4>},a1</a1|1>,a2{x</x|2>}},B</B|3>}"},    // onto a first child: first
      {"B", "A", true, "root{A{a1</a1|1>,a2{x</x|2>}},B</B|3>,C{c1</c1|4>}}"},  // before the book it precedes already
  };
  for (const Case& c : cases) {
    Fixture f;
    // Nodes are handed over, never copied.
    const CTxtNode* draggedNode = f.tree.GetNode(f.items[c.dragged]);
    f.tree.Expand(f.items[c.dragged]);
    EXPECT_EQ(MoveItem(f.tree, f.items[c.target], f.items[c.dragged]), c.moved) << c.dragged << " onto " << c.target;
    std::string seen = Describe(f.tree);
    if (c.moved) {
      bool found = false;
      for (TreeItem at = f.tree.FirstChild(f.tree.Parent(f.items[c.target])); at; at = f.tree.NextSibling(at))
        found |= f.tree.GetNode(at) == draggedNode;
      for (TreeItem at = f.tree.FirstChild(f.items[c.target]); at; at = f.tree.NextSibling(at))
        found |= f.tree.GetNode(at) == draggedNode;
      EXPECT_TRUE(found) << c.dragged << " keeps its node";
    } else {
      seen.erase(std::remove(seen.begin(), seen.end(), '+'), seen.end());
    }
    EXPECT_EQ(seen, c.expected) << c.dragged << " onto " << c.target;  // moved items come out collapsed
  }
}

TEST(BookmarkEdits, NothingIsStoredBesideATopLevelBook) {
  MemoryBookmarkTree tree;
  FillTree(tree, BookRecord(u"only", u"/o", 1));
  const TreeItem top = tree.TopItem();
  // Nothing else exists to drag; a stray top-level folder still cannot be dropped beside the book.
  const TreeItem stray = tree.InsertItem(nullptr, nullptr, u"s", kFolderImage, std::make_unique<CTxtFolder>(u"s"));
  EXPECT_FALSE(MoveItem(tree, top, stray));
  EXPECT_EQ(tree.TopItem(), top);
}

TEST(BookmarkEdits, FolderList) {
  MemoryBookmarkTree tree;
  EXPECT_TRUE(ListFolders(tree).empty());
  BuildDefaultTree(tree);
  const TreeItem root = tree.TopItem();
  const TreeItem favourite = tree.FirstChild(root);
  AddBook(tree, root, u"book", u"/b", 0);
  const TreeItem deeper = AddFolder(tree, favourite, u"deeper");
  const TreeItem other = AddFolder(tree, root, u"other");

  const std::vector<FolderEntry> list = ListFolders(tree);
  std::vector<std::u16string> texts;
  std::vector<TreeItem> items;
  for (const FolderEntry& e : list) {
    texts.push_back(e.text);
    items.push_back(e.item);
  }
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"book marks", u"  favourite", u"    deeper", u"  other"}));
  EXPECT_EQ(items, (std::vector<TreeItem>{root, favourite, deeper, other}));

  RemoveItem(tree, root);
  EXPECT_TRUE(ListFolders(tree).empty());
}

TEST(BookmarkEdits, NamesAndPathsAtTheirLimits) {
  struct Case {
    std::u16string in;
    size_t limit;
    std::u16string out;
  };
  const std::u16string pair = u"\xD83D\xDE00";
  const Case cases[] = {
      {std::u16string(63, u'a'), 63, std::u16string(63, u'a')},
      {std::u16string(64, u'a'), 63, std::u16string(63, u'a')},
      {std::u16string(62, u'a') + pair, 63, std::u16string(62, u'a')},  // a pair is never split
      {std::u16string(61, u'a') + pair, 63, std::u16string(61, u'a') + pair},
      {std::u16string(u"ab\0cd", 5), 63, u"ab"},  // a stored string ends at its first zero
      {std::u16string(600, u'p'), 511, std::u16string(511, u'p')},
  };
  for (const Case& c : cases) EXPECT_EQ(FitText(c.in, c.limit), c.out) << c.in.size();

  MemoryBookmarkTree tree;
  const TreeItem root = AddFolder(tree, nullptr, std::u16string(80, u'r'));
  EXPECT_EQ(tree.GetNode(root)->m_name.size(), kMaxNameLength);
  EXPECT_EQ(tree.Label(root).size(), kMaxNameLength);

  // A cut path would name another file, so a book with a longer path is refused.
  EXPECT_NE(AddBook(tree, root, u"fits", std::u16string(511, u'p'), 0), nullptr);
  EXPECT_EQ(AddBook(tree, root, u"too long", std::u16string(512, u'p'), 0), nullptr);
  EXPECT_EQ(Describe(tree).find("too long"), std::string::npos);
}

// A folder's stored form counts at most kMaxStoredChildren children; one more would be lost at the next save,
// so adding or moving one into a full folder is refused, while its own children still move within it.
TEST(BookmarkEdits, AFullFolderTakesNoMore) {
  MemoryBookmarkTree tree;
  const TreeItem root = AddFolder(tree, nullptr, u"root");
  const TreeItem full = AddFolder(tree, root, u"full");
  const TreeItem other = AddFolder(tree, root, u"other");
  const TreeItem outsider = AddBook(tree, other, u"outsider", u"/o", 0);
  TreeItem first = nullptr;
  for (int i = 0; i < kMaxStoredChildren; ++i) {
    const TreeItem book = AddBook(tree, full, u"b", u"/b", i);
    ASSERT_NE(book, nullptr) << i;
    if (!first) first = book;
  }
  EXPECT_TRUE(FolderIsFull(tree, full));
  EXPECT_EQ(AddBook(tree, full, u"one more", u"/m", 0), nullptr);
  EXPECT_EQ(AddFolder(tree, full, u"one more"), nullptr);
  EXPECT_FALSE(MoveItem(tree, full, outsider));
  EXPECT_EQ(tree.Parent(outsider), other) << "refused moves leave the item where it was";
  EXPECT_TRUE(MoveItem(tree, full, first)) << "a child moving to its folder's end";

  MemoryBookmarkTree stored;
  ASSERT_TRUE(FillTree(stored, StoreBytes(tree)).complete);
  int count = 0;
  for (TreeItem c = stored.FirstChild(stored.FirstChild(stored.TopItem())); c; c = stored.NextSibling(c)) ++count;
  EXPECT_EQ(count, kMaxStoredChildren) << "every child of the full folder survives a save";
}

TEST(BookmarkEdits, RenameRefusesAnEmptyName) {
  MemoryBookmarkTree tree;
  BuildDefaultTree(tree);
  const TreeItem fav = tree.FirstChild(tree.TopItem());
  EXPECT_FALSE(RenameItem(tree, fav, u""));
  EXPECT_EQ(tree.GetNode(fav)->m_name, u"favourite");
  EXPECT_TRUE(RenameItem(tree, fav, u"   "));  // only the empty name is refused
  EXPECT_TRUE(RenameItem(tree, tree.TopItem(), std::u16string(70, u'n') + u"!"));
  EXPECT_EQ(Describe(tree), std::string(63, 'n') + "+{   +{}}");
}

}  // namespace
}  // namespace folivra
