#pragma once
// Work that threads of our own hand to the thread a QObject lives on. The work waits under a std::mutex and the
// owner's thread is woken by a queued call that carries nothing, so the hand-over is one the thread sanitizer
// sees (Qt's event queue is not built with it). Make the mailbox a child of the object whose work it runs, and
// stop the threads that post to it before that object goes.

#include <QObject>

#include <functional>
#include <mutex>
#include <vector>

namespace folivra {

class UiMailbox final : public QObject {
  Q_OBJECT

 public:
  explicit UiMailbox(QObject* parent) : QObject(parent) {}

  // From any thread: `work` runs on this object's thread, after the work posted before it.
  void Post(std::function<void()> work);

 private:
  Q_INVOKABLE void Drain();

  std::mutex m_mutex;
  std::vector<std::function<void()>> m_work;
};

}  // namespace folivra
