#pragma once
// The reader's memory of what was read, over the settings' "Reading" section: the place in every book and the
// books opened last. The frame tells it when a book is opened, where the reader is while reading, and when the
// book is closed; it keeps the place of the open book under the identity the file had when it was opened.
// Writes merge what another process stored meanwhile, newest place per book winning.
//
// The settings must outlive it.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>

#include "positions/ReadingPositions.h"
#include "positions/RecentBooks.h"

namespace folivra {

class SettingsStore;

class ReadingMemory final {
 public:
  explicit ReadingMemory(SettingsStore& settings);

  // A book was opened from `path`: it goes to the front of the recent list, and the answer is the place kept
  // for it (empty: a book not read before, or its file cannot be read).
  std::optional<int32_t> Opened(const QString& path);
  // Where the reader is in the open book; true when that differs from what was last written.
  bool Moved(int32_t position);
  // The open book is closed at `position` (kept); nothing is open afterwards.
  void Closed(int32_t position);
  bool HasOpenBook() const { return m_open.has_value(); }
  // The encoding chosen for the book at `path` before (empty: none, detect it).
  std::string EncodingFor(const QString& path) const;
  // The open book is read in `encoding` from now on (empty: detected); kept with its place.
  void ChooseEncoding(const std::string& encoding);

  // The path of the book read last; empty when none.
  QString LastBook() const;

  QStringList Recent() const;
  // Puts a book at the front of the recent list without opening it.
  void AddRecent(const QString& path);
  void RemoveRecent(const QString& path);
  void ClearRecent();

  // Writes the places and the recent list and flushes the settings; true when that worked.
  bool Save();

 private:
  void Keep(int32_t position);

  SettingsStore& m_settings;
  ReadingPositions m_positions;
  RecentBooks m_recent;
  std::optional<BookIdentity> m_open;
  int32_t m_stored = -1;  // the open book's place as last kept
};

}  // namespace folivra
