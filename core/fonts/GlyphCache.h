#pragma once
// The outlines a face has loaded, one per glyph and style, never evicted. Each outline lives in its own
// allocation, so a pointer handed out stays valid while the cache grows. Not locked: the owning FontFace
// guards it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "fonts/FontFace.h"

namespace folivra {

struct GlyphCacheKey {
  uint16_t glyph = 0;
  bool bold = false;
  bool italic = false;
  // Only meaningful with italic: the shear leans the vertical way.
  bool verticalShear = false;

  uint32_t Packed() const {
    return uint32_t(glyph) | (uint32_t(bold) << 16) | (uint32_t(italic) << 17) | (uint32_t(verticalShear) << 18);
  }
};

class GlyphCache {
 public:
  // The cached outline of a key, or null.
  const FontOutline* Find(const GlyphCacheKey& key) const;
  // Stores an outline for a key that is not cached yet and returns it.
  const FontOutline* Add(const GlyphCacheKey& key, std::unique_ptr<FontOutline> outline);
  size_t Count() const { return m_entries.size(); }

 private:
  std::unordered_map<uint32_t, std::unique_ptr<FontOutline>> m_entries;
};

}  // namespace folivra
