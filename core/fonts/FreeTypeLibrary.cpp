#include "fonts/FreeTypeLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace folivra {

std::shared_ptr<FreeTypeLibrary> FreeTypeLibrary::Acquire() {
  // The static reference keeps one library for the whole process; faces hold their own references, so
  // whichever of them goes last at exit ends the library.
  static std::mutex mutex;
  static std::shared_ptr<FreeTypeLibrary> library;
  std::lock_guard lock(mutex);
  if (!library) {
    auto made = std::make_shared<FreeTypeLibrary>(PassKey{});
    FT_Library handle = nullptr;
    if (FT_Init_FreeType(&handle) != 0) return nullptr;
    made->m_library = handle;
    library = std::move(made);
  }
  return library;
}

FreeTypeLibrary::~FreeTypeLibrary() {
  if (m_library) FT_Done_FreeType(m_library);
}

}  // namespace folivra
