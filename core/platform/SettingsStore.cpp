/*
 * Keeps settings in one ordered map from (section, name) to a typed entry. Reads go through Find
 * and then check the stored type, so a missing value and one of another type look the same to a
 * reader. Writes replace the whole entry and report success, since there is no storage behind the
 * map that could refuse.
 */
#include "platform/SettingsStore.h"

namespace folivra {

// The pointer leads into the map itself and holds until that entry is erased; the Read methods
// copy out of it before returning.
const MemorySettingsStore::Entry* MemorySettingsStore::Find(std::string_view section, std::string_view name) const {
  const auto it = m_entries.find(Key{std::string(section), std::string(name)});
  return it == m_entries.end() ? nullptr : &it->second;
}

std::optional<uint32_t> MemorySettingsStore::ReadInt(std::string_view section, std::string_view name) const {
  const Entry* e = Find(section, name);
  if (!e || e->type != Entry::Type::Int) return std::nullopt;
  return e->intValue;
}

std::optional<std::vector<uint8_t>> MemorySettingsStore::ReadBinary(std::string_view section,
                                                                    std::string_view name) const {
  const Entry* e = Find(section, name);
  if (!e || e->type != Entry::Type::Binary) return std::nullopt;
  return e->bytes;
}

std::optional<std::u16string> MemorySettingsStore::ReadString(std::string_view section, std::string_view name) const {
  const Entry* e = Find(section, name);
  if (!e || e->type != Entry::Type::String) return std::nullopt;
  return e->text;
}

bool MemorySettingsStore::WriteInt(std::string_view section, std::string_view name, uint32_t value) {
  Entry e;
  e.type = Entry::Type::Int;
  e.intValue = value;
  // Replaces whatever was there, its type included: after WriteInt over a string, ReadString finds
  // nothing under that name.
  m_entries[Key{std::string(section), std::string(name)}] = std::move(e);
  return true;
}

bool MemorySettingsStore::WriteBinary(std::string_view section, std::string_view name,
                                      const std::vector<uint8_t>& bytes) {
  Entry e;
  e.type = Entry::Type::Binary;
  e.bytes = bytes;
  m_entries[Key{std::string(section), std::string(name)}] = std::move(e);
  return true;
}

bool MemorySettingsStore::WriteString(std::string_view section, std::string_view name, std::u16string_view value) {
  Entry e;
  e.type = Entry::Type::String;
  e.text = std::u16string(value);
  m_entries[Key{std::string(section), std::string(name)}] = std::move(e);
  return true;
}

bool MemorySettingsStore::RemoveSection(std::string_view section) {
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    // erase returns the iterator after the removed entry, so the loop must not advance on its own
    // in that case.
    it = it->first.first == section ? m_entries.erase(it) : std::next(it);
  }
  // True as well when the section held nothing.
  return true;
}

std::vector<std::string> MemorySettingsStore::Names(std::string_view section) const {
  std::vector<std::string> names;
  for (const auto& [key, entry] : m_entries) {
    if (key.first == section) names.push_back(key.second);
  }
  return names;
}

size_t MemorySettingsStore::CountIn(std::string_view section) const {
  size_t n = 0;
  // The comparison adds 1 for an entry of the section and 0 for another.
  for (const auto& [key, entry] : m_entries) n += key.first == section;
  return n;
}

}  // namespace folivra
