/*
 * Holds the reading places and the recent list in memory, loaded by the constructor and written by
 * Save alone. Opened, Moved and Closed pass the position through Keep, which updates m_positions
 * and m_stored together while m_open names the book.
 */
#include "ui/app/ReadingMemory.h"

#include <ctime>

#include "ui/common/Utf16.h"
#include "platform/SettingsStore.h"

namespace folivra {

namespace {

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace

ReadingMemory::ReadingMemory(SettingsStore& settings) : m_settings(settings) {
  m_positions.Load(m_settings);
  m_recent.Load(m_settings);
}

std::optional<int32_t> ReadingMemory::Opened(const QString& path) {
  m_recent.Add(ToU16(path));
  m_open = IdentifyBook(path.toStdString());
  // -1 stands for no place kept yet, so the last book's position is not compared with this one's.
  m_stored = -1;
  if (!m_open) return std::nullopt;
  // Looked up before Keep, which would enter place 0 for a new book and hide that it was not read
  // before.
  const std::optional<int32_t> place = m_positions.Find(*m_open);
  // Known from now on, and the book read last, even before the reader moves.
  Keep(place.value_or(0));
  return place;
}

bool ReadingMemory::Moved(int32_t position) {
  if (!m_open || position == m_stored) return false;
  Keep(position);
  return true;
}

// Keeps the place even if it has not changed, which gives it a new time.
void ReadingMemory::Closed(int32_t position) {
  if (m_open) Keep(position);
  m_open.reset();
  m_stored = -1;
}

std::string ReadingMemory::EncodingFor(const QString& path) const {
  const std::optional<BookIdentity> book = IdentifyBook(path.toStdString());
  return book ? m_positions.EncodingOf(*book) : std::string();
}

void ReadingMemory::ChooseEncoding(const std::string& encoding) {
  if (m_open) m_positions.ChooseEncoding(*m_open, encoding, Now());
}

// A book must be open: m_open is dereferenced without a test.
void ReadingMemory::Keep(int32_t position) {
  m_positions.Remember(*m_open, position, Now());
  m_stored = position;
}

QString ReadingMemory::LastBook() const {
  const BookPosition* latest = m_positions.Latest();
  return latest ? QString::fromStdString(latest->book.path) : QString();
}

QStringList ReadingMemory::Recent() const {
  QStringList paths;
  for (const std::u16string& p : m_recent.Paths()) paths << FromU16(p);
  return paths;
}

void ReadingMemory::AddRecent(const QString& path) { m_recent.Add(ToU16(path)); }
void ReadingMemory::RemoveRecent(const QString& path) { m_recent.Remove(ToU16(path)); }
void ReadingMemory::ClearRecent() { m_recent.Clear(); }

bool ReadingMemory::Save() {
  return m_settings.WriteExclusive([this] {
    // Another window may have kept places since this one read them.
    ReadingPositions stored;
    stored.Load(m_settings);
    m_positions.Merge(stored);
    // If the places cannot be stored, the recent list is not tried, but the flush below still
    // runs.
    const bool written = m_positions.Store(m_settings) && m_recent.Store(m_settings);
    return m_settings.Flush() && written;
  });
}

}  // namespace folivra
