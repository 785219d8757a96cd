/*
 * Keeps failed saves in a pending list and drives their retries. A failure reported to Saved()
 * adds or refreshes an entry; a success removes its entry and at once retries the rest, as do the
 * timer and SaveBeforeQuit(). After the list changes, UpdateStatus() rewrites the status text and
 * ScheduleRetry() starts or stops the timer, so both must run after RetryPending(). Failure
 * details come from the settings store's last failure, not from the entries.
 */
#include "ui/app/SaveReporter.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "ui/common/MessageBox.h"
#include "ui/common/Utf16.h"
#include "platform/SettingsStore.h"

namespace folivra {

namespace {

constexpr int kFirstRetryMs = 1000;
constexpr int kLongestRetryMs = 64000;

}  // namespace

SaveReporter::SaveReporter(SettingsStore& settings, QWidget* window, std::function<void(const QString&)> status)
    : m_settings(settings), m_window(window), m_status(std::move(status)), m_retryTimer(std::make_unique<QTimer>()) {
  // Single shot, so the timer is already inactive when its handler runs and ScheduleRetry() can
  // start the next, longer wait.
  m_retryTimer->setSingleShot(true);
  QObject::connect(m_retryTimer.get(), &QTimer::timeout, [this] {
    RetryPending();
    UpdateStatus();
    ScheduleRetry();
  });
}

// Defined here because the header only forward-declares QTimer, and destroying the unique_ptr
// needs the complete type.
SaveReporter::~SaveReporter() = default;

bool SaveReporter::Save(const QString& what, SaveFunction save, Notice notice) {
  // Runs before `save` is moved into Saved() as the retry; a moved-from function could not be
  // called.
  const bool ok = save();
  Saved(what, ok, std::move(save), notice);
  return ok;
}

void SaveReporter::Saved(const QString& what, bool ok, SaveFunction retry, Notice notice) {
  if (ok) {
    // Dropped before the retries, or an older retry for the same item would run again right after
    // this success.
    Forget(what);
    // The settings take writes again: what failed before goes now.
    RetryPending();
  } else {
    // A save that failed again keeps its place in the list.
    const auto it =
        std::find_if(m_pending.begin(), m_pending.end(), [&what](const Pending& p) { return p.what == what; });
    if (it != m_pending.end()) {
      *it = Pending{what, std::move(retry), notice};
    } else {
      m_pending.push_back(Pending{what, std::move(retry), notice});
    }
    if (notice == Notice::Box) Tell(what);
  }
  UpdateStatus();
  ScheduleRetry();
}

void SaveReporter::ScheduleRetry() {
  if (m_pending.empty()) {
    m_retryTimer->stop();
    m_retryDelayMs = 0;
    return;
  }
  // A failure while a retry is waiting leaves its time as it is.
  if (m_retryTimer->isActive()) return;
  // Waits run 1000, 2000, 4000 and so on up to 64000 ms, then stay there. Only an empty list
  // resets the delay, so a partial success does not shorten it.
  m_retryDelayMs = m_retryDelayMs == 0 ? kFirstRetryMs : std::min(2 * m_retryDelayMs, kLongestRetryMs);
  m_retryTimer->start(m_retryDelayMs);
}

bool SaveReporter::SaveBeforeQuit() {
  m_retryTimer->stop();
  RetryPending();
  QStringList lost;
  for (const Pending& p : m_pending) {
    // Status-only entries are left out of the box but still make the result false.
    if (p.notice == Notice::Box) lost << p.what;
  }
  UpdateStatus();
  if (!lost.isEmpty()) {
    // Nothing is tried after this, so the box comes now, whether or not this failure was told before.
    const Failure failure = LastFailure();
    ShowMessage(m_window,
                QCoreApplication::translate("folivra::SaveReporter",
                                            "The %1 could not be saved to %2:\n%3\n\nChanges made to them since "
                                            "the last save are lost.")
                    .arg(Listed(lost), failure.file, failure.reason));
  }
  return m_pending.empty();
}

QStringList SaveReporter::Unsaved() const {
  QStringList names;
  for (const Pending& p : m_pending) names << p.what;
  return names;
}

void SaveReporter::Forget(const QString& what) {
  std::erase_if(m_pending, [&what](const Pending& p) { return p.what == what; });
}

void SaveReporter::RetryPending() {
  // A retry that reports through Saved() would come back here.
  if (m_retrying) return;
  m_retrying = true;
  std::vector<Pending> pending;
  // The loop walks a local list, so a retry that reports through Saved() can change m_pending
  // without invalidating the iteration. Entries that fail again go back in their old order.
  pending.swap(m_pending);
  for (Pending& p : pending) {
    if (p.retry()) continue;
    m_pending.push_back(std::move(p));
    if (m_pending.back().notice == Notice::Box) Tell(m_pending.back().what);
  }
  m_retrying = false;
  // Everything saved: the next failure is news again.
  if (m_pending.empty()) m_told.clear();
}

void SaveReporter::UpdateStatus() {
  if (m_pending.empty()) {
    m_status(QString());
    return;
  }
  m_status(QCoreApplication::translate("folivra::SaveReporter", "Not saved: %1 (%2)")
               .arg(Unsaved().join(QStringLiteral(", ")), LastFailure().reason));
}

SaveReporter::Failure SaveReporter::LastFailure() const {
  // One failure is held for the whole store, so with several items unsaved the status shows the
  // latest reason for all of them.
  const auto failure = m_settings.LastFailure();
  Failure f;
  f.file = failure && !failure->file.empty() ? FromU16(failure->file)
                                             : QCoreApplication::translate("folivra::SaveReporter", "the settings");
  f.reason = failure && !failure->reason.empty()
                 ? FromU16(failure->reason)
                 : QCoreApplication::translate("folivra::SaveReporter", "The settings could not be written.");
  return f;
}

QString SaveReporter::Listed(const QStringList& names) {
  if (names.size() < 2) return names.join(QString());
  return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) +
         QCoreApplication::translate("folivra::SaveReporter", " and ") + names.last();
}

void SaveReporter::Tell(const QString& what) {
  const Failure failure = LastFailure();
  // The key leaves out `what`: if themes and then book marks fail with the same file and reason,
  // only the themes get a box.
  if (!m_told.insert(failure.file + u'\n' + failure.reason).second) return;
  const QString text = QStringLiteral(
                           "The %1 could not be saved to %2:\n%3\n\nThey are kept while Folivra runs, "
                           "and saving them is tried again after the next change and when Folivra "
                           "closes.")
                           .arg(what, failure.file, failure.reason);
  // Saves run inside menus, drops and edits of the tree: the box waits until those are done.
  QTimer::singleShot(0, m_window, [window = m_window, text] { ShowMessage(window, text); });
}

}  // namespace folivra
