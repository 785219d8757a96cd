// The GSUB table's vertical forms.
#include <cstdint>
#include <span>

#include "fonts/VerticalForms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  folivra::VerticalForms forms;
  if (forms.Parse(std::span<const uint8_t>(data, size))) {
    // The step of 97 samples 676 glyph ids, from 0 to 65475, rather than trying all 65536.
    for (uint32_t g = 0; g < 0x10000; g += 97) forms.Substitute(static_cast<uint16_t>(g));
  }
  return 0;
}
