// JPEG loader (libjpeg with an error exit that never returns).
#include <cstdint>

#include "FuzzInput.h"
#include "graphics/RvImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  folivra::fuzz::MemoryFile file(data, size);
  if (!file.Ok()) return 0;
  folivra::CRvImageJPG image;
  image.Load(file.Path());
  return 0;
}
