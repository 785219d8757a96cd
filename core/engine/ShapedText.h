#pragma once
// Text that is drawn right only by shaping, laid out under a theme: a paragraph (for breaking it into lines) or
// the drawn part of one line (for drawing it, hit testing and selection). The text is cut into runs of one bidi
// level (UAX #9, ICU), one script (UAX #24, common and inherited characters taking their neighbours') and one
// face (the theme's, else the installed face that has the characters); runs of scripts that need it are shaped
// by HarfBuzz, the rest keep the theme's own advances, so that Latin and CJK look as on any other page.
// Immutable once made. Lengths in 20-fraction-bit fixed point pixels; indices count UTF-16 units of the text.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace folivra {

class FontFace;
class TextMetrics;

// A glyph of a shaped text. `face` null: the theme's own drawing of code unit `unit`, as on a plain page.
struct TextGlyph {
  const FontFace* face = nullptr;
  uint16_t glyph = 0;
  char16_t unit = 0;
  bool missing = false;  // no installed face has the character: the face's missing-glyph box
  uint32_t cluster = 0;  // index of its cluster's first unit
  int64_t x = 0;         // pen position from the text's left edge, offset included (visual lines only)
  int64_t yOffset = 0;   // up from the baseline
  int64_t advance = 0;
  int64_t xOffset = 0;
};

struct TextRun {
  uint32_t start = 0;  // units [start, end) of the text
  uint32_t end = 0;
  uint8_t level = 0;        // bidi embedding level: odd is right to left
  uint32_t firstGlyph = 0;  // its glyphs, in visual order within the run
  uint32_t glyphCount = 0;
  int64_t x0 = 0;  // visual lines: the run's left and right edges
  int64_t x1 = 0;

  bool RightToLeft() const { return (level & 1) != 0; }
};

class ShapedText {
 public:
  // Shapes `text` in logical order; `rightToLeft`: the paragraph's direction. With `visual`, runs and glyphs are
  // also put in visual order from x 0 (a line), with `extraAfter` (one per unit, or empty) added after each unit
  // (justification and joined blanks).
  static std::shared_ptr<const ShapedText> Make(const TextMetrics& metrics, std::u16string_view text, bool rightToLeft,
                                                bool visual, std::span<const int64_t> extraAfter = {});

  // The room each unit takes: its cluster's advance on the cluster's first unit, 0 on the others.
  const std::vector<int64_t>& UnitAdvances() const { return m_unitAdvance; }
  // Whether a line may end before unit i by the dictionaries of scripts written without spaces; empty when the
  // text has none of them.
  const std::vector<uint8_t>& DictionaryBreaks() const { return m_dictionaryBreaks; }
  // True when unit i starts a cluster (a caret may stand before it).
  bool ClusterStart(size_t i) const { return i >= m_clusterStart.size() || m_clusterStart[i] != 0; }
  const std::vector<TextRun>& Runs() const { return m_runs; }  // logical order; visual lines: visual order
  const std::vector<TextGlyph>& Glyphs() const { return m_glyphs; }
  int64_t Width() const { return m_width; }
  size_t Length() const { return m_clusterStart.size(); }
  bool RightToLeft() const { return m_rightToLeft; }

  // Visual lines: the caret's x before unit `index` (its leading edge; at the end, the trailing edge of the
  // last unit); the cluster boundary nearest to x; the pieces [x0, x1) that show units [from, to).
  int64_t CaretX(size_t index) const;
  size_t IndexAtX(int64_t x) const;
  std::vector<std::pair<int64_t, int64_t>> Pieces(size_t from, size_t to) const;

 private:
  void Itemise(const TextMetrics& metrics, std::u16string_view text);
  void Shape(const TextMetrics& metrics, std::u16string_view text);
  void FindDictionaryBreaks(std::u16string_view text);
  void PlaceVisually(std::span<const int64_t> extraAfter);
  // x of the boundary before `index` inside run `r` (visual lines).
  int64_t XInRun(const TextRun& r, size_t index) const;

  bool m_rightToLeft = false;
  bool m_keepGlyphs = false;  // a paragraph for breaking keeps only the room of its units
  std::vector<TextRun> m_runs;
  std::vector<TextGlyph> m_glyphs;
  std::vector<int64_t> m_unitAdvance;
  std::vector<int64_t> m_extra;
  std::vector<int64_t> m_prefix;  // visual lines: room of units [0, i), extra room included
  std::vector<int16_t> m_runScripts;
  std::vector<const FontFace*> m_runFaces;
  std::vector<uint8_t> m_clusterStart;
  std::vector<uint8_t> m_dictionaryBreaks;
  int64_t m_width = 0;
};

// True when a paragraph's first strong character is right to left (UAX #9, P2 and P3).
bool ParagraphIsRightToLeft(std::u16string_view text);

}  // namespace folivra
