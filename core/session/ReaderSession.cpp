#include "session/ReaderSession.h"

#include <utility>

#include "platform/SettingsStore.h"

namespace folivra {

bool ReaderSession::LoadThemes(FontCatalogue& catalogue, const std::string& textureFolder) {
  m_themesUnsaved = false;
  if (folivra::LoadThemes(m_themes, m_settings, catalogue) > 0) return true;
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

bool ReaderSession::SaveThemes() {
  // SaveThemes flushes the settings as its last step.
  m_themesUnsaved = !folivra::SaveThemes(m_themes, m_settings);
  return !m_themesUnsaved;
}

bool ReaderSession::Open(std::u16string_view path, std::string_view encoding) {
  return Load(m_document, path, encoding);
}

}  // namespace folivra
