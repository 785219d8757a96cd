#pragma once
// The process's one FreeType library. Every FontFace holds a reference, so the library is created before the
// first face and ended (FT_Done_FreeType) only after the last face has been closed.

#include <memory>
#include <mutex>

struct FT_LibraryRec_;

namespace folivra {

class FreeTypeLibrary {
 public:
  // The live library, created on first use; null when FreeType cannot start.
  static std::shared_ptr<FreeTypeLibrary> Acquire();
  ~FreeTypeLibrary();
  FreeTypeLibrary(const FreeTypeLibrary&) = delete;
  FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

  FT_LibraryRec_* Handle() const { return m_library; }
  // FreeType requires opening and closing faces of one library to be serialised.
  std::mutex& FaceMutex() { return m_faceMutex; }

 private:
  struct PassKey {};

 public:
  explicit FreeTypeLibrary(PassKey) {}

 private:
  FT_LibraryRec_* m_library = nullptr;
  std::mutex m_faceMutex;
};

}  // namespace folivra
