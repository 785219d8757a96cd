#pragma once
// One reader window per user and settings file. The first process listens on a local socket named after the
// user and the settings file; a later one hands it the files it was given (absolute paths, possibly none) and
// ends, and the first brings its window to the front and opens them. Two processes starting at the same moment
// settle who listens under a lock file, so there is never a second listener nor a lost hand-over.

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

namespace folivra {

class SingleInstance final : public QObject {
  Q_OBJECT

 public:
  // `settingsFile`: the settings the window works on; another settings file is another reader.
  explicit SingleInstance(const QString& settingsFile, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Hands `paths` to a reader already running and answers true once it took them; otherwise starts listening
  // (from then on this process is the one a later start hands over to) and answers false.
  bool HandOverOrListen(const QStringList& paths);

  // The socket's name: per user, per settings file.
  static QString ServerName(const QString& settingsFile);

 signals:
  // Another start handed these files over (none: it only asked for the window).
  void filesReceived(const QStringList& paths);

 private:
  bool HandOver(const QStringList& paths) const;
  void Receive();

  QString m_name;
  QLocalServer* m_server = nullptr;
};

}  // namespace folivra
