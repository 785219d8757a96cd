#pragma once
// File helpers over POSIX. Paths are UTF-8. Nothing here throws; failures are empty results or false, with the
// reason in a ReadFailure where the caller passes one.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ReadFailure.h"

namespace folivra {

// A file opened for reading only; closed by the destructor. Movable, not copyable.
class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ~ReadOnlyFile();
  ReadOnlyFile(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // Opens an existing regular file; false when it is missing, unreadable or not a regular file, with the reason
  // in `failure` (may be null). A pipe or device is refused without being opened: never waited for, and its
  // writer never let in to find no reader.
  bool Open(const std::string& path, ReadFailure* failure = nullptr);
  bool IsOpen() const { return m_fd >= 0; }
  void Close();
  // Hands the open descriptor (or -1) over to the caller, who closes it; the file is closed here after.
  int TakeDescriptor();
  // Size in bytes at the time of opening.
  uint64_t Size() const { return m_size; }
  // Reads up to `count` bytes at `offset`; returns the number read (short at the end of the file, 0 on error).
  size_t ReadAt(uint64_t offset, void* buffer, size_t count) const;
  // Reads exactly `count` bytes at `offset`; false when the file holds fewer.
  bool ReadExactAt(uint64_t offset, void* buffer, size_t count) const;

 private:
  int m_fd = -1;
  uint64_t m_size = 0;
};

// The whole content of a regular file, or empty optional when it cannot be opened or read (the reason in
// `failure`, which may be null). Files larger than `maxBytes` are refused.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, uint64_t maxBytes = UINT64_MAX,
                                                  ReadFailure* failure = nullptr);

// The whole content of a regular file or of a pipe, terminal or other stream (/dev/stdin, a shell's <(...)),
// read to its end: unlike ReadWholeFile this waits for a pipe's writer, as a command-line tool should. Empty
// optional for a folder, a read error, or more than `maxBytes` bytes, with the reason in `failure` (may be null).
std::optional<std::vector<uint8_t>> ReadFileOrStream(const std::string& path, uint64_t maxBytes,
                                                     ReadFailure* failure = nullptr);

// Writes bytes to a file, replacing it; false on any failure.
bool WriteWholeFile(const std::string& path, const void* data, size_t size);

// The folder of the running executable with a trailing '/', from /proc/self/exe; "./" when unknown.
std::string ExecutableFolder();

bool FileExists(const std::string& path);
bool IsDirectory(const std::string& path);

}  // namespace folivra
