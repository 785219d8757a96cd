#pragma once
// What the reader has open, apart from its windows: the document and the theme list with its selection, and
// the road of the list to and from the settings. The frame and its views show what the session holds; tests
// drive it without any widget.
//
// The session also holds the open document's snapshot (PageSnapshot: layout and renderer, immutable): the views
// show it and a conversion takes it, so one theme lays a book out once however many look at it.
//
// Saving: every change of the list is written to the settings at once. A change that could not be written
// stays in memory and is marked unsaved; the next change, or SaveThemes() at quit, tries again. Another process
// may have saved themes since this one read them: a save merges them in (platform/ThreeWayMerge.h, themes known
// by name), so the list can grow or shrink by what another window did.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PageSnapshot.h"
#include "engine/TextDocument.h"
#include "platform/ThreeWayMerge.h"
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
  // Writes the list (with the selection), merged with what another process stored, and flushes the settings;
  // true when both succeeded.
  bool SaveThemes();
  // A change of the list has not reached the settings yet.
  bool ThemesUnsaved() const { return m_themesUnsaved; }

  // ---- the document
  // Loads a text file in place of the open document, in `encoding` (empty: detected). The open document and its
  // snapshot stay until the new text is in: false, with nothing changed, when the file cannot be read. On
  // std::bad_alloc nothing changed either; the caller may let the open book go to make room and try again.
  bool Open(std::u16string_view path, std::string_view encoding = {});
  // Reads the open document's file again in `encoding` (empty: detected); the answer is the reading position
  // at the same byte of the file as `position` was, or empty when the file cannot be read any more (no text).
  // The snapshot is dropped: LayOut makes the new text's.
  std::optional<int32_t> Reopen(std::string_view encoding, int32_t position);
  // Why the last Open or Reopen that failed could not read the file.
  const ReadFailure& LastReadFailure() const { return m_readFailure; }
  // Lets go of the text and its snapshot (the path stays): after a book that did not fit in memory.
  void CloseDocument();
  const TextDocument& Document() const { return m_document; }

  // ---- the snapshot
  // Lays the document out in `theme` brought within its bounds (ThemeWithinBounds), keeping the layout when only
  // colours or pictures change, and makes that the current snapshot; an empty one without text. On
  // std::bad_alloc the snapshot is the one before.
  const PageSnapshot& LayOut(const Theme& theme);
  // Whether LayOut uses typographic line breaking (word breaks, punctuation rules, justified lines); off unless
  // set. The next LayOut makes a new layout when it changed.
  void SetTypographic(bool on) { m_typographic = on; }
  bool Typographic() const { return m_typographic; }
  // The document under the theme it was last laid out in; empty before LayOut or without text.
  const PageSnapshot& Snapshot() const { return m_snapshot; }

 private:
  SettingsStore& m_settings;
  // Takes in the themes another process stored since m_themesBase, keeping this list's own changes.
  void MergeStoredThemes();

  TextDocument m_document;
  ReadFailure m_readFailure;
  PageSnapshot m_snapshot;
  ThemeList m_themes;
  FontCatalogue* m_catalogue = nullptr;
  std::vector<MergeItem> m_themesBase;  // the stored list as last read or written
  bool m_themesUnsaved = false;
  bool m_typographic = false;
};

}  // namespace folivra
