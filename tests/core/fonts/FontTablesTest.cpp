/*
 * Builds `name` tables and whole font files in memory, some with one field or the length
 * falsified, and compares what the readers return with exact expected values. The name tests go
 * through one helper that fixes the length limit, so a case varies only in its table and code
 * page. The directory tests chain the readers: face offsets first, then a table looked up at such
 * an offset, then its bytes, which for a `name` table go on to the name reader.
 */
#include <gtest/gtest.h>

#include "FontFixtures.h"
#include "fonts/FontTables.h"

// GCC 12 takes the clean-up paths of the large case tables below for reads of uninitialised vectors.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace folivra {
namespace {

using namespace folivra::testing;

// The limit of 63 counts UTF-8 bytes, not characters. The code page matters only to records whose
// strings are stored as bytes.
std::vector<std::string> Names(const Bytes& table, int codePage = 1252) { return ReadNameTable(table, codePage, 63); }

// Each case is a table of a single record, so the order of records plays no part here.
TEST(NameTable, RecordsFollowThePlatformAndEncodingRules) {
  // These lengths lie on either side of 256, the one byte length that gives no name. It is not an
  // upper bound: 257 bytes still give a name, cut to 63.
  const std::string a255(255, 'a'), a257(257, 'a');
  const struct {
    const char* what;
    NameRecord record;
    int codePage;
    // An empty list means that the record adds nothing, not even an empty string.
    std::vector<std::string> names;
  } cases[] = {
      {"windows unicode full name", {3, 1, 0x409, 4, Utf16Be(u"Deja Sans")}, 1252, {"Deja Sans"}},
      {"unique id", {3, 1, 0x409, 3, Utf16Be(u"Id")}, 1252, {"Id"}},
      {"postscript name", {3, 1, 0x409, 6, Utf16Be(u"Ps")}, 1252, {"Ps"}},
      {"compatible full name", {3, 1, 0x409, 18, Utf16Be(u"Cf")}, 1252, {"Cf"}},
      {"cid findfont name", {3, 1, 0x409, 20, Utf16Be(u"Cid")}, 1252, {"Cid"}},
      {"family name is not read", {3, 1, 0x409, 1, Utf16Be(u"Family")}, 1252, {}},
      {"subfamily is not read", {3, 1, 0x409, 2, Utf16Be(u"Regular")}, 1252, {}},
      {"windows unicode, language 4 still read", {3, 1, 4, 4, Utf16Be(u"W4")}, 1252, {"W4"}},
      {"windows unicode becomes UTF-8", {3, 1, 0x804, 4, Utf16Be(u"\u4e2d\u6587")}, 1252, {"\u4e2d\u6587"}},
      {"unicode platform", {0, 3, 0, 4, Utf16Be(u"Uni")}, 1252, {"Uni"}},
      {"unicode platform, language 4 gives nothing", {0, 3, 4, 4, Utf16Be(u"Uni")}, 1252, {}},
      {"macintosh bytes", {1, 0, 0, 4, Raw("Mac Name")}, 1252, {"Mac Name"}},
      {"macintosh bytes in the code page", {1, 0, 0, 4, Raw("Caf\xe9")}, 1252, {"Caf\u00e9"}},
      {"byte name in a double-byte code page", {1, 25, 33, 4, Raw("\xd6\xd0\xce\xc4")}, 936, {"\u4e2d\u6587"}},
      {"macintosh empty", {1, 0, 0, 4, Raw("")}, 1252, {}},
      {"macintosh length 256 gives nothing", {1, 0, 0, 4, Raw(std::string(256, 'a'))}, 1252, {}},
      {"macintosh length 255", {1, 0, 0, 4, Raw(a255)}, 1252, {std::string(63, 'a')}},
      {"macintosh length 257", {1, 0, 0, 4, Raw(a257)}, 1252, {std::string(63, 'a')}},
      {"windows symbol encoding: bytes", {3, 0, 0x409, 4, Raw("Sym")}, 1252, {"Sym"}},
      {"windows PRC encoding, length 256", {3, 3, 0x804, 4, Raw(std::string(256, 'b'))}, 1252, {}},
      {"windows PRC encoding with wide ASCII: stops at NUL", {3, 3, 0x804, 4, Raw(std::string("\0A\0B", 4))}, 1252, {}},
      {"text stops at NUL", {3, 1, 0x409, 4, Utf16Be(std::u16string(u"Ab\0cd", 5))}, 1252, {"Ab"}},
      {"odd UTF-16 length drops the last byte", {3, 1, 0x409, 4, Raw(std::string("\0A\0B\0", 5))}, 1252, {"AB"}},
      {"ISO platform", {2, 0, 0, 4, Raw("Iso")}, 1252, {}},
      {"custom platform", {4, 0, 0, 4, Raw("Custom")}, 1252, {}},
      {"unknown platform", {7, 1, 0, 4, Utf16Be(u"Seven")}, 1252, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Names(NameTable({c.record}), c.codePage), c.names) << c.what;
}

TEST(NameTable, NamesAreCutTo63BytesWithoutSplittingACharacter) {
  // One byte per letter, so the cut falls exactly at 63.
  EXPECT_EQ(Names(NameTable({FullName(std::u16string(70, u'x'))})), std::vector<std::string>{std::string(63, 'x')});
  // 32 two-byte characters are 64 bytes: the cut keeps 31 of them.
  std::string e31;
  // 31 characters of two bytes make 62 bytes; a 63rd would be half of the next character.
  for (int i = 0; i < 31; ++i) e31 += "\u00e9";
  EXPECT_EQ(Names(NameTable({FullName(std::u16string(32, u'\u00e9'))})), std::vector<std::string>{e31});
  // UTF-16 strings are read up to 510 bytes, then cut.
  EXPECT_EQ(Names(NameTable({FullName(std::u16string(400, u'y'))})), std::vector<std::string>{std::string(63, 'y')});
  // Each character takes three bytes, so a limit of 4 has room for one and must drop the lone byte
  // left over.
  EXPECT_EQ(CutUtf8("\u4e2d\u6587", 4), "\u4e2d");
}

TEST(NameTable, RecordsAreReadLastFirst) {
  // The family record in the middle is of a kind that is not read, and it must leave no gap
  // between the other two.
  const Bytes table = NameTable({FullName(u"First"), NameRecord{3, 1, 0x409, 1, Utf16Be(u"Family")},
                                 NameRecord{3, 1, 0x409, 6, Utf16Be(u"Last")}});
  EXPECT_EQ(Names(table), (std::vector<std::string>{"Last", "First"}));
}

TEST(NameTable, TruncatedOrLyingTablesGiveNoNames) {
  // Layout: 6 bytes of header, two records of 12, then the strings: "Good" at 30 to 37 and "Other"
  // at 38 to 47, 48 bytes in all. The cuts and offsets below rely on it.
  const Bytes good = NameTable({FullName(u"Good"), FullName(u"Other")});
  // Both names must be readable first, or the missing names below would prove nothing.
  ASSERT_EQ(Names(good).size(), 2u);

  Bytes lyingCount = good;
  // 5000 records would need 60006 bytes. The whole table is refused, although its first two
  // records are intact.
  SetU16(lyingCount, 2, 5000);  // more records than the table holds
  Bytes lyingStorage = good;
  SetU16(lyingStorage, 4, 0xFFF0);  // strings beyond the table
  Bytes lyingLength = good;
  // Byte 8 of a record holds its string length. Only this record is lost; the other is still read.
  SetU16(lyingLength, 6 + 8, 0x400);  // first record's string runs past the end
  Bytes lyingOffset = good;
  // Byte 10 of a record holds the string's offset, counted from the start of the strings.
  SetU16(lyingOffset, 6 + 12 + 10, 0x7000);  // second record's string starts past the end

  const struct {
    const char* what;
    Bytes table;
    // Cutting the last 4 bytes leaves 44, which ends inside "Other" but after "Good".
    std::vector<std::string> names;
  } cases[] = {
      {"empty", {}, {}},
      {"header cut", Bytes(good.begin(), good.begin() + 5), {}},
      {"records cut", Bytes(good.begin(), good.begin() + 20), {}},
      {"strings cut", Bytes(good.begin(), good.end() - 4), {"Good"}},
      {"record count lies", lyingCount, {}},
      {"storage offset lies", lyingStorage, {}},
      {"length lies", lyingLength, {"Other"}},
      {"offset lies", lyingOffset, {"Good"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Names(c.table), c.names) << c.what;
}

TEST(TableDirectory, FacesAndTablesAreFoundInsideTheFileOnly) {
  const Bytes single = FontFile({{kTagName, NameTable({FullName(u"One")})}, {kTagGsub, Bytes(12, 0)}});
  // The middle face has no tables, yet it must still count as a face.
  const Bytes collection = Collection({{{kTagName, NameTable({FullName(u"A")})}}, {}, {{kTagGsub, Bytes(4, 1)}}});

  EXPECT_EQ(ReadFaceDirectories(MemoryFontSource(single)), std::vector<uint32_t>{0});
  const auto faces = ReadFaceDirectories(MemoryFontSource(collection));
  ASSERT_EQ(faces.size(), 3u);
  const MemoryFontSource source(collection);
  EXPECT_TRUE(FindFontTable(source, faces[0], kTagName));
  EXPECT_FALSE(FindFontTable(source, faces[1], kTagName));
  const auto gsub = FindFontTable(source, faces[2], kTagGsub);
  ASSERT_TRUE(gsub);
  EXPECT_EQ(ReadFontTable(source, *gsub), Bytes(4, 1));

  const auto name = FindFontTable(MemoryFontSource(single), 0, kTagName);
  ASSERT_TRUE(name);
  EXPECT_EQ(ReadNameTable(ReadFontTable(MemoryFontSource(single), *name), 1252, 63), std::vector<std::string>{"One"});

  Bytes lyingFaceCount = collection;
  // Byte 8 is the high byte of the face count, which was 3. The list is refused as a whole, not
  // shortened to the faces that exist.
  lyingFaceCount[8] = 0x10;  // 0x10000003 faces
  EXPECT_TRUE(ReadFaceDirectories(MemoryFontSource(lyingFaceCount)).empty());
  // 14 bytes hold the collection header and only half of the first face offset.
  EXPECT_TRUE(ReadFaceDirectories(MemoryFontSource(Bytes(collection.begin(), collection.begin() + 14))).empty());
  EXPECT_TRUE(ReadFaceDirectories(MemoryFontSource(Bytes{0, 1})).empty());

  Bytes lyingTableCount = single;
  // 65535 table records would need about a megabyte, so the lookup fails even though the `name`
  // record comes first and is intact.
  SetU16(lyingTableCount, 4, 0xFFFF);
  EXPECT_FALSE(FindFontTable(MemoryFontSource(lyingTableCount), 0, kTagName));
  EXPECT_FALSE(FindFontTable(MemoryFontSource(single), 0x7FFFFFF0, kTagName));

  // A table that runs past the end of the file is cut there; one that starts beyond it is empty.
  EXPECT_EQ(ReadFontTable(MemoryFontSource(single), {kTagName, uint32_t(single.size() - 3), 100}).size(), 3u);
  // An offset equal to the file size is the first one with nothing left to read.
  EXPECT_TRUE(ReadFontTable(MemoryFontSource(single), {kTagName, uint32_t(single.size()), 100}).empty());
}

}  // namespace
}  // namespace folivra
