/*
 * Words a failed read for the user: each kind of failure becomes one English phrase, with a size
 * limit put in through ByteSizeText.
 */
#include "platform/ReadFailure.h"

#include <cstring>
#include <iterator>

namespace folivra {

std::string ByteSizeText(uint64_t bytes) {
  static const char* const kUnits[] = {"bytes", "KiB", "MiB", "GiB", "TiB"};
  size_t unit = 0;
  // Divides only while nothing is lost, so the number stays exact: 2147483648 goes down three
  // times to "2 GiB", while 1536 stays "1536 bytes".
  while (unit + 1 < std::size(kUnits) && bytes >= 1024 && bytes % 1024 == 0) {
    bytes /= 1024;
    ++unit;
  }
  return std::to_string(bytes) + " " + kUnits[unit];
}

std::string ReadFailureText(const ReadFailure& failure) {
  switch (failure.kind) {
    case ReadFailure::Kind::None:
      return "";
    case ReadFailure::Kind::System:
      return std::strerror(failure.error);
    case ReadFailure::Kind::NotAFile:
      return "it is not a plain file (a pipe, a device or a socket)";
    case ReadFailure::Kind::TooLarge:
      return "it is " + ByteSizeText(failure.limit) + " or larger";
  }
  return "";
}

}  // namespace folivra
