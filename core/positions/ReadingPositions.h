#pragma once
// Where the reader was in every book it has shown, newest first, at most a few thousand books (the oldest are
// dropped). A book is found by its file (path, size and modification time all the same) or, failing that, by
// its size and the hash of its first 64 KiB, so that a book moved, renamed or only touched keeps its place; a
// file whose size changed is another book.
//
// Positions are reading positions: UTF-16 units of text before the line at the top of the window. Times are
// seconds since the epoch, given by the caller. The stored form is one binary value (ToBytes/FromBytes):
// "FPOS", a version, a count, then per book: size, modification time, head hash (64-bit each), position
// (32-bit), time of use (64-bit), the path's length (16-bit) and its UTF-8 bytes; all little-endian.
// The encoding chosen for a book (none: detected) is kept beside it in a value of its own
// (EncodingsToBytes): "FENC", a version, a count, then per book with a choice: size, modification time, head
// hash (64-bit each), the path's length (16-bit) and bytes, the encoding name's length (8-bit) and bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "positions/BookIdentity.h"

namespace folivra {

class SettingsStore;

struct BookPosition {
  BookIdentity book;
  int32_t position = 0;
  int64_t used = 0;       // when it was last read, seconds since the epoch
  std::string encoding;  // the encoding the reader chose for it; empty: detected
};

class ReadingPositions {
 public:
  static constexpr size_t kMaxBooks = 3000;

  explicit ReadingPositions(size_t maxBooks = kMaxBooks) : m_maxBooks(maxBooks) {}

  // The place kept for this book; empty for a book never shown.
  std::optional<int32_t> Find(const BookIdentity& book) const;
  // Keeps `position` for the book, as its newest entry, under the identity given (a moved file's entry takes
  // its new path; an entry of the same path but other content is dropped). The oldest go past the limit.
  void Remember(const BookIdentity& book, int32_t position, int64_t now);
  // The encoding chosen for the book; empty when none was (or the book is not known).
  std::string EncodingOf(const BookIdentity& book) const;
  // Keeps the encoding chosen for the book (empty: detected again), as its newest entry; a book not known yet
  // is kept at position 0.
  void ChooseEncoding(const BookIdentity& book, std::string_view encoding, int64_t now);
  // Takes in another copy of the list (another process's): per book the entry used last wins, this one's on a tie.
  void Merge(const ReadingPositions& other);

  // The book read last; null when none is kept.
  const BookPosition* Latest() const { return m_entries.empty() ? nullptr : &m_entries.front(); }
  // Newest first.
  const std::vector<BookPosition>& Entries() const { return m_entries; }

  std::vector<uint8_t> ToBytes() const;
  // Reads the stored form; whatever can be read of a damaged value is kept (false then), the limit applies.
  bool FromBytes(std::span<const uint8_t> bytes);
  // The encodings' value; FromBytes gives them to the books already read, by identity, and ignores the rest.
  std::vector<uint8_t> EncodingsToBytes() const;
  bool EncodingsFromBytes(std::span<const uint8_t> bytes);

  // The settings' "Reading" "Positions" and "Encodings" values; Load is false when one is there but damaged.
  bool Load(const SettingsStore& settings);
  bool Store(SettingsStore& settings) const;

 private:
  // The entry the book is known by; -1 for none.
  int IndexOf(const BookIdentity& book) const;
  void Trim();

  size_t m_maxBooks;
  std::vector<BookPosition> m_entries;
};

}  // namespace folivra
