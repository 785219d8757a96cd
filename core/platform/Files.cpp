/*
 * Wraps POSIX descriptors for reading, writing and querying files. Reading takes two paths:
 * ReadOnlyFile admits regular files and reads them by offset, and ReadWholeFile builds on it with
 * a buffer sized from the file; ReadFileOrStream works on a raw descriptor and grows its buffer,
 * since a stream tells no size. ReadOnlyFile holds a descriptor and a size that change together,
 * with -1 and 0 meaning closed. Reasons for a failed read go through NoteReadFailure, while
 * writing reports only true or false.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

namespace folivra {

ReadOnlyFile::~ReadOnlyFile() { Close(); }

// The source is left with -1 and 0, so its destructor closes nothing and the descriptor keeps a
// single owner.
ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_size(std::exchange(other.m_size, 0)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
  // Without this test a self-move would close the descriptor before taking it over.
  if (this != &other) {
    Close();
    m_fd = std::exchange(other.m_fd, -1);
    m_size = std::exchange(other.m_size, 0);
  }
  return *this;
}

bool ReadOnlyFile::Open(const std::string& path, ReadFailure* failure) {
  // The previous file is given up first, so a failed Open leaves the object closed, not on the old
  // file.
  Close();
  // What is no regular file is refused without being opened: opening a named pipe and closing it again lets its
  // writer in only to find nobody reading, and its data is lost to whoever reads the pipe next.
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0) {
    NoteReadFailure(failure, ReadFailure::FromErrno(errno));
    return false;
  }
  if (!S_ISREG(before.st_mode)) {
    NoteReadFailure(failure, S_ISDIR(before.st_mode) ? ReadFailure::FromErrno(EISDIR) : ReadFailure::NotAFile());
    return false;
  }
  // The path may be swapped for a pipe since: without O_NONBLOCK, opening one waits for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    NoteReadFailure(failure, ReadFailure::FromErrno(errno));
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // Copied before later calls can change errno. It counts only if fstat itself failed, which
    // shows as st_mode still at its initial zero.
    const int error = errno;
    NoteReadFailure(failure, S_ISDIR(st.st_mode) ? ReadFailure::FromErrno(EISDIR)
                             : st.st_mode != 0   ? ReadFailure::NotAFile()
                                                 : ReadFailure::FromErrno(error));
    ::close(fd);
    return false;
  }
  // O_NONBLOCK was wanted for the open alone; it is removed so that whoever gets the descriptor
  // from TakeDescriptor has an ordinary blocking one. F_SETFL replaces the whole set, hence the
  // read first.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  m_fd = fd;
  m_size = static_cast<uint64_t>(st.st_size);
  return true;
}

int ReadOnlyFile::TakeDescriptor() {
  m_size = 0;
  return std::exchange(m_fd, -1);
}

void ReadOnlyFile::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_size = 0;
}

// pread leaves the file position alone, so calls don't depend on each other's order. Short reads
// are continued: asked for 100 bytes with 60 left, it gets 60, then 0, and returns 60. An error
// midway returns the count so far, with errno still set for ReadWholeFile.
size_t ReadOnlyFile::ReadAt(uint64_t offset, void* buffer, size_t count) const {
  if (m_fd < 0) return 0;
  size_t done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < count) {
    const ssize_t r = ::pread(m_fd, out + done, count - done, static_cast<off_t>(offset + done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += static_cast<size_t>(r);
  }
  return done;
}

bool ReadOnlyFile::ReadExactAt(uint64_t offset, void* buffer, size_t count) const {
  return ReadAt(offset, buffer, count) == count;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, uint64_t maxBytes, ReadFailure* failure) {
  ReadOnlyFile file;
  if (!file.Open(path, failure)) return std::nullopt;
  if (file.Size() > maxBytes) {
    NoteReadFailure(failure, ReadFailure::TooLarge(maxBytes + 1));
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(file.Size()));
  // Reaching the end of the file doesn't set errno, so a stale value would make a shrunken file
  // look like a disk failure.
  errno = 0;
  const size_t read = file.ReadAt(0, bytes.data(), bytes.size());
  // Short only when the file shrank since it was opened (no error then) or the disk failed.
  if (read < bytes.size() && errno != 0) {
    NoteReadFailure(failure, ReadFailure::FromErrno(errno));
    return std::nullopt;
  }
  bytes.resize(read);
  return bytes;
}

std::optional<std::vector<uint8_t>> ReadFileOrStream(const std::string& path, uint64_t maxBytes, ReadFailure* failure) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    NoteReadFailure(failure, ReadFailure::FromErrno(errno));
    return std::nullopt;
  }
  struct stat st {};
  std::vector<uint8_t> bytes;
  bool ok = true;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    NoteReadFailure(failure, ReadFailure::FromErrno(S_ISDIR(st.st_mode) ? EISDIR : errno));
    ok = false;
  }
  // A stream's size is unknown: read in blocks until its end, one byte past the limit at most.
  constexpr size_t kBlock = 64 * 1024;
  while (ok) {
    const size_t had = bytes.size();
    // With maxBytes 100000 and full reads, the first block is 65536 bytes and the second 34465;
    // the total of 100001 then trips the limit check.
    const size_t want = static_cast<size_t>(std::min<uint64_t>(kBlock, maxBytes + 1 - had));
    bytes.resize(had + want);
    const ssize_t r = ::read(fd, bytes.data() + had, want);
    // Saved before the resize, which may change errno. That resize trims the block to what
    // arrived, or drops it whole when r is -1.
    const int error = errno;
    bytes.resize(had + static_cast<size_t>(std::max<ssize_t>(r, 0)));
    if (r < 0 && error == EINTR) continue;
    if (r < 0) NoteReadFailure(failure, ReadFailure::FromErrno(error));
    if (r <= 0) {
      ok = r == 0;
      break;
    }
    if (bytes.size() > maxBytes) {
      NoteReadFailure(failure, ReadFailure::TooLarge(maxBytes + 1));
      ok = false;
    }
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return bytes;
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size) {
  // The old content is gone from here on, so a later failure leaves an empty or partial file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const auto* in = static_cast<const char*>(data);
  size_t done = 0;
  bool ok = true;
  while (done < size) {
    const ssize_t w = ::write(fd, in + done, size - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(w);
  }
  // Some file systems report a delayed write error only at close.
  if (::close(fd) != 0) ok = false;
  return ok;
}

std::string ExecutableFolder() {
  char buf[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  std::string path(buf, static_cast<size_t>(n));
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

// stat follows symbolic links: one whose target is gone counts as missing, and a folder counts as
// existing.
bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace folivra
