#pragma once
// One face of one TrueType file, opened through FreeType, with its glyph cache.
// Units: every length here is in font units (unscaled, unhinted), y pointing up, origin at the glyph's pen
// position on the baseline. Outlines handed out are owned by the face and stay valid (and unchanged) for the
// face's whole life; faces live until the program ends. Paths and names are UTF-8.
// Thread safety: every member may be called from several threads at once (the face locks itself); the style is
// a value passed with each request, so no caller can change how another one draws.

#include <cstddef>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fonts/FontStyle.h"

struct FT_FaceRec_;

namespace folivra {

class ColourGlyphs;
class FreeTypeLibrary;
class GlyphCache;
struct ColourGlyph;
class VerticalForms;

// FreeType's outline tags: the low two bits of a point's tag say what the point is.
inline constexpr uint8_t kOutlineTagConic = 0;  // quadratic control point
inline constexpr uint8_t kOutlineTagOn = 1;     // on the curve
inline constexpr uint8_t kOutlineTagCubic = 2;  // cubic control point
inline constexpr int OutlineCurveTag(uint8_t tag) { return tag & 3; }

struct OutlinePoint {
  int32_t x = 0;
  int32_t y = 0;
};

// A glyph outline in FreeType's form: n_points points with one tag each, n_contours contours, each given by
// the index of its last point (ascending). Already emboldened and sheared for the style it was asked in.
struct FontOutline {
  int n_contours = 0;
  int n_points = 0;
  std::vector<OutlinePoint> points;  // n_points entries
  std::vector<uint8_t> tags;         // n_points entries
  std::vector<int16_t> contours;     // n_contours entries
};

// 2x2 transform in 16.16 fixed point: x' = xx*x + xy*y, y' = yx*x + yy*y.
struct ShearMatrix {
  int32_t xx = 0x10000;
  int32_t xy = 0;
  int32_t yx = 0;
  int32_t yy = 0x10000;
};

// The shear applied to loaded outlines: italic leans right by 0.1875 per unit of height; italic with vertical
// forms moves points down by 0.1875 per unit of x. No shear without italic.
ShearMatrix ShearForStyle(bool italic, bool vertical);

// How far an outline is emboldened, in font units: ((unitsPerEm * 400) / 256) / 64, integer divisions.
int32_t EmboldenStrength(int unitsPerEm);

// Metrics a face without a FreeType face reports, so that layout never divides by zero.
inline constexpr int kFallbackUnitsPerEm = 2048;
inline constexpr int kFallbackAscender = 1638;
inline constexpr int kFallbackDescender = -410;

class FontFace {
 public:
  // Opens face `faceIndex` of the file at `path`. Never empty: when FreeType cannot open the file the face is
  // kept without a FreeType face (no glyphs, fallback metrics). The file stays open (one descriptor) for the
  // face's life and is read, not mapped: glyphs of a file cut short meanwhile fail to load instead of crashing.
  static std::unique_ptr<FontFace> Open(const std::string& path, int faceIndex);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // True when FreeType opened the face.
  bool HasFace() const { return m_face != nullptr; }
  // True when the face has a Unicode character map (selected on open).
  bool HasUnicodeMap() const { return m_unicode; }
  const std::string& Path() const { return m_path; }
  int FaceIndex() const { return m_faceIndex; }

  // True when the face's GSUB `vert` lookups could be loaded. They are read once, on the first vertical request.
  bool HasVerticalForms() const;

  // Glyph index of a UTF-16 code unit (surrogates are not combined); 0 for none. In a vertical style, the
  // vertical substitute when the face has one.
  uint16_t GlyphForChar(char16_t codeUnit, const FontStyle& style) const;
  // Glyph index of a code point (any plane, no vertical forms); 0 for none.
  uint16_t GlyphForCodePoint(char32_t codePoint) const;
  // The outline of a glyph in a style, from the cache or loaded into it. Null for glyph 0 and on a face without
  // FreeType face; a glyph without contours gives an outline with n_contours == 0.
  const FontOutline* GlyphOutline(uint16_t glyph, const FontStyle& style) const;
  // The outline of the face's missing-glyph box (glyph 0) in a style; a plain box when the face draws none.
  const FontOutline* MissingGlyphOutline(const FontStyle& style) const;
  // The bytes of an sfnt table (`tag` as in FontTables.h); empty when the face has none. For the shaper.
  std::vector<unsigned char> ReadTable(uint32_t tag) const;
  // Horizontal advance of a glyph in font units (not emboldened); 0 on a face without FreeType face.
  int32_t GlyphAdvance(uint16_t glyph) const;

  // True when the face has glyphs in colour: images (CBDT/CBLC or sbix strikes) or COLR layers with a palette.
  bool HasColourGlyphs() const { return m_colour != nullptr; }
  // The colour form of a glyph, or null when it has none (it is then drawn as its outline in the text colour).
  // Loaded on first use; owned by the face and unchanged for its whole life. An image is kept at its strike's
  // size, 70 KB for one of Noto Color Emoji.
  const ColourGlyph* ColourGlyphFor(uint16_t glyph) const;

  // Face metrics in font units; the fallback values on a face without FreeType face. UnitsPerEm() is never 0
  // and Ascender() is always above Descender().
  int UnitsPerEm() const { return m_unitsPerEm; }
  int Ascender() const { return m_ascender; }
  int Descender() const { return m_descender; }
  // FreeType's family name (UTF-8 as stored in the face); empty on a face without FreeType face.
  const std::string& FamilyName() const { return m_familyName; }

  // Number of outlines held by the cache (one per glyph and style asked for).
  size_t CachedOutlineCount() const;

  // The first face for the characters this one has no glyph for (the catalogue gives every face its East Asian
  // default), or null. Looked up through the source on first use, so that a book that never misses a glyph
  // opens no other face.
  const FontFace* Fallback() const;
  // The face that measures and draws a character this one has no glyph for: Fallback() when that has it, else
  // the face the catalogue finds for the character (any script); null when none has it, or when a fixed
  // fallback is set that lacks it.
  const FontFace* FallbackFor(char16_t c) const;
  // The same for a code point of any plane.
  const FontFace* FallbackForCodePoint(char32_t c) const;
  // Where the fallback is looked up; set before the face is shared. It may be called from any thread.
  void SetFallbackSource(std::function<const FontFace*()> source) { m_fallbackSource = std::move(source); }
  // Where a face for one character is looked up (the catalogue: fontconfig, cached per block of characters).
  void SetCharFallbackSource(std::function<const FontFace*(char32_t)> source) {
    m_charFallbackSource = std::move(source);
  }
  // The face that draws emoji in colour (fontconfig's colour face for "emoji"), or null; where it is looked up.
  const FontFace* ColourFallback() const { return m_colourFallbackSource ? m_colourFallbackSource() : nullptr; }
  void SetColourFallbackSource(std::function<const FontFace*()> source) { m_colourFallbackSource = std::move(source); }
  // A fixed fallback (null for none) in place of the source.
  void SetFallback(const FontFace* fallback) {
    m_fallback.store(fallback, std::memory_order_release);
    m_fallbackFixed.store(true, std::memory_order_release);
  }

 private:
  struct PassKey {};

 public:
  FontFace(PassKey, const std::string& path, int faceIndex);

 private:
  const FontOutline* LoadOutline(uint16_t glyph, const FontStyle& style) const;
  void ApplyTransform(const FontStyle& style) const;
  // The vertical tables, loaded on first use; null when the face has none. Called under m_mutex.
  const VerticalForms* VerticalTables() const;

  std::string m_path;
  int m_faceIndex = 0;
  std::shared_ptr<FreeTypeLibrary> m_library;
  // The open font file FreeType reads from; freed after the face (the destructor closes the face first).
  struct FileStream;
  std::unique_ptr<FileStream> m_stream;
  FT_FaceRec_* m_face = nullptr;
  bool m_unicode = false;
  int m_unitsPerEm = kFallbackUnitsPerEm;
  int m_ascender = kFallbackAscender;
  int m_descender = kFallbackDescender;
  std::string m_familyName;
  std::function<const FontFace*()> m_fallbackSource;
  std::function<const FontFace*(char32_t)> m_charFallbackSource;
  std::function<const FontFace*()> m_colourFallbackSource;
  std::atomic<const FontFace*> m_fallback{nullptr};
  std::atomic<bool> m_fallbackFixed{false};

  // Guards everything below and every use of m_face after opening.
  mutable std::mutex m_mutex;
  mutable bool m_verticalTried = false;
  mutable std::unique_ptr<VerticalForms> m_verticalTables;
  std::unique_ptr<GlyphCache> m_cache;
  mutable std::unique_ptr<FontOutline> m_missingBox;
  std::unique_ptr<ColourGlyphs> m_colour;  // null without colour glyphs; set on opening
};

}  // namespace folivra
