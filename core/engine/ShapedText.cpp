/*
 * Turns a stretch of UTF-16 text into runs, per-unit advances and, for lines to be drawn,
 * positioned glyphs. Itemise cuts the text into runs of one level, script and face, Shape measures
 * them, and PlaceVisually puts them in left-to-right screen order and builds the prefix sums. The
 * caret, hit-test and selection queries read those sums and the runs' edges, so they give real
 * answers only for text made with `visual`. Runs tile the text without gaps, and a cluster's room
 * sits on its first unit, which is what lets widths be summed and carets be placed by unit index.
 */
#include "engine/ShapedText.h"

#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/TextMetrics.h"
#include "fonts/FontFace.h"
#include "text/CodeUnits.h"
#include "text/Shaper.h"
#include "text/UnitClass.h"

namespace folivra {
namespace {

// Closes the ICU object on each way out of Levels, the failure returns included.
struct BidiDeleter {
  void operator()(UBiDi* b) const { ubidi_close(b); }
};

// Embedding levels of every unit; all 0 for left-to-right text without any right-to-left character.
std::vector<uint8_t> Levels(std::u16string_view text, bool rightToLeft) {
  // The paragraph's base level for each unit. This is also the answer whenever ICU fails below, so
  // a failure costs the reordering, not the text.
  std::vector<uint8_t> levels(text.size(), rightToLeft ? 1 : 0);
  bool needed = rightToLeft;
  for (size_t i = 0; i < text.size() && !needed; ++i) {
    const auto d = u_charDirection(text[i]);
    // The scan looks at single units, and a high surrogate alone cannot tell its character's
    // direction, so it asks for the full algorithm too.
    needed = d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC || d == U_ARABIC_NUMBER ||
             (d >= U_LEFT_TO_RIGHT_EMBEDDING && d <= U_POP_DIRECTIONAL_FORMAT) ||
             (d >= U_LEFT_TO_RIGHT_ISOLATE && d <= U_POP_DIRECTIONAL_ISOLATE) || IsHighSurrogate(text[i]);
  }
  if (!needed || text.empty()) return levels;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UBiDi, BidiDeleter> bidi(ubidi_openSized(static_cast<int32_t>(text.size()), 0, &status));
  if (U_FAILURE(status)) return levels;
  ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                rightToLeft ? 1 : 0, nullptr, &status);
  if (U_FAILURE(status)) return levels;
  const UBiDiLevel* got = ubidi_getLevels(bidi.get(), &status);
  if (U_FAILURE(status) || !got) return levels;
  // ICU gives one level per UTF-16 unit, in memory that belongs to `bidi`, so the levels are
  // copied before it closes.
  std::copy(got, got + text.size(), levels.begin());
  return levels;
}

// True for an emoji shown as a picture: one that is by default, or asks to be (U+FE0F), or takes a modifier or a
// joiner after it (UTS #51).
// ICU's script of a code point, from a table for the BMP: layout asks for every character of a book.
UScriptCode ScriptOf(char32_t c) {
  // Built once, on the first call. The value 255 marks a script that failed or does not fit a
  // byte; those characters, and the ones above U+FFFF, ask ICU each time.
  static const std::unique_ptr<uint8_t[]> table = [] {
    auto t = std::make_unique<uint8_t[]>(65536);
    for (UChar32 u = 0; u < 65536; ++u) {
      UErrorCode status = U_ZERO_ERROR;
      const UScriptCode s = uscript_getScript(u, &status);
      t[static_cast<size_t>(u)] = U_SUCCESS(status) && s >= 0 && s < 255 ? static_cast<uint8_t>(s) : 255;
    }
    return t;
  }();
  if (c < 0x10000 && table[c] != 255) return static_cast<UScriptCode>(table[c]);
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode s = uscript_getScript(static_cast<UChar32>(c), &status);
  return U_SUCCESS(status) ? s : USCRIPT_COMMON;
}

// Decides from the character and the one after it. U+2764 alone gives false, but followed by
// U+FE0F gives true; U+1F600 gives true unless U+FE0E follows.
bool WantsColour(std::u16string_view text, size_t i, const CodePointAt& at) {
  // Every emoji is one of these; the property lookups below are for them only.
  if (!(at.c == 0xA9 || at.c == 0xAE || (at.c >= 0x2000 && at.c < 0x3300) || at.c >= 0x1F000)) return false;
  const UChar32 c = static_cast<UChar32>(at.c);
  if (!u_hasBinaryProperty(c, UCHAR_EXTENDED_PICTOGRAPHIC) && !u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION) &&
      !u_hasBinaryProperty(c, UCHAR_REGIONAL_INDICATOR)) {
    return false;
  }
  if (u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION))
    return i + at.length >= text.size() || text[i + at.length] != 0xFE0E;
  // A character shown as text by default needs a following character to ask for the picture, so
  // the last one in the text never gets it.
  if (i + at.length >= text.size()) return false;
  const CodePointAt next = DecodeAt(text, i + at.length);
  return next.c == 0xFE0F || next.c == 0x200D ||
         u_hasBinaryProperty(static_cast<UChar32>(next.c), UCHAR_EMOJI_MODIFIER);
}

}  // namespace

// Walks whole code points, so that right-to-left letters outside the BMP count. Digits, blanks and
// punctuation are passed over: "12 " followed by a Hebrew letter gives true. Text with no strong
// character, or none at all, gives false.
bool ParagraphIsRightToLeft(std::u16string_view text) {
  for (size_t i = 0; i < text.size();) {
    const CodePointAt at = DecodeAt(text, i);
    i += at.length;
    switch (u_charDirection(static_cast<UChar32>(at.c))) {
      case U_LEFT_TO_RIGHT:
        return false;
      case U_RIGHT_TO_LEFT:
      case U_RIGHT_TO_LEFT_ARABIC:
        return true;
      default:
        break;
    }
  }
  return false;
}

std::shared_ptr<const ShapedText> ShapedText::Make(const TextMetrics& metrics, std::u16string_view text,
                                                   bool rightToLeft, bool visual, std::span<const int64_t> extraAfter) {
  auto shaped = std::make_shared<ShapedText>();
  // Both flags must be set before the steps below: Itemise passes the direction to Levels, and
  // Shape keeps glyphs only when `m_keepGlyphs` is set. The steps build on each other in this
  // order.
  shaped->m_rightToLeft = rightToLeft;
  shaped->m_keepGlyphs = visual;
  shaped->Itemise(metrics, text);
  shaped->Shape(metrics, text);
  shaped->FindDictionaryBreaks(text);
  if (visual) shaped->PlaceVisually(extraAfter);
  return shaped;
}

void ShapedText::Itemise(const TextMetrics& metrics, std::u16string_view text) {
  const size_t n = text.size();
  // Every unit starts as a cluster start; marks, modifiers and the second halves of surrogate
  // pairs are cleared below, and Shape may clear more.
  m_clusterStart.assign(n, 1);
  const std::vector<uint8_t> levels = Levels(text, m_rightToLeft);
  // Runs of one level, script and face, found in one pass: common and inherited characters take the script
  // before them (at the start, the first one after), marks and joiners the face and run of their base.
  int16_t script = -1;
  const FontFace* face = nullptr;
  for (size_t i = 0; i < n;) {
    const CodePointAt at = DecodeAt(text, i);
    const UScriptCode s = ScriptOf(at.c);
    const bool common = s == USCRIPT_COMMON || s == USCRIPT_INHERITED;
    // The test for i > 0 sends a mark at the very start down the other branch, so the first
    // character always opens a run and `m_runs.back()` exists from then on.
    const bool extend = i > 0 && UnitClassOf(text[i]) == kUnitExtend;
    // An emoji modifier belongs to the emoji before it.
    const bool modifier = i > 0 && IsSkinTone(at.c);
    if (extend || modifier) {
      m_clusterStart[i] = 0;
    } else {
      // The colour face is tried first, then the face found for the character, and last the
      // theme's own, which then stands in for a character no face has.
      const FontFace* found = WantsColour(text, i, at) ? metrics.ColourFaceFor(at.c) : nullptr;
      if (!found) found = metrics.FaceFor(at.c);
      const FontFace* next = found ? found : metrics.Face();
      // A run still without a script (-1) is not split by the first real one but adopts it further
      // down. With one face and level, "(a" is a single Latin run, and a Cyrillic letter after it
      // opens a second.
      const bool split =
          m_runs.empty() || levels[i] != m_runs.back().level || next != face || (!common && script >= 0 && s != script);
      face = next;
      if (split) {
        if (!m_runs.empty()) m_runs.back().end = static_cast<uint32_t>(i);
        TextRun run;
        run.start = static_cast<uint32_t>(i);
        run.level = levels[i];
        m_runs.push_back(run);
        // The script and face lists grow with `m_runs`, so that one index serves all three in
        // Shape. A common character that opens a run because of its face or level starts again at
        // -1.
        m_runScripts.push_back(common ? -1 : static_cast<int16_t>(s));
        m_runFaces.push_back(face);
        script = m_runScripts.back();
      }
    }
    if (!common && script < 0) script = m_runScripts.back() = static_cast<int16_t>(s);
    for (size_t k = 1; k < at.length; ++k) m_clusterStart[i + k] = 0;
    i += at.length;
  }
  if (!m_runs.empty()) m_runs.back().end = static_cast<uint32_t>(n);
  for (int16_t& s : m_runScripts) {
    if (s < 0) s = USCRIPT_COMMON;
  }
}

void ShapedText::Shape(const TextMetrics& metrics, std::u16string_view text) {
  const size_t n = text.size();
  m_unitAdvance.assign(n, 0);
  const int64_t em = metrics.EmWidth();
  const int64_t height = int64_t{metrics.AppliedTheme().m_fontSize} * kOne;
  const uint8_t* table = UnitClassTable();
  for (size_t r = 0; r < m_runs.size(); ++r) {
    TextRun& run = m_runs[r];
    run.firstGlyph = static_cast<uint32_t>(m_glyphs.size());
    const auto script = static_cast<UScriptCode>(m_runScripts[r]);
    const FontFace* face = m_runFaces[r];
    bool plain = IsPlainScript(script) && face == metrics.Face();
    // One unit that needs shaping sends its whole run to HarfBuzz, since its neighbours may change
    // form with it.
    for (size_t i = run.start; plain && i < run.end; ++i) plain = (table[text[i]] & kUnitShaped) == 0;
    if (plain || !face || !face->HasFace()) {
      // The theme's own advances and glyphs, as on any page of Latin or CJK text; brackets in a right-to-left
      // run show mirrored, as HarfBuzz mirrors them in shaped runs.
      for (size_t i = run.start; i < run.end; ++i) {
        const char16_t unit = run.RightToLeft() ? static_cast<char16_t>(u_charMirror(text[i])) : text[i];
        m_unitAdvance[i] = metrics.Advance(unit);
        if (!m_keepGlyphs) continue;
        TextGlyph g;
        g.unit = unit;
        g.cluster = static_cast<uint32_t>(i);
        g.advance = m_unitAdvance[i];
        m_glyphs.push_back(g);
      }
      // The loop added glyphs in reading order, while PlaceVisually walks a run from left to
      // right. When no glyphs are kept the range is empty and nothing moves.
      if (run.RightToLeft()) std::reverse(m_glyphs.begin() + run.firstGlyph, m_glyphs.end());
      run.glyphCount = static_cast<uint32_t>(m_glyphs.size() - run.firstGlyph);
      continue;
    }
    ShapeRequest request;
    request.face = face;
    request.script = HarfBuzzScriptOf(script);
    request.rightToLeft = run.RightToLeft();
    request.plainFeatures = IsPlainScript(script);
    // Font units become fixed-point pixels through the em: an advance of 600 at 1000 units per em
    // and an em of 20 pixels gives 12 pixels. Multiplying in 64 bits before dividing keeps the
    // fraction.
    const int64_t upem = face->UnitsPerEm();
    ShapeRun(request, text.substr(run.start, run.end - run.start), [&](std::span<const ShapedGlyph> word, uint32_t at) {
      for (const ShapedGlyph& s : word) {
        // `s.cluster` counts from the word and `at` from the run: a run starting at 10, a word at
        // 4 and a cluster at 2 give unit 16. The cap keeps the index inside the text.
        const uint32_t cluster = std::min<uint32_t>(run.start + at + s.cluster, static_cast<uint32_t>(n - 1));
        const int64_t advance = int64_t{s.xAdvance} * em / upem;
        // Several glyphs of one cluster add up on its first unit; the cluster's other units keep
        // the 0 they were given at the start.
        m_unitAdvance[cluster] += advance;
        bool missing = false;
        // Glyph 0 is the font's missing glyph. It is noted before the check on kept glyphs, so
        // that measuring a paragraph reports it as well.
        if (s.glyph == 0) {
          const CodePointAt c = DecodeAt(text, cluster);
          // Format characters are hidden, never boxes.
          if (u_charType(static_cast<UChar32>(c.c)) != U_FORMAT_CHAR) {
            missing = true;
            metrics.NoteMissing(c.c);
          }
        }
        // A paragraph measured for breaking needs only the room; a line keeps its glyphs.
        if (!m_keepGlyphs) continue;
        TextGlyph g;
        g.face = face;
        g.glyph = s.glyph;
        g.cluster = cluster;
        g.advance = advance;
        g.missing = missing;
        g.xOffset = int64_t{s.xOffset} * em / upem;
        g.yOffset = int64_t{s.yOffset} * height / upem;
        m_glyphs.push_back(g);
      }
    });
    run.glyphCount = static_cast<uint32_t>(m_glyphs.size() - run.firstGlyph);
  }
  // A cluster HarfBuzz made of several characters keeps its room on its first unit: no caret inside it. That
  // holds for characters that may start a cluster of their own too (the emoji after a joiner, the second half
  // of a flag).
  if (m_keepGlyphs) {
    std::vector<uint8_t> hasGlyph(n, 0);
    for (const TextGlyph& g : m_glyphs) hasGlyph[g.cluster] = 1;
    for (const TextRun& run : m_runs) {
      for (size_t i = run.start + 1; i < run.end; ++i) {
        // Both tests are needed: a character drawn with zero width still has a glyph and keeps its
        // caret stop. If units 5 and 6 form one ligature on cluster 5, unit 6 has neither glyph
        // nor room and loses its start.
        if (!hasGlyph[i] && m_unitAdvance[i] == 0) m_clusterStart[i] = 0;
      }
    }
  }
  m_width = 0;
  for (const int64_t a : m_unitAdvance) m_width += a;
}

void ShapedText::FindDictionaryBreaks(std::u16string_view text) {
  const uint8_t* table = UnitClassTable();
  const bool any = std::any_of(text.begin(), text.end(), [&](char16_t c) { return (table[c] & kUnitDictionary) != 0; });
  if (!any) return;
  // Stays all zero if ICU cannot open the iterator. Otherwise it marks each inner line boundary
  // ICU reports, those between words of other scripts included; the two ends of the text are left
  // out.
  m_dictionaryBreaks.assign(text.size() + 1, 0);
  UErrorCode status = U_ZERO_ERROR;
  UBreakIterator* it =
      ubrk_open(UBRK_LINE, "", reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status)) return;
  for (int32_t b = ubrk_first(it); b != UBRK_DONE; b = ubrk_next(it)) {
    if (b > 0 && static_cast<size_t>(b) < text.size()) m_dictionaryBreaks[static_cast<size_t>(b)] = 1;
  }
  ubrk_close(it);
}

void ShapedText::PlaceVisually(std::span<const int64_t> extraAfter) {
  const size_t n = m_unitAdvance.size();
  m_extra.assign(n, 0);
  // A span of any other length, the empty default included, leaves the extra room at zero.
  if (extraAfter.size() == n) std::copy(extraAfter.begin(), extraAfter.end(), m_extra.begin());
  // Extra room per cluster, on its first unit.
  std::vector<int64_t> clusterExtra(n, 0);
  for (size_t i = 0, start = 0; i < n; ++i) {
    if (m_clusterStart[i]) start = i;
    // Room inside a cluster moves to its first unit, because its glyphs must stay together: extras
    // of 10 and 5 on units 3 and 4 of one cluster become 15 on unit 3.
    clusterExtra[start] += m_extra[i];
  }
  m_prefix.assign(n + 1, 0);
  for (size_t i = 0; i < n; ++i) m_prefix[i + 1] = m_prefix[i] + m_unitAdvance[i] + m_extra[i];

  std::vector<UBiDiLevel> levels(m_runs.size());
  for (size_t r = 0; r < m_runs.size(); ++r) levels[r] = m_runs[r].level;
  std::vector<int32_t> order(m_runs.size());
  // `order` lists logical run indices from left to right: levels 0, 1, 1, 0 give 0, 2, 1, 3.
  if (!m_runs.empty()) ubidi_reorderVisual(levels.data(), static_cast<int32_t>(levels.size()), order.data());
  std::vector<TextRun> runs;
  std::vector<TextGlyph> glyphs;
  glyphs.reserve(m_glyphs.size());
  int64_t x = 0;
  for (const int32_t index : order) {
    // Works on copies, since `order` and `firstGlyph` refer to the old lists until the loop is
    // done.
    TextRun run = m_runs[static_cast<size_t>(index)];
    const uint32_t first = static_cast<uint32_t>(glyphs.size());
    run.x0 = x;
    const bool rtl = run.RightToLeft();
    for (uint32_t k = 0; k < run.glyphCount; ++k) {
      TextGlyph g = m_glyphs[run.firstGlyph + k];
      // Neighbouring glyphs are compared so that a cluster of several glyphs gets its extra room
      // once.
      const bool firstOfCluster = k == 0 || m_glyphs[run.firstGlyph + k - 1].cluster != g.cluster;
      const bool lastOfCluster = k + 1 == run.glyphCount || m_glyphs[run.firstGlyph + k + 1].cluster != g.cluster;
      // Room after a unit in reading order: to its right in a left-to-right run, to its left otherwise.
      if (rtl && firstOfCluster) x += clusterExtra[g.cluster];
      // The offset shifts only where this glyph is drawn; the pen moves on by the advance alone.
      g.x = x + g.xOffset;
      x += g.advance;
      if (!rtl && lastOfCluster) x += clusterExtra[g.cluster];
      glyphs.push_back(g);
    }
    // Units whose glyphs HarfBuzz dropped still take their room.
    const int64_t want = m_prefix[run.end] - m_prefix[run.start];
    // Taking the edge from the prefix sums keeps x1 - x0 equal to what XInRun measures, so carets
    // and run edges agree.
    x = run.x0 + want;
    run.x1 = x;
    run.firstGlyph = first;
    runs.push_back(run);
  }
  // From here `m_runs` is in visual order while `m_runScripts` and `m_runFaces` stay in logical
  // order, so an index no longer matches across them.
  m_runs = std::move(runs);
  m_glyphs = std::move(glyphs);
  m_width = x;
}

// `index` may equal the run's end. In a run from 100 to 160 with units 20 wide, the boundary after
// the first unit is at 120 left to right and at 140 right to left.
int64_t ShapedText::XInRun(const TextRun& r, size_t index) const {
  const int64_t s = m_prefix[index] - m_prefix[r.start];
  return r.RightToLeft() ? r.x1 - s : r.x0 + s;
}

int64_t ShapedText::CaretX(size_t index) const {
  if (m_runs.empty() || m_prefix.empty()) return 0;
  const size_t n = m_unitAdvance.size();
  if (index >= n) {
    // The run holding the last unit need not be the rightmost, so it is looked up by its end.
    for (const TextRun& r : m_runs) {
      if (r.end == n) return XInRun(r, n);
    }
    return m_width;
  }
  for (const TextRun& r : m_runs) {
    // Where two runs meet, the half-open range picks the run that `index` begins, so the caret
    // stands at that unit's leading edge.
    if (index >= r.start && index < r.end) return XInRun(r, index);
  }
  return 0;
}

size_t ShapedText::IndexAtX(int64_t x) const {
  if (m_runs.empty() || m_prefix.empty()) return 0;
  const TextRun* run = &m_runs.front();
  for (const TextRun& r : m_runs) {
    // Runs are in screen order, so the last one starting at or before x wins. An x left of the
    // text keeps the first run, and one beyond the right edge takes the last.
    if (x >= r.x0) run = &r;
  }
  size_t best = run->start;
  int64_t bestDistance = INT64_MAX;
  for (size_t i = run->start; i <= run->end; ++i) {
    // The run's end is a candidate too, and testing `i < run->end` first keeps the lookup in
    // bounds when the run ends the text.
    if (i < run->end && !m_clusterStart[i]) continue;
    const int64_t d = std::abs(XInRun(*run, i) - x);
    // On a tie the lower index stays: with boundaries at 0 and 20, an x of 10 gives the one read
    // first, whichever side it is on.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

std::vector<std::pair<int64_t, int64_t>> ShapedText::Pieces(size_t from, size_t to) const {
  std::vector<std::pair<int64_t, int64_t>> pieces;
  if (m_prefix.empty()) return pieces;
  for (const TextRun& r : m_runs) {
    // Clips the asked range to the run; a run outside it, or an empty range, adds nothing.
    const size_t a = std::max<size_t>(from, r.start);
    const size_t b = std::min<size_t>(to, r.end);
    if (a >= b) continue;
    int64_t x0 = XInRun(r, a);
    int64_t x1 = XInRun(r, b);
    // In a right-to-left run the earlier unit lies further right, so the edges come out swapped.
    if (x0 > x1) std::swap(x0, x1);
    // Pieces that touch are joined: 0 to 40 and 40 to 70 become 0 to 70. Checking only the last
    // piece is enough because the runs come from left to right.
    if (!pieces.empty() && pieces.back().second == x0) {
      pieces.back().second = x1;
    } else {
      pieces.emplace_back(x0, x1);
    }
  }
  return pieces;
}

}  // namespace folivra
