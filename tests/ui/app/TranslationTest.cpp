// The reader speaks the user's language: under a Chinese locale the menus, prompts and panes are in Chinese,
// in the script of the locale; under English they are the program's own texts.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/SettingsStore.h"
#include "ui/app/CMainFrame.h"
#include "ui/app/Translations.h"
#include "ui/bookmarks/CFileView.h"
#include "ui/common/CommandIds.h"

namespace folivra {
namespace {

TEST(Translation, TheMenusFollowTheLocale) {
  struct Case {
    const char* locale;
    bool loaded;
    const char* file;    // the first menu
    const char* open;    // the prompt of File > Open
    const char* themes;  // the context menu's submenu of themes
    const char* pane;
  };
  const Case cases[] = {
      {"zh_CN", true, "文件(&F)", "打开 Txt 文件。", "主题", "书签"},
      {"zh_TW", true, "檔案(&F)", "開啟 Txt 檔案。", "主題", "書籤"},
      {"zh_HK", true, "檔案(&F)", "開啟 Txt 檔案。", "主題", "書籤"},
      {"en_US", false, "&File", "Open Txt Files.", "Themes", "Book Marks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const AppTranslations translations{QLocale(QString::fromLatin1(c.locale))};
    EXPECT_EQ(translations.Loaded(), c.loaded);
    MemorySettingsStore settings;
    CMainFrame frame(settings);
    ASSERT_FALSE(frame.menuBar()->actions().isEmpty());
    EXPECT_EQ(frame.menuBar()->actions()[0]->text(), QString::fromUtf8(c.file));
    EXPECT_EQ(frame.CommandAction(kCmdOpen)->statusTip(), QString::fromUtf8(c.open));
    ASSERT_NE(frame.ThemesSubmenu(), nullptr) << "the submenu is found by its translated title";
    EXPECT_EQ(frame.ThemesSubmenu()->title(), QString::fromUtf8(c.themes));
    EXPECT_EQ(frame.FileView()->windowTitle(), QString::fromUtf8(c.pane));
  }
}

}  // namespace
}  // namespace folivra
