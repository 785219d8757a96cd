/*
 * Picks an image class by file extension, runs its Load and turns the outcome into a failure
 * reason. The loaders call BeginLoad first and return through LoadFailed, which works the reason
 * out from m_readFailure and m_header, so a loader has to fill these before it gives up.
 * LoadPicture copies the findings out of the image, and ReadPictureHeader takes the same path with
 * a bound of 0. The Save methods end in FinishWriting, which decides whether the file stays.
 */
#include "graphics/RvImage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "graphics/RvImageFile.h"

#include "platform/CodePage.h"
#include "platform/Files.h"

namespace folivra {

CRvImage::~CRvImage() = default;

bool FinishWriting(std::FILE* file, const std::string& path, bool written) {
  // Closed before `written` is looked at, so the stream is released on failure too.
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return true;
  struct stat st {};
  // lstat does not follow a symbolic link, so a path that is a link is left in place.
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) std::remove(path.c_str());
  return false;
}

std::FILE* OpenPictureFile(const std::string& path, ReadFailure* failure) {
  ReadOnlyFile file;
  if (!file.Open(path, failure)) return nullptr;
  const int fd = file.TakeDescriptor();
  std::FILE* stream = ::fdopen(fd, "rb");
  if (!stream) {
    // errno is taken before close, which may overwrite it.
    NoteReadFailure(failure, ReadFailure::FromErrno(errno));
    ::close(fd);
  }
  return stream;
}

void CRvImage::BeginLoad() {
  Release();
  m_hasAlpha = 0;
  m_failure = ImageFailure::None;
  m_readFailure = ReadFailure{};
  m_header = PictureHeader{};
}

bool CRvImage::LoadFailed() {
  Release();
  m_hasAlpha = 0;
  // The order matters: an open or read error wins over any size in the header.
  if (m_readFailure.Failed()) {
    m_failure = ImageFailure::Unreadable;
  } else if (m_header.read && m_header.Pixels() > static_cast<uint64_t>(std::min(m_maxPixels, kMaxBmpPixels))) {
    m_failure = ImageFailure::TooLarge;
  } else {
    m_failure = ImageFailure::Undecodable;
  }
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
  // Keeps `path.size() - 4` from wrapping below zero. `ext` must be four characters in lower case.
  if (path.size() < 4) return false;
  for (size_t i = 0; i < 4; ++i) {
    if (LowerAscii(path[path.size() - 4 + i]) != ext[i]) return false;
  }
  return true;
}

// The image class for a file's extension; null for another extension.
std::unique_ptr<CRvImage> ImageForName(const std::string& path) {
  if (EndsWithNoCase(path, ".bmp")) return std::make_unique<CRvImageBMP>();
  if (EndsWithNoCase(path, ".png")) return std::make_unique<CRvImagePNG>();
  if (EndsWithNoCase(path, ".jpg")) return std::make_unique<CRvImageJPG>();
  return nullptr;
}

}  // namespace

std::unique_ptr<CRvImage> OpenImage(const std::string& utf8Path) {
  {
    ReadOnlyFile probe;
    if (!probe.Open(utf8Path)) return nullptr;
  }
  std::unique_ptr<CRvImage> image = ImageForName(utf8Path);
  if (image) image->Load(utf8Path);
  return image;
}

PictureLoad LoadPicture(const std::string& utf8Path, int64_t maxPixels) {
  PictureLoad out;
  std::unique_ptr<CRvImage> image = ImageForName(utf8Path);
  if (!image) {
    // A file that cannot be opened says so whatever its name.
    ReadOnlyFile probe;
    out.failure = probe.Open(utf8Path, &out.readFailure) ? ImageFailure::UnknownType : ImageFailure::Unreadable;
    return out;
  }
  // Load compares the header with this bound, so it has to be set first.
  image->m_maxPixels = maxPixels;
  const bool loaded = image->Load(utf8Path);
  out.failure = image->m_failure;
  out.readFailure = image->m_readFailure;
  out.header = image->m_header;
  if (loaded) out.image = std::move(image);
  return out;
}

std::unique_ptr<CRvImage> OpenImage(std::u16string_view path) { return OpenImage(Utf16ToUtf8(path)); }

PictureLoad ReadPictureHeader(const std::string& utf8Path) {
  // A bound of no pixels stops every loader right after the header, before it allocates or decodes anything.
  PictureLoad load = LoadPicture(utf8Path, 0);
  // A 640 x 480 header claims 307200 pixels, more than 0, so TooLarge here means the header was
  // read.
  if (load.failure == ImageFailure::TooLarge) load.failure = ImageFailure::None;
  load.image.reset();
  return load;
}

}  // namespace folivra
