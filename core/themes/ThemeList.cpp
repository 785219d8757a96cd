#include "themes/ThemeList.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "themes/ThemeBlob.h"
#include "themes/ThemePictures.h"

namespace folivra {

Theme* ThemeList::Selected() const {
  if (themes.empty()) return nullptr;
  const int i = selected >= 0 && selected < Count() ? selected : 0;
  return themes[static_cast<size_t>(i)].get();
}

bool ThemeList::Select(int index) {
  if (index < 0 || index >= Count()) return false;
  selected = index;
  return true;
}

int ThemeList::Find(std::u16string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    if (themes[static_cast<size_t>(i)]->m_name == name) return i;
  }
  return -1;
}

std::vector<std::u16string> ThemeList::Names() const {
  std::vector<std::u16string> names;
  names.reserve(themes.size());
  for (const auto& t : themes) names.push_back(t->m_name);
  return names;
}

ThemeList ThemeList::Copy() const {
  ThemeList copy;
  copy.themes.reserve(themes.size());
  for (const auto& t : themes) copy.themes.push_back(CopyTheme(*t));
  copy.selected = selected;
  return copy;
}

std::string ThemeValueName(int index) {
  char name[16];
  std::snprintf(name, sizeof name, "%04d", index);
  return name;
}

std::string BuiltInTextureFolder(const std::string& exeFolder) {
  const std::string beside = exeFolder + "backgrounds/";
  if (IsDirectory(beside)) return beside;
  // Installed: <prefix>/bin/folivra and <prefix>/share/folivra/backgrounds/.
  std::string parent = exeFolder;
  while (!parent.empty() && parent.back() == '/') parent.pop_back();
  const size_t slash = parent.rfind('/');
  if (slash != std::string::npos) {
    const std::string installed = parent.substr(0, slash + 1) + "share/folivra/backgrounds/";
    if (IsDirectory(installed)) return installed;
  }
  return beside;
}

namespace {

struct BuiltIn {
  const char16_t* name;
  const char* texture;  // nullptr: the solid `paper` colour
  int32_t width;
  int32_t height;
  int32_t left, top, right, bottom;
  int32_t fontSize;
  ThemeColor color;
  int64_t lineWidth;
  PageNumberCorner pageNumberPos;
  ThemeColor paper{255, 255, 255, 0};
};

constexpr ThemeColor kDarkBlue{64, 0, 0, 255};
constexpr ThemeColor kDarkRed{0, 0, 64, 255};
// For long reading: warm light grey on near-black at night (about 10:1 contrast, no pure white to glare), and
// brown ink on sepia paper by day.
constexpr ThemeColor kNightInk{181, 196, 208, 255};
constexpr ThemeColor kNightPaper{34, 30, 30, 0};
constexpr ThemeColor kSepiaInk{54, 70, 91, 255};
constexpr ThemeColor kSepiaPaper{216, 236, 244, 0};

constexpr BuiltIn kBuiltIns[] = {
    {u"theme1", "001.png", 794, 1123, 10, 10, 10, 10, 24, kDarkBlue, 0, PageNumberCorner::None},
    {u"theme2", "002.png", 794, 1123, 10, 10, 10, 10, 24, kDarkBlue, kOne, PageNumberCorner::None},
    {u"theme3", "003.png", 794, 1123, 10, 10, 10, 10, 24, kDarkRed, kOne, PageNumberCorner::None},
    {u"theme4", "004.png", 794, 1123, 10, 10, 10, 10, 24, kDarkRed, kOne, PageNumberCorner::None},
    {u"A4 paper", "A4.png", 793, 1123, 60, 130, 60, 90, 18, kDarkBlue, 0, PageNumberCorner::RightBottom},
    // Added later: only lists made from now on have them; stored lists are never extended.
    {u"Night", nullptr, 794, 1123, 64, 72, 64, 72, 22, kNightInk, 0, PageNumberCorner::RightBottom, kNightPaper},
    {u"Sepia", nullptr, 794, 1123, 64, 72, 64, 72, 22, kSepiaInk, 0, PageNumberCorner::RightBottom, kSepiaPaper},
};

constexpr int kBuiltInSelected = 3;

}  // namespace

void MakeBuiltInThemes(ThemeList& list, FontCatalogue& catalogue, const std::string& textureFolder) {
  list.themes.clear();
  for (const BuiltIn& b : kBuiltIns) {
    auto theme = std::make_unique<Theme>();
    InitTheme(*theme);
    SetThemeFont(catalogue, *theme, std::nullopt, b.fontSize, 0);
    theme->m_textColor = b.color;
    SetThemeLines(*theme, b.lineWidth, b.color);
    theme->m_lineSpacing = kOne + kOne / 2;
    theme->m_marginLeft = b.left;
    theme->m_marginTop = b.top;
    theme->m_marginRight = b.right;
    theme->m_marginBottom = b.bottom;
    theme->m_pageWidth = b.width;
    theme->m_pageHeight = b.height;
    if (b.texture) theme->m_texturePath = Utf8ToUtf16(textureFolder + b.texture);
    theme->m_backColor = b.paper;
    theme->m_name = b.name;
    theme->m_pageNumberPos = b.pageNumberPos;
    list.themes.push_back(std::move(theme));
  }
  list.selected = kBuiltInSelected;
}

namespace {

// The index a stored theme's name stands for ("0042": 42), or none for any other name.
std::optional<uint32_t> ThemeIndexOf(std::string_view name) {
  if (name.size() < 4 || name.size() > 5) return std::nullopt;
  uint32_t index = 0;
  for (const char c : name) {
    if (c < '0' || c > '9') return std::nullopt;
    index = index * 10 + static_cast<uint32_t>(c - '0');
  }
  if (index >= kMaxStoredThemes || ThemeValueName(static_cast<int>(index)) != name) return std::nullopt;
  return index;
}

}  // namespace

int LoadThemes(ThemeList& list, const SettingsStore& store, FontCatalogue& catalogue) {
  list.themes.clear();
  list.selected = 0;
  // The count is a DWORD that the program has always read as a signed int: 0 or negative is no theme.
  const std::optional<uint32_t> storedCount = store.ReadInt(keys::kThemesSection, keys::kThemesCount);
  const bool countThere = store.Contains(keys::kThemesSection, keys::kThemesCount);
  const int32_t signedCount = static_cast<int32_t>(storedCount.value_or(0));
  const uint32_t count = signedCount > 0 ? std::min(static_cast<uint32_t>(signedCount), kMaxStoredThemes) : 0;
  // The themes there are, whatever the count says. A file cut short loses the count (it is written after the
  // themes) and a damaged one may hold anything: neither may lose a theme that is still whole.
  std::vector<uint32_t> present;
  for (const std::string& name : store.Names(keys::kThemesSection)) {
    if (const std::optional<uint32_t> index = ThemeIndexOf(name)) present.push_back(*index);
  }
  std::sort(present.begin(), present.end());
  std::vector<uint32_t> indices = present;
  for (uint32_t i = 0; i < count; ++i) indices.push_back(i);
  // A store that cannot list its values: after a count that is no number, the themes up to the first gap.
  const bool countUnreadable = countThere && !storedCount;
  if (countUnreadable && present.empty()) {
    for (uint32_t i = 0;
         i < kMaxStoredThemes && store.Contains(keys::kThemesSection, ThemeValueName(static_cast<int>(i))); ++i) {
      indices.push_back(i);
    }
  }
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());

  const uint32_t storedSelect = store.ReadInt(keys::kThemesSection, keys::kThemesSelect).value_or(0);
  bool countWrong = countUnreadable || (!present.empty() && present.back() >= count);
  for (const uint32_t i : indices) {
    const std::string name = ThemeValueName(static_cast<int>(i));
    const auto bytes = store.ReadBinary(keys::kThemesSection, name);
    if (!bytes && !store.Contains(keys::kThemesSection, name)) {
      // Counted but not there.
      countWrong = true;
      continue;
    }
    auto theme = std::make_unique<Theme>();
    InitTheme(*theme);
    if (!bytes || !ReadThemeBlob(bytes->data(), bytes->size(), *theme, catalogue)) {
      store.NoteUnreadable(keys::kThemesSection, name);
      continue;
    }
    if (i == storedSelect) list.selected = list.Count();
    list.themes.push_back(std::move(theme));
  }
  // A count that does not tell the themes there are is damage too: the store keeps a copy before the next save.
  if (countWrong) store.NoteUnreadable(keys::kThemesSection, keys::kThemesCount);
  return list.Count();
}

bool SaveThemes(const ThemeList& list, SettingsStore& store) {
  // Rewritten whole, so that no value of a deleted theme stays behind. When the section cannot be removed the
  // values are still written over the old ones.
  bool ok = store.RemoveSection(keys::kThemesSection);
  for (int i = 0; i < list.Count(); ++i) {
    ok = store.WriteBinary(keys::kThemesSection, ThemeValueName(i),
                           WriteThemeBlob(*list.themes[static_cast<size_t>(i)])) &&
         ok;
  }
  ok = store.WriteInt(keys::kThemesSection, keys::kThemesCount, static_cast<uint32_t>(list.Count())) && ok;
  ok = store.WriteInt(keys::kThemesSection, keys::kThemesSelect, static_cast<uint32_t>(list.selected)) && ok;
  return store.Flush() && ok;
}

bool LoadOrMakeThemes(ThemeList& list, SettingsStore& store, FontCatalogue& catalogue, const std::string& textureFolder,
                      bool saveBuiltIns) {
  if (LoadThemes(list, store, catalogue) > 0) {
    // Stored paths of the built-in textures go stale when the program moves; the next save keeps the new ones.
    for (const auto& theme : list.themes) RelocateThemePictures(*theme, textureFolder);
    return true;
  }
  MakeBuiltInThemes(list, catalogue, textureFolder);
  return !saveBuiltIns || SaveThemes(list, store);
}

}  // namespace folivra
