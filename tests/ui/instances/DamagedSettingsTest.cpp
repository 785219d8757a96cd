// The reader started on a settings file cut short in the middle of a theme: it keeps a copy of the file as it
// was, says what was lost, and writes back every theme that was still whole with their count, so that the file
// is sound again.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "../../support/CutSettings.h"
#include "fonts/FontCatalogue.h"
#include "platform/SettingsKeys.h"
#include "themes/ThemeList.h"
#include "ui/settings/QtSettingsStore.h"

namespace folivra {
namespace {

TEST(DamagedSettings, TheReaderWritesBackEveryWholeThemeOfAFileCutShort) {
  BuildFontCatalogue();
  QTemporaryDir dir;
  QDir(dir.path()).mkpath(QStringLiteral("config/Lumora"));
  QDir(dir.path()).mkpath(QStringLiteral("run"));
  QFile::setPermissions(dir.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString ini = dir.filePath(QStringLiteral("config/Lumora/Folivra.ini"));
  const QByteArray cut = testing::CutInside(testing::UserThemesFile(ini, TheFontCatalogue(), 44), "0050=");
  ASSERT_FALSE(cut.isEmpty());
  {
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(cut);
  }

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess reader;
  reader.setProcessEnvironment(env);
  reader.start(QStringLiteral(FOLIVRA_READER), QStringList{});
  ASSERT_TRUE(reader.waitForStarted());
  bool rewritten = false;
  for (int waited = 0; waited < 30000 && !rewritten && reader.state() == QProcess::Running; waited += 50) {
    rewritten = QtSettingsStore(ini).ReadInt(keys::kThemesSection, keys::kThemesCount) == 50u;
    if (!rewritten) QThread::msleep(50);
  }
  EXPECT_TRUE(rewritten);
  reader.kill();
  reader.waitForFinished(20000);

  QtSettingsStore after(ini);
  ThemeList themes;
  EXPECT_EQ(LoadThemes(themes, after, TheFontCatalogue()), 50);
  EXPECT_EQ(themes.Names().back(), testing::UserThemeName(42));
  EXPECT_TRUE(after.DamageReport().isEmpty()) << after.DamageReport().toStdString();
  ASSERT_EQ(after.BackupFiles().size(), 1);
  QFile copy(after.BackupFiles().first());
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), cut) << "the copy is the file as it was";
}

}  // namespace
}  // namespace folivra
