/*
 * Keeps outlines under the packed 19-bit key; adding to a key that already holds one destroys the
 * outline passed in instead.
 */
#include "fonts/GlyphCache.h"

namespace folivra {

const FontOutline* GlyphCache::Find(const GlyphCacheKey& key) const {
  const auto it = m_entries.find(key.Packed());
  return it == m_entries.end() ? nullptr : it->second.get();
}

const FontOutline* GlyphCache::Add(const GlyphCacheKey& key, std::unique_ptr<FontOutline> outline) {
  auto& slot = m_entries[key.Packed()];
  if (!slot) slot = std::move(outline);
  return slot.get();
}

}  // namespace folivra
