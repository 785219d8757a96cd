// A second start of the reader hands the running window paths it cannot open. The window says why in a real
// message box, which the test answers only after the second start has ended and its connection is gone, and
// keeps the book it showed. The window is this test's own, listening the way the reader does; the second
// start is the reader itself.

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include "positions/RecentBooks.h"
#include "ui/app/CMainFrame.h"
#include "ui/app/SingleInstance.h"
#include "ui/common/Utf16.h"
#include "ui/settings/QtSettingsStore.h"
#include "ui/view/CChildView.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The address sanitizer fills freed memory too: Qt is not built with it, so a use after free inside Qt is seen
// only as the crash it then makes.
extern "C" const char* __asan_default_options() { return "max_free_fill_size=65536"; }
#endif
#endif

namespace folivra {
namespace {

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The folders a reader works in, for this process and for the readers it starts: its own settings and a
// runtime folder of its own (mode 0700, as the desktop makes it).
class ReaderFolders {
 public:
  ReaderFolders() : m_runtimeBefore(qgetenv("XDG_RUNTIME_DIR")) {
    QDir(m_dir.path()).mkpath(QStringLiteral("config/Lumora"));
    QDir(m_dir.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(Runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", Runtime().toLocal8Bit());
  }
  ~ReaderFolders() { qputenv("XDG_RUNTIME_DIR", m_runtimeBefore); }
  ReaderFolders(const ReaderFolders&) = delete;
  ReaderFolders& operator=(const ReaderFolders&) = delete;

  QString Path(const QString& name) const { return m_dir.filePath(name); }
  QString Runtime() const { return m_dir.filePath(QStringLiteral("run")); }
  // Where a reader started with Environment() keeps its settings.
  QString Settings() const { return m_dir.filePath(QStringLiteral("config/Lumora/Folivra.ini")); }
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
  }

 private:
  QTemporaryDir m_dir;
  QByteArray m_runtimeBefore;
};

// Starts the reader with `path` while this process's window listens, and answers the message box the window
// shows about it once the second start has ended and the window let go of its connection. Returns the box's
// text; empty when no box came.
QString HandOverAndAnswer(const ReaderFolders& folders, SingleInstance& instance, const QString& path,
                          int& secondExit) {
  QProcess second;
  second.setProcessEnvironment(folders.Environment());
  second.start(QStringLiteral(FOLIVRA_READER), {path});
  QString text;
  bool answered = false;
  QTimer driver;
  driver.setInterval(10);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || answered) return;
    // The second start has ended and its connection is gone while the box is up: what the box's own event loop
    // does then must not pull anything from under the window.
    if (second.state() != QProcess::NotRunning || !instance.findChildren<QLocalSocket*>().isEmpty()) return;
    text = box->text();
    answered = true;
    box->button(QMessageBox::Ok)->click();
  });
  driver.start();
  const QDeadlineTimer deadline(30000);
  QDeadlineTimer settled(QDeadlineTimer::Forever);
  while (!answered && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    if (second.state() != QProcess::NotRunning || QApplication::activeModalWidget()) continue;
    // No box while the second start is over: the path opened (a little time for the window to get to it).
    if (settled.isForever()) {
      settled = QDeadlineTimer(2000);
    } else if (settled.hasExpired()) {
      break;
    }
  }
  secondExit = second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
  return text;
}

TEST(HandOver, PathsThatCannotBeOpenedLeaveTheWindowWithItsBook) {
  // Freed memory is filled, so that a use after free inside Qt, which no sanitizer sees, crashes here.
  mallopt(M_PERTURB, 0xa5);
  ReaderFolders folders;
  const QString book = folders.Path(QStringLiteral("book.txt"));
  const QString next = folders.Path(QStringLiteral("next.txt"));
  ASSERT_TRUE(WriteFile(book, "The book being read.\n"));
  ASSERT_TRUE(WriteFile(next, "The next book.\n"));

  QtSettingsStore settings(folders.Settings());
  auto* view = new CChildView;
  CMainFrame frame(settings, view);
  frame.resize(800, 600);
  frame.show();
  ASSERT_TRUE(frame.OpenDocumentFile(book));
  SingleInstance instance(settings.FilePath());
  ASSERT_FALSE(instance.HandOverOrListen({}));
  QObject::connect(&instance, &SingleInstance::filesReceived, &frame, &CMainFrame::OpenHandedOver);

  const struct {
    const char* what;
    const char* name;
    std::function<bool(const QString&)> make;
    const char* reason;  // in the message
    bool rootReads;      // root reads it all the same
  } cases[] = {
      {"a missing file", "gone.txt", [](const QString&) { return true; }, "does not exist", false},
      {"a folder", "folder.txt", [](const QString& p) { return QDir().mkdir(p); }, "folder", false},
      {"a pipe", "pipe.txt", [](const QString& p) { return ::mkfifo(p.toLocal8Bit().constData(), 0600) == 0; },
       "not a plain file", false},
      {"a symbolic link to itself", "loop.txt", [](const QString& p) { return QFile::link(p, p); }, "", false},
      {"a file nobody may read", "secret.txt",
       [](const QString& p) { return WriteFile(p, "secret\n") && ::chmod(p.toLocal8Bit().constData(), 0) == 0; },
       "Permission denied", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.rootReads && ::geteuid() == 0) continue;
    const QString path = folders.Path(QString::fromLatin1(c.name));
    ASSERT_TRUE(c.make(path));
    int secondExit = -1;
    const QString message = HandOverAndAnswer(folders, instance, path, secondExit);
    EXPECT_EQ(secondExit, 0) << "the second start handed the path over";
    EXPECT_TRUE(message.contains(path)) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromLatin1(c.reason))) << message.toStdString();
    // Where it was: the same book, shown, in the title, and nothing new on the recent list.
    EXPECT_EQ(FromU16(frame.Document().path).toStdString(), book.toStdString());
    EXPECT_TRUE(frame.Document().HasText());
    EXPECT_TRUE(view->HasDocument());
    EXPECT_TRUE(frame.windowTitle().startsWith(QStringLiteral("book.txt"))) << frame.windowTitle().toStdString();
    EXPECT_EQ(frame.Reading().Recent().join(u' ').toStdString(), book.toStdString());
  }

  // A book that opens still does.
  int secondExit = -1;
  EXPECT_TRUE(HandOverAndAnswer(folders, instance, next, secondExit).isEmpty());
  EXPECT_EQ(secondExit, 0);
  EXPECT_EQ(FromU16(frame.Document().path).toStdString(), next.toStdString());
  EXPECT_TRUE(view->HasDocument());
  EXPECT_EQ(frame.Reading().Recent(), (QStringList{next, book})) << frame.Reading().Recent().join(u' ').toStdString();
}

// What another start may say is bounded: a list that does not end within the bound is cut off with the
// connection, and only absolute paths of a whole list are handed on.
TEST(HandOver, AHandOverIsBoundedAndTakesOnlyAbsolutePaths) {
  ReaderFolders folders;
  SingleInstance instance(folders.Settings());
  ASSERT_FALSE(instance.HandOverOrListen({}));
  ASSERT_TRUE(instance.IsListening());
  QList<QStringList> received;
  QObject::connect(&instance, &SingleInstance::filesReceived, [&](const QStringList& paths) { received << paths; });
  // Sends `message` as a second start would and answers what came back before the reader let go.
  const auto send = [&](const QByteArray& message) {
    QLocalSocket client;
    client.connectToServer(SingleInstance::ServerName(folders.Settings()));
    EXPECT_TRUE(client.waitForConnected(5000));
    client.write(message);
    QByteArray answer;
    const QDeadlineTimer deadline(20000);
    while (client.state() == QLocalSocket::ConnectedState && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
      answer += client.readAll();
    }
    answer += client.readAll();
    EXPECT_FALSE(deadline.hasExpired()) << "the reader let go";
    QCoreApplication::processEvents();
    return answer;
  };

  // A megabyte without the empty line that would end it.
  EXPECT_EQ(send(QByteArray(1 << 20, 'a')), "");
  EXPECT_TRUE(received.isEmpty());
  // Just over the bound, though it ends as a list should.
  EXPECT_EQ(send('/' + QByteArray(SingleInstance::kMaxHandOverBytes - 2, 'b') + "\n\n"), "");
  EXPECT_TRUE(received.isEmpty());

  const QByteArray longest = '/' + QByteArray(SingleInstance::kMaxHandOverBytes - 3, 'c');
  EXPECT_EQ(send(longest + "\n\n"), "taken\n");
  EXPECT_EQ(send("/books/one.txt\nrelative.txt\n../up.txt\n/books/two.txt\n\n"), "taken\n");
  EXPECT_EQ(send("\n"), "taken\n") << "nothing but the window";
  ASSERT_EQ(received.size(), 3);
  EXPECT_EQ(received[0], QStringList{QString::fromLatin1(longest)});
  EXPECT_EQ(received[1], (QStringList{"/books/one.txt", "/books/two.txt"}));
  EXPECT_EQ(received[2], QStringList{});
}

// The books handed over behind the first go onto the recent list only when they are files that can be read;
// the status bar names the others.
TEST(HandOver, OnlyFilesThatCanBeReadGoOnTheRecentList) {
  ReaderFolders folders;
  QStringList books;
  for (const char* name : {"first.txt", "second.txt", "third.txt"}) {
    books << folders.Path(QString::fromLatin1(name));
    ASSERT_TRUE(WriteFile(books.back(), "A book.\n"));
  }
  const QString folder = folders.Path(QStringLiteral("folder"));
  const QString pipe = folders.Path(QStringLiteral("pipe.txt"));
  ASSERT_TRUE(QDir().mkdir(folder));
  ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
  const QString missing = folders.Path(QStringLiteral("missing.txt"));

  QtSettingsStore settings(folders.Settings());
  CMainFrame frame(settings, new CChildView);
  frame.OpenHandedOver({books[0], missing, books[1], folder, QStringLiteral("relative.txt"), pipe, books[2]});
  EXPECT_EQ(FromU16(frame.Document().path).toStdString(), books[0].toStdString());
  EXPECT_EQ(frame.Reading().Recent(), books) << frame.Reading().Recent().join(u' ').toStdString();
  const QString status = frame.statusBar()->currentMessage();
  for (const QString& refused : {missing, folder, QStringLiteral("relative.txt"), pipe}) {
    EXPECT_TRUE(status.contains(refused)) << status.toStdString();
  }
  // And so they are stored.
  QtSettingsStore again(folders.Settings());
  RecentBooks stored;
  stored.Load(again);
  EXPECT_EQ(stored.Paths().size(), 3u);
}

}  // namespace
}  // namespace folivra
