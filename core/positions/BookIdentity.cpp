/*
 * Opens a book file, resolves its canonical path, takes its modification time by that path and
 * hashes the start of its content. Failure to open, stat or read gives an empty result.
 */
#include "positions/BookIdentity.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "platform/Files.h"

namespace folivra {

uint64_t HashBookHead(std::span<const uint8_t> bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (const uint8_t b : bytes) {
    hash ^= b;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::optional<BookIdentity> IdentifyBook(const std::string& path) {
  ReadOnlyFile file;
  if (!file.Open(path)) return std::nullopt;
  BookIdentity id;
  char* canonical = ::realpath(path.c_str(), nullptr);
  // An unresolvable path is kept as given; realpath's buffer is ours to free, and free accepts
  // null.
  id.path = canonical ? canonical : path;
  ::free(canonical);
  struct stat st {};
  if (::stat(id.path.c_str(), &st) != 0) return std::nullopt;
  id.size = file.Size();
  id.modified = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(id.size, kBookHeadBytes)));
  // An empty file skips the read and hashes to the starting constant.
  if (!head.empty() && !file.ReadExactAt(0, head.data(), head.size())) return std::nullopt;
  id.headHash = HashBookHead(head);
  return id;
}

}  // namespace folivra
