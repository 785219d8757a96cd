/*
 * Reads big-endian font files from memory or disk and extracts the names stored in them, treating
 * every offset and length in the file as possibly wrong. A caller gets the face directories first,
 * looks up a table record in one of them, loads that table's bytes, and passes the bytes of a name
 * table to the record reader. Each step returns an empty result when its data does not fit, so one
 * bad table does not stop the caller from going on. The functions share no state; the byte source
 * and the spans only have to outlive the call or view that uses them.
 */
#include "fonts/FontTables.h"

#include <algorithm>
#include <cstring>

#include "platform/CodePage.h"

namespace folivra {

std::optional<uint16_t> BigEndianSpan::U16(size_t offset) const {
  if (!Has(offset, 2)) return std::nullopt;
  return uint16_t((m_bytes[offset] << 8) | m_bytes[offset + 1]);
}

std::optional<uint32_t> BigEndianSpan::U32(size_t offset) const {
  if (!Has(offset, 4)) return std::nullopt;
  // Each byte is widened to unsigned before the shift, because a byte of 0x80 or more shifted by
  // 24 would not fit a signed int.
  return (uint32_t(m_bytes[offset]) << 24) | (uint32_t(m_bytes[offset + 1]) << 16) |
         (uint32_t(m_bytes[offset + 2]) << 8) | uint32_t(m_bytes[offset + 3]);
}

std::optional<BigEndianSpan> BigEndianSpan::Sub(size_t offset, size_t count) const {
  if (!Has(offset, count)) return std::nullopt;
  return BigEndianSpan(m_bytes.subspan(offset, count));
}

std::optional<BigEndianSpan> BigEndianSpan::From(size_t offset) const {
  // An offset equal to the size is accepted and gives an empty span, unlike one past the end.
  if (offset > m_bytes.size()) return std::nullopt;
  return BigEndianSpan(m_bytes.subspan(offset));
}

bool MemoryFontSource::ReadExactAt(uint64_t offset, void* buffer, size_t count) const {
  // The count is compared with what remains after the offset, since offset + count could wrap
  // around and pass.
  if (offset > m_bytes.size() || count > m_bytes.size() - offset) return false;
  if (count) std::memcpy(buffer, m_bytes.data() + offset, count);
  return true;
}

bool FileFontSource::ReadExactAt(uint64_t offset, void* buffer, size_t count) const {
  if (offset > m_file.Size() || count > m_file.Size() - offset) return false;
  return m_file.ReadExactAt(offset, buffer, count);
}

namespace {

std::optional<uint32_t> ReadU32(const FontByteSource& source, uint64_t offset) {
  uint8_t b[4];
  if (!source.ReadExactAt(offset, b, 4)) return std::nullopt;
  return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}

std::optional<uint16_t> ReadU16(const FontByteSource& source, uint64_t offset) {
  uint8_t b[2];
  if (!source.ReadExactAt(offset, b, 2)) return std::nullopt;
  return uint16_t((b[0] << 8) | b[1]);
}

bool IsAscii(std::span<const uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b < 0x80; });
}

}  // namespace

std::vector<uint32_t> ReadFaceDirectories(const FontByteSource& source) {
  const auto tag = ReadU32(source, 0);
  if (!tag) return {};
  // A file that is not a collection holds one face, whose directory starts at byte 0.
  if (*tag != kTagCollection) return {0};
  const auto count = ReadU32(source, 8);
  // Every offset must lie inside the file; a count that claims more than that is a lie.
  if (!count || uint64_t(*count) * 4 > source.Size()) return {};
  std::vector<uint8_t> raw(size_t(*count) * 4);
  if (!source.ReadExactAt(12, raw.data(), raw.size())) return {};
  std::vector<uint32_t> offsets(*count);
  const BigEndianSpan span(raw);
  for (uint32_t i = 0; i < *count; ++i) offsets[i] = *span.U32(size_t(i) * 4);
  return offsets;
}

std::optional<FontTableRecord> FindFontTable(const FontByteSource& source, uint32_t directory, uint32_t tag) {
  // The directory offset is widened to 64 bits so that adding to a value near the 32-bit limit
  // cannot wrap to the start of the file.
  const auto count = ReadU16(source, uint64_t(directory) + 4);
  if (!count) return std::nullopt;
  std::vector<uint8_t> raw(size_t(*count) * 16);
  if (!source.ReadExactAt(uint64_t(directory) + 12, raw.data(), raw.size())) return std::nullopt;
  const BigEndianSpan span(raw);
  for (size_t i = 0; i < *count; ++i) {
    if (*span.U32(i * 16) != tag) continue;
    // A record is 16 bytes: tag, checksum, offset, length. The offset counts from the start of the
    // file, not from the directory, which is how ReadFontTable uses it. The first record with the
    // tag wins.
    return FontTableRecord{tag, *span.U32(i * 16 + 8), *span.U32(i * 16 + 12)};
  }
  return std::nullopt;
}

std::vector<uint8_t> ReadFontTable(const FontByteSource& source, const FontTableRecord& record, uint32_t maxBytes) {
  const uint64_t size = source.Size();
  if (record.offset >= size || record.length > maxBytes) return {};
  // A table running past the end of the file is returned short rather than refused, so callers
  // must check against the bytes they get, not record.length.
  const uint64_t length = std::min<uint64_t>(record.length, size - record.offset);
  std::vector<uint8_t> bytes(length);
  if (!source.ReadExactAt(record.offset, bytes.data(), bytes.size())) return {};
  return bytes;
}

namespace {

std::optional<std::string> DecodeUtf16Name(std::span<const uint8_t> bytes, uint32_t length) {
  length = std::min<uint32_t>(length, 510);
  if (bytes.size() < length) return std::nullopt;
  std::u16string text;
  text.reserve(length / 2);
  // Stops before an odd last byte: a length of 5 gives two units, from bytes 0-1 and 2-3.
  for (uint32_t i = 0; i + 1 < length; i += 2) {
    const char16_t unit = char16_t((bytes[i] << 8) | bytes[i + 1]);
    if (unit == 0) break;
    text.push_back(unit);
  }
  if (text.empty()) return std::nullopt;
  return Utf16ToUtf8(text);
}

std::optional<std::string> DecodeByteName(std::span<const uint8_t> bytes, uint32_t length, int codePage) {
  if (length == 0 || length == 256) return std::nullopt;
  length = std::min<uint32_t>(length, 511);
  if (bytes.size() < length) return std::nullopt;
  auto raw = bytes.first(length);
  const auto nul = std::find(raw.begin(), raw.end(), uint8_t(0));
  raw = raw.first(size_t(nul - raw.begin()));
  if (raw.empty()) return std::nullopt;
  const std::string_view view(reinterpret_cast<const char*>(raw.data()), raw.size());
  // Pure ASCII skips the code page, so such a name comes out the same whatever code page was
  // passed.
  if (IsAscii(raw)) return std::string(view);
  return Utf16ToUtf8(DecodeCodePage(view, codePage));
}

}  // namespace

std::optional<std::string> DecodeFontName(uint16_t platformId, uint16_t encodingId, uint16_t languageId,
                                          uint16_t nameId, uint16_t length, std::span<const uint8_t> available,
                                          int codePage) {
  // Only names that identify a single face pass, such as the full name (4) and the PostScript name
  // (6); family names (1), shared by several faces, are dropped.
  if (nameId != 3 && nameId != 4 && nameId != 6 && nameId != 18 && nameId != 20) return std::nullopt;
  switch (platformId) {
    case 0:
      if (languageId == 4) return std::nullopt;
      return DecodeUtf16Name(available, length);
    case 1:
      return DecodeByteName(available, length, codePage);
    case 3:
      if (encodingId == 1) return DecodeUtf16Name(available, length);
      return DecodeByteName(available, length, codePage);
    default:
      return std::nullopt;
  }
}

std::string CutUtf8(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  size_t end = maxBytes;
  // Step back over continuation bytes so that the cut falls before a lead byte.
  while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

std::vector<std::string> ReadNameTable(std::span<const uint8_t> table, int codePage, size_t maxBytes) {
  std::vector<std::string> names;
  for (FontNameRecord& record : ReadNameRecords(table, codePage, maxBytes)) names.push_back(std::move(record.text));
  return names;
}

std::vector<FontNameRecord> ReadNameRecords(std::span<const uint8_t> table, int codePage, size_t maxBytes) {
  const BigEndianSpan span(table);
  const auto count = span.U16(2);
  const auto storage = span.U16(4);
  // Once this check has passed, the unchecked reads of the 12-byte records in the loop cannot
  // fail.
  if (!count || !storage || !span.Has(6, size_t(*count) * 12)) return {};
  std::vector<FontNameRecord> names;
  // Goes from the last record to the first, so callers get the names in reverse table order.
  for (size_t i = *count; i-- > 0;) {
    const size_t record = 6 + i * 12;
    const uint16_t platformId = *span.U16(record);
    const uint16_t encodingId = *span.U16(record + 2);
    const uint16_t languageId = *span.U16(record + 4);
    const uint16_t nameId = *span.U16(record + 6);
    const uint16_t length = *span.U16(record + 8);
    const uint16_t offset = *span.U16(record + 10);
    // The span runs to the end of the table; the decoders compare it with the record's length, and
    // a name that does not fit is skipped while the others are kept.
    const auto text = span.From(size_t(*storage) + offset);
    if (!text) continue;
    auto name = DecodeFontName(platformId, encodingId, languageId, nameId, length, text->Bytes(), codePage);
    if (!name) continue;
    std::string cut = CutUtf8(*name, maxBytes);
    if (!cut.empty()) names.push_back(FontNameRecord{std::move(cut), nameId});
  }
  return names;
}

}  // namespace folivra
