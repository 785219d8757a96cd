/*
 * Keeps a theme's two pictures usable, or explains why one is not. Relocation rewrites stale paths
 * in the theme itself, so it has to run before the loading and checking functions, which take the
 * paths as they stand. Those two share the pixel bound from ThemePictureBound and report through
 * PictureProblem, which PictureProblemText turns into a sentence.
 */
#include "themes/ThemePictures.h"

#include <unistd.h>

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "themes/ThemeBounds.h"

namespace folivra {

namespace {

// Existing is not enough for a replacement: a directory, or a file this user may not read, would
// only swap one unusable path for another.
bool Readable(const std::string& path) {
  return FileExists(path) && !IsDirectory(path) && ::access(path.c_str(), R_OK) == 0;
}

// With the folder "/opt/share/backgrounds/", a missing "/old/backgrounds/A4.png" becomes
// "/opt/share/backgrounds/A4.png". The path is assigned only after the last test, so each false
// return leaves it untouched.
bool Relocate(std::u16string& path, const std::string& textureFolder) {
  if (path.empty() || textureFolder.empty()) return false;
  const std::string current = Utf16ToUtf8(path);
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
  // Both calls are made before the results are joined; inside the || a moved texture would keep
  // the watermark from being looked up.
  const bool texture = Relocate(theme.m_texturePath, textureFolder);
  const bool mark = Relocate(theme.m_markPath, textureFolder);
  return texture || mark;
}

std::unique_ptr<CRvImage> LoadThemePicture(const Theme& theme, bool watermark, std::optional<PictureProblem>* problem) {
  const std::u16string& path = watermark ? theme.m_markPath : theme.m_texturePath;
  // Cleared before the early return, so a caller reusing the optional sees no problem left from an
  // earlier picture.
  if (problem) problem->reset();
  if (path.empty()) return nullptr;
  const int64_t bound = ThemePictureBound(theme);
  PictureLoad load = LoadPicture(Utf16ToUtf8(path), bound);
  if (load.image && load.image->Bitmap()) return std::move(load.image);
  if (problem) *problem = PictureProblem{watermark, path, load.failure, load.readFailure, load.header, bound};
  return nullptr;
}

std::vector<PictureProblem> CheckThemePictures(const Theme& theme) {
  std::vector<PictureProblem> problems;
  const int64_t bound = ThemePictureBound(theme);
  for (const bool watermark : {false, true}) {
    const std::u16string& path = watermark ? theme.m_markPath : theme.m_texturePath;
    if (path.empty()) continue;
    const PictureLoad header = ReadPictureHeader(Utf16ToUtf8(path));
    // A header failure is reported first, since the size is only compared once the header was
    // read. A picture of exactly `bound` pixels passes.
    if (header.failure != ImageFailure::None) {
      problems.push_back({watermark, path, header.failure, header.readFailure, header.header, bound});
    } else if (header.header.Pixels() > static_cast<uint64_t>(bound)) {
      problems.push_back({watermark, path, ImageFailure::TooLarge, {}, header.header, bound});
    }
  }
  return problems;
}

std::string PictureProblemText(const PictureProblem& p) {
  std::string text = std::string(p.watermark ? "the watermark " : "the paper texture ") + Utf16ToUtf8(p.path);
  switch (p.failure) {
    // LoadThemePicture copies the failure even when an image came back without a bitmap, so None
    // can arrive here and needs a text too.
    case ImageFailure::None:
    case ImageFailure::Unreadable:
      text += " cannot be read";
      if (p.readFailure.Failed()) text += " (" + ReadFailureText(p.readFailure) + ")";
      break;
    case ImageFailure::TooLarge:
      text += " is " + std::to_string(p.header.width) + " x " + std::to_string(p.header.height) +
              " pixels, more than the " + std::to_string(p.bound) + " a picture may have for these pages";
      break;
    case ImageFailure::Undecodable:
      text += " cannot be decoded (it is damaged, cut short or no picture of its kind)";
      break;
    case ImageFailure::UnknownType:
      text += " is no .png, .jpg or .bmp file";
      break;
  }
  return text + "; the pages are drawn without it";
}

}  // namespace folivra
