#pragma once
// Small font-file pieces built in memory for the font tests: big-endian writers, `name` tables, GSUB tables,
// table directories and collections. Only the structures the program reads are made.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/ScratchFolder.h"

namespace folivra::testing {

using Bytes = std::vector<uint8_t>;

inline void PutU16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(v));
}
inline void PutU32(Bytes& b, uint32_t v) {
  PutU16(b, v >> 16);
  PutU16(b, v & 0xFFFF);
}
inline void SetU16(Bytes& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v >> 8);
  b[at + 1] = uint8_t(v);
}
inline void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

inline Bytes Utf16Be(std::u16string_view text) {
  Bytes b;
  for (char16_t c : text) PutU16(b, c);
  return b;
}
inline Bytes Raw(std::string_view text) { return Bytes(text.begin(), text.end()); }

struct NameRecord {
  uint16_t platform = 3;
  uint16_t encoding = 1;
  uint16_t language = 0x409;
  uint16_t nameId = 4;
  Bytes text;
  int lengthOverride = -1;  // a record that claims another length than its text has
};

// A `name` table of format 0 with the records in the given order and their strings stored one after another.
inline Bytes NameTable(const std::vector<NameRecord>& records) {
  Bytes table;
  PutU16(table, 0);
  PutU16(table, uint32_t(records.size()));
  PutU16(table, uint32_t(6 + 12 * records.size()));
  Bytes storage;
  for (const NameRecord& r : records) {
    PutU16(table, r.platform);
    PutU16(table, r.encoding);
    PutU16(table, r.language);
    PutU16(table, r.nameId);
    PutU16(table, r.lengthOverride >= 0 ? uint32_t(r.lengthOverride) : uint32_t(r.text.size()));
    PutU16(table, uint32_t(storage.size()));
    Append(storage, r.text);
  }
  Append(table, storage);
  return table;
}

inline NameRecord FullName(std::u16string_view name) { return NameRecord{3, 1, 0x409, 4, Utf16Be(name)}; }

using Table = std::pair<uint32_t, Bytes>;  // tag, contents

// Appends a table directory for `tables` at the end of `file` (which the directory's offsets count from)
// followed by the tables themselves.
inline void AppendFace(Bytes& file, const std::vector<Table>& tables) {
  const size_t directory = file.size();
  PutU32(file, 0x00010000);
  PutU16(file, uint32_t(tables.size()));
  PutU16(file, 0);
  PutU16(file, 0);
  PutU16(file, 0);
  size_t offset = directory + 12 + 16 * tables.size();
  for (const Table& t : tables) {
    PutU32(file, t.first);
    PutU32(file, 0);
    PutU32(file, uint32_t(offset));
    PutU32(file, uint32_t(t.second.size()));
    offset += (t.second.size() + 3) & ~size_t(3);
  }
  for (const Table& t : tables) {
    Append(file, t.second);
    while (file.size() % 4) file.push_back(0);
  }
}

inline Bytes FontFile(const std::vector<Table>& tables) {
  Bytes file;
  AppendFace(file, tables);
  return file;
}

// A `ttcf` collection holding the given faces in order.
inline Bytes Collection(const std::vector<std::vector<Table>>& faces) {
  Bytes file;
  PutU32(file, 0x74746366);  // 'ttcf'
  PutU32(file, 0x00010000);
  PutU32(file, uint32_t(faces.size()));
  const size_t offsets = file.size();
  for (size_t i = 0; i < faces.size(); ++i) PutU32(file, 0);
  for (size_t i = 0; i < faces.size(); ++i) {
    const size_t at = file.size();
    file[offsets + i * 4] = uint8_t(at >> 24);
    file[offsets + i * 4 + 1] = uint8_t(at >> 16);
    file[offsets + i * 4 + 2] = uint8_t(at >> 8);
    file[offsets + i * 4 + 3] = uint8_t(at);
    AppendFace(file, faces[i]);
  }
  return file;
}

// The tables of the face whose directory starts at `directory`, in directory order (to rebuild a real font
// with a table changed).
inline std::vector<Table> TablesOfFont(const Bytes& file, size_t directory = 0) {
  auto u16 = [&](size_t at) { return uint32_t((file[at] << 8) | file[at + 1]); };
  auto u32 = [&](size_t at) { return (u16(at) << 16) | u16(at + 2); };
  std::vector<Table> tables;
  const uint32_t count = u16(directory + 4);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t record = directory + 12 + 16 * i;
    const uint32_t offset = u32(record + 8), length = u32(record + 12);
    tables.emplace_back(u32(record), Bytes(file.begin() + offset, file.begin() + offset + length));
  }
  return tables;
}

}  // namespace folivra::testing
