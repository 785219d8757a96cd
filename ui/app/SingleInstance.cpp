#include "ui/app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

#include <memory>

#include <errno.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace folivra {

namespace {

constexpr int kWaitMs = 5000;
// What the running reader answers once it took the files.
constexpr char kTaken[] = "taken\n";

// A folder, not a link to one, that this user owns and nobody else may enter.
bool IsPrivateFolder(const QByteArray& path) {
  struct stat st {};
  return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 07777) == 0700;
}

// "folivra-<uid>" in the temporary folder, which everybody may write to: anyone may have made it first, so it
// is taken only when it turns out to be ours alone.
QString PrivateTemporaryFolder() {
  const QByteArray path = QFile::encodeName(QDir::tempPath() + QStringLiteral("/folivra-%1").arg(::geteuid()));
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return {};
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return {};
  // Ours with other bits (a umask): nobody else can have swapped it, the temporary folder being sticky.
  if ((st.st_mode & 07777) != 0700 && ::chmod(path.constData(), 0700) != 0) return {};
  return IsPrivateFolder(path) ? QFile::decodeName(path) : QString();
}

// The process at the other end of a local connection runs as this user.
bool PeerIsThisUser(qintptr descriptor) {
  if (descriptor < 0) return false;
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         size == sizeof peer && peer.uid == ::geteuid();
}

}  // namespace

SingleInstance::SingleInstance(const QString& settingsFile, QObject* parent)
    : QObject(parent), m_name(ServerName(settingsFile)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::SocketFolder() {
  // Qt's own choice of runtime folder falls back to a folder of the temporary one that someone else may own.
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.startsWith('/') && IsPrivateFolder(runtime)) return QFile::decodeName(runtime);
  return PrivateTemporaryFolder();
}

QString SingleInstance::ServerName(const QString& settingsFile) {
  const QString folder = SocketFolder();
  if (folder.isEmpty()) return {};
  const QByteArray hash =
      QCryptographicHash::hash(QDir::cleanPath(settingsFile).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return QDir(folder).filePath(QStringLiteral("folivra-%1-%2").arg(::geteuid()).arg(QString::fromLatin1(hash)));
}

bool SingleInstance::IsListening() const { return m_server && m_server->isListening(); }

bool SingleInstance::HandOverOrListen(const QStringList& paths) {
  // Nowhere to meet that nobody else can reach: this start is a reader of its own.
  if (m_name.isEmpty()) return false;
  // Whoever holds the lock either finds a listener or becomes it; the next one then finds it.
  QLockFile lock(m_name + QStringLiteral(".lock"));
  lock.setStaleLockTime(10000);
  const bool locked = lock.tryLock(kWaitMs);
  if (HandOver(paths)) return true;
  auto server = std::make_unique<QLocalServer>(this);
  server->setSocketOptions(QLocalServer::UserAccessOption);
  // Nobody answered: a socket file left there belongs to a reader that ended without closing it.
  if (!server->listen(m_name)) {
    QLocalServer::removeServer(m_name);
    server->listen(m_name);
  }
  if (locked) lock.unlock();
  if (!server->isListening()) return false;  // one reader more is better than none
  m_server = server.release();
  connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::Receive);
  return false;
}

bool SingleInstance::HandOver(const QStringList& paths) const {
  QLocalSocket socket;
  socket.connectToServer(m_name);
  if (!socket.waitForConnected(kWaitMs)) return false;
  // Whoever listens there must be this user's reader, or it learns nothing.
  if (!PeerIsThisUser(socket.socketDescriptor())) return false;
  // One path a line; an empty line ends the list. Paths past the bound are left out: the reader keeps only the
  // first few on its recent list anyway.
  QByteArray message;
  for (const QString& path : paths) {
    const QByteArray line = path.toUtf8() + '\n';
    if (message.size() + line.size() + 1 > kMaxHandOverBytes) break;
    message += line;
  }
  message += '\n';
  socket.write(message);
  if (!socket.waitForBytesWritten(kWaitMs)) return false;
  QByteArray answer;
  while (!answer.endsWith('\n') && answer.size() < 64 && socket.waitForReadyRead(kWaitMs)) answer += socket.readAll();
  return answer == kTaken;
}

void SingleInstance::Receive() {
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!PeerIsThisUser(socket->socketDescriptor())) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // A start that says nothing for long, or too much, is let go; what it sent is held up to the bound only.
    socket->setReadBufferSize(kMaxHandOverBytes);
    QTimer::singleShot(kWaitMs, socket, &QLocalSocket::abort);
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, received] {
      *received += socket->read(kMaxHandOverBytes + 1 - received->size());
      if (received->size() > kMaxHandOverBytes) {
        received->clear();
        socket->abort();
        return;
      }
      // The list is whole at its empty line.
      if (!received->endsWith("\n\n") && *received != "\n") return;
      QStringList paths;
      for (const QByteArray& line : received->split('\n')) {
        // The other start made every path absolute; anything else is no path of ours.
        const QString path = QString::fromUtf8(line);
        if (!path.isEmpty() && QDir::isAbsolutePath(path)) paths << path;
      }
      received->clear();
      socket->write(kTaken);
      socket->disconnectFromServer();
      // Not from inside the socket's signal: what opening the files does must not run while it is on the stack.
      QMetaObject::invokeMethod(
          this, [this, paths] { emit filesReceived(paths); }, Qt::QueuedConnection);
    });
  }
}

}  // namespace folivra
