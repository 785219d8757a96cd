/*
 * Repairs and checks the two picture paths a theme carries. Relocation swaps a stale path for the
 * file of the same name in the texture folder; the check then lists the set paths that still
 * cannot be read. Both work on the UTF-8 form of the UTF-16 paths and share one test of
 * readability.
 */
#include "themes/ThemePictures.h"

#include <unistd.h>

#include "platform/CodePage.h"
#include "platform/Files.h"

namespace folivra {

namespace {

bool Readable(const std::string& path) {
  return FileExists(path) && !IsDirectory(path) && ::access(path.c_str(), R_OK) == 0;
}

bool Relocate(std::u16string& path, const std::string& textureFolder) {
  if (path.empty() || textureFolder.empty()) return false;
  const std::string current = Utf16ToUtf8(path);
  // A file that exists but cannot be read keeps its path here and is listed by
  // MissingThemePictures.
  if (FileExists(current)) return false;
  const size_t slash = current.rfind('/');
  const std::string name = slash == std::string::npos ? current : current.substr(slash + 1);
  if (name.empty()) return false;
  const std::string found = textureFolder + name;
  if (!Readable(found)) return false;
  std::u16string replacement = Utf8ToUtf16(found);
  // A path the theme cannot hold is no better than the stale one.
  if (replacement.size() > kThemePathMax) return false;
  path = std::move(replacement);
  return true;
}

}  // namespace

bool RelocateThemePictures(Theme& theme, const std::string& textureFolder) {
  // Both run before the ||, which would otherwise skip the watermark once the texture changed.
  const bool texture = Relocate(theme.m_texturePath, textureFolder);
  const bool mark = Relocate(theme.m_markPath, textureFolder);
  return texture || mark;
}

std::vector<MissingPicture> MissingThemePictures(const Theme& theme) {
  std::vector<MissingPicture> missing;
  if (!theme.m_texturePath.empty() && !Readable(Utf16ToUtf8(theme.m_texturePath))) {
    missing.push_back({false, theme.m_texturePath});
  }
  if (!theme.m_markPath.empty() && !Readable(Utf16ToUtf8(theme.m_markPath))) {
    missing.push_back({true, theme.m_markPath});
  }
  return missing;
}

}  // namespace folivra
