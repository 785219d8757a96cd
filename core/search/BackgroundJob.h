#pragma once
// One piece of work at a time on a thread of its own: starting another stops the one running and waits for it
// (searches look at their stop token every few thousand units, so that wait is short). The job gets the token;
// what it reports must say which start it belongs to, since a stopped job may still report. Destruction stops
// and waits.

#include <functional>
#include <stop_token>
#include <thread>

namespace folivra {

class BackgroundJob {
 public:
  void Start(std::function<void(std::stop_token)> job) {
    Stop();
    m_thread = std::jthread(std::move(job));
  }
  // Waits for the job to end by itself.
  void Wait() {
    if (m_thread.joinable()) m_thread.join();
  }
  void Stop() {
    if (m_thread.joinable()) {
      m_thread.request_stop();
      m_thread.join();
    }
  }

 private:
  std::jthread m_thread;
};

}  // namespace folivra
