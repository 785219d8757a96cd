// BMP reader: textures and watermarks are pictures the user chooses.
#include <cstdint>

#include "graphics/RvBmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  folivra::CRvBmp32 bmp = folivra::CRvBmp32::DecodeBmp(data, size);
  // Touch the end of every row so that a size that lies about its block shows up as an overflow.
  volatile uint32_t sum = 0;
  for (int32_t y = 0; y < bmp.m_height && bmp.m_data; ++y) sum = sum + bmp.Row(y)[bmp.m_stride - 1];
  return 0;
}
