#pragma once
// Helpers shared by the harnesses: readers that take a path get the input through an anonymous in-memory file,
// so fuzzing touches no disk.

#include <iconv.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/TextEncodings.h"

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

// Holds a converter of every offered encoding open for the life of the process. glibc unloads a charset's
// module when its last converter closes, so encoding detection, which opens and closes a dozen converters per
// text, would otherwise map and unmap them on every run: most of a text harness's time.
inline void KeepCharsetsLoaded() {
  struct Converters {
    std::vector<iconv_t> open;
    Converters() {
      for (const auto& e : folivra::TextEncodings()) {
        const std::string charset(e.iconv);
        for (const char* other : {"UTF-16LE", "UTF-16BE", "UTF-8"}) {
          for (const auto& [to, from] : {std::pair{other, charset.c_str()}, std::pair{charset.c_str(), other}}) {
            if (const iconv_t cd = iconv_open(to, from); cd != reinterpret_cast<iconv_t>(-1)) open.push_back(cd);
          }
        }
      }
    }
    ~Converters() {
      for (const iconv_t cd : open) iconv_close(cd);
    }
  };
  static const Converters converters;
}

}  // namespace folivra::fuzz
