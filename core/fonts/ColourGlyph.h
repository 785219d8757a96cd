#pragma once
// The colour form of a glyph, as a face with colour glyphs gives it: an image (CBDT/CBLC or sbix strikes) or
// layers of outlines with their colours (COLR version 0 with a CPAL palette). Owned by the face, immutable, valid
// for the face's life.

#include <cstdint>
#include <vector>

namespace folivra {

// An image at the strike's size. Pixels are premultiplied blue, green, red, alpha (no colour above its alpha),
// rows top-down (row 0 is the top of the image), width * 4 bytes each.
struct ColourBitmap {
  int32_t width = 0;
  int32_t height = 0;
  int32_t left = 0;  // from the pen to the image's left edge, strike pixels
  int32_t top = 0;   // from the baseline up to the image's top edge, strike pixels
  int32_t ppem = 0;  // the strike's pixels per em: the image is drawn at em size / ppem
  std::vector<uint8_t> pixels;
};

// One layer of a layered glyph: an outline glyph of the same face filled in one colour.
struct ColourLayer {
  uint16_t glyph = 0;
  uint32_t argb = 0;        // 0xAARRGGBB, not premultiplied; unused when textColour is set
  bool textColour = false;  // drawn in the text's own colour (palette entry 0xFFFF)
};

struct ColourGlyph {
  enum class Kind { Bitmap, Layers };
  Kind kind = Kind::Bitmap;
  ColourBitmap bitmap;              // Kind::Bitmap: never empty
  std::vector<ColourLayer> layers;  // Kind::Layers: bottom layer first, never empty
};

// The colour a layer is filled with for text drawn in `textArgb`.
constexpr uint32_t LayerColour(const ColourLayer& layer, uint32_t textArgb) {
  return layer.textColour ? textArgb : layer.argb;
}

}  // namespace folivra
