#pragma once
// The colour glyphs of one face, loaded through FreeType on first use and kept (also the glyphs found to have no
// colour form). Not locked: the owning FontFace calls it under its own lock.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "fonts/ColourGlyph.h"

struct FT_FaceRec_;

namespace folivra {

// A damaged font may claim images of any size; larger ones are taken as having no colour form.
inline constexpr int64_t kMaxColourBitmapPixels = int64_t{1} << 20;

class ColourGlyphs {
 public:
  // The colour glyphs of a face, or null when it has none: neither a strike of colour images (CBDT/CBLC or
  // sbix) nor COLR layers with a palette it can read.
  static std::unique_ptr<ColourGlyphs> ForFace(FT_FaceRec_* face);

  // The colour form of a glyph, or null. Images come from the face's largest colour strike, selected only for
  // this load: outline loads of the face are unscaled, so the size selected never changes them.
  const ColourGlyph* Get(FT_FaceRec_* face, uint16_t glyph);
  // Glyphs looked up so far, with or without a colour form.
  size_t Count() const { return m_glyphs.size(); }

 private:
  std::unique_ptr<const ColourGlyph> LoadLayers(FT_FaceRec_* face, uint16_t glyph) const;
  std::unique_ptr<const ColourGlyph> LoadBitmap(FT_FaceRec_* face, uint16_t glyph) const;

  int m_strike = -1;                // the index of the strike images come from; -1 without one
  bool m_layers = false;            // the face has COLR layers
  std::vector<uint32_t> m_palette;  // palette 0 as 0xAARRGGBB
  std::unordered_map<uint16_t, std::unique_ptr<const ColourGlyph>> m_glyphs;
};

}  // namespace folivra
