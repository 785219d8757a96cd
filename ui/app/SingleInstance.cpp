#include "ui/app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>

#include <memory>

#include <unistd.h>

namespace folivra {

namespace {

constexpr int kWaitMs = 5000;
// What the running reader answers once it took the files.
constexpr char kTaken[] = "taken\n";

// The folder the socket and its lock go to: the user's own runtime folder when there is one.
QString SocketFolder() {
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

}  // namespace

SingleInstance::SingleInstance(const QString& settingsFile, QObject* parent)
    : QObject(parent), m_name(ServerName(settingsFile)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::ServerName(const QString& settingsFile) {
  const QByteArray hash =
      QCryptographicHash::hash(QDir::cleanPath(settingsFile).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return QDir(SocketFolder()).filePath(QStringLiteral("folivra-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash)));
}

bool SingleInstance::HandOverOrListen(const QStringList& paths) {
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
  // One path a line; an empty line ends the list.
  QByteArray message;
  for (const QString& path : paths) message += path.toUtf8() + '\n';
  message += '\n';
  socket.write(message);
  if (!socket.waitForBytesWritten(kWaitMs)) return false;
  QByteArray answer;
  while (!answer.endsWith('\n') && socket.waitForReadyRead(kWaitMs)) answer += socket.readAll();
  return answer == kTaken;
}

void SingleInstance::Receive() {
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, received] {
      *received += socket->readAll();
      // The list is whole at its empty line.
      if (!received->endsWith("\n\n") && *received != "\n") return;
      QStringList paths;
      for (const QByteArray& line : received->split('\n')) {
        if (!line.isEmpty()) paths << QString::fromUtf8(line);
      }
      received->clear();
      socket->write(kTaken);
      socket->flush();
      emit filesReceived(paths);
    });
  }
}

}  // namespace folivra
