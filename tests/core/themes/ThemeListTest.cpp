/*
 * Checks how the list of page themes is made, stored, read back and selected from, with a settings
 * store held in memory and the shared test fonts. The tests take the built-in themes through a
 * save and a load, save again after a deletion, and load hand-built stores with holes and wrong
 * counts to see which themes survive. In the stored form the count sits under the empty name, the
 * selected index under "select", and each theme's bytes under its zero-padded position. The last
 * test works on real folders, to see which one is picked for the built-in textures.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "support/TestFonts.h"
#include "themes/ThemeBlob.h"
#include "themes/ThemeList.h"

namespace folivra {
namespace {

using folivra::testing::TestFonts;

// Keeps only the themes section, in the order the store lists its entries. The tests compare the
// result with a list in byte order ("", the digits, then "select"), so they depend on the entries
// coming sorted by key.
std::vector<std::string> StoredNames(const MemorySettingsStore& store) {
  std::vector<std::string> names;
  for (const auto& [key, entry] : store.Entries()) {
    if (key.first == keys::kThemesSection) names.push_back(key.second);
  }
  return names;
}

TEST(ThemeList, BuiltInThemes) {
  ThemeList list;
  MakeBuiltInThemes(list, TestFonts(), "/opt/folivra/bin/backgrounds/");
  // Holds what differs between the built-in themes; values they share, such as the page height,
  // are literals in the loop. A row that leaves out `paper` gets its default.
  struct Expected {
    const char16_t* name;
    const char* texture;  // nullptr: a solid page
    int width;
    int left, top, right, bottom;
    int fontSize;
    uint32_t color;
    int64_t lineWidth;
    int pageNumberPos;
    uint32_t paper = 0x00FFFFFF;
  };
  const Expected expected[] = {
      {u"theme1", "001.png", 794, 10, 10, 10, 10, 24, 0xFF000040, 0, 0},
      {u"theme2", "002.png", 794, 10, 10, 10, 10, 24, 0xFF000040, 0x100000, 0},
      {u"theme3", "003.png", 794, 10, 10, 10, 10, 24, 0xFF400000, 0x100000, 0},
      {u"theme4", "004.png", 794, 10, 10, 10, 10, 24, 0xFF400000, 0x100000, 0},
      {u"A4 paper", "A4.png", 793, 60, 130, 60, 90, 18, 0xFF000040, 0, 1},
      {u"Night", nullptr, 794, 64, 72, 64, 72, 22, 0xFFD0C4B5, 0, 1, 0x001E1E22},
      {u"Sepia", nullptr, 794, 64, 72, 64, 72, 22, 0xFF5B4636, 0, 1, 0x00F4ECD8},
  };
  // Fatal on a mismatch, because the loop below indexes the list by the rows of `expected` and
  // would run past the end of a shorter one.
  ASSERT_EQ(list.Count(), static_cast<int>(std::size(expected)));
  EXPECT_EQ(list.selected, 3);
  EXPECT_EQ(list.Selected()->m_name, u"theme4");
  for (size_t i = 0; i < std::size(expected); ++i) {
    const Theme& t = *list.themes[i];
    const Expected& e = expected[i];
    SCOPED_TRACE(Utf16ToUtf8(e.name));
    EXPECT_EQ(t.m_name, e.name);
    // The folder is passed with its trailing slash and the file name is joined straight to it. A
    // solid page has an empty path, not the bare folder.
    EXPECT_EQ(t.m_texturePath, e.texture ? Utf8ToUtf16(std::string("/opt/folivra/bin/backgrounds/") + e.texture) : u"");
    EXPECT_EQ(t.m_pageWidth, e.width);
    EXPECT_EQ(t.m_pageHeight, 1123);
    EXPECT_EQ(t.m_marginLeft, e.left);
    EXPECT_EQ(t.m_marginTop, e.top);
    EXPECT_EQ(t.m_marginRight, e.right);
    EXPECT_EQ(t.m_marginBottom, e.bottom);
    EXPECT_EQ(t.m_fontSize, e.fontSize);
    EXPECT_EQ(t.m_fontStyle, 0u);
    EXPECT_EQ(t.m_textColor.Word(), e.color);
    EXPECT_EQ(t.m_lineColor.Word(), e.color);
    EXPECT_EQ(t.m_lineWidth, e.lineWidth);
    EXPECT_EQ(t.m_lineSpacing, 0x180000);
    EXPECT_EQ(static_cast<int32_t>(t.m_pageNumberPos), e.pageNumberPos);
    EXPECT_NE(t.m_face, nullptr);
    // Everything else keeps the new-theme values.
    EXPECT_EQ(t.m_pageGap, 2);
    EXPECT_EQ(t.m_horzScale, kOne);
    EXPECT_EQ(t.m_tabWidth, 4);
    EXPECT_EQ(t.m_paragraphBlanks, ParagraphIndent::TwoEm);
    // Of the values in this group, only the background varies by row: Night and Sepia name their
    // own.
    EXPECT_EQ(t.m_backColor.Word(), e.paper);
    EXPECT_TRUE(t.m_markPath.empty());
    EXPECT_EQ(t.m_markX, -1);
    EXPECT_EQ(t.m_markY, -1);
  }
}

TEST(ThemeList, FirstStartSavesTheBuiltInThemesAndReadsThemBack) {
  // A stored count of 0 (with a stale value beside it) is a first start too.
  for (bool countZero : {false, true}) {
    MemorySettingsStore store;
    if (countZero) {
      store.WriteInt(keys::kThemesSection, "", 0);
      // Index 7 is the first one past the seven built-in themes (0000 to 0006), so writing those
      // does not overwrite it. The list of names below shows that saving removes it.
      store.WriteBinary(keys::kThemesSection, "0007", {1, 2, 3});
    }
    ThemeList list;
    ASSERT_TRUE(LoadOrMakeThemes(list, store, TestFonts(), "/tex/", true));
    EXPECT_EQ(StoredNames(store),
              (std::vector<std::string>{"", "0000", "0001", "0002", "0003", "0004", "0005", "0006", "select"}));
    EXPECT_EQ(store.ReadInt(keys::kThemesSection, ""), 7u);
    EXPECT_EQ(store.ReadInt(keys::kThemesSection, "select"), 3u);
    // The stored bytes are exactly the theme's blob, with nothing wrapped around them.
    EXPECT_EQ(store.ReadBinary(keys::kThemesSection, "0006"), WriteThemeBlob(*list.themes[6]));

    ThemeList again;
    ASSERT_EQ(LoadThemes(again, store, TestFonts()), 7);
    EXPECT_EQ(again.Names(), list.Names());
    EXPECT_EQ(again.selected, 3);
    for (int i = 0; i < 7; ++i) {
      // Comparing blobs covers every stored field at once. The face is a pointer into the
      // catalogue, so it is checked apart: loading has to find it again.
      EXPECT_EQ(WriteThemeBlob(*again.themes[i]), WriteThemeBlob(*list.themes[i]));
      EXPECT_NE(again.themes[i]->m_face, nullptr);
    }
  }
}

// Built-in themes added in a later version reach new users only: a stored list is what the user made of it.
TEST(ThemeList, AStoredListIsNeverExtendedByNewerBuiltIns) {
  MemorySettingsStore store;
  ThemeList list;
  MakeBuiltInThemes(list, TestFonts(), "/tex/");
  list.themes.resize(5);  // the list an earlier version stored
  ASSERT_TRUE(SaveThemes(list, store));
  ThemeList again;
  // The stored count is 5, so the list is read and not made: Night and Sepia, at 5 and 6 among the
  // built-in themes, do not come back.
  ASSERT_TRUE(LoadOrMakeThemes(again, store, TestFonts(), "/tex/", true));
  EXPECT_EQ(again.Names(), (std::vector<std::u16string>{u"theme1", u"theme2", u"theme3", u"theme4", u"A4 paper"}));
  EXPECT_EQ(store.ReadInt(keys::kThemesSection, ""), 5u);
}

// Values are named by position, so a deletion moves the later themes down: six themes fill 0000 to
// 0005 and the old 0006 must go. Left behind, it would come back as a seventh theme, since loading
// keeps whole values beyond the count.
TEST(ThemeList, SaveAfterDeletingLeavesNoStaleValue) {
  MemorySettingsStore store;
  ThemeList list;
  ASSERT_TRUE(LoadOrMakeThemes(list, store, TestFonts(), "/tex/", true));
  list.themes.erase(list.themes.begin() + 1);
  // Erasing from the vector leaves `selected` at 3, so it is set by hand; index 1 is now theme3.
  list.selected = 1;
  ASSERT_TRUE(SaveThemes(list, store));
  EXPECT_EQ(StoredNames(store),
            (std::vector<std::string>{"", "0000", "0001", "0002", "0003", "0004", "0005", "select"}));
  ThemeList again;
  ASSERT_EQ(LoadThemes(again, store, TestFonts()), 6);
  EXPECT_EQ(again.Names(),
            (std::vector<std::u16string>{u"theme1", u"theme3", u"theme4", u"A4 paper", u"Night", u"Sepia"}));
  EXPECT_EQ(again.selected, 1);
}

// A stored list with holes and bad values: what survives, and which theme is selected.
TEST(ThemeList, UnreadableValuesAreSkippedAndTheSelectionFallsBack) {
  Theme named;
  InitTheme(named);
  SetThemeFont(TestFonts(), named, u"DejaVu Sans", 20, 0);
  named.m_pageWidth = 600;
  named.m_pageHeight = 800;
  // Renames the one shared theme before each write, so the blobs differ in their name alone and
  // the names are enough to tell which values survived.
  auto blobFor = [&](const char16_t* name) {
    named.m_name = name;
    return WriteThemeBlob(named);
  };
  const std::vector<uint8_t> corrupt = {'a', 0, 'b'};  // a name without its terminator
  // An empty optional means that the value is not written at all, which is a different case from a
  // stored zero or from bytes that do not parse.
  struct Case {
    const char* what;
    std::optional<uint32_t> count;
    std::optional<uint32_t> select;
    std::vector<std::optional<std::vector<uint8_t>>> values;  // "0000", "0001", ...
    std::vector<std::u16string> names;
    // An index into the themes that survived, not the stored position.
    int selected;
    std::vector<std::string> noted;  // the values noted as damage ("" the count)
  };
  // The stored selection counts stored positions and is carried over to the surviving list: with
  // 0001 absent, select 2 still means "c", now at index 1. If its theme is unreadable or past the
  // end, the selection falls back to 0. Bytes that do not parse are noted under their own name,
  // and a count that disagrees with the values present under the empty name. A select that is
  // absent or out of range is not noted.
  const Case cases[] = {
      {"all good", 3, 2, {blobFor(u"a"), blobFor(u"b"), blobFor(u"c")}, {u"a", u"b", u"c"}, 2, {}},
      {"missing select", 2, std::nullopt, {blobFor(u"a"), blobFor(u"b")}, {u"a", u"b"}, 0, {}},
      {"missing value before the selected", 3, 2, {blobFor(u"a"), std::nullopt, blobFor(u"c")}, {u"a", u"c"}, 1, {""}},
      {"corrupt value", 3, 0, {corrupt, blobFor(u"b"), blobFor(u"c")}, {u"b", u"c"}, 0, {"0000"}},
      {"selected theme unreadable", 3, 1, {blobFor(u"a"), corrupt, blobFor(u"c")}, {u"a", u"c"}, 0, {"0001"}},
      {"select past the end", 2, 7, {blobFor(u"a"), blobFor(u"b")}, {u"a", u"b"}, 0, {}},
      {"count past the values", 4, 1, {blobFor(u"a"), blobFor(u"b")}, {u"a", u"b"}, 1, {""}},
      // A count that does not match the values is damage: every whole value is kept.
      {"count short of the values", 1, 1, {blobFor(u"a"), blobFor(u"b")}, {u"a", u"b"}, 1, {""}},
      {"count absurd", 0x7FFFFFFF, 0, {blobFor(u"a")}, {u"a"}, 0, {""}},
      {"count negative", 0xFFFFFFFF, 0, {blobFor(u"a")}, {u"a"}, 0, {""}},
      {"no count, as in a file cut short",
       std::nullopt,
       std::nullopt,
       {blobFor(u"a"), blobFor(u"b")},
       {u"a", u"b"},
       0,
       {""}},
      {"count zero and nothing there", 0, std::nullopt, {}, {}, 0, {}},
      {"nothing readable", 2, 0, {corrupt, std::nullopt}, {}, 0, {"0000", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemorySettingsStore store;
    if (c.count) store.WriteInt(keys::kThemesSection, "", *c.count);
    if (c.select) store.WriteInt(keys::kThemesSection, "select", *c.select);
    for (size_t i = 0; i < c.values.size(); ++i) {
      // The name comes from the position in `values`, so a hole leaves its number unused and the
      // later values keep theirs.
      if (c.values[i]) store.WriteBinary(keys::kThemesSection, ThemeValueName(static_cast<int>(i)), *c.values[i]);
    }
    ThemeList list;
    EXPECT_EQ(LoadThemes(list, store, TestFonts()), static_cast<int>(c.names.size()));
    EXPECT_EQ(list.Names(), c.names);
    EXPECT_EQ(list.selected, c.selected);
    std::vector<std::string> noted;
    // The notes are compared in order: the last case expects "0000" before "", which sorting by
    // name would reverse.
    for (const auto& [section, name] : store.Unreadable()) {
      EXPECT_EQ(section, keys::kThemesSection);
      noted.push_back(name);
    }
    EXPECT_EQ(noted, c.noted);
    // With no theme left, `selected` is still 0, so a null Selected() is what marks the empty
    // list.
    EXPECT_EQ(list.Selected() == nullptr, c.names.empty());
  }
}

TEST(ThemeList, ValueNamesSelectionAndLookup) {
  EXPECT_EQ(ThemeValueName(0), "0000");
  EXPECT_EQ(ThemeValueName(42), "0042");
  // Four digits is the least width, not a limit: a longer number is kept whole.
  EXPECT_EQ(ThemeValueName(12345), "12345");

  ThemeList list;
  MakeBuiltInThemes(list, TestFonts(), "/tex/");
  EXPECT_EQ(list.Find(u"A4 paper"), 4);
  EXPECT_EQ(list.Find(u"a4 paper"), -1);
  EXPECT_TRUE(list.Select(1));
  // Seven themes make 6 the last valid index. A refused selection leaves the earlier one in place.
  EXPECT_FALSE(list.Select(7));
  EXPECT_FALSE(list.Select(-1));
  EXPECT_EQ(list.selected, 1);
  const ThemeList copy = list.Copy();
  EXPECT_EQ(copy.Names(), list.Names());
  EXPECT_EQ(copy.selected, 1);
  // A copy has Theme objects of its own, so editing one list leaves the other alone, but both
  // point to the same face, which the font catalogue owns.
  EXPECT_NE(copy.themes[0].get(), list.themes[0].get());
  EXPECT_EQ(copy.themes[0]->m_face, list.themes[0]->m_face);
}

TEST(ThemeList, TextureFolderBesideTheProgramThenInstalled) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "folivra-themes-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real folder name from here on.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::string root = pattern + "/";
  const std::string exe = root + "bin/";
  fs::create_directories(exe);
  EXPECT_EQ(BuiltInTextureFolder(exe), exe + "backgrounds/") << "neither exists: the folder beside the program";
  // The installed folder is a sibling of bin/. Paths are compared as text, so the answer must not
  // contain "bin/..".
  fs::create_directories(root + "share/folivra/backgrounds");
  EXPECT_EQ(BuiltInTextureFolder(exe), root + "share/folivra/backgrounds/");
  // Created last, so that both folders exist now and the one beside the program is seen to win.
  fs::create_directories(exe + "backgrounds");
  EXPECT_EQ(BuiltInTextureFolder(exe), exe + "backgrounds/");
  fs::remove_all(pattern);
}

}  // namespace
}  // namespace folivra
