#pragma once
// The books opened last, newest first, at most kMaxRecent; a book opened again moves to the front. Paths are
// UTF-16 as shown in the menu; the stored form is one string with a line feed after each path.

#include <string>
#include <string_view>
#include <vector>

namespace folivra {

class SettingsStore;

class RecentBooks {
 public:
  static constexpr size_t kMaxRecent = 10;

  void Add(std::u16string_view path);
  void Remove(std::u16string_view path);
  void Clear() { m_paths.clear(); }
  const std::vector<std::u16string>& Paths() const { return m_paths; }

  std::u16string ToText() const;
  void FromText(std::u16string_view text);

  // The settings' "Reading" "RecentFiles" value.
  void Load(const SettingsStore& settings);
  bool Store(SettingsStore& settings) const;

 private:
  std::vector<std::u16string> m_paths;
};

}  // namespace folivra
