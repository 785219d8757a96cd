#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "bookmarks/BookmarkStore.h"
#include "bookmarks/MemoryBookmarkTree.h"
#include "fonts/FontCatalogue.h"
#include "platform/SettingsKeys.h"
#include "positions/RecentBooks.h"
#include "themes/ThemeList.h"
#include "ui/common/Utf16.h"
#include "ui/settings/QtSettingsStore.h"

namespace folivra {
namespace {

// `done` is asked once more after the last sleep, so a condition that turns true during it still
// counts. Only the sleeps are added up: the default gives 400 tries plus the final one, however
// long each try takes.
bool WaitFor(const std::function<bool()>& done, int ms = 20000) {
  for (int waited = 0; waited < ms; waited += 50) {
    if (done()) return true;
    QThread::msleep(50);
  }
  return done();
}

QByteArray ReadLineFrom(QProcess& process, int ms = 20000) {
  while (!process.canReadLine()) {
    if (!process.waitForReadyRead(ms)) return {};
  }
  return process.readLine().trimmed();
}

std::vector<std::u16string> BookNames(const BookmarkTree& tree, TreeItem folder) {
  std::vector<std::u16string> names;
  for (TreeItem item = tree.FirstChild(folder); item; item = tree.NextSibling(item)) {
    names.push_back(tree.GetNode(item)->m_name);
  }
  return names;
}

// Two windows open side by side, each with the settings read before the other saved: each adds a book mark and
// a theme, and neither loses the other's.
TEST(TwoProcessesTest, BothProcessesKeepTheirBookmarkAndTheme) {
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("Folivra.ini"));
  QProcess alpha, beta;
  alpha.start(QStringLiteral(FOLIVRA_SETTINGS_WRITER), {ini, QStringLiteral("alpha")});
  ASSERT_EQ(ReadLineFrom(alpha), "loaded");
  beta.start(QStringLiteral(FOLIVRA_SETTINGS_WRITER), {ini, QStringLiteral("beta")});
  ASSERT_EQ(ReadLineFrom(beta), "loaded");

  // The newline releases the writer from its getline. Beta is released only after alpha reports
  // "saved", so beta always saves over a file that changed after it was read.
  alpha.write("\n");
  ASSERT_EQ(ReadLineFrom(alpha), "saved");
  beta.write("\n");
  ASSERT_EQ(ReadLineFrom(beta), "saved");
  ASSERT_TRUE(alpha.waitForFinished() && beta.waitForFinished());
  EXPECT_EQ(alpha.exitCode(), 0);
  EXPECT_EQ(beta.exitCode(), 0);

  QtSettingsStore settings(ini);
  MemoryBookmarkTree tree;
  LoadStore(settings, tree);
  const std::vector<std::u16string> books = BookNames(tree, tree.TopItem());
  EXPECT_NE(std::find(books.begin(), books.end(), u"alpha"), books.end());
  EXPECT_NE(std::find(books.begin(), books.end(), u"beta"), books.end());
  // The default folder, which both read, is there once.
  EXPECT_EQ(std::count(books.begin(), books.end(), u"favourite"), 1);

  BuildFontCatalogue();
  ThemeList themes;
  LoadThemes(themes, settings, TheFontCatalogue());
  const std::vector<std::u16string> names = themes.Names();
  // Seven themes come before the added ones, at 0 to 6; alpha follows at 7 because it saved first.
  ASSERT_EQ(names.size(), 9u);
  EXPECT_EQ(names[7], u"alpha");
  EXPECT_EQ(names[8], u"beta");
}

// Many windows saving at the same moment: every save waits its turn for the lock, none is written without it,
// and every book mark and theme is kept.
TEST(TwoProcessesTest, TwentyFourWritersAtOnceKeepEveryBookmarkAndTheme) {
  constexpr int kWriters = 24;
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("Folivra.ini"));
  std::vector<std::unique_ptr<QProcess>> writers;
  QStringList names;
  for (int i = 0; i < kWriters; ++i) {
    names << QStringLiteral("writer%1").arg(i, 2, 10, QLatin1Char('0'));
    writers.push_back(std::make_unique<QProcess>());
    writers.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writers.back()->start(QStringLiteral(FOLIVRA_SETTINGS_WRITER), {ini, names.back()});
  }
  for (auto& w : writers) ASSERT_EQ(ReadLineFrom(*w), "loaded");
  for (auto& w : writers) w->write("\n");
  for (int i = 0; i < kWriters; ++i) {
    // A writer that waited too long for its turn says so and tries again.
    QByteArray said = ReadLineFrom(*writers[static_cast<size_t>(i)]);
    if (said == "not saved") said = ReadLineFrom(*writers[static_cast<size_t>(i)], 60000);
    EXPECT_EQ(said, "saved") << names[i].toStdString();
  }
  for (auto& w : writers) {
    ASSERT_TRUE(w->waitForFinished(60000));
    EXPECT_EQ(w->exitCode(), 0);
  }

  QtSettingsStore settings(ini);
  MemoryBookmarkTree tree;
  LoadStore(settings, tree);
  const std::vector<std::u16string> books = BookNames(tree, tree.TopItem());
  BuildFontCatalogue();
  ThemeList themes;
  LoadThemes(themes, settings, TheFontCatalogue());
  const std::vector<std::u16string> themeNames = themes.Names();
  int booksKept = 0;
  int themesKept = 0;
  for (const QString& name : names) {
    booksKept += std::count(books.begin(), books.end(), ToU16(name)) == 1;
    themesKept += std::count(themeNames.begin(), themeNames.end(), ToU16(name)) == 1;
  }
  EXPECT_EQ(booksKept, kWriters);
  EXPECT_EQ(themesKept, kWriters);
  EXPECT_EQ(themes.Count(), 7 + kWriters);
}

// A save that cannot get the write lock in time is not written without it: the writer says it is not saved,
// the file stays as it was while the lock is held, and the save goes through once the lock is free.
TEST(TwoProcessesTest, ASaveIsNeverWrittenWithoutTheLock) {
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("Folivra.ini"));
  const auto stored = [&ini] {
    QFile f(ini);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  QProcess writer;
  writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  writer.start(QStringLiteral(FOLIVRA_SETTINGS_WRITER), {ini, QStringLiteral("patient"), QStringLiteral("200")});
  ASSERT_EQ(ReadLineFrom(writer), "loaded");
  const QByteArray before = stored();
  ASSERT_FALSE(before.isEmpty()) << "the built-in themes were stored";

  QLockFile held(ini + QStringLiteral(".write.lock"));
  ASSERT_TRUE(held.tryLock(0));
  writer.write("\n");
  ASSERT_EQ(ReadLineFrom(writer), "not saved");
  // Several of the writer's tries go by meanwhile.
  QThread::msleep(1000);
  EXPECT_EQ(stored(), before);
  held.unlock();
  EXPECT_EQ(ReadLineFrom(writer), "saved");
  ASSERT_TRUE(writer.waitForFinished(20000));
  EXPECT_EQ(writer.exitCode(), 0);

  QtSettingsStore settings(ini);
  MemoryBookmarkTree tree;
  LoadStore(settings, tree);
  const std::vector<std::u16string> books = BookNames(tree, tree.TopItem());
  EXPECT_NE(std::find(books.begin(), books.end(), u"patient"), books.end());
}

// A second start of the reader gives its files to the window already open and ends; the window opens the first
// and puts the others on its recent list.
TEST(TwoProcessesTest, SecondStartHandsItsFilesToTheFirstWindow) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath(QStringLiteral("config"));
  QDir(dir.path()).mkpath(QStringLiteral("run"));
  QFile::setPermissions(dir.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QStringList books;
  for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
    QFile book(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(book.open(QIODevice::WriteOnly));
    book.write("A short book.\n");
    books << QFileInfo(book).absoluteFilePath();
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  const QString ini = dir.filePath(QStringLiteral("config/Lumora/Folivra.ini"));
  const auto recent = [&] {
    RecentBooks list;
    list.Load(QtSettingsStore(ini));
    QStringList paths;
    for (const std::u16string& p : list.Paths()) paths << FromU16(p);
    return paths;
  };

  QProcess first;
  first.setProcessEnvironment(env);
  first.start(QStringLiteral(FOLIVRA_READER), {books[0]});
  ASSERT_TRUE(first.waitForStarted());
  ASSERT_TRUE(WaitFor([&] { return recent() == QStringList{books[0]}; })) << recent().join(u' ').toStdString();

  QProcess second;
  second.setProcessEnvironment(env);
  second.start(QStringLiteral(FOLIVRA_READER), {books[1], books[2]});
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(WaitFor([&] {
    return recent() == QStringList({books[1], books[2], books[0]});
  })) << recent().join(u' ').toStdString();
  EXPECT_EQ(first.state(), QProcess::Running);

  first.terminate();
  EXPECT_TRUE(first.waitForFinished(20000));
}

}  // namespace
}  // namespace folivra
