#pragma once
// Helpers shared by the harnesses: readers that take a path get the input through an anonymous in-memory file,
// so fuzzing touches no disk.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace folivra::fuzz {

// An anonymous file holding the bytes; Path() names it for fopen/open. Closed by the destructor.
class MemoryFile {
 public:
  MemoryFile(const uint8_t* data, size_t size) : m_fd(memfd_create("fuzz-input", MFD_CLOEXEC)) {
    size_t done = 0;
    while (m_fd >= 0 && done < size) {
      const ssize_t w = write(m_fd, data + done, size - done);
      if (w <= 0) break;
      done += static_cast<size_t>(w);
    }
  }
  ~MemoryFile() {
    if (m_fd >= 0) close(m_fd);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  bool Ok() const { return m_fd >= 0; }
  std::string Path() const { return "/proc/self/fd/" + std::to_string(m_fd); }

 private:
  int m_fd;
};

}  // namespace folivra::fuzz
