#pragma once
// What tells one book file from another across runs: where it is (the canonical path, UTF-8), its size and
// modification time, and a hash of its first 64 KiB, by which a file that was moved or renamed is still known.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace folivra {

struct BookIdentity {
  std::string path;       // canonical, UTF-8
  uint64_t size = 0;      // bytes
  int64_t modified = 0;   // modification time, nanoseconds since the epoch
  uint64_t headHash = 0;  // HashBookHead of the first kBookHeadBytes

  bool operator==(const BookIdentity&) const = default;
};

inline constexpr size_t kBookHeadBytes = 64 * 1024;

// 64-bit FNV-1a of the bytes given (the caller passes at most the first kBookHeadBytes).
uint64_t HashBookHead(std::span<const uint8_t> bytes);

// Reads the identity of a regular file; empty when it cannot be opened or read.
std::optional<BookIdentity> IdentifyBook(const std::string& path);

}  // namespace folivra
