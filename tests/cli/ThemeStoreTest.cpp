// The theme list stored through real QSettings INI files, as the reader and the command line share them.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QStringList>

#include "cli/CliRun.h"
#include "support/CutSettings.h"
#include "ui/settings/QtSettingsStore.h"
#include "support/TestFonts.h"
#include "themes/ThemeBlob.h"
#include "themes/ThemeList.h"

namespace folivra {
namespace {

using folivra::testing::CliCall;
using folivra::testing::RunConvert;
using folivra::testing::ScratchFolder;
using folivra::testing::TestFonts;

// Where a user whose XDG_CONFIG_HOME is `home` keeps the settings.
QString IniIn(const ScratchFolder& home) { return QString::fromStdString(home.Path()) + "/Lumora/Folivra.ini"; }

QStringList ThemeKeys(const QString& ini) {
  QSettings raw(ini, QSettings::IniFormat);
  raw.beginGroup("Themes");
  QStringList keys = raw.childKeys();
  keys.sort();
  return keys;
}

TEST(ThemeStore, FirstStartWritesTheBuiltInThemes) {
  ScratchFolder home;
  {
    QtSettingsStore store(IniIn(home));
    ThemeList list;
    ASSERT_TRUE(LoadOrMakeThemes(list, store, TestFonts(), "/tex/", true));
  }
  EXPECT_EQ(ThemeKeys(IniIn(home)),
            (QStringList{"0000", "0001", "0002", "0003", "0004", "0005", "0006", "Default", "select"}));
  QSettings raw(IniIn(home), QSettings::IniFormat);
  EXPECT_EQ(raw.value("Themes/Default").toString(), "7");
  EXPECT_EQ(raw.value("Themes/select").toString(), "3");
  // Blobs are kept as the exact bytes.
  ThemeList builtIn;
  MakeBuiltInThemes(builtIn, TestFonts(), "/tex/");
  const std::vector<uint8_t> blob = WriteThemeBlob(*builtIn.themes[4]);
  EXPECT_EQ(raw.value("Themes/0004").toByteArray(),
            QByteArray(reinterpret_cast<const char*>(blob.data()), static_cast<qsizetype>(blob.size())));

  // The command line started by this user sees them, the selected one marked.
  const auto run = RunConvert(CliCall{{"--list-themes"}, home.Path()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "  theme1\n  theme2\n  theme3\n* theme4\n  A4 paper\n  Night\n  Sepia\n");
}

TEST(ThemeStore, CountZeroDeletionAndDamagedValues) {
  ScratchFolder home;
  {
    // A count of 0 over stale values: a first start, and the stale value goes.
    QSettings raw(IniIn(home), QSettings::IniFormat);
    raw.setValue("Themes/Default", "0");
    raw.setValue("Themes/0009", QByteArray("junk"));
  }
  {
    QtSettingsStore store(IniIn(home));
    ThemeList list;
    ASSERT_TRUE(LoadOrMakeThemes(list, store, TestFonts(), "/tex/", true));
    EXPECT_EQ(list.Count(), 7);
    list.themes.erase(list.themes.begin());
    list.selected = 0;
    ASSERT_TRUE(SaveThemes(list, store));
  }
  EXPECT_EQ(ThemeKeys(IniIn(home)), (QStringList{"0000", "0001", "0002", "0003", "0004", "0005", "Default", "select"}));
  {
    // One value damaged, one of the wrong type: both skipped, the others kept, the selection follows its theme.
    QSettings raw(IniIn(home), QSettings::IniFormat);
    raw.setValue("Themes/0001", QByteArray("\x41\x00\x42", 3));
    raw.setValue("Themes/0002", "not a blob");
    raw.setValue("Themes/select", "3");
  }
  QtSettingsStore store(IniIn(home));
  ThemeList list;
  EXPECT_EQ(LoadThemes(list, store, TestFonts()), 4);
  EXPECT_EQ(list.Names(), (std::vector<std::u16string>{u"theme2", u"A4 paper", u"Night", u"Sepia"}));
  EXPECT_EQ(list.selected, 1);

  const auto run = RunConvert(CliCall{{"--list-themes"}, home.Path()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "  theme2\n* A4 paper\n  Night\n  Sepia\n");
}

TEST(ThemeStore, CommandLineLeavesTheSettingsAlone) {
  ScratchFolder home;
  const auto run = RunConvert(CliCall{{"--list-themes"}, home.Path()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "  theme1\n  theme2\n  theme3\n* theme4\n  A4 paper\n  Night\n  Sepia\n");
  EXPECT_TRUE(home.Files().empty()) << "converting writes no setting";
}

// The command line reads a file cut short inside a theme as the reader does: every whole theme is listed (the
// selection went with the cut, so the first is marked), a warning says what was lost, and the file is left as
// it is.
TEST(ThemeStore, AFileCutShortInsideAThemeListsEveryWholeTheme) {
  ScratchFolder home;
  const QString ini = IniIn(home);
  const QByteArray cut = folivra::testing::CutInside(folivra::testing::UserThemesFile(ini, TestFonts(), 44), "0050=");
  ASSERT_FALSE(cut.isEmpty());
  {
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(cut);
  }
  std::string expected = "* theme1\n  theme2\n  theme3\n  theme4\n  A4 paper\n  Night\n  Sepia\n";
  for (int i = 0; i < 43; ++i) {
    const std::u16string name = folivra::testing::UserThemeName(i);
    expected += "  " + std::string(name.begin(), name.end()) + "\n";
  }
  const auto run = RunConvert(CliCall{{"--list-themes"}, home.Path()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, expected);
  EXPECT_NE(run.err.find("the end of the file, cut off in Themes/0050"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("The file is left as it is."), std::string::npos) << run.err;
  QFile after(ini);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), cut);
  EXPECT_EQ(home.Files("Lumora"), std::vector<std::string>{"Folivra.ini"}) << "no copy: nothing was written";
}

}  // namespace
}  // namespace folivra
