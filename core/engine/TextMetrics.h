#pragma once
// The measures of a theme's text: its copy of the theme (kept to sane ranges), em width, line height, ascent,
// leading, the advance of every UTF-16 code unit and where a line's drawn part starts. Built once per theme and
// then only read; share it with std::shared_ptr<const TextMetrics>. Every member may be called from any number
// of threads: advances not known when the theme was applied are measured on first use into an atomic memo.
// Units: 20-fraction-bit fixed point pixels (FixedPoint.h) unless marked "pixels".

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/LineStart.h"
#include "fonts/FontStyle.h"
#include "graphics/FixedPoint.h"
#include "themes/Theme.h"

namespace folivra {

class FontFace;

class TextMetrics {
 public:
  // The theme is copied; its lengths are kept to ranges where nothing overflows: page sizes, gap and margins 0
  // to 2^28 pixels, font size and tab width 0 to 65536, horizontal scale and line spacing 0 to 64, ruled-line
  // width 0 to 2^28 pixels. A theme without a face or with size 0 gives zero metrics (everything has width 0),
  // never a division by zero.
  // `typographic`: lines break at word boundaries with the punctuation rules and are justified (Typography.h);
  // off, lines break as the theme's layout always has.
  explicit TextMetrics(const Theme& theme, bool typographic = false);
  static std::shared_ptr<const TextMetrics> Make(const Theme& theme, bool typographic = false) {
    return std::make_shared<TextMetrics>(theme, typographic);
  }
  TextMetrics(const TextMetrics&) = delete;
  TextMetrics& operator=(const TextMetrics&) = delete;

  // The applied copy of the theme.
  const Theme& AppliedTheme() const { return m_theme; }
  const FontFace* Face() const { return m_theme.m_face; }
  bool Typographic() const { return m_typographic; }
  FontStyle Style() const { return m_style; }

  // The advance of one code unit: code units below 128 from the table made with the theme, the ideograph
  // ranges one em, every other code unit measured with the face on first use.
  int64_t Advance(char16_t c) const {
    const int64_t known = m_unitAdvance[c].load(std::memory_order_relaxed);
    return known != kUnmeasured ? known : MeasureOther(c);
  }
  // The advance of a code unit below 128; entry 9 is the tab width.
  int64_t AsciiAdvance(char16_t c) const { return m_advance[c & 127]; }

  int64_t EmWidth() const { return m_emWidth; }            // font size x horizontal scale: a full-width character
  int64_t LineHeight() const { return m_lineHeight; }      // the face's line box at the font size
  int64_t Ascent() const { return m_ascent; }              // top of a line box to its baseline
  int64_t ExtraLeading() const { return m_extraLeading; }  // added to the font size between two lines' tops
  // Pixels from the top of one page to the top of the next.
  int32_t PageStride() const { return m_theme.m_pageGap + m_theme.m_pageHeight; }
  // Skipped blanks and indent of a line's start, as layout, rendering and hit testing all take them.
  LineStartRule StartRule() const;

  // The face that draws a code point: the theme's when it has it, else the installed face that has it; null
  // when none has it (the theme's missing-glyph box stands for it, and it is noted as missing).
  const FontFace* FaceFor(char32_t c) const;
  // The colour emoji face when it has the code point, else null.
  const FontFace* ColourFaceFor(char32_t c) const;
  // Characters no installed face has, each once, in code point order; at most kMaxNotedMissing of them.
  static constexpr size_t kMaxNotedMissing = 64;
  std::vector<char32_t> MissingCharacters() const;
  void NoteMissing(char32_t c) const;

 private:
  static constexpr int64_t kUnmeasured = INT64_MIN;
  static const FontFace* NotLookedUp();
  int64_t MeasureOther(char16_t c) const;

  Theme m_theme;
  bool m_typographic = false;
  FontStyle m_style;
  int64_t m_emWidth = 0;
  int64_t m_lineHeight = 0;
  int64_t m_ascent = 0;
  int64_t m_extraLeading = 0;
  int64_t m_advance[128] = {};
  // The advance of every code unit: the table above and the ideograph ranges filled in at theme time, the rest
  // measured once on first use (a glyph load per occurrence would dominate the layout of text with non-ASCII
  // punctuation).
  std::unique_ptr<std::atomic<int64_t>[]> m_unitAdvance;
  // The face of every code unit, found on first use (kNotLookedUp until then).
  std::unique_ptr<std::atomic<const FontFace*>[]> m_unitFace;
  mutable std::mutex m_missingMutex;
  mutable std::vector<char32_t> m_missing;
};

}  // namespace folivra
