#pragma once
// The reader's own events, posted with QCoreApplication::postEvent. The number is the window message the
// program has always used for the same purpose.

#include <QEvent>
#include <QString>

#include <cstdint>
#include <utility>

namespace folivra {

inline constexpr QEvent::Type kOpenBookEvent = static_cast<QEvent::Type>(2025);  // pane -> frame

// Reserves the number with Qt so that no other code is handed it. Call once at start-up;
// false when it was taken already.
bool RegisterAppEvents();

// "Open this book": carries a copy of the book's file path, so a book deleted before the event
// arrives leaves nothing dangling.
class OpenBookEvent final : public QEvent {
 public:
  // `position` is the reading position the book keeps (characters before the line to show), -1 for none.
  explicit OpenBookEvent(QString path, int32_t position = -1)
      : QEvent(kOpenBookEvent), m_path(std::move(path)), m_position(position) {}
  const QString& Path() const { return m_path; }
  int32_t Position() const { return m_position; }

 private:
  QString m_path;
  int32_t m_position = -1;
};

}  // namespace folivra
