/*
 * Checks what happens to a theme's two pictures, the page texture and the watermark, when their
 * files are not where the theme says or cannot be drawn. Relocation swaps a stale path for a file
 * of the same name in the install's texture folder, and the check lists each picture that fails,
 * with its reason. The fixture builds a new folder tree on disk for each test, so paths and read
 * errors are real. The last test runs relocation as part of loading a stored theme list.
 */
#include "themes/ThemePictures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <string>

#include "graphics/RvImage.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "support/TestFonts.h"
#include "themes/ThemeList.h"

namespace folivra {
namespace {

namespace fs = std::filesystem;

// A fresh folder holding an install's texture folder "now/" with 001.png and mark.png in it.
class ThemePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "folivra-pictures-XXXXXX").string();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with an empty
    // m_root.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_root = pattern + "/";
    fs::create_directories(m_root + "now");
    fs::create_directories(m_root + "elsewhere");
    // One letter is enough where only the file's existence counts, and it makes 001.png a file
    // that opens but does not decode.
    for (const char* name : {"now/001.png", "elsewhere/own.png"}) std::ofstream(m_root + name) << "x";
    // A picture that reads whole.
    CRvImagePNG mark;
    mark.SetBitmap(std::make_unique<CRvBmp32>(4, 3));
    ASSERT_TRUE(mark.Save(m_root + "now/mark.png"));
  }
  void TearDown() override { fs::remove_all(m_root); }

  // m_root ends in a slash, so `relative` must not start with one.
  std::u16string Path(const std::string& relative) const { return Utf8ToUtf16(m_root + relative); }
  std::string Folder() const { return m_root + "now/"; }

  std::string m_root;
};

// A path whose file exists is left alone, even outside the install. Otherwise its last part is
// looked up in the install's folder: old/bin/backgrounds/001.png becomes now/001.png, while
// old/002.png has no match there and stays as it was.
TEST_F(ThemePictures, StalePathsAreFoundByNameInTheInstall) {
  struct Case {
    const char* texture;  // relative to the root; "" for none
    const char* mark;
    const char* textureAfter;
    const char* markAfter;
    bool changed;
  };
  const Case cases[] = {
      {"old/bin/backgrounds/001.png", "old/mark.png", "now/001.png", "now/mark.png", true},  // moved install
      {"elsewhere/own.png", "", "elsewhere/own.png", "", false},  // the user's own picture, still there
      {"old/002.png", "", "old/002.png", "", false},              // gone and not in the install
      {"", "old/mark.png", "", "now/mark.png", true},             // a watermark without a texture
      {"old/now", "", "old/now", "", false},                      // the install's folder name is no picture
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texture);
    Theme theme;
    // Path("") would give the root folder, so a theme without a picture keeps its path empty
    // instead.
    if (*c.texture) theme.m_texturePath = Path(c.texture);
    if (*c.mark) theme.m_markPath = Path(c.mark);
    EXPECT_EQ(RelocateThemePictures(theme, Folder()), c.changed);
    EXPECT_EQ(theme.m_texturePath, *c.textureAfter ? Path(c.textureAfter) : u"");
    EXPECT_EQ(theme.m_markPath, *c.markAfter ? Path(c.markAfter) : u"");
  }
}

TEST_F(ThemePictures, WhatCannotBeDrawnIsNamedWithItsReason) {
  Theme theme;
  theme.m_pageWidth = 100;
  theme.m_pageHeight = 100;
  EXPECT_TRUE(CheckThemePictures(theme).empty()) << "no pictures, nothing missing";
  theme.m_texturePath = Path("old/001.png");
  theme.m_markPath = Path("now/mark.png");
  auto problems = CheckThemePictures(theme);
  // The watermark is a real PNG, so only the texture is listed. The assertion is fatal because
  // problems[0] is read next.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_FALSE(problems[0].watermark);
  EXPECT_EQ(problems[0].path, Path("old/001.png"));
  EXPECT_EQ(problems[0].failure, ImageFailure::Unreadable);
  EXPECT_EQ(problems[0].readFailure, ReadFailure::FromErrno(ENOENT));
  EXPECT_EQ(PictureProblemText(problems[0]), "the paper texture " + m_root +
                                                 "old/001.png cannot be read (No such file or directory); the pages "
                                                 "are drawn without it");

  theme.m_texturePath = Path("now");  // a folder is no picture
  theme.m_markPath = Path("now/001.png");  // nor is a file of one letter
  problems = CheckThemePictures(theme);
  ASSERT_EQ(problems.size(), 2u);
  // The texture comes before the watermark when both fail.
  EXPECT_FALSE(problems[0].watermark);
  EXPECT_EQ(problems[0].failure, ImageFailure::Unreadable);
  // On Linux a folder can be opened for reading and the read then fails with EISDIR, so the
  // failure is Unreadable as for an absent file and only the error code tells them apart.
  EXPECT_EQ(problems[0].readFailure, ReadFailure::FromErrno(EISDIR));
  EXPECT_TRUE(problems[1].watermark);
  EXPECT_EQ(problems[1].path, Path("now/001.png"));
  EXPECT_EQ(problems[1].failure, ImageFailure::Undecodable);

  // The temporary stream is closed at the end of the statement, so the bytes are on disk before
  // the check reads them.
  std::ofstream(m_root + "now/paper.gif") << "GIF89a";
  theme.m_texturePath = Path("now/paper.gif");
  theme.m_markPath.clear();
  problems = CheckThemePictures(theme);
  ASSERT_EQ(problems.size(), 1u);
  // Differs from the one-letter PNG above: here the type itself is not one the reader takes,
  // whatever the content.
  EXPECT_EQ(problems[0].failure, ImageFailure::UnknownType);
}

TEST_F(ThemePictures, StoredThemesAreRelocatedWhenLoaded) {
  ThemeList stored;
  // This folder is never created, so every stored texture path is stale when the list is loaded.
  MakeBuiltInThemes(stored, testing::TestFonts(), m_root + "old/bin/backgrounds/");
  MemorySettingsStore store;
  ASSERT_TRUE(SaveThemes(stored, store));

  ThemeList loaded;
  ASSERT_TRUE(LoadOrMakeThemes(loaded, store, testing::TestFonts(), Folder(), false));
  ASSERT_EQ(loaded.Count(), stored.Count());
  // Only 001.png is in this install: the first theme's texture is found, the others stay as stored.
  EXPECT_EQ(loaded.themes[0]->m_texturePath, Path("now/001.png"));
  // Night and Sepia are covered too: their empty paths must stay empty.
  for (int i = 1; i < loaded.Count(); ++i) {
    EXPECT_EQ(loaded.themes[static_cast<size_t>(i)]->m_texturePath,
              stored.themes[static_cast<size_t>(i)]->m_texturePath);
  }
}

}  // namespace
}  // namespace folivra
