// PNG loader (libpng with our error handling and size limits).
#include <cstdint>

#include "FuzzInput.h"
#include "graphics/RvImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  folivra::fuzz::MemoryFile file(data, size);
  if (!file.Ok()) return 0;
  folivra::CRvImagePNG image;
  image.Load(file.Path());
  return 0;
}
