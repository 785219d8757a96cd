#pragma once
// What the reader has open, apart from its windows: the document and the theme list with its selection, and
// the road of the list to and from the settings. The frame and its views show what the session holds; tests
// drive it without any widget.
//
// The snapshot of the open document under the selected theme (PageSnapshot: layout and renderer, immutable and
// shared by the views and a running conversion) belongs here too; until it moves here each view makes its own
// from Document() and SelectedTheme().
//
// Saving: every change of the list is written to the settings at once. A change that could not be written
// stays in memory and is marked unsaved; the next change, or SaveThemes() at quit, tries again.

#include <string>
#include <string_view>

#include "engine/TextDocument.h"
#include "themes/ThemeList.h"

namespace folivra {

class FontCatalogue;
class SettingsStore;

class ReaderSession {
 public:
  // `settings` must outlive the session.
  explicit ReaderSession(SettingsStore& settings) : m_settings(settings) {}
  ReaderSession(const ReaderSession&) = delete;
  ReaderSession& operator=(const ReaderSession&) = delete;

  enum class Outcome {
    Refused,   // nothing changed (no such theme)
    Saved,     // changed and written to the settings
    NotSaved,  // changed in memory; writing failed (ThemesUnsaved() until a later save succeeds)
  };

  // ---- themes
  // Reads the stored list; when none can be read, makes the built-in themes (textures in `textureFolder`,
  // ending in '/') and stores them. False only when storing the built-ins failed (they are used all the same).
  bool LoadThemes(FontCatalogue& catalogue, const std::string& textureFolder);
  const ThemeList& Themes() const { return m_themes; }
  // The theme the document is shown in; null when the list is empty.
  const Theme* SelectedTheme() const { return m_themes.Selected(); }
  // Selects theme `index` and stores the list.
  Outcome SelectTheme(int index);
  // Takes an edited list (the theme editor's) in place of the current one and stores it.
  Outcome ReplaceThemes(ThemeList themes);
  // Writes the list (with the selection) and flushes the settings; true when both succeeded.
  bool SaveThemes();
  // A change of the list has not reached the settings yet.
  bool ThemesUnsaved() const { return m_themesUnsaved; }

  // ---- the document
  // Loads a text file into the document, in `encoding` (empty: detected); false (no text, the path kept) when
  // it cannot be read.
  bool Open(std::u16string_view path, std::string_view encoding = {});
  // Reads the open document's file again in `encoding` (empty: detected); the answer is the reading position
  // at the same byte of the file as `position` was, or empty when the file cannot be read any more (no text).
  std::optional<int32_t> Reopen(std::string_view encoding, int32_t position) {
    return Reload(m_document, encoding, position);
  }
  // Lets go of the text (the path stays): after a book that did not fit in memory.
  void CloseDocument() { m_document.text.reset(); }
  const TextDocument& Document() const { return m_document; }

 private:
  SettingsStore& m_settings;
  TextDocument m_document;
  ThemeList m_themes;
  bool m_themesUnsaved = false;
};

}  // namespace folivra
