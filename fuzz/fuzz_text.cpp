// Text decoding: every file the reader opens goes through here.
#include <cstdint>
#include <string_view>

#include "engine/TextDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = folivra::DecodeTextFile(std::string_view(reinterpret_cast<const char*>(data), size));
  // The decoded text never holds a zero code unit: it ends at the file's first one.
  if (text.find(u'\0') != std::u16string::npos) __builtin_trap();
  return 0;
}
