#pragma once
// What a conversion's threads tell the dialog, kept under a lock until the dialog's thread takes it. Only the
// latest progress is kept: the dialog shows where the run is, not every step. The hand-over goes through this
// lock rather than through data carried by Qt's queued calls, so the thread sanitizer sees it.

#include <cstdint>
#include <mutex>
#include <optional>

#include "convert/ConvertWorker.h"

namespace folivra {

class ConvertMailbox {
 public:
  struct Mail {
    std::optional<int32_t> range;      // the run's page count, when it was told since the last Take
    std::optional<int32_t> written;    // pages written so far
    int32_t pages = 0;                 // with `written`
    std::optional<ConvertResult> end;  // the run is over
  };

  void PostRange(int32_t pages) {
    const std::lock_guard lock(m_mutex);
    m_mail.range = pages;
    m_mail.written.reset();
  }
  void PostProgress(int32_t written, int32_t pages) {
    const std::lock_guard lock(m_mutex);
    m_mail.written = written;
    m_mail.pages = pages;
  }
  void PostEnd(ConvertResult result) {
    const std::lock_guard lock(m_mutex);
    m_mail.end = std::move(result);
  }
  // Everything posted since the last Take, and an empty box.
  Mail Take() {
    const std::lock_guard lock(m_mutex);
    Mail mail = std::move(m_mail);
    m_mail = Mail{};
    return mail;
  }

 private:
  std::mutex m_mutex;
  Mail m_mail;
};

}  // namespace folivra
