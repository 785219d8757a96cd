#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "positions/ReadingPositions.h"
#include "positions/RecentBooks.h"
#include "support/ScratchFolder.h"

namespace folivra {
namespace {

using folivra::testing::ScratchFolder;

// Replaces the file's contents; the temporary stream closes at the end of the statement, so the
// bytes are written out before an Identify that follows.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A book of more than 64 KiB, so that the hash sees only its head.
std::string LongBook() {
  // Gives the same text on each call, so a case can build the book again and alter a single byte
  // of it.
  std::string text;
  for (int i = 0; text.size() < 100000; ++i) text += "Line " + std::to_string(i) + " of the long book.\n";
  return text;
}

BookIdentity Identify(const std::string& path) {
  const auto id = IdentifyBook(path);
  EXPECT_TRUE(id) << path;
  // A book that can't be identified fails the check above but yields an empty identity, so the
  // test goes on without reading an empty optional.
  return id.value_or(BookIdentity{});
}

TEST(ReadingPositions, ABookIsKnownByItsFileOrByItsHead) {
  struct Case {
    const char* name;
    // Changes the book after its place was kept; returns the path it is opened from next.
    std::function<std::string(const ScratchFolder&, const std::string&)> change;
    std::optional<int32_t> expected;
  };
  const Case cases[] = {
      {"same file", [](const ScratchFolder&, const std::string& p) { return p; }, 4242},
      {"moved and renamed",
       [](const ScratchFolder& f, const std::string& p) {
         ::mkdir(f.File("elsewhere").c_str(), 0700);
         const std::string to = f.File("elsewhere/renamed.txt");
         EXPECT_EQ(::rename(p.c_str(), to.c_str()), 0);
         return to;
       },
       4242},
      {"touched, same bytes",
       [](const ScratchFolder&, const std::string& p) {
         // Sets access and modification time to second 1000000, so the kept time no longer fits
         // and size and head have to do.
         struct timespec times[2] = {{1000000, 0}, {1000000, 0}};
         EXPECT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
         return p;
       },
       4242},
      {"tail changed, same size",
       [](const ScratchFolder& f, const std::string&) {
         // Another file, same head and size: known by its head.
         std::string text = LongBook();
         // The text ends in a full stop and a line break; this changes the full stop, far beyond
         // the first 64 KiB.
         text[text.size() - 2] = '!';
         WriteText(f.File("copy.txt"), text);
         return f.File("copy.txt");
       },
       4242},
      {"changed in size",
       [](const ScratchFolder&, const std::string& p) {
         // Path and head stay as they were, and the touched case shows that a new time does no
         // harm; the size makes this a different book.
         WriteText(p, LongBook() + "An epilogue.\n");
         return p;
       },
       std::nullopt},
      {"head changed elsewhere",
       [](const ScratchFolder& f, const std::string&) {
         std::string text = LongBook();
         text[0] = 'l';
         WriteText(f.File("other.txt"), text);
         return f.File("other.txt");
       },
       std::nullopt},
      {"unknown file",
       [](const ScratchFolder& f, const std::string&) {
         WriteText(f.File("new.txt"), "A short new book.\n");
         return f.File("new.txt");
       },
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const std::string book = folder.File("book.txt");
    WriteText(book, LongBook());
    ReadingPositions positions;
    // The identity is taken before the change, since the change may move or overwrite the file.
    positions.Remember(Identify(book), 4242, 100);
    const std::string next = c.change(folder, book);
    EXPECT_EQ(positions.Find(Identify(next)), c.expected);
  }
}

TEST(ReadingPositions, AMovedBookTakesItsNewPathAndAnOverwrittenOneStartsAfresh) {
  ScratchFolder folder;
  WriteText(folder.File("a.txt"), "First book.\n");
  ReadingPositions positions;
  positions.Remember(Identify(folder.File("a.txt")), 10, 1);
  ASSERT_EQ(::rename(folder.File("a.txt").c_str(), folder.File("b.txt").c_str()), 0);
  // Known by its head, the renamed book updates its entry instead of adding a second.
  positions.Remember(Identify(folder.File("b.txt")), 20, 2);
  ASSERT_EQ(positions.Entries().size(), 1u);
  EXPECT_EQ(positions.Entries()[0].book.path, Identify(folder.File("b.txt")).path);

  // Another text under the same name: the old entry goes, the new one is the only one for that path.
  WriteText(folder.File("b.txt"), "Another book altogether.\n");
  positions.Remember(Identify(folder.File("b.txt")), 30, 3);
  ASSERT_EQ(positions.Entries().size(), 1u);
  EXPECT_EQ(positions.Entries()[0].position, 30);
}

// An identity without a file behind it: the four fields are derived from n, so two different
// numbers share none of them and can't match by path or head.
BookIdentity Fake(int n) {
  return BookIdentity{"/books/" + std::to_string(n) + ".txt", uint64_t(1000 + n), n, uint64_t(n) * 7919};
}

TEST(ReadingPositions, TheOldestAreDroppedAndTheLatestIsFirst) {
  ReadingPositions positions(3);
  for (int n = 1; n <= 4; ++n) positions.Remember(Fake(n), n * 100, n);
  EXPECT_FALSE(positions.Find(Fake(1)));
  EXPECT_EQ(positions.Find(Fake(2)), 200);
  // Reading book 2 again makes it the newest; book 3 is then the oldest and goes next.
  positions.Remember(Fake(2), 250, 5);
  positions.Remember(Fake(5), 500, 6);
  EXPECT_FALSE(positions.Find(Fake(3)));
  ASSERT_NE(positions.Latest(), nullptr);
  EXPECT_EQ(positions.Latest()->book, Fake(5));
  // The order is now 5, 2, 4 with times 6, 5, 4, so the second entry is book 2 at its new place.
  EXPECT_EQ(positions.Entries()[1].position, 250);
}

TEST(ReadingPositions, StoredFormRoundTripsAndDamageKeepsWhatCanBeRead) {
  ReadingPositions positions;
  positions.Remember(Fake(1), -1, 10);
  positions.Remember(BookIdentity{"/b\xc3\xbc"
                                  "cher/\xe4\xb9\xa6.txt",
                                  5, -7, ~0ull},
                     2147483647, 11);
  MemorySettingsStore settings;
  ASSERT_TRUE(positions.Store(settings));
  ReadingPositions again;
  ASSERT_TRUE(again.Load(settings));
  ASSERT_EQ(again.Entries().size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(again.Entries()[i].book, positions.Entries()[i].book);
    EXPECT_EQ(again.Entries()[i].position, positions.Entries()[i].position);
    EXPECT_EQ(again.Entries()[i].used, positions.Entries()[i].used);
  }

  std::vector<uint8_t> bytes = positions.ToBytes();
  bytes.resize(bytes.size() - 3);
  settings.WriteBinary(keys::kReadingSection, keys::kReadingPositions, bytes);
  EXPECT_FALSE(again.Load(settings));
  ASSERT_EQ(again.Entries().size(), 1u);
  EXPECT_EQ(again.Entries()[0].book.path, positions.Entries()[0].book.path);
  EXPECT_EQ(settings.Unreadable().size(), 1u);
  // Cut short inside a settings file, a blob reads back as text: damage too.
  settings.WriteString(keys::kReadingSection, keys::kReadingPositions, u"@ByteArray(FPOS");
  EXPECT_FALSE(again.Load(settings));
  EXPECT_TRUE(again.Entries().empty());
  EXPECT_EQ(settings.Unreadable().size(), 2u);

  EXPECT_TRUE(again.Load(MemorySettingsStore()));
  EXPECT_TRUE(again.Entries().empty());
}

TEST(ReadingPositions, MergeKeepsTheNewerPlaceOfEachBook) {
  ReadingPositions mine, theirs;
  mine.Remember(Fake(1), 10, 1);
  mine.Remember(Fake(2), 20, 5);
  theirs.Remember(Fake(2), 21, 4);
  theirs.Remember(Fake(3), 30, 6);
  // Book 2 is in both lists, used at 5 here and at 4 there, so its place 20 stands although 21 is
  // further on.
  mine.Merge(theirs);
  ASSERT_EQ(mine.Entries().size(), 3u);
  EXPECT_EQ(mine.Latest()->book, Fake(3));
  EXPECT_EQ(mine.Find(Fake(2)), 20);
  EXPECT_EQ(mine.Find(Fake(1)), 10);

  // Within the same second the order of each list stands, and this list's place beats the one it stored before.
  ReadingPositions sameSecond, none;
  for (int n = 1; n <= 3; ++n) sameSecond.Remember(Fake(n), n, 9);
  sameSecond.Merge(none);
  EXPECT_EQ(sameSecond.Latest()->book, Fake(3));
  EXPECT_EQ(sameSecond.Entries().back().book, Fake(1));
  ReadingPositions stored;
  stored.Remember(Fake(1), 10, 7);
  mine.Remember(Fake(1), 11, 7);
  mine.Merge(stored);
  EXPECT_EQ(mine.Find(Fake(1)), 11);
}

TEST(ReadingPositions, TheChosenEncodingStaysWithTheBook) {
  ReadingPositions positions;
  positions.Remember(Fake(1), 10, 1);
  positions.ChooseEncoding(Fake(1), "GB18030", 2);
  positions.ChooseEncoding(Fake(2), "Big5", 3);  // not read before: kept at its start
  positions.Remember(Fake(1), 15, 4);            // reading on keeps the choice
  positions.Remember(Fake(3), 30, 5);
  EXPECT_EQ(positions.EncodingOf(Fake(1)), "GB18030");
  EXPECT_EQ(positions.Find(Fake(2)), 0);
  EXPECT_EQ(positions.EncodingOf(Fake(3)), "");

  // A moved book is still known by its head, with its choice; the other process's newer entry brings its own.
  BookIdentity moved = Fake(1);
  moved.path = "/elsewhere/moved.txt";
  moved.modified = 99;
  EXPECT_EQ(positions.EncodingOf(moved), "GB18030");
  ReadingPositions theirs;
  theirs.ChooseEncoding(Fake(2), "Big5-HKSCS", 9);
  positions.Merge(theirs);
  EXPECT_EQ(positions.EncodingOf(Fake(2)), "Big5-HKSCS");

  // Stored in a value of its own, and read back onto the books; back to automatic takes it out.
  MemorySettingsStore settings;
  ASSERT_TRUE(positions.Store(settings));
  ReadingPositions again;
  ASSERT_TRUE(again.Load(settings));
  EXPECT_EQ(again.EncodingOf(Fake(1)), "GB18030");
  EXPECT_EQ(again.EncodingOf(Fake(2)), "Big5-HKSCS");
  EXPECT_EQ(again.ToBytes(), positions.ToBytes());
  again.ChooseEncoding(Fake(1), "", 10);
  ASSERT_TRUE(again.Store(settings));
  // Loading into the first list shows that the choice is gone from the store as well, not just
  // from the object it was cleared in.
  ASSERT_TRUE(positions.Load(settings));
  EXPECT_EQ(positions.EncodingOf(Fake(1)), "");
  EXPECT_EQ(positions.EncodingOf(Fake(2)), "Big5-HKSCS");

  // A damaged encodings value leaves the places readable.
  std::vector<uint8_t> bytes = positions.EncodingsToBytes();
  bytes.pop_back();
  settings.WriteBinary(keys::kReadingSection, keys::kReadingEncodings, bytes);
  EXPECT_FALSE(again.Load(settings));
  EXPECT_EQ(again.Find(Fake(3)), 30);
  EXPECT_EQ(settings.Unreadable().size(), 1u);
}

TEST(RecentBooks, NewestFirstOnceEachAtMostTen) {
  RecentBooks recent;
  // Twelve paths from /b/b to /b/m; ten fit, so /b/b and /b/c fall off and /b/d is the oldest
  // left.
  for (int n = 1; n <= 12; ++n) recent.Add(u"/b/" + std::u16string(1, char16_t(u'a' + n)));
  ASSERT_EQ(recent.Paths().size(), RecentBooks::kMaxRecent);
  EXPECT_EQ(recent.Paths().front(), u"/b/m");
  EXPECT_EQ(recent.Paths().back(), u"/b/d");
  // A path already listed moves to the front instead of appearing twice, so the count holds and
  // /b/m comes second.
  recent.Add(u"/b/f");
  EXPECT_EQ(recent.Paths().front(), u"/b/f");
  EXPECT_EQ(recent.Paths().size(), RecentBooks::kMaxRecent);
  EXPECT_EQ(recent.Paths()[1], u"/b/m");

  MemorySettingsStore settings;
  ASSERT_TRUE(recent.Store(settings));
  RecentBooks again;
  again.Load(settings);
  EXPECT_EQ(again.Paths(), recent.Paths());

  // A hand-edited value: blank lines and repeats go, the limit holds.
  again.FromText(u"/x\n\n/y\n/x\n/1\n/2\n/3\n/4\n/5\n/6\n/7\n/8\n/9\n");
  // x, y and 1 to 9 make eleven different paths, so /9 at the end is cut; the first in the text
  // counts as the newest.
  ASSERT_EQ(again.Paths().size(), RecentBooks::kMaxRecent);
  EXPECT_EQ(again.Paths()[0], u"/x");
  EXPECT_EQ(again.Paths()[1], u"/y");
  again.Remove(u"/x");
  EXPECT_EQ(again.Paths()[0], u"/y");
  again.Clear();
  EXPECT_TRUE(again.Paths().empty());
}

}  // namespace
}  // namespace folivra
