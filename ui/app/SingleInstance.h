#pragma once
// One reader window per user and settings file. The first process listens on a local socket named after the
// user and the settings file; a later one hands it the files it was given (absolute paths, possibly none) and
// ends, and the first brings its window to the front and opens them. Two processes starting at the same moment
// settle who listens under a lock file, so there is never a second listener nor a lost hand-over.
//
// Nobody else gets in: the socket and its lock live only in a folder that is the user's own and nobody else's
// (the runtime folder when it is one, else "folivra-<uid>" in the temporary folder, made so); without such a
// folder every start is a reader of its own. Each side checks that the other runs as the same user before a
// byte goes over, and a hand-over is at most kMaxHandOverBytes long.

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

namespace folivra {

class SingleInstance final : public QObject {
  Q_OBJECT

 public:
  // The longest hand-over, its end included: far more paths than the recent list keeps.
  static constexpr qsizetype kMaxHandOverBytes = 64 * 1024;

  // `settingsFile`: the settings the window works on; another settings file is another reader.
  explicit SingleInstance(const QString& settingsFile, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Hands `paths` to a reader already running and answers true once it took them; otherwise starts listening
  // (from then on this process is the one a later start hands over to) and answers false.
  bool HandOverOrListen(const QStringList& paths);
  bool IsListening() const;

  // The folder the socket goes to: $XDG_RUNTIME_DIR when it is a folder (not a link) owned by this user with
  // mode 0700, else "<temporary folder>/folivra-<uid>", made with mode 0700 when missing and taken only when it
  // is such a folder too. Empty when neither is.
  static QString SocketFolder();
  // The socket's name in that folder: per user, per settings file. Empty when there is no folder for it.
  static QString ServerName(const QString& settingsFile);

 signals:
  // Another start handed these files over (none: it only asked for the window). Always emitted from the event
  // loop, after the connection's own handler returned: whatever the receiver does (a message box with its own
  // event loop, in which the connection ends and goes away) cannot pull the connection from under it.
  void filesReceived(const QStringList& paths);

 private:
  bool HandOver(const QStringList& paths) const;
  void Receive();

  QString m_name;
  QLocalServer* m_server = nullptr;
};

}  // namespace folivra
