#pragma once
// Saving the user's settings where a failure can be seen. Every save of the frame (themes, book marks, the
// look, the last folder, the toolbar, the window's layout) goes through here with what it saves. A failed save
// is shown in the status bar for as long as anything is unsaved, and in a message box naming the file and the
// reason the first time that failure (file and reason) is met since saving last worked. What was being saved
// stays in memory with its owner; the save is kept and tried again after the next save that works, on its own a
// while later (after a second, then twice as long each time up to a minute: the settings may have been locked by
// another process, or the disk full), and once more when the window closes, when a box says what is lost if it
// fails again.
//
// The settings store and the window must outlive the reporter.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class QTimer;
class QWidget;

namespace folivra {

class SettingsStore;

class SaveReporter final {
 public:
  using SaveFunction = std::function<bool()>;
  // How a failure is told: in a message box (once, as above) as well as the status bar, or in the status bar only.
  enum class Notice { Box, StatusOnly };

  // `status` shows a text in the status bar for as long as it is not replaced; empty: everything is saved.
  SaveReporter(SettingsStore& settings, QWidget* window, std::function<void(const QString&)> status);
  ~SaveReporter();

  // Runs `save` (it writes `what` and flushes the settings) and reports how it went. True when it worked.
  bool Save(const QString& what, SaveFunction save, Notice notice = Notice::Box);
  // Reports a save that already ran; `retry` runs it again.
  void Saved(const QString& what, bool ok, SaveFunction retry, Notice notice = Notice::Box);
  // At quit: tries every failed save again, and says what is lost when that fails too. True when everything is
  // saved.
  bool SaveBeforeQuit();

  // What is not saved, in the order it failed ("book marks", "themes", ...).
  QStringList Unsaved() const;

 private:
  struct Pending {
    QString what;
    SaveFunction retry;
    Notice notice;
  };
  struct Failure {
    QString file;
    QString reason;
  };
  Failure LastFailure() const;
  // "a", "a and b", "a, b and c".
  static QString Listed(const QStringList& names);
  void Forget(const QString& what);
  void RetryPending();
  // Tries the failed saves again later while there are any, each time waiting twice as long.
  void ScheduleRetry();
  void UpdateStatus();
  // Tells of the failure just met, unless the same failure was told before.
  void Tell(const QString& what);

  SettingsStore& m_settings;
  QWidget* m_window;
  std::function<void(const QString&)> m_status;
  std::vector<Pending> m_pending;
  std::set<QString> m_told;  // failures shown in a box since saving last worked: file, newline, reason
  bool m_retrying = false;
  std::unique_ptr<QTimer> m_retryTimer;
  int m_retryDelayMs = 0;  // the next wait; 0 while everything is saved
};

}  // namespace folivra
