// A theme whose paper texture is gone: the reader says so on its status bar instead of showing plain pages
// without a word.

#include <gtest/gtest.h>

#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "FakeReaderView.h"
#include "fonts/FontCatalogue.h"
#include "ui/app/CMainFrame.h"
#include "ui/settings/QtSettingsStore.h"
#include "themes/ThemeList.h"

namespace folivra {
namespace {

TEST(MissingPicture, TheStatusBarNamesATextureThatCannotBeRead) {
  BuildFontCatalogue();
  QTemporaryDir dir;
  const QString gone = dir.filePath("moved-away/paper-that-is-gone.png");
  {
    QtSettingsStore settings(dir.filePath("Folivra.ini"));
    ThemeList themes;
    MakeBuiltInThemes(themes, TheFontCatalogue(), "/nowhere/");
    themes.themes[0]->m_texturePath = gone.toStdU16String();
    themes.themes[1]->m_texturePath.clear();
    themes.selected = 0;
    ASSERT_TRUE(SaveThemes(themes, settings));
  }
  QtSettingsStore settings(dir.filePath("Folivra.ini"));
  CMainFrame frame(settings, new FakeReaderView);
  QTRY_VERIFY(frame.statusBar()->currentMessage().contains(gone));
  EXPECT_TRUE(frame.statusBar()->currentMessage().contains(QStringLiteral("paper texture")));

  // A theme without a texture has nothing to report.
  frame.statusBar()->clearMessage();
  ASSERT_TRUE(frame.SelectTheme(1));
  EXPECT_TRUE(frame.statusBar()->currentMessage().isEmpty());
}

}  // namespace
}  // namespace folivra
