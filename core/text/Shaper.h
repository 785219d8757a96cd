#pragma once
// HarfBuzz over our font faces: the glyphs, advances and offsets of a piece of text in one face, script and
// direction. Words are shaped once per thread and kept (books repeat their words), so shaping a page or a book
// mostly looks words up. Lengths in font units of the face.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace folivra {

class FontFace;

// One glyph as HarfBuzz placed it.
struct ShapedGlyph {
  uint16_t glyph = 0;
  uint32_t cluster = 0;  // index of the first code unit of its cluster, from the start of the shaped text
  int32_t xAdvance = 0;
  int32_t xOffset = 0;
  int32_t yOffset = 0;
};

struct ShapeRequest {
  const FontFace* face = nullptr;
  uint32_t script = 0;  // an ISO 15924 tag as HarfBuzz takes it (hb_script_t)
  bool rightToLeft = false;
  // Kerning and ligatures off: the scripts drawn one glyph per character keep the advances of their plain pages.
  bool plainFeatures = false;
};

// Shapes `text` (a run of one face, script and direction) and hands its glyphs over word by word in visual
// order (left to right): `take` gets a word's glyphs, their clusters counted from the word's start, and where the
// word starts in `text`. The run is cut into words at its spaces, each shaped and looked up on its own. Nothing
// for a face FreeType could not open.
using ShapedWordSink = std::function<void(std::span<const ShapedGlyph> glyphs, uint32_t wordStart)>;
void ShapeRun(const ShapeRequest& request, std::u16string_view text, const ShapedWordSink& take);

// The HarfBuzz script of a code point's script (ICU's), for ShapeRequest::script.
uint32_t HarfBuzzScriptOf(int icuScript);

}  // namespace folivra
