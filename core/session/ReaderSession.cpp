#include "session/ReaderSession.h"

#include "themes/ThemeBounds.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/SettingsStore.h"
#include "themes/ThemeBlob.h"

namespace folivra {

namespace {

// The stored bytes stand for the theme in the merge, so what the blob does not hold, such as the
// face pointer, plays no part.
std::vector<MergeItem> ThemeItems(const ThemeList& list) {
  std::vector<MergeItem> items;
  for (const auto& theme : list.themes) items.push_back({theme->m_name, WriteThemeBlob(*theme), {}});
  return items;
}

}  // namespace

bool ReaderSession::LoadThemes(FontCatalogue& catalogue, const std::string& textureFolder) {
  m_themesUnsaved = false;
  m_catalogue = &catalogue;
  if (folivra::LoadThemes(m_themes, m_settings, catalogue) > 0) {
    m_themesBase = ThemeItems(m_themes);
    return true;
  }
  m_themesBase.clear();
  // Nothing stored could be read: the built-in themes are made and go to the settings now.
  MakeBuiltInThemes(m_themes, catalogue, textureFolder);
  return SaveThemes();
}

ReaderSession::Outcome ReaderSession::SelectTheme(int index) {
  if (!m_themes.Select(index)) return Outcome::Refused;
  return SaveThemes() ? Outcome::Saved : Outcome::NotSaved;
}

ReaderSession::Outcome ReaderSession::ReplaceThemes(ThemeList themes) {
  m_themes = std::move(themes);
  return SaveThemes() ? Outcome::Saved : Outcome::NotSaved;
}

// Needs the catalogue from LoadThemes to give the merged themes their faces; without it the list
// stays as it is.
void ReaderSession::MergeStoredThemes() {
  ThemeList stored;
  // None stored (yet, or none readable): nothing to keep.
  if (!m_catalogue || folivra::LoadThemes(stored, m_settings, *m_catalogue) == 0) return;
  const std::vector<MergeItem> mine = ThemeItems(m_themes);
  const std::vector<MergeItem> merged = MergeLists(m_themesBase, mine, ThemeItems(stored));
  // Stopping here keeps the Theme objects, so pointers from SelectedTheme() stay valid; past this
  // point all of them are replaced.
  if (merged == mine) return;
  // Remembered by name, since the merge can move the selected theme to another index.
  const std::u16string selected = m_themes.Selected() ? m_themes.Selected()->m_name : std::u16string();
  ThemeList list;
  for (const MergeItem& item : merged) {
    auto theme = std::make_unique<Theme>();
    InitTheme(*theme);
    if (ReadThemeBlob(item.value.data(), item.value.size(), *theme, *m_catalogue)) list.themes.push_back(std::move(theme));
  }
  // Find gives -1 when the selected theme is gone, and the selection then falls to index 0.
  list.selected = std::max(0, list.Find(selected));
  m_themes = std::move(list);
}

bool ReaderSession::SaveThemes() {
  // SaveThemes flushes the settings as its last step.
  const bool saved = m_settings.WriteExclusive([this] {
    // Must come before the write: folivra::SaveThemes replaces the whole section, so themes not
    // merged in by then would be lost.
    MergeStoredThemes();
    return folivra::SaveThemes(m_themes, m_settings);
  });
  // After a failed write the base stays, so the next save still compares with the list last known
  // to be stored.
  if (saved) m_themesBase = ThemeItems(m_themes);
  m_themesUnsaved = !saved;
  return saved;
}

bool ReaderSession::Open(std::u16string_view path, std::string_view encoding) {
  TextDocument next;
  if (!Load(next, path, encoding, &m_readFailure)) return false;
  m_snapshot = PageSnapshot{};
  m_document = std::move(next);
  return true;
}

std::optional<int32_t> ReaderSession::Reopen(std::string_view encoding, int32_t position) {
  // The old text's layout goes first: the book is held once while it is read again.
  m_snapshot = PageSnapshot{};
  return Reload(m_document, encoding, position, &m_readFailure);
}

void ReaderSession::CloseDocument() {
  m_snapshot = PageSnapshot{};
  m_document.text.reset();
}

const PageSnapshot& ReaderSession::LayOut(const Theme& theme) {
  if (!m_document.HasText()) {
    m_snapshot = PageSnapshot{};
  } else {
    // A stored theme out of bounds is shown as the nearest one within them; the frame says so.
    const Theme shown = ThemeWithinBounds(theme);
    m_snapshot = m_snapshot ? ApplyTheme(m_snapshot, m_document, shown, m_typographic)
                            : MakeSnapshot(m_document, shown, m_typographic);
  }
  return m_snapshot;
}

}  // namespace folivra
