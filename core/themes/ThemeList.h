#pragma once
// The user's list of themes with the selected one, the built-in themes and the list's stored form in the
// settings (platform/SettingsKeys.h): section "Themes" holding the count as its unnamed integer, one theme blob per
// theme under "0000", "0001", ... and the selected index as "select". Paths are UTF-8 with '/' separators. Ownership:
// the list owns its themes; their faces belong to the FontCatalogue (see Theme.h).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SettingsKeys.h"
#include "themes/Theme.h"

namespace folivra {

class SettingsStore;

// A stored count above this is not believed: only this many values are looked for.
inline constexpr uint32_t kMaxStoredThemes = 65536;

struct ThemeList {
  std::vector<std::unique_ptr<Theme>> themes;  // in menu and stored order
  int selected = 0;                            // index into themes; 0 when the list is empty

  int Count() const { return static_cast<int>(themes.size()); }
  // The selected theme, or null when the list is empty.
  Theme* Selected() const;
  // Selects theme `index`; false (selection unchanged) when there is no such theme.
  bool Select(int index);
  // The theme of that name (exact, case-sensitive), or -1.
  int Find(std::u16string_view name) const;
  // The names in list order: what the "Themes" submenu shows.
  std::vector<std::u16string> Names() const;
  // Copies of every theme (sharing faces), for an editor working on its own list.
  ThemeList Copy() const;
};

// The name a stored theme has: its index formatted with "%04d" ("0000", "0042", "12345").
std::string ThemeValueName(int index);

// Where the built-in textures are: <exe folder>/backgrounds/ when that folder exists, else the installed
// <exe folder>/../share/folivra/backgrounds/ when that one exists, else the first. `exeFolder` ends in '/';
// the result does too.
std::string BuiltInTextureFolder(const std::string& exeFolder);

// Replaces the list with the seven built-in themes ("theme1" .. "theme4", "A4 paper", "Night", "Sepia") and
// selects "theme4". The first five have the textures `textureFolder` (ending in '/') + "001.png" .. "004.png",
// "A4.png"; "Night" and "Sepia" are solid colours. Their face follows the system code page (SetThemeFont without
// a name).
void MakeBuiltInThemes(ThemeList& list, FontCatalogue& catalogue, const std::string& textureFolder);

// Replaces the list with the themes stored in `store` and returns how many were read, in the order of their
// stored index. Every theme value there is read, whatever the count says; one that is not a readable theme blob
// is skipped and the other themes are kept. The stored selection refers to the stored index; when it names no
// theme that was read, the first theme is selected. With no theme value there, a count of 0, a missing count or
// one that reads as negative gives an empty list (the caller then makes the built-in themes). Damage is noted
// in the store (NoteUnreadable): each unreadable value, and the count when it is not a number or does not match
// the values there (missing, as in a file cut short, too small or too large).
int LoadThemes(ThemeList& list, const SettingsStore& store, FontCatalogue& catalogue);

// Rewrites the "Themes" section whole: every theme's blob, the count, the selection. False when a write failed.
bool SaveThemes(const ThemeList& list, SettingsStore& store);

// What the reader does at start: LoadThemes, with each theme's stale picture paths looked up in `textureFolder`
// (RelocateThemePictures), and when that yields no theme, MakeBuiltInThemes and (when `saveBuiltIns` is set)
// SaveThemes. Returns false only when saving the built-in themes failed.
bool LoadOrMakeThemes(ThemeList& list, SettingsStore& store, FontCatalogue& catalogue, const std::string& textureFolder,
                      bool saveBuiltIns);

}  // namespace folivra
