// The theme list stored through real QSettings INI files, as the reader and the command line share them.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QSettings>
#include <QStringList>

#include "cli/CliRun.h"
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
  EXPECT_EQ(ThemeKeys(IniIn(home)), (QStringList{"0000", "0001", "0002", "0003", "0004", "0005", "0006", "Default", "select"}));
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

}  // namespace
}  // namespace folivra
