#pragma once
// Per-user settings as sections of named values, the way the program has always kept them:
// integers (DWORD), binary blobs (the exact bytes) and strings. The reader and the command line use the
// QSettings-backed store; tests use MemorySettingsStore. An empty name is the section's unnamed value.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace folivra {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // Empty when the value is missing or of another type.
  virtual std::optional<uint32_t> ReadInt(std::string_view section, std::string_view name) const = 0;
  virtual std::optional<std::vector<uint8_t>> ReadBinary(std::string_view section, std::string_view name) const = 0;
  virtual std::optional<std::u16string> ReadString(std::string_view section, std::string_view name) const = 0;
  // True when a value of that name is there, whether or not it reads as any type.
  virtual bool Contains(std::string_view section, std::string_view name) const = 0;
  // The names of the values there are in `section` (the unnamed one as ""), in no particular order: what a
  // reader finds when a count stored beside them is lost or wrong. Empty for a store that cannot tell.
  virtual std::vector<std::string> Names(std::string_view /*section*/) const { return {}; }
  // A reader found the value there but could not make sense of it. The store keeps a copy of what it holds
  // before anything is written over it, so that a damaged value is never lost to the next save.
  virtual void NoteUnreadable(std::string_view /*section*/, std::string_view /*name*/) const {}

  virtual bool WriteInt(std::string_view section, std::string_view name, uint32_t value) = 0;
  virtual bool WriteBinary(std::string_view section, std::string_view name, const std::vector<uint8_t>& bytes) = 0;
  virtual bool WriteString(std::string_view section, std::string_view name, std::u16string_view value) = 0;

  // Removes the section with every value in it.
  virtual bool RemoveSection(std::string_view section) = 0;
  // Pushes written values to permanent storage now (they are written eventually anyway). False when they could
  // not all be stored; a write refused since the last Flush counts as a failure too.
  virtual bool Flush() { return true; }
  // Runs `update` while no other process writes through WriteExclusive, after taking in everything other
  // processes stored so far: the update reads the stored values again, merges its own changes in, writes and
  // flushes. The answer is update's.
  virtual bool WriteExclusive(const std::function<bool()>& update) { return update(); }

  // Why the last Flush failed, for the user: the file the settings live in and the reason as the system words
  // it. Empty when it succeeded.
  struct Failure {
    std::u16string file;
    std::u16string reason;
  };
  virtual std::optional<Failure> LastFailure() const { return std::nullopt; }
};

// Settings kept in memory only; for tests and for runs that must not touch the user's settings.
class MemorySettingsStore final : public SettingsStore {
 public:
  using Key = std::pair<std::string, std::string>;

  struct Entry {
    enum class Type { Int, Binary, String } type = Type::Int;
    uint32_t intValue = 0;
    std::vector<uint8_t> bytes;
    std::u16string text;
  };

  std::optional<uint32_t> ReadInt(std::string_view section, std::string_view name) const override;
  std::optional<std::vector<uint8_t>> ReadBinary(std::string_view section, std::string_view name) const override;
  std::optional<std::u16string> ReadString(std::string_view section, std::string_view name) const override;
  bool Contains(std::string_view section, std::string_view name) const override {
    return Find(section, name) != nullptr;
  }
  std::vector<std::string> Names(std::string_view section) const override;
  void NoteUnreadable(std::string_view section, std::string_view name) const override {
    m_unreadable.emplace_back(section, name);
  }
  bool WriteInt(std::string_view section, std::string_view name, uint32_t value) override;
  bool WriteBinary(std::string_view section, std::string_view name, const std::vector<uint8_t>& bytes) override;
  bool WriteString(std::string_view section, std::string_view name, std::u16string_view value) override;
  bool RemoveSection(std::string_view section) override;

  // Every value, ordered by section and name; lets tests see exactly what was written.
  const std::map<Key, Entry>& Entries() const { return m_entries; }
  size_t CountIn(std::string_view section) const;
  // The values readers reported as unreadable, in the order reported.
  const std::vector<Key>& Unreadable() const { return m_unreadable; }

 private:
  const Entry* Find(std::string_view section, std::string_view name) const;
  std::map<Key, Entry> m_entries;
  mutable std::vector<Key> m_unreadable;
};

}  // namespace folivra
