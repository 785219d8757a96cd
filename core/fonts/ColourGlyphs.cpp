/*
 * Builds the colour form of glyphs from a FreeType face. A face is first probed for colour strikes
 * and for layered outlines with a palette, and an object exists only when one of them is usable.
 * Each lookup then tries layers, falls back to an image, and keeps the outcome for the next call.
 * Image loads change the face's selected size and its glyph slot, so pixels are copied out before
 * anything else can load into that slot.
 */
#include "fonts/ColourGlyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_COLOR_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cstring>

namespace folivra {

namespace {

// With a null buffer and a length of 0, FreeType only reports the table's size and loads nothing.
// An empty table counts as absent.
bool HasTable(FT_Face face, FT_ULong tag) {
  FT_ULong length = 0;
  return FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && length > 0;
}

uint32_t Argb(const FT_Color& c) {
  return uint32_t{c.alpha} << 24 | uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | uint32_t{c.blue};
}

}  // namespace

std::unique_ptr<ColourGlyphs> ColourGlyphs::ForFace(FT_FaceRec_* face) {
  if (!face || !FT_IS_SFNT(face)) return nullptr;
  auto glyphs = std::make_unique<ColourGlyphs>();
  // FreeType reads the images of CBDT and sbix strikes in colour; a face's other strikes are grey or black.
  if (FT_HAS_COLOR(face) && FT_HAS_FIXED_SIZES(face) && (HasTable(face, TTAG_CBDT) || HasTable(face, TTAG_sbix))) {
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
      // The test for a negative index must come first, as it keeps -1 from being used as an index.
      // Between strikes of equal size the earlier one stays.
      if (glyphs->m_strike < 0 || face->available_sizes[i].y_ppem > face->available_sizes[glyphs->m_strike].y_ppem) {
        glyphs->m_strike = i;
      }
    }
  }
  if (HasTable(face, TTAG_COLR) && HasTable(face, TTAG_CPAL)) {
    FT_Palette_Data data{};
    FT_Color* colours = nullptr;
    // The colour array belongs to the face, so its entries are copied rather than the pointer
    // kept.
    if (FT_Palette_Data_Get(face, &data) == 0 && data.num_palettes > 0 && FT_Palette_Select(face, 0, &colours) == 0 &&
        colours) {
      glyphs->m_palette.reserve(data.num_palette_entries);
      for (FT_UShort i = 0; i < data.num_palette_entries; ++i) glyphs->m_palette.push_back(Argb(colours[i]));
      glyphs->m_layers = true;
    }
  }
  if (glyphs->m_strike < 0 && !glyphs->m_layers) return nullptr;
  return glyphs;
}

const ColourGlyph* ColourGlyphs::Get(FT_FaceRec_* face, uint16_t glyph) {
  if (const auto it = m_glyphs.find(glyph); it != m_glyphs.end()) return it->second.get();
  // Layers first: outlines stay sharp at every size, where an image is blurred or blocky away from its strike.
  std::unique_ptr<const ColourGlyph> loaded;
  if (m_layers) loaded = LoadLayers(face, glyph);
  if (!loaded && m_strike >= 0) loaded = LoadBitmap(face, glyph);
  // A null result is stored too, so a glyph without colour is tried only once. The returned
  // pointer survives later insertions, because the map holds owning pointers and not the glyphs
  // themselves.
  return (m_glyphs[glyph] = std::move(loaded)).get();
}

std::unique_ptr<const ColourGlyph> ColourGlyphs::LoadLayers(FT_FaceRec_* face, uint16_t glyph) const {
  FT_LayerIterator iterator{};
  // A null pointer here tells FreeType to start at the glyph's first layer; each call then
  // advances the iterator.
  iterator.p = nullptr;
  FT_UInt layerGlyph = 0;
  FT_UInt colourIndex = 0;
  auto colour = std::make_unique<ColourGlyph>();
  colour->kind = ColourGlyph::Kind::Layers;
  while (FT_Get_Color_Glyph_Layer(face, glyph, &layerGlyph, &colourIndex, &iterator)) {
    if (layerGlyph >= FT_UInt(face->num_glyphs)) continue;
    ColourLayer layer;
    layer.glyph = uint16_t(layerGlyph);
    if (colourIndex == 0xFFFF) {
      layer.textColour = true;
    } else if (colourIndex < m_palette.size()) {
      layer.argb = m_palette[colourIndex];
    } else {
      continue;  // FreeType ends the layers there already
    }
    colour->layers.push_back(layer);
  }
  if (colour->layers.empty()) return nullptr;
  return colour;
}

std::unique_ptr<const ColourGlyph> ColourGlyphs::LoadBitmap(FT_FaceRec_* face, uint16_t glyph) const {
  FT_Set_Transform(face, nullptr, nullptr);
  if (FT_Select_Size(face, m_strike) != 0) return nullptr;
  if (FT_Load_Glyph(face, glyph, FT_LOAD_COLOR) != 0) return nullptr;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& image = slot->bitmap;
  // Asking for colour does not guarantee it: a glyph missing from the strike may arrive as an
  // outline or a grey image, which is refused here.
  if (slot->format != FT_GLYPH_FORMAT_BITMAP || image.pixel_mode != FT_PIXEL_MODE_BGRA || !image.buffer) {
    return nullptr;
  }
  const int64_t width = image.width;
  const int64_t height = image.rows;
  // The product is taken in 64 bits, so it cannot overflow: 1024 by 1024 just passes, 1024 by 1025
  // does not.
  if (width <= 0 || height <= 0 || width * height > kMaxColourBitmapPixels) return nullptr;
  const int pitch = image.pitch;
  if ((pitch < 0 ? -int64_t{pitch} : int64_t{pitch}) < width * 4) return nullptr;

  auto colour = std::make_unique<ColourGlyph>();
  ColourBitmap& bitmap = colour->bitmap;
  bitmap.width = int32_t(width);
  bitmap.height = int32_t(height);
  bitmap.left = slot->bitmap_left;
  bitmap.top = slot->bitmap_top;
  bitmap.ppem = face->size->metrics.y_ppem;
  if (bitmap.ppem <= 0) return nullptr;
  bitmap.pixels.resize(size_t(width * height * 4));
  for (int64_t r = 0; r < height; ++r) {
    // A negative pitch means the buffer's rows run bottom-up from its start.
    const int64_t sourceRow = pitch < 0 ? height - 1 - r : r;
    const uint8_t* from = image.buffer + sourceRow * (pitch < 0 ? -int64_t{pitch} : int64_t{pitch});
    uint8_t* to = bitmap.pixels.data() + r * width * 4;
    std::memcpy(to, from, size_t(width * 4));
    // Premultiplied, as FreeType promises; a colour above its alpha would overflow the blend.
    for (int64_t c = 0; c < width; ++c, to += 4) {
      // With alpha 100, a red of 180 becomes 100 and a red of 60 stays.
      for (int k = 0; k < 3; ++k) to[k] = std::min(to[k], to[3]);
    }
  }
  return colour;
}

}  // namespace folivra
