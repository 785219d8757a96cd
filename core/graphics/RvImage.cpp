/*
 * Chooses the picture class by file extension and loads through it, and supplies the steps the
 * classes share: dropping a held bitmap and ending a save.
 */
#include "graphics/RvImage.h"

#include <sys/stat.h>

#include "graphics/RvImageFile.h"

#include "platform/CodePage.h"
#include "platform/Files.h"

namespace folivra {

CRvImage::~CRvImage() = default;

bool FinishWriting(std::FILE* file, const std::string& path, bool written) {
  // Closed even after a failed write; buffered data may only fail to reach the file here.
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return true;
  struct stat st {};
  // lstat does not follow links, so a symbolic link at the path is left in place.
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) std::remove(path.c_str());
  return false;
}

bool CRvImage::Release() {
  m_bitmap.reset();
  m_saveOrder = RowOrder::TopDown;
  return true;
}

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWithNoCase(const std::string& path, const char* ext) {
  // Without this, size() - 4 would wrap around for shorter paths.
  if (path.size() < 4) return false;
  for (size_t i = 0; i < 4; ++i) {
    // Only the path is lowered, so ext must be lower case.
    if (LowerAscii(path[path.size() - 4 + i]) != ext[i]) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<CRvImage> OpenImage(const std::string& utf8Path) {
  {
    ReadOnlyFile probe;
    if (!probe.Open(utf8Path)) return nullptr;
  }
  std::unique_ptr<CRvImage> image;
  if (EndsWithNoCase(utf8Path, ".bmp")) {
    image = std::make_unique<CRvImageBMP>();
  } else if (EndsWithNoCase(utf8Path, ".png")) {
    image = std::make_unique<CRvImagePNG>();
  } else if (EndsWithNoCase(utf8Path, ".jpg")) {
    image = std::make_unique<CRvImageJPG>();
  } else {
    return nullptr;
  }
  image->Load(utf8Path);
  return image;
}

std::unique_ptr<CRvImage> OpenImage(std::u16string_view path) { return OpenImage(Utf16ToUtf8(path)); }

}  // namespace folivra
