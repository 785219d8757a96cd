/*
 * Drives a ReaderSession over a substitute settings store and checks both sides of it: what the
 * session holds in memory and what reached the store. The theme tests begin with LoadThemes, since
 * selecting, replacing and saving work on the list it fills, and some set the store's failWrites
 * flag to make the two sides differ. The document tests write real files into a scratch folder,
 * open them by UTF-16 path and follow the text, its id and the page snapshot through successful,
 * failed and repeated opens. Each test builds its own store and session, so none depends on
 * another.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "session/ReaderSession.h"
#include "support/ScratchFolder.h"
#include "support/TestSettings.h"
#include "support/TestFonts.h"
#include "themes/ThemeBlob.h"

namespace folivra {
namespace {

using folivra::testing::ScratchFolder;
using folivra::testing::TestFonts;

using FailingStore = folivra::testing::TestSettings;

// Reads the selection straight from the store, past the session, so that a test can tell a change
// that was written from one held only in memory.
std::optional<uint32_t> StoredSelect(const SettingsStore& s) {
  return s.ReadInt(keys::kThemesSection, keys::kThemesSelect);
}

TEST(ReaderSession, FirstStartMakesAndStoresTheBuiltInThemes) {
  FailingStore settings;
  ReaderSession session(settings);
  ASSERT_TRUE(session.LoadThemes(TestFonts(), "/opt/folivra/backgrounds/"));
  ASSERT_EQ(session.Themes().Count(), 7);
  EXPECT_EQ(session.SelectedTheme()->m_name, u"theme4");
  EXPECT_EQ(settings.ReadInt(keys::kThemesSection, keys::kThemesCount), 7u);
  // The stored selection counts from 0, so 3 stands for the fourth theme, theme4.
  EXPECT_EQ(StoredSelect(settings), 3u);
  EXPECT_FALSE(session.ThemesUnsaved());

  // A second session over the same settings reads what the first stored.
  ReaderSession again(settings);
  // This folder would show up in the texture paths if the themes were built afresh; finding the
  // first session's folder there proves that they came from the store.
  ASSERT_TRUE(again.LoadThemes(TestFonts(), "/elsewhere/"));
  ASSERT_EQ(again.Themes().Count(), 7);
  EXPECT_EQ(again.Themes().themes[0]->m_texturePath, u"/opt/folivra/backgrounds/001.png");
}

TEST(ReaderSession, SelectAndReplaceAreStoredAtOnce) {
  FailingStore settings;
  ReaderSession session(settings);
  ASSERT_TRUE(session.LoadThemes(TestFonts(), "/t/"));

  EXPECT_EQ(session.SelectTheme(1), ReaderSession::Outcome::Saved);
  EXPECT_EQ(session.SelectedTheme()->m_name, u"theme2");
  EXPECT_EQ(StoredSelect(settings), 1u);
  // Seven themes take the indices 0 to 6, so 7 is the first one past the end. A refused index must
  // leave the earlier choice in place.
  for (int index : {-1, 7, 100}) {
    EXPECT_EQ(session.SelectTheme(index), ReaderSession::Outcome::Refused) << index;
    EXPECT_EQ(session.SelectedTheme()->m_name, u"theme2");
  }

  // What the theme editor hands back: one theme renamed, one removed, another selected.
  ThemeList edited = session.Themes().Copy();
  edited.themes[0]->m_name = u"Evening";
  // Drops index 6, the last of seven. Writing the remaining six would not touch the value "0006",
  // so the save has to erase it as well.
  edited.themes.pop_back();
  edited.selected = 0;
  EXPECT_EQ(session.ReplaceThemes(std::move(edited)), ReaderSession::Outcome::Saved);
  EXPECT_EQ(session.SelectedTheme()->m_name, u"Evening");
  EXPECT_EQ(settings.ReadInt(keys::kThemesSection, keys::kThemesCount), 6u);
  EXPECT_EQ(StoredSelect(settings), 0u);
  EXPECT_FALSE(settings.Contains(keys::kThemesSection, "0006")) << "a removed theme leaves no value behind";
  // The selected theme is index 0 here, so equal bytes show that the new name was stored too, not
  // just the count and the selection.
  EXPECT_EQ(settings.ReadBinary(keys::kThemesSection, "0000"), WriteThemeBlob(*session.SelectedTheme()));
}

TEST(ReaderSession, AFailedSaveKeepsTheChangeAndTheNextSaveTriesAgain) {
  FailingStore settings;
  ReaderSession session(settings);
  ASSERT_TRUE(session.LoadThemes(TestFonts(), "/t/"));
  settings.failWrites = true;
  EXPECT_EQ(session.SelectTheme(0), ReaderSession::Outcome::NotSaved);
  EXPECT_EQ(session.SelectedTheme()->m_name, u"theme1") << "the choice stays in memory";
  EXPECT_TRUE(session.ThemesUnsaved());
  // The first start stored 3 and the failed write left it there, while the session has moved on to
  // 0. ThemesUnsaved reports that gap.
  EXPECT_EQ(StoredSelect(settings), 3u);

  settings.failWrites = false;
  EXPECT_EQ(session.SelectTheme(2), ReaderSession::Outcome::Saved);
  EXPECT_FALSE(session.ThemesUnsaved());
  EXPECT_EQ(StoredSelect(settings), 2u);

  // A first start on a store that takes nothing still has its themes to show.
  FailingStore readOnly;
  readOnly.failWrites = true;
  ReaderSession first(readOnly);
  // False says that the new themes could not be stored, not that there are none: they stay in the
  // list, marked unsaved, until SaveThemes succeeds.
  EXPECT_FALSE(first.LoadThemes(TestFonts(), "/t/"));
  EXPECT_EQ(first.Themes().Count(), 7);
  EXPECT_TRUE(first.ThemesUnsaved());
  readOnly.failWrites = false;
  EXPECT_TRUE(first.SaveThemes()) << "as at quit";
  EXPECT_EQ(readOnly.ReadInt(keys::kThemesSection, keys::kThemesCount), 7u);
}

TEST(ReaderSession, OpenLoadsTheDocumentAndAFailureKeepsTheOneOpen) {
  ScratchFolder folder("folivra-session");
  const std::string book = folder.File("book.txt");
  // The temporary stream is destroyed at the end of the statement, which closes the file before
  // Open reads it. The literal is split after the byte order mark because a hex escape takes in
  // every hex digit that follows, and the F of "First" is one.
  std::ofstream(book, std::ios::binary) << "\xEF\xBB\xBF"
                                           "First line\nsecond \xE7\xAC\xAC line";
  FailingStore settings;
  ReaderSession session(settings);
  EXPECT_FALSE(session.Document().HasText());

  ASSERT_TRUE(session.Open(Utf8ToUtf16(book)));
  EXPECT_EQ(session.Document().path, Utf8ToUtf16(book));
  // The byte order mark is not part of the text, and the three bytes E7 AC AC become the single
  // unit U+7B2C.
  EXPECT_EQ(session.Document().text, u"First line\nsecond \u7B2C line");
  const uint64_t firstId = session.Document().textId;

  const std::string missing = folder.File("missing.txt");
  EXPECT_FALSE(session.Open(Utf8ToUtf16(missing)));
  EXPECT_EQ(session.Document().path, Utf8ToUtf16(book));
  EXPECT_EQ(session.Document().text, u"First line\nsecond \u7B2C line");
  EXPECT_EQ(session.Document().textId, firstId);

  ASSERT_TRUE(session.Open(Utf8ToUtf16(book)));
  EXPECT_NE(session.Document().textId, firstId) << "every load is a new text";
}

TEST(ReaderSession, TheSessionHoldsOneSnapshotOfTheOpenBook) {
  ScratchFolder folder("folivra-session");
  const std::string book = folder.File("book.txt");
  // The 2000 letters form one paragraph far wider than a page, so a larger font must break it into
  // more lines, which the line count below relies on.
  std::ofstream(book, std::ios::binary) << std::string(2000, 'a') << "\nsecond paragraph\n";
  FailingStore settings;
  ReaderSession session(settings);
  ASSERT_TRUE(session.LoadThemes(TestFonts(), "/t/"));
  // A copy, so the colour and size changes below do not touch the session's own list.
  Theme theme = *session.SelectedTheme();
  EXPECT_FALSE(session.LayOut(theme)) << "no text, no layout";

  ASSERT_TRUE(session.Open(Utf8ToUtf16(book)));
  EXPECT_FALSE(session.Snapshot()) << "nothing laid out before it is asked for";
  const PageSnapshot first = session.LayOut(theme);
  ASSERT_TRUE(first);
  EXPECT_EQ(session.Snapshot().layout, first.layout);

  // Colours only: the same layout, a new renderer. A new size: a new layout of the same text.
  theme.m_backColor = ThemeColor{1, 2, 3, 0};
  const PageSnapshot recoloured = session.LayOut(theme);
  EXPECT_EQ(recoloured.layout, first.layout);
  EXPECT_NE(recoloured.renderer, first.renderer);
  theme.m_fontSize += 4;
  const PageSnapshot bigger = session.LayOut(theme);
  EXPECT_NE(bigger.layout, first.layout);
  EXPECT_GT(bigger.layout->Lines().size(), first.layout->Lines().size());

  // A book that cannot be read changes nothing; another book drops the old one's layout; a closed book keeps none.
  EXPECT_FALSE(session.Open(Utf8ToUtf16(folder.File("missing.txt"))));
  EXPECT_EQ(session.Snapshot().layout, bigger.layout);
  // The path is the same as before, but each load is a new text, so the layout made for the
  // earlier load must not be handed out again.
  ASSERT_TRUE(session.Open(Utf8ToUtf16(book)));
  EXPECT_FALSE(session.Snapshot());
  ASSERT_TRUE(session.LayOut(theme));
  session.CloseDocument();
  EXPECT_FALSE(session.Snapshot());
  EXPECT_FALSE(session.LayOut(theme));
}

}  // namespace
}  // namespace folivra
