/*
 * Checks the binary form of the bookmark tree in both directions: trees are turned into bytes and
 * compared with hand-built records, and byte values, whole or damaged, are turned back into trees
 * and compared as text. A record is a 16-bit little-endian tag and a zero-terminated UTF-16 name;
 * a folder's tag counts the children whose records follow it, while a book's tag has its top bit
 * set and is followed by a path and a 32-bit position. FillTree reports whether the default tree
 * was built, whether everything announced was found and whether bytes were left over. The last
 * tests go through a settings store, where each save must be flushed and reloadable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TreeText.h"
#include "bookmarks/BookmarkEdits.h"
#include "bookmarks/BookmarkStore.h"
#include "bookmarks/MemoryBookmarkTree.h"
#include "platform/SettingsStore.h"
#include "support/TestSettings.h"

namespace folivra {
namespace {

using namespace testing_bookmarks;

// The stored form of a tree, also used to compare two trees. Which folders are expanded is not
// part of it, so a freshly built default tree and its reloaded copy compare equal.
Bytes Read(const MemoryBookmarkTree& tree) { return StoreBytes(tree); }

TEST(BookmarkStore, DefaultTreeAndItsFortySixBytes) {
  // The top-level folder takes a tag of 2 bytes and 11 units of name with the terminator, 24
  // bytes; its only child takes 2 + 20 = 22, which makes 46.
  const Bytes expected = {0x01, 0x00, 'b', 0, 'o', 0, 'o', 0, 'k', 0, ' ', 0, 'm', 0, 'a', 0,
                          'r',  0,    'k', 0, 's', 0, 0,   0, 0,   0, 'f', 0, 'a', 0, 'v', 0,
                          'o',  0,    'u', 0, 'r', 0, 'i', 0, 't', 0, 'e', 0, 0,   0};
  ASSERT_EQ(expected.size(), 46u);

  // No value, and a value of 0 bytes, both give the default tree.
  MemorySettingsStore settings;
  MemoryBookmarkTree fresh;
  EXPECT_TRUE(LoadStore(settings, fresh).defaultTree);
  EXPECT_EQ(Describe(fresh), "book marks+{favourite+{}}");
  EXPECT_EQ(Read(fresh), expected);

  settings.WriteBinary(keys::kStoreSection, keys::kStoreValue, {});
  MemoryBookmarkTree fromEmpty;
  EXPECT_TRUE(LoadStore(settings, fromEmpty).defaultTree);
  EXPECT_EQ(Read(fromEmpty), expected);

  // Read back, only the top-level folder is expanded.
  MemoryBookmarkTree again;
  // The same tree comes out as in the default case, yet defaultTree is false, because it was read
  // from bytes and not built for want of them.
  const FillResult r = FillTree(again, expected);
  EXPECT_FALSE(r.defaultTree);
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(Describe(again), "book marks+{favourite{}}");
}

TEST(BookmarkStore, ExactBytesOfASmallTree) {
  MemoryBookmarkTree tree;
  const TreeItem root = AddFolder(tree, nullptr, u"R");
  AddBook(tree, root, u"b", u"/x", 0x01020304);
  AddFolder(tree, root, u"");
  // Tag 2 announces two children. The book's position 0x01020304 is stored low byte first, and the
  // last four bytes are the nameless folder: a tag of 0 and a bare terminator.
  const Bytes expected = {0x02, 0x00, 'R', 0, 0, 0,    0xFF, 0xFF, 'b',  0,    0,    0,    '/',
                          0,    'x',  0,   0, 0, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(Read(tree), expected);
}

TEST(BookmarkStore, RoundTripKeepsNamesKindsOrderPathsAndPositions) {
  MemoryBookmarkTree tree;
  const TreeItem root = AddFolder(tree, nullptr, u"Library");
  const TreeItem novels = AddFolder(tree, root, u"Novels \U0001F4DA");  // outside the BMP: a surrogate pair
  AddBook(tree, novels, u"Zero", u"/home/u/zero.txt", 0);
  // The positions cover zero, minus one and both ends of the 32-bit range, so a lost sign or a
  // narrowed value shows up in the text below.
  AddBook(tree, novels, u"Minus", u"/home/u/\u4E2D\u6587.txt", -1);
  AddBook(tree, novels, u"Max", u"/m.txt", INT32_MAX);
  AddFolder(tree, root, u"empty");
  const TreeItem deep = AddFolder(tree, AddFolder(tree, root, u"a"), u"b");
  AddBook(tree, deep, u"", u"", INT32_MIN);
  AddBook(tree, root, u"last", u"/l.txt", 42);

  const Bytes bytes = Read(tree);
  MemoryBookmarkTree back;
  const FillResult r = FillTree(back, bytes);
  EXPECT_FALSE(r.defaultTree);
  EXPECT_TRUE(r.complete);
  EXPECT_FALSE(r.trailingBytes);
  EXPECT_EQ(Describe(back),
            "Library+{Novels \xF0\x9F\x93\x9A{Zero</home/u/zero.txt|0>,Minus</home/u/\xE4\xB8\xAD\xE6\x96\x87.txt|-1>,"
            "Max</m.txt|2147483647>},empty{},a{b{<|-2147483648>}},last</l.txt|42>}");
  EXPECT_EQ(Read(back), bytes);

  // The name outside the BMP is stored as its two code units.
  const Bytes novelsRecord = FolderRecord(u"Novels \xD83D\xDCDA", 3);
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), novelsRecord.begin(), novelsRecord.end()), bytes.end());
}

TEST(BookmarkStore, TagsDecideTheKind) {
  struct Case {
    uint16_t tag;
    const char* expected;
  };
  // Tag 0 is an empty folder; every tag with the top bit set is a book.
  for (const Case& c : {Case{0x0000, "f{}"}, Case{0x8000, "b</p|7>"}, Case{0xABCD, "b</p|7>"}, Case{0xFFFE, "b</p|7>"},
                        Case{0xFFFF, "b</p|7>"}}) {
    // The tag is written into the book record as given. The low 15 bits differ from case to case,
    // but the tree must not: for a book they carry no count.
    const Bytes bytes =
        Concat({FolderRecord(u"root", 1), c.tag == 0 ? FolderRecord(u"f", 0) : BookRecord(u"b", u"/p", 7, c.tag)});
    MemoryBookmarkTree tree;
    const FillResult r = FillTree(tree, bytes);
    EXPECT_TRUE(r.complete) << std::hex << c.tag;
    EXPECT_EQ(Describe(tree), std::string("root+{") + c.expected + "}") << std::hex << c.tag;
  }
}

TEST(BookmarkStore, BufferGrowthWritesEverything) {
  // Records adding up to exactly one growth step, and a tree needing several steps.
  const std::u16string name63(63, u'n'), path511(511, u'p');
  // 4 bytes for the nameless folder, 2 + 128 + 1024 + 4 = 1158 for the first book and 2 + 22 + 858
  // + 4 = 886 for the second: 2048 in all. A buffer that grows too late or too early by one byte
  // is caught at this edge.
  const Bytes oneStep = Concat({FolderRecord(u"", 2), BookRecord(name63, path511, 1),
                                BookRecord(std::u16string(10, u'x'), std::u16string(428, u'y'), 2)});
  ASSERT_EQ(oneStep.size(), StoreBuffer::kStep);

  // 12 bytes for the folder and 9 * 1158 for the books make 10434, just past five steps of 2048.
  Bytes manySteps = FolderRecord(u"many", 9);
  for (int i = 0; i < 9; ++i) {
    const Bytes b = BookRecord(name63, path511, i);
    manySteps.insert(manySteps.end(), b.begin(), b.end());
  }
  ASSERT_GT(manySteps.size(), 5 * StoreBuffer::kStep);

  for (const Bytes& value : {oneStep, manySteps}) {
    MemoryBookmarkTree tree;
    ASSERT_TRUE(FillTree(tree, value).complete);
    StoreBuffer buffer;
    // WriteNode is called on a buffer held here, since StoreBytes returns only the bytes and the
    // test also needs the capacity.
    WriteNode(tree, tree.TopItem(), buffer);
    EXPECT_EQ(buffer.Length(), value.size());
    EXPECT_EQ(buffer.Capacity() % StoreBuffer::kStep, 0u);
    EXPECT_GE(buffer.Capacity(), buffer.Length());
    EXPECT_EQ(buffer.Bytes(), value);
  }
}

// Damaged values keep every record whose own fields are whole; when not even the top-level record is whole,
// the default tree is built.
TEST(BookmarkStore, DamagedValues) {
  const Bytes good = Concat({FolderRecord(u"root", 2), BookRecord(u"b", u"/p", 5), FolderRecord(u"f", 0)});
  const std::u16string longName(100, u'n');
  // 62 units, a surrogate pair and a tail: a plain cut at 63 units would keep the first half of
  // the pair, so the name must end at 62.
  const std::u16string nameSplitPair = std::u16string(62, u'n') + u"\xD83D\xDCDA" + u"tail";
  struct Case {
    const char* what;
    Bytes bytes;
    std::string expected;
    bool defaultTree, complete, trailing;
  };
  // A plus in the expected text marks an expanded item. In the cases with an overlong name or
  // path, the sibling after it shows that reading goes on behind the whole stored string, not
  // behind the part that was kept.
  const Case cases[] = {
      {"one byte", {0x01}, "book marks+{favourite+{}}", true, false, false},
      {"top-level name without terminator",
       {0x01, 0x00, 'r', 0x00, 'o'},
       "book marks+{favourite+{}}",
       true,
       false,
       false},
      {"more children announced than held", Concat({FolderRecord(u"root", 3), FolderRecord(u"a", 0)}), "root+{a{}}",
       false, false, false},
      {"largest count, no children", FolderRecord(u"root", 0x7FFF), "root+{}", false, false, false},
      {"book cut inside its position", Bytes(good.begin(), good.begin() + 22), "root+{}", false, false, false},
      {"book cut inside its path", Bytes(good.begin(), good.begin() + 17), "root+{}", false, false, false},
      {"odd byte after a tag", Concat({FolderRecord(u"root", 1), Bytes{0xFF, 0xFF, 'b'}}), "root+{}", false, false,
       false},
      {"bytes after the top-level record", Concat({good, Bytes{1, 2, 3}}), "root+{b</p|5>,f{}}", false, true, true},
      {"a second top-level record", Concat({good, FolderRecord(u"x", 0)}), "root+{b</p|5>,f{}}", false, true, true},
      {"name over 63 units", Concat({FolderRecord(u"root", 2), FolderRecord(longName, 0), FolderRecord(u"next", 0)}),
       "root+{" + std::string(63, 'n') + "{},next{}}", false, true, false},
      {"name cut inside a surrogate pair", Concat({FolderRecord(u"root", 1), FolderRecord(nameSplitPair, 0)}),
       "root+{" + std::string(62, 'n') + "{}}", false, true, false},
      {"path over 511 units",
       Concat({FolderRecord(u"root", 2), BookRecord(u"b", std::u16string(700, u'p'), 9), BookRecord(u"c", u"/c", 1)}),
       "root+{b<" + std::string(511, 'p') + "|9>,c</c|1>}", false, true, false},
      {"a book as the top-level record", BookRecord(u"b", u"/p", 1), "b+</p|1>", false, true, false},
  };
  for (const Case& c : cases) {
    MemoryBookmarkTree tree;
    const FillResult r = FillTree(tree, c.bytes);
    EXPECT_EQ(Describe(tree), c.expected) << c.what;
    EXPECT_EQ(r.defaultTree, c.defaultTree) << c.what;
    EXPECT_EQ(r.complete, c.complete) << c.what;
    EXPECT_EQ(r.trailingBytes, c.trailing) << c.what;
    // Whatever was kept is stored soundly again.
    MemoryBookmarkTree again;
    // A folder that announced more children than it held must be written with the number it has
    // now; otherwise the second reading would be incomplete again.
    EXPECT_TRUE(FillTree(again, Read(tree)).complete) << c.what;
    EXPECT_EQ(Read(again), Read(tree)) << c.what;
  }
}

// Counts the items below `item` at every depth, without `item` itself. With nullptr the count
// starts at the top level and so includes the top-level folder.
int CountItems(const BookmarkTree& tree, TreeItem item) {
  int n = 0;
  for (TreeItem c = tree.FirstChild(item); c; c = tree.NextSibling(c)) n += 1 + CountItems(tree, c);
  return n;
}

TEST(BookmarkStore, EveryTruncationKeepsTheWholeRecords) {
  // The end offset of every record, in value order.
  std::vector<Bytes> records = {FolderRecord(u"root", 3),       FolderRecord(u"sub", 2),
                                BookRecord(u"b1", u"/one", 1),  BookRecord(u"b2", u"/two", -1),
                                FolderRecord(u"\U0001F600", 0), BookRecord(u"b3", u"/three", 3)};
  Bytes value;
  std::vector<size_t> ends;
  for (const Bytes& r : records) {
    value.insert(value.end(), r.begin(), r.end());
    ends.push_back(value.size());
  }
  // Starts at 1 because an empty value is no damage but a first start, and stops one byte short of
  // the whole value.
  for (size_t length = 1; length < value.size(); ++length) {
    MemoryBookmarkTree tree;
    const Bytes cut(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(length));
    const FillResult r = FillTree(tree, cut);
    EXPECT_FALSE(r.complete) << length;
    // The records end at 12, 22, 44, 66, 74 and 100. A cut at 50 leaves three whole records, so
    // three items; a cut below 12 leaves none, and the default tree is built. A cut exactly at an
    // end is still incomplete, as a folder before it announced more.
    const int whole = static_cast<int>(std::count_if(ends.begin(), ends.end(), [&](size_t e) { return e <= length; }));
    EXPECT_EQ(r.defaultTree, whole == 0) << length;
    if (whole > 0) {
      EXPECT_EQ(CountItems(tree, nullptr), whole) << length;
    }
  }
}

TEST(BookmarkStore, DeepNestingIsCutAndLaterRecordsStillRead) {
  constexpr int kChain = 3000;
  Bytes value = FolderRecord(u"root", 2);
  for (int i = 0; i < kChain; ++i) {
    // Each folder announces one child and the last one none; with a 1 there, the book that follows
    // would be taken for its child.
    const Bytes f = FolderRecord(u"d", i + 1 < kChain ? 1 : 0);
    value.insert(value.end(), f.begin(), f.end());
  }
  const Bytes after = BookRecord(u"after", u"/a", 1);
  value.insert(value.end(), after.begin(), after.end());

  MemoryBookmarkTree tree;
  const FillResult r = FillTree(tree, value);
  // Folders below the depth limit are dropped from the tree, but their records must still be read
  // through. Otherwise the book after the chain would be lost or its bytes left over.
  EXPECT_TRUE(r.complete);
  EXPECT_FALSE(r.trailingBytes);
  int depth = 0;
  for (TreeItem at = tree.FirstChild(tree.TopItem()); at; at = tree.FirstChild(at)) ++depth;
  EXPECT_EQ(depth, kMaxStoredDepth);
  const TreeItem second = tree.NextSibling(tree.FirstChild(tree.TopItem()));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(tree.GetNode(second)->m_name, u"after");
}

TEST(BookmarkStore, FolderWithMoreChildrenThanATagHoldsStaysReadable) {
  MemoryBookmarkTree tree;
  const TreeItem root = AddFolder(tree, nullptr, u"r");
  // Offers the folder one book more than a tag can count. The value must still announce just as
  // many records as it holds, or the reading below would be incomplete or leave bytes over.
  for (int i = 0; i < kMaxStoredChildren + 1; ++i) AddBook(tree, root, u"", u"", i);
  MemoryBookmarkTree back;
  const FillResult r = FillTree(back, Read(tree));
  EXPECT_TRUE(r.complete);
  EXPECT_FALSE(r.trailingBytes);
  EXPECT_EQ(CountItems(back, back.TopItem()), kMaxStoredChildren);
}

TEST(BookmarkStore, EmptyTreeStoresNoBytes) {
  MemorySettingsStore settings;
  MemoryBookmarkTree tree;
  BuildDefaultTree(tree);
  RemoveItem(tree, tree.TopItem());
  EXPECT_EQ(tree.TopItem(), nullptr);
  // Saving a tree without a top-level item succeeds with a value of 0 bytes, which the next load
  // takes for a first start: a removed root comes back as the default tree.
  EXPECT_TRUE(SaveStore(settings, tree));
  EXPECT_EQ(settings.ReadBinary(keys::kStoreSection, keys::kStoreValue), Bytes{});
  MemoryBookmarkTree next;
  EXPECT_TRUE(LoadStore(settings, next).defaultTree);
}

TEST(BookmarkStore, DeleteNodesFreesNodesButLeavesItems) {
  MemoryBookmarkTree tree;
  BuildDefaultTree(tree);
  const TreeItem root = tree.TopItem();
  AddBook(tree, tree.FirstChild(root), u"b", u"/b", 0);
  AddBook(tree, root, u"c", u"/c", 0);
  DeleteNodes(tree, tree.FirstChild(root));
  EXPECT_EQ(Describe(tree), "book marks+{(no node),c</c|0>}");
  // The text form shows nothing below an item without a node, so the child's node is checked
  // directly. The sibling c keeps its node: only the given item and what lies below it are freed.
  EXPECT_EQ(tree.GetNode(tree.FirstChild(tree.FirstChild(root))), nullptr);
}

// Each change reaches permanent storage as it is made: the settings count the writes and flushes.
TEST(BookmarkStore, EveryChangeIsSavedAndFlushedAtOnce) {
  testing::TestSettings settings;
  settings.mem.WriteInt(keys::kStoreSection, "path", 1);  // other values of the section stay
  auto live = std::make_unique<MemoryBookmarkTree>();
  LoadStore(settings, *live);
  const TreeItem root = live->TopItem();
  const TreeItem favourite = live->FirstChild(root);

  // The order matters, since each step works on what the earlier ones left: the book is added,
  // renamed, then moved into Later, which must exist by then. Only after that is favourite
  // removed, so the book survives it.
  const std::vector<std::function<void()>> changes = {
      [&] { AddBook(*live, favourite, u"Book", u"/b.txt", 120); },
      [&] { AddFolder(*live, root, u"Later"); },
      [&] { RenameItem(*live, live->FirstChild(favourite), u"Renamed"); },
      [&] { MoveItem(*live, live->NextSibling(favourite), live->FirstChild(favourite)); },
      [&] { RemoveItem(*live, favourite); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    changes[i]();
    EXPECT_TRUE(SaveStore(settings, *live));
    // Checked after every change, not once at the end, where one late flush could hide earlier
    // saves that were left unflushed.
    EXPECT_EQ(settings.flushedWrites, settings.writes) << "change " << i;
    MemoryBookmarkTree reloaded;
    LoadStore(settings, reloaded);
    EXPECT_EQ(Read(reloaded), Read(*live)) << "change " << i;
  }
  // The run ends without any save at exit: the last change is there all the same.
  live.reset();
  MemoryBookmarkTree next;
  LoadStore(settings, next);
  EXPECT_EQ(Describe(next), "book marks+{Later{Renamed</b.txt|120>}}");
  EXPECT_EQ(settings.ReadInt(keys::kStoreSection, "path"), 1u);

  // A refused write must reach the caller as false.
  settings.failWrites = true;
  EXPECT_FALSE(SaveStore(settings, next));
}

}  // namespace
}  // namespace folivra
