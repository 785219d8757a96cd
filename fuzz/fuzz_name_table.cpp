// Font files: the table directory and the `name` table, read by our own code for the catalogue.
#include <cstdint>
#include <span>

#include "fonts/FontTables.h"
#include "platform/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  folivra::ReadNameTable(bytes, folivra::kCodePageWestern, 63);
  folivra::ReadNameTable(bytes, folivra::kCodePageGbk, 63);
  // The same bytes as a whole font file.
  folivra::MemoryFontSource source(bytes);
  for (uint32_t directory : folivra::ReadFaceDirectories(source)) {
    if (auto record = folivra::FindFontTable(source, directory, folivra::kTagName)) {
      folivra::ReadNameTable(folivra::ReadFontTable(source, *record), folivra::kCodePageWestern, 63);
    }
  }
  return 0;
}
