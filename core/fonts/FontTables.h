#pragma once
// Readers for the parts of a TrueType file the program reads itself: the table directory (single face or
// `ttcf` collection) and the `name` table. All numbers in the file are big-endian. Every read is checked
// against the bounds of the file or table it reads from: a truncated or lying structure gives nothing, never a
// read past its end. Names come back as UTF-8.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"

namespace folivra {

// Bounds-checked big-endian reads over a byte span. Every getter fails (false / nullopt) when the bytes it
// needs are not all inside the span.
class BigEndianSpan {
 public:
  BigEndianSpan() = default;
  explicit BigEndianSpan(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

  size_t Size() const { return m_bytes.size(); }
  bool Has(size_t offset, size_t count) const { return offset <= m_bytes.size() && count <= m_bytes.size() - offset; }
  std::optional<uint16_t> U16(size_t offset) const;
  std::optional<uint32_t> U32(size_t offset) const;
  // The bytes [offset, offset + count), or nullopt when they are not all inside.
  std::optional<BigEndianSpan> Sub(size_t offset, size_t count) const;
  // The bytes from offset to the end, or nullopt when offset lies beyond the end.
  std::optional<BigEndianSpan> From(size_t offset) const;
  std::span<const uint8_t> Bytes() const { return m_bytes; }

 private:
  std::span<const uint8_t> m_bytes;
};

// Where a font file's bytes come from: an open file (positioned reads) or memory (tests, fuzzing).
class FontByteSource {
 public:
  virtual ~FontByteSource() = default;
  virtual uint64_t Size() const = 0;
  // Reads exactly count bytes at offset; false when they are not all inside the source.
  virtual bool ReadExactAt(uint64_t offset, void* buffer, size_t count) const = 0;
};

class MemoryFontSource final : public FontByteSource {
 public:
  explicit MemoryFontSource(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
  uint64_t Size() const override { return m_bytes.size(); }
  bool ReadExactAt(uint64_t offset, void* buffer, size_t count) const override;

 private:
  std::span<const uint8_t> m_bytes;
};

class FileFontSource final : public FontByteSource {
 public:
  explicit FileFontSource(const ReadOnlyFile& file) : m_file(file) {}
  uint64_t Size() const override { return m_file.Size(); }
  bool ReadExactAt(uint64_t offset, void* buffer, size_t count) const override;

 private:
  const ReadOnlyFile& m_file;
};

inline constexpr uint32_t FontTag(char a, char b, char c, char d) {
  return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) | uint8_t(d);
}
inline constexpr uint32_t kTagCollection = FontTag('t', 't', 'c', 'f');
inline constexpr uint32_t kTagName = FontTag('n', 'a', 'm', 'e');
inline constexpr uint32_t kTagGsub = FontTag('G', 'S', 'U', 'B');

// Offsets of the faces' table directories: those of a `ttcf` collection, else one face at 0. Empty when the
// file is shorter than a tag or the collection's offsets do not all lie inside the file.
std::vector<uint32_t> ReadFaceDirectories(const FontByteSource& source);

struct FontTableRecord {
  uint32_t tag = 0;
  uint32_t offset = 0;
  uint32_t length = 0;
};

// The record of `tag` in the table directory at `directory` (the first one when several). Nullopt when the
// directory does not fit in the file or holds no such table.
std::optional<FontTableRecord> FindFontTable(const FontByteSource& source, uint32_t directory, uint32_t tag);

// The bytes of a table: its declared length, cut where the file ends. Empty when it starts beyond the end or
// the length exceeds `maxBytes`.
std::vector<uint8_t> ReadFontTable(const FontByteSource& source, const FontTableRecord& record,
                                   uint32_t maxBytes = 16u << 20);

// The string of one `name` record, decoded: only name ids 3, 4, 6, 18 and 20 give one. Platform 0, and
// platform 3 encoding 1, are big-endian UTF-16 (platform 0 language 4 gives nothing), at most 510 bytes.
// Platform 1, and platform 3 with other encodings, are byte strings in `codePage`, at most 511 bytes, where a
// length of 0 or exactly 256 gives nothing. Other platforms give nothing. `length` is the record's length and
// `available` the bytes from the string's start to the end of the table: a string that does not fit gives
// nothing. The text stops at the first NUL; empty text gives nothing. Not yet cut to the catalogue's length.
std::optional<std::string> DecodeFontName(uint16_t platformId, uint16_t encodingId, uint16_t languageId,
                                          uint16_t nameId, uint16_t length, std::span<const uint8_t> available,
                                          int codePage);

// The names of one `name` table, in the order the catalogue adds them (last record first), each cut to
// `maxBytes` at a UTF-8 character boundary. A table whose header or records do not fit gives no names; a
// record whose string lies outside the table gives none.
std::vector<std::string> ReadNameTable(std::span<const uint8_t> table, int codePage, size_t maxBytes);
// The same names with the id of the record each came from.
struct FontNameRecord {
  std::string text;
  uint16_t nameId = 0;
};
std::vector<FontNameRecord> ReadNameRecords(std::span<const uint8_t> table, int codePage, size_t maxBytes);

// Name ids: the full name (4) and the compatible full name (18) are what people call a face by; the unique
// identifier (3) and the PostScript names (6, 20) are for machines.
inline constexpr uint16_t kFullNameId = 4;
inline constexpr uint16_t kPostScriptNameId = 6;
inline constexpr uint16_t kCompatibleFullNameId = 18;
inline constexpr bool IsFullFontName(uint16_t nameId) {
  return nameId == kFullNameId || nameId == kCompatibleFullNameId;
}

// Cuts UTF-8 text to at most maxBytes without splitting a character.
std::string CutUtf8(std::string_view text, size_t maxBytes);

}  // namespace folivra
