/*
 * Queues work under a mutex and runs it in order on the mailbox's own thread.
 */
#include "ui/common/UiMailbox.h"

#include <utility>

namespace folivra {

void UiMailbox::Post(std::function<void()> work) {
  {
    const std::lock_guard lock(m_mutex);
    m_work.push_back(std::move(work));
  }
  QMetaObject::invokeMethod(this, "Drain", Qt::QueuedConnection);
}

void UiMailbox::Drain() {
  std::vector<std::function<void()>> work;
  {
    const std::lock_guard lock(m_mutex);
    // Taking the whole list lets the work run without the lock, so it may call Post itself. A
    // later queued Drain may then find nothing, which is harmless.
    work.swap(m_work);
  }
  for (std::function<void()>& w : work) w();
}

}  // namespace folivra
