#pragma once
// A conversion running on a thread of its own, for a window that must stay responsive: Start returns at once,
// Cancel asks the run to stop after the pages in hand, and `ended` is called once, on the job's thread, with
// the result (finished, cancelled or failed). The window turns the callbacks into events of its own thread.
// The job holds the snapshot it converts, so the reader may go on (another theme, another book) meanwhile; the
// destructor cancels and waits.

#include <atomic>
#include <functional>
#include <thread>

#include "convert/ConvertWorker.h"
#include "engine/PageSnapshot.h"

namespace folivra {

class ConvertJob {
 public:
  ConvertJob() = default;
  ~ConvertJob();
  ConvertJob(const ConvertJob&) = delete;
  ConvertJob& operator=(const ConvertJob&) = delete;

  // Starts a run; false when one is still running or no thread could be started.
  bool Start(PageSnapshot snapshot, ConvertOptions options, ConvertCallbacks callbacks,
             std::function<void(const ConvertResult&)> ended);
  // Sets the cancel flag; the run stops before its next page. Harmless when idle.
  void Cancel() { m_cancel.store(true); }
  // True from Start until the run is over; already false when `ended` is called, so that a new run may be
  // started from the event `ended` posts.
  bool Running() const { return m_running.load(); }
  // Waits for the thread of the last run to end (after its `ended`).
  void Wait();

 private:
  std::thread m_thread;
  std::atomic<bool> m_cancel{false};
  std::atomic<bool> m_running{false};
};

}  // namespace folivra
