#include "engine/TextMetrics.h"

#include <algorithm>

#include "fonts/FontFace.h"
#include "text/UnitClass.h"

namespace folivra {
namespace {

inline bool IsIdeograph(char16_t c) { return (c >= 0x3400 && c <= 0x9FBB) || (c >= 0xF900 && c <= 0xFAD9); }

// The copy of a theme kept to ranges where no length can overflow, whatever a damaged settings value or a number
// typed into the editor holds. Far beyond anything drawable: pages up to the largest bitmap, fonts up to 65536
// pixels. Scale and spacing stay within what the editor takes: at 0 a paragraph made one line, or a book one
// page, whatever its size.
void KeepToSaneRanges(Theme& t) {
  constexpr int32_t kMaxPagePixels = int32_t{1} << 28;
  for (int32_t* v : {&t.m_pageWidth, &t.m_pageHeight, &t.m_pageGap, &t.m_marginLeft, &t.m_marginTop, &t.m_marginRight,
                     &t.m_marginBottom}) {
    *v = std::clamp(*v, 0, kMaxPagePixels);
  }
  t.m_fontSize = std::clamp(t.m_fontSize, 0, int32_t{1} << 16);
  t.m_tabWidth = std::clamp(t.m_tabWidth, 0, int32_t{1} << 16);
  t.m_horzScale = std::clamp<int64_t>(t.m_horzScale, kMinThemeScale, kMaxThemeScale);
  t.m_lineSpacing = std::clamp<int64_t>(t.m_lineSpacing, kMinThemeScale, kMaxThemeScale);
  t.m_lineWidth = std::clamp<int64_t>(t.m_lineWidth, 0, int64_t{kMaxPagePixels} * kOne);
}

}  // namespace

TextMetrics::TextMetrics(const Theme& theme, bool typographic)
    : m_theme(theme),
      m_typographic(typographic),
      m_unitAdvance(std::make_unique<std::atomic<int64_t>[]>(65536)),
      m_unitFace(std::make_unique<std::atomic<const FontFace*>[]>(65536)) {
  KeepToSaneRanges(m_theme);
  const Theme& t = m_theme;
  m_style = ThemeFontStyle(t);
  const FontFace* face = t.m_face;
  const int64_t size = t.m_fontSize;
  const int64_t unitsPerEm = face ? face->UnitsPerEm() : 0;
  const int64_t ascender = face ? face->Ascender() : 0;
  const int64_t descender = face ? face->Descender() : 0;

  m_lineHeight = unitsPerEm > 0 ? (ascender - descender) * (size * kOne) / unitsPerEm : 0;
  m_emWidth = FixedFromDouble(FixedToDouble(t.m_horzScale) * static_cast<double>(size));
  m_ascent = ascender != descender ? ascender * m_lineHeight / (ascender - descender) : 0;

  m_advance[0] = 0;
  for (size_t c = 0; c < 65536; ++c) m_unitFace[c].store(NotLookedUp(), std::memory_order_relaxed);
  for (char16_t c = 1; c < 128; ++c) {
    const uint16_t glyph = face && unitsPerEm > 0 ? face->GlyphForChar(c, m_style) : 0;
    // A letter the face lacks is drawn by another face, and takes the room that face gives it.
    const FontFace* other = glyph == 0 && face && c >= 32 && c != 127 ? face->FallbackFor(c) : nullptr;
    const uint16_t otherGlyph = other ? other->GlyphForChar(c, m_style) : 0;
    m_advance[c] = glyph != 0        ? m_emWidth * face->GlyphAdvance(glyph) / unitsPerEm
                   : otherGlyph != 0 ? m_emWidth * other->GlyphAdvance(otherGlyph) / other->UnitsPerEm()
                                     : 0;
  }
  m_advance[u'\t'] = int64_t{t.m_tabWidth} * m_emWidth / 2;

  m_extraLeading =
      FixedFromDouble(static_cast<double>(size) * FixedToDouble(t.m_lineSpacing) - static_cast<double>(size));
  // Lines are at least a pixel apart (a font size of 0 put them all in one place), so a page holds a bounded
  // number of them.
  m_extraLeading = std::max(m_extraLeading, kOne - size * kOne);

  for (size_t c = 0; c < 65536; ++c) {
    const int64_t known = c < 128 ? m_advance[c] : IsIdeograph(static_cast<char16_t>(c)) ? m_emWidth : kUnmeasured;
    m_unitAdvance[c].store(known, std::memory_order_relaxed);
  }
}

int64_t TextMetrics::MeasureOther(char16_t c) const {
  const FontFace* face = m_theme.m_face;
  const int64_t unitsPerEm = face ? face->UnitsPerEm() : 0;
  const uint16_t glyph = face && unitsPerEm > 0 ? face->GlyphForChar(c, m_style) : 0;
  int64_t advance;
  // A character the face lacks takes the room the face that draws it gives it.
  const FontFace* fallback = glyph == 0 && face ? face->FallbackFor(c) : nullptr;
  const uint16_t fallbackGlyph = fallback ? fallback->GlyphForChar(c, m_style) : 0;
  if (glyph != 0 && face->HasFace()) {
    advance = static_cast<int64_t>(static_cast<double>(face->GlyphAdvance(glyph)) * static_cast<double>(m_emWidth)) /
              unitsPerEm;
  } else if (fallbackGlyph != 0 && fallback->HasFace()) {
    advance = static_cast<int64_t>(static_cast<double>(fallback->GlyphAdvance(fallbackGlyph)) *
                                   static_cast<double>(m_emWidth)) /
              fallback->UnitsPerEm();
  } else {
    advance = c >= 0x3000 ? m_emWidth : m_emWidth / 2;
    // Drawn as the missing-glyph box, in the box's room, and named.
    if (face && IsVisibleCharacter(c)) {
      NoteMissing(c);
      if (face->HasFace() && face->GlyphAdvance(0) > 0) advance = m_emWidth * face->GlyphAdvance(0) / unitsPerEm;
    }
  }
  m_unitAdvance[c].store(advance, std::memory_order_relaxed);
  return advance;
}

const FontFace* TextMetrics::NotLookedUp() {
  static const FontFace* const kNotLookedUp = reinterpret_cast<const FontFace*>(&kNotLookedUp);
  return kNotLookedUp;
}

const FontFace* TextMetrics::FaceFor(char32_t c) const {
  const FontFace* face = m_theme.m_face;
  if (!face) return nullptr;
  if (c < 0x10000) {
    const FontFace* known = m_unitFace[c].load(std::memory_order_acquire);
    if (known != NotLookedUp()) return known;
  }
  const FontFace* found = face->GlyphForCodePoint(c) != 0 ? face : face->FallbackForCodePoint(c);
  if (c < 0x10000) m_unitFace[c].store(found, std::memory_order_release);
  return found;
}

const FontFace* TextMetrics::ColourFaceFor(char32_t c) const {
  const FontFace* colour = m_theme.m_face ? m_theme.m_face->ColourFallback() : nullptr;
  return colour && colour->GlyphForCodePoint(c) != 0 ? colour : nullptr;
}

void TextMetrics::NoteMissing(char32_t c) const {
  std::lock_guard lock(m_missingMutex);
  if (m_missing.size() >= kMaxNotedMissing || std::find(m_missing.begin(), m_missing.end(), c) != m_missing.end()) {
    return;
  }
  m_missing.push_back(c);
}

std::vector<char32_t> TextMetrics::MissingCharacters() const {
  std::lock_guard lock(m_missingMutex);
  // In code point order: threads laying out a book meet them in any order.
  std::vector<char32_t> sorted = m_missing;
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

LineStartRule TextMetrics::StartRule() const {
  LineStartRule rule;
  rule.paragraphBlanks = m_theme.m_paragraphBlanks == ParagraphIndent::TwoEm;
  rule.tabWidth = m_theme.m_tabWidth;
  rule.emWidth = m_emWidth;
  rule.textWidth = (int64_t{m_theme.m_pageWidth} - m_theme.m_marginRight - m_theme.m_marginLeft) * kOne;
  return rule;
}

}  // namespace folivra
