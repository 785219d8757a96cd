#pragma once
// Why a file could not be read, found where the reading failed and carried to whoever tells the user, so that
// nobody has to guess afterwards: the system's error number when the system refused (a missing file, no
// permission, a loop of symbolic links, a path too long, an I/O error), or one of the reasons a file the system
// would read is still refused here.

#include <cstdint>
#include <string>

namespace folivra {

struct ReadFailure {
  enum class Kind : uint8_t {
    None,      // nothing failed
    System,    // the system said no: `error` holds its errno
    NotAFile,  // a pipe, a device or a socket where a file that can be read whole was needed
    TooLarge,  // the file holds `limit` bytes or more
  };
  Kind kind = Kind::None;
  int error = 0;       // System: the errno
  uint64_t limit = 0;  // TooLarge: the smallest size refused

  static ReadFailure FromErrno(int error) { return {Kind::System, error, 0}; }
  static ReadFailure NotAFile() { return {Kind::NotAFile, 0, 0}; }
  static ReadFailure TooLarge(uint64_t limit) { return {Kind::TooLarge, 0, limit}; }

  bool Failed() const { return kind != Kind::None; }
  friend bool operator==(const ReadFailure&, const ReadFailure&) = default;
};

// Sets `*failure` when it is not null.
inline void NoteReadFailure(ReadFailure* failure, ReadFailure what) {
  if (failure) *failure = what;
}

// A number of bytes as the largest unit that divides it: "2 GiB", "1 MiB", "640 KiB", "100 bytes".
std::string ByteSizeText(uint64_t bytes);

// The reason in English, for the command line: the system's own words for an errno ("No such file or directory",
// "Too many levels of symbolic links", "File name too long"), else "it is not a plain file (a pipe, a device or a
// socket)", "it is 2 GiB or larger"; "" for no failure.
std::string ReadFailureText(const ReadFailure& failure);

}  // namespace folivra
