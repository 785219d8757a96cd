/*
 * Remembers the place reached in each book and the encoding chosen for it, in a list whose front
 * is the book remembered last. IndexOf decides which entry belongs to a book, and Remember,
 * ChooseEncoding and Merge all build on its answer. The list is stored as two separate blobs,
 * positions and encodings, each with its own magic and version. Positions have to be read first,
 * because the encodings only attach to entries already in the list.
 */
#include "positions/ReadingPositions.h"

#include <algorithm>
#include <cstring>

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

namespace folivra {

namespace {

constexpr uint8_t kMagic[4] = {'F', 'P', 'O', 'S'};
constexpr uint32_t kVersion = 1;
constexpr uint8_t kEncodingsMagic[4] = {'F', 'E', 'N', 'C'};
constexpr uint32_t kEncodingsVersion = 1;

// Writes the low `bytes` bytes of the value, lowest first: Put(out, 0x0102, 2) appends 02 01.
// Higher bits are dropped without notice, so callers keep lengths within their field.
void Put(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Reads little-endian integers from a span; once past the end every read fails.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
  bool Get(uint64_t& value, int bytes) {
    // m_at never passes the size, so the subtraction cannot wrap; adding the wanted length to m_at
    // instead could overflow.
    if (m_bytes.size() - m_at < static_cast<size_t>(bytes)) return false;
    value = 0;
    for (int i = 0; i < bytes; ++i) value |= uint64_t{m_bytes[m_at + static_cast<size_t>(i)]} << (8 * i);
    m_at += static_cast<size_t>(bytes);
    return true;
  }
  bool GetText(std::string& text, size_t length) {
    if (m_bytes.size() - m_at < length) return false;
    text.assign(reinterpret_cast<const char*>(m_bytes.data() + m_at), length);
    m_at += length;
    return true;
  }
  bool AtEnd() const { return m_at == m_bytes.size(); }

 private:
  std::span<const uint8_t> m_bytes;
  size_t m_at = 0;
};

}  // namespace

// The exact match is tried over the whole list before the looser one, so an entry nearer the front
// with the same size and head hash cannot hide it. The second pass ignores path and modification
// time. A file whose size changed matches in neither, even under its old path.
int ReadingPositions::IndexOf(const BookIdentity& book) const {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const BookIdentity& e = m_entries[i].book;
    if (e.path == book.path && e.size == book.size && e.modified == book.modified) return static_cast<int>(i);
  }
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const BookIdentity& e = m_entries[i].book;
    if (e.size == book.size && e.headHash == book.headHash) return static_cast<int>(i);
  }
  return -1;
}

std::optional<int32_t> ReadingPositions::Find(const BookIdentity& book) const {
  const int i = IndexOf(book);
  if (i < 0) return std::nullopt;
  return m_entries[static_cast<size_t>(i)].position;
}

void ReadingPositions::Remember(const BookIdentity& book, int32_t position, int64_t now) {
  std::string encoding;
  if (const int i = IndexOf(book); i >= 0) {
    // Taken out before the erase, so a new position does not lose the encoding chosen earlier.
    encoding = std::move(m_entries[static_cast<size_t>(i)].encoding);
    m_entries.erase(m_entries.begin() + i);
  }
  // What was kept under this path was another file.
  std::erase_if(m_entries, [&](const BookPosition& e) { return e.book.path == book.path; });
  m_entries.insert(m_entries.begin(), BookPosition{book, position, now, std::move(encoding)});
  Trim();
}

std::string ReadingPositions::EncodingOf(const BookIdentity& book) const {
  const int i = IndexOf(book);
  return i < 0 ? std::string() : m_entries[static_cast<size_t>(i)].encoding;
}

void ReadingPositions::ChooseEncoding(const BookIdentity& book, std::string_view encoding, int64_t now) {
  // A book not yet known gets position 0. Remember leaves the book at the front, which the next
  // line relies on.
  Remember(book, Find(book).value_or(0), now);
  m_entries.front().encoding.assign(encoding);
}

void ReadingPositions::Merge(const ReadingPositions& other) {
  // Oldest first, so that each newer entry lands in front of what it replaces; on a tie this list's wins.
  std::vector<BookPosition> all(other.m_entries.rbegin(), other.m_entries.rend());
  all.insert(all.end(), m_entries.rbegin(), m_entries.rend());
  // Stability settles the ties: the other list's entries stand first in `all`, so with equal times
  // this list's entry is inserted later and replaces them.
  std::stable_sort(all.begin(), all.end(),
                   [](const BookPosition& a, const BookPosition& b) { return a.used < b.used; });
  m_entries.clear();
  for (const BookPosition& e : all) {
    if (const int i = IndexOf(e.book); i >= 0) m_entries.erase(m_entries.begin() + i);
    std::erase_if(m_entries, [&](const BookPosition& kept) { return kept.book.path == e.book.path; });
    m_entries.insert(m_entries.begin(), e);
  }
  Trim();
}

void ReadingPositions::Trim() {
  // Cuts from the back, where the books remembered longest ago are.
  if (m_entries.size() > m_maxBooks) m_entries.resize(m_maxBooks);
}

std::vector<uint8_t> ReadingPositions::ToBytes() const {
  std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
  Put(out, kVersion, 4);
  Put(out, m_entries.size(), 4);
  for (const BookPosition& e : m_entries) {
    Put(out, e.book.size, 8);
    Put(out, static_cast<uint64_t>(e.book.modified), 8);
    Put(out, e.book.headHash, 8);
    Put(out, static_cast<uint32_t>(e.position), 4);
    Put(out, static_cast<uint64_t>(e.used), 8);
    // Paths longer than 64 KiB are not paths anyone reads from.
    const size_t length = std::min<size_t>(e.book.path.size(), 0xFFFF);
    Put(out, length, 2);
    out.insert(out.end(), e.book.path.begin(), e.book.path.begin() + static_cast<std::ptrdiff_t>(length));
  }
  return out;
}

// Replaces the list. Empty input is an empty list and succeeds; a wrong magic or version fails
// with the list empty. When a record is cut short, the result is false but the records before it
// stay.
bool ReadingPositions::FromBytes(std::span<const uint8_t> bytes) {
  m_entries.clear();
  if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) return bytes.empty();
  Reader in(bytes.subspan(4));
  uint64_t version = 0;
  uint64_t count = 0;
  if (!in.Get(version, 4) || version != kVersion || !in.Get(count, 4)) return false;
  for (uint64_t n = 0; n < count; ++n) {
    BookPosition e;
    uint64_t modified = 0, position = 0, used = 0, length = 0;
    if (!in.Get(e.book.size, 8) || !in.Get(modified, 8) || !in.Get(e.book.headHash, 8) || !in.Get(position, 4) ||
        !in.Get(used, 8) || !in.Get(length, 2) || !in.GetText(e.book.path, static_cast<size_t>(length))) {
      Trim();
      return false;
    }
    e.book.modified = static_cast<int64_t>(modified);
    // Undoes the unsigned storage: -1 is written as FF FF FF FF, read as 4294967295, and turned
    // back into -1 here.
    e.position = static_cast<int32_t>(static_cast<uint32_t>(position));
    e.used = static_cast<int64_t>(used);
    // Records beyond the limit are still parsed, only not kept; otherwise the check for the end of
    // the input would fail on a longer list.
    if (m_entries.size() < m_maxBooks) m_entries.push_back(std::move(e));
  }
  return in.AtEnd();
}

// Identifies each book in full again instead of by its index, so this blob does not depend on the
// order of the positions blob.
std::vector<uint8_t> ReadingPositions::EncodingsToBytes() const {
  std::vector<uint8_t> out(std::begin(kEncodingsMagic), std::end(kEncodingsMagic));
  Put(out, kEncodingsVersion, 4);
  // The count is not known until the loop has skipped what it must, so a zero holds its place at
  // offset 8, after magic and version, and is overwritten at the end.
  const size_t countAt = out.size();
  Put(out, 0, 4);
  uint32_t count = 0;
  for (const BookPosition& e : m_entries) {
    // The name's length has one byte and the path's two; an entry that does not fit is left out
    // whole, since a shortened length would put the reader out of step with the records after it.
    if (e.encoding.empty() || e.encoding.size() > 0xFF || e.book.path.size() > 0xFFFF) continue;
    Put(out, e.book.size, 8);
    Put(out, static_cast<uint64_t>(e.book.modified), 8);
    Put(out, e.book.headHash, 8);
    Put(out, e.book.path.size(), 2);
    out.insert(out.end(), e.book.path.begin(), e.book.path.end());
    Put(out, e.encoding.size(), 1);
    out.insert(out.end(), e.encoding.begin(), e.encoding.end());
    ++count;
  }
  for (int i = 0; i < 4; ++i) out[countAt + static_cast<size_t>(i)] = static_cast<uint8_t>(count >> (8 * i));
  return out;
}

bool ReadingPositions::EncodingsFromBytes(std::span<const uint8_t> bytes) {
  if (bytes.size() < 4 || std::memcmp(bytes.data(), kEncodingsMagic, 4) != 0) return bytes.empty();
  Reader in(bytes.subspan(4));
  uint64_t version = 0;
  uint64_t count = 0;
  if (!in.Get(version, 4) || version != kEncodingsVersion || !in.Get(count, 4)) return false;
  for (uint64_t n = 0; n < count; ++n) {
    BookIdentity book;
    uint64_t modified = 0, pathLength = 0, nameLength = 0;
    std::string name;
    if (!in.Get(book.size, 8) || !in.Get(modified, 8) || !in.Get(book.headHash, 8) || !in.Get(pathLength, 2) ||
        !in.GetText(book.path, static_cast<size_t>(pathLength)) || !in.Get(nameLength, 1) ||
        !in.GetText(name, static_cast<size_t>(nameLength))) {
      return false;
    }
    book.modified = static_cast<int64_t>(modified);
    // An encoding for a book without an entry is dropped, and no entry is made for it. Encodings
    // set before a later record fails stay set.
    if (const int i = IndexOf(book); i >= 0) m_entries[static_cast<size_t>(i)].encoding = std::move(name);
  }
  return in.AtEnd();
}

// True when both blobs were read whole or are simply absent; without positions the encodings are
// not looked at. On failure the damaged value is reported to the store, and what could be read
// stays in the list.
bool ReadingPositions::Load(const SettingsStore& settings) {
  const auto bytes = settings.ReadBinary(keys::kReadingSection, keys::kReadingPositions);
  if (!bytes) {
    m_entries.clear();
    if (!settings.Contains(keys::kReadingSection, keys::kReadingPositions)) return true;
    // There but not a blob (cut short, or of another type): damage, kept in the store's copy.
    settings.NoteUnreadable(keys::kReadingSection, keys::kReadingPositions);
    return false;
  }
  if (!FromBytes(*bytes)) {
    settings.NoteUnreadable(keys::kReadingSection, keys::kReadingPositions);
    return false;
  }
  // Must follow FromBytes, which fills the entries without any encoding; read earlier, the
  // encodings would find nothing to attach to.
  const auto encodings = settings.ReadBinary(keys::kReadingSection, keys::kReadingEncodings);
  if (!encodings) {
    if (!settings.Contains(keys::kReadingSection, keys::kReadingEncodings)) return true;
    settings.NoteUnreadable(keys::kReadingSection, keys::kReadingEncodings);
    return false;
  }
  if (EncodingsFromBytes(*encodings)) return true;
  settings.NoteUnreadable(keys::kReadingSection, keys::kReadingEncodings);
  return false;
}

bool ReadingPositions::Store(SettingsStore& settings) const {
  const bool positions = settings.WriteBinary(keys::kReadingSection, keys::kReadingPositions, ToBytes());
  // The earlier result is tested last so that the encodings are written even when writing the
  // positions failed. Nothing is flushed here.
  return settings.WriteBinary(keys::kReadingSection, keys::kReadingEncodings, EncodingsToBytes()) && positions;
}

}  // namespace folivra
