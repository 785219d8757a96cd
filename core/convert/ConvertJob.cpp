/*
 * Runs one conversion at a time on its own thread, with m_running refusing overlap and m_cancel
 * ending it early.
 */
#include "convert/ConvertJob.h"

#include <system_error>
#include <utility>

namespace folivra {

ConvertJob::~ConvertJob() {
  Cancel();
  Wait();
}

bool ConvertJob::Start(PageSnapshot snapshot, ConvertOptions options, ConvertCallbacks callbacks,
                       std::function<void(const ConvertResult&)> ended) {
  if (m_running.load()) return false;
  // Assigning over a still joinable thread would terminate the program.
  Wait();  // the thread of a run that has ended
  m_cancel.store(false);
  m_running.store(true);
  try {
    m_thread = std::thread([this, snapshot = std::move(snapshot), options = std::move(options),
                            callbacks = std::move(callbacks), ended = std::move(ended)] {
      const ConvertResult result = ConvertPages(snapshot, options, callbacks, m_cancel);
      m_running.store(false);
      if (ended) ended(result);
    });
  } catch (const std::system_error&) {
    // No thread will clear the flag, so later starts would be refused.
    m_running.store(false);
    return false;
  }
  return true;
}

void ConvertJob::Wait() {
  // A thread cannot join itself, so a call from `ended` returns at once.
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

}  // namespace folivra
