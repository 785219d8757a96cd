/*
 * Keeps a short list of distinct paths, newest first, and turns it into line-feed separated text
 * for the settings and back. Adding and parsing both enforce the limit and keep each path once,
 * compared unit by unit, so differently spelled paths to one file count as two.
 */
#include "positions/RecentBooks.h"

#include <algorithm>

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

namespace folivra {

void RecentBooks::Add(std::u16string_view path) {
  if (path.empty()) return;
  // Removing the old occurrence first makes a repeated path move to the front instead of appearing
  // twice.
  Remove(path);
  m_paths.insert(m_paths.begin(), std::u16string(path));
  if (m_paths.size() > kMaxRecent) m_paths.resize(kMaxRecent);
}

void RecentBooks::Remove(std::u16string_view path) {
  std::erase_if(m_paths, [&](const std::u16string& p) { return p == path; });
}

std::u16string RecentBooks::ToText() const {
  std::u16string text;
  for (const std::u16string& p : m_paths) text += p + u'\n';
  return text;
}

void RecentBooks::FromText(std::u16string_view text) {
  m_paths.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    const std::u16string_view path = text.substr(start, end - start);
    // Kept in order, once each, within the limit, whatever hand edited the value.
    if (!path.empty() && m_paths.size() < kMaxRecent &&
        std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end()) {
      m_paths.emplace_back(path);
    }
    // Without a final line feed, start becomes size + 1, which also ends the loop.
    start = end + 1;
  }
}

void RecentBooks::Load(const SettingsStore& settings) {
  // A missing value empties the list.
  FromText(settings.ReadString(keys::kReadingSection, keys::kRecentFiles).value_or(std::u16string()));
}

bool RecentBooks::Store(SettingsStore& settings) const {
  return settings.WriteString(keys::kReadingSection, keys::kRecentFiles, ToText());
}

}  // namespace folivra
