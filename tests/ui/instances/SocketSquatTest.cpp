// Another local user waits where a reader might look for the window already open: in a runtime folder everybody
// may write to, under the name readers once used in the temporary folder, in the reader's own folder made first
// by that user or linked to one of theirs, or listening in the reader's own folder. The reader tells them
// nothing and opens its window itself.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

#include "positions/RecentBooks.h"
#include "ui/common/Utf16.h"
#include "ui/settings/QtSettingsStore.h"

namespace folivra {
namespace {

constexpr uid_t kOtherUser = 65534;  // nobody

struct Scene {
  QString runtime;  // the runtime folder the reader is given; empty: none
  QString socket;   // where the other user listens
};

bool IsSocket(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

TEST(SocketSquat, AnotherUsersListenerIsToldNothing) {
  const bool root = ::geteuid() == 0;
  const QString uid = QString::number(::geteuid());
  const struct {
    const char* what;
    bool needsRoot;
    std::function<Scene(const QDir& root, const QString& name)> set;
    const char* listensIn;  // the folder the reader listens in, below the test's; null: nowhere
  } cases[] = {
      {"a runtime folder everybody may write to", false,
       [](const QDir& dir, const QString& name) {
         dir.mkdir(QStringLiteral("shared"));
         ::chmod(QFile::encodeName(dir.filePath(QStringLiteral("shared"))).constData(), 01777);
         return Scene{dir.filePath(QStringLiteral("shared")), dir.filePath(QStringLiteral("shared/")) + name};
       },
       "tmp/folivra-"},
      {"no runtime folder, the one Qt would make taken first, and the name readers once used in the temporary "
       "folder",
       false,
       [](const QDir& dir, const QString& name) {
         const passwd* user = ::getpwuid(::geteuid());
         QFile taken(dir.filePath(QStringLiteral("tmp/runtime-") + QString::fromLocal8Bit(user ? user->pw_name : "")));
         taken.open(QIODevice::WriteOnly);
         return Scene{{}, dir.filePath(QStringLiteral("tmp/")) + name};
       },
       "tmp/folivra-"},
      {"the reader's folder in the temporary folder linked to another one", false,
       [uid](const QDir& dir, const QString& name) {
         dir.mkdir(QStringLiteral("elsewhere"));
         ::chmod(QFile::encodeName(dir.filePath(QStringLiteral("elsewhere"))).constData(), 0777);
         QFile::link(dir.filePath(QStringLiteral("elsewhere")), dir.filePath(QStringLiteral("tmp/folivra-") + uid));
         return Scene{{}, dir.filePath(QStringLiteral("elsewhere/")) + name};
       },
       nullptr},
      {"the reader's folder in the temporary folder made first by another user", true,
       [uid](const QDir& dir, const QString& name) {
         const QString folder = dir.filePath(QStringLiteral("tmp/folivra-") + uid);
         dir.mkdir(folder);
         ::chmod(QFile::encodeName(folder).constData(), 0700);
         (void)::chown(QFile::encodeName(folder).constData(), kOtherUser, kOtherUser);
         return Scene{{}, folder + u'/' + name};
       },
       nullptr},
      {"another user listening in the reader's own runtime folder", true,
       [](const QDir& dir, const QString& name) {
         dir.mkdir(QStringLiteral("run"));
         ::chmod(QFile::encodeName(dir.filePath(QStringLiteral("run"))).constData(), 0700);
         return Scene{dir.filePath(QStringLiteral("run")), dir.filePath(QStringLiteral("run/")) + name};
       },
       "run"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && !root) continue;
    QTemporaryDir top;
    const QDir dir(top.path());
    dir.mkpath(QStringLiteral("config/Lumora"));
    dir.mkdir(QStringLiteral("tmp"));
    const QString settings = dir.filePath(QStringLiteral("config/Lumora/Folivra.ini"));
    const QString book = dir.filePath(QStringLiteral("book.txt"));
    {
      QFile f(book);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("A book.\n");
    }
    // The name is no secret: the user's number and the hash of the settings' path.
    const QString name =
        QStringLiteral("folivra-%1-%2")
            .arg(uid, QString::fromLatin1(
                          QCryptographicHash::hash(settings.toUtf8(), QCryptographicHash::Sha1).toHex().left(16)));
    const Scene scene = c.set(dir, name);

    QProcess squatter;
    QStringList squatterArgs{scene.socket};
    if (root) squatterArgs << QString::number(kOtherUser);
    squatter.start(QStringLiteral(FOLIVRA_SOCKET_SQUATTER), squatterArgs);
    ASSERT_TRUE(squatter.waitForReadyRead(20000));
    ASSERT_EQ(squatter.readLine().trimmed(), "listening");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("TMPDIR"), dir.filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (scene.runtime.isEmpty()) {
      env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    } else {
      env.insert(QStringLiteral("XDG_RUNTIME_DIR"), scene.runtime);
    }
    QProcess reader;
    reader.setProcessEnvironment(env);
    reader.start(QStringLiteral(FOLIVRA_READER), {book});
    ASSERT_TRUE(reader.waitForStarted());
    // The reader opened the book in a window of its own.
    const auto recent = [&] {
      RecentBooks list;
      list.Load(QtSettingsStore(settings));
      return list.Paths();
    };
    bool opened = false;
    for (int waited = 0; waited < 30000 && !opened && reader.state() == QProcess::Running; waited += 50) {
      opened = recent() == std::vector<std::u16string>{ToU16(book)};
      if (!opened) QThread::msleep(50);
    }
    EXPECT_TRUE(opened) << "the reader exited with " << reader.exitCode();
    EXPECT_EQ(reader.state(), QProcess::Running);
    if (c.listensIn) {
      const QString folder =
          dir.filePath(QString::fromLatin1(c.listensIn) + (QByteArray(c.listensIn).endsWith('-') ? uid : QString()));
      EXPECT_TRUE(IsSocket(folder + u'/' + name)) << "the next start finds it in " << folder.toStdString();
    }

    reader.terminate();
    EXPECT_TRUE(reader.waitForFinished(20000));
    squatter.closeWriteChannel();
    ASSERT_TRUE(squatter.waitForFinished(20000));
    const QByteArray report = squatter.readAll().trimmed();
    EXPECT_TRUE(report.endsWith(" bytes 0")) << report.toStdString();
  }
}

}  // namespace
}  // namespace folivra
