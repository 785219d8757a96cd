#pragma once
// Settings in memory for tests: they count binary writes and flushes, and can be made to refuse every write and
// flush, as a read-only or full disk does.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SettingsStore.h"

namespace folivra::testing {

class TestSettings final : public SettingsStore {
 public:
  std::optional<uint32_t> ReadInt(std::string_view s, std::string_view n) const override { return mem.ReadInt(s, n); }
  std::optional<std::vector<uint8_t>> ReadBinary(std::string_view s, std::string_view n) const override {
    return mem.ReadBinary(s, n);
  }
  std::optional<std::u16string> ReadString(std::string_view s, std::string_view n) const override {
    return mem.ReadString(s, n);
  }
  bool Contains(std::string_view s, std::string_view n) const override { return mem.Contains(s, n); }
  std::vector<std::string> Names(std::string_view s) const override { return mem.Names(s); }
  bool WriteInt(std::string_view s, std::string_view n, uint32_t v) override {
    return !failWrites && mem.WriteInt(s, n, v);
  }
  bool WriteBinary(std::string_view s, std::string_view n, const std::vector<uint8_t>& b) override {
    ++writes;
    return !failWrites && mem.WriteBinary(s, n, b);
  }
  bool WriteString(std::string_view s, std::string_view n, std::u16string_view v) override {
    return !failWrites && mem.WriteString(s, n, v);
  }
  bool RemoveSection(std::string_view s) override { return !failWrites && mem.RemoveSection(s); }
  bool Flush() override {
    flushedWrites = writes;
    return !failWrites;
  }

  MemorySettingsStore mem;
  int writes = 0;         // binary writes asked for
  int flushedWrites = 0;  // binary writes asked for before the last flush
  bool failWrites = false;
};

}  // namespace folivra::testing
