/*
 * Sorts characters for line breaking and for the choice between plain and shaped drawing. The
 * first call of UnitClassTable runs ClassOf over the 65536 code units and keeps the resulting
 * bytes; later calls hand out the same array. ClassOf asks IsPlainScript about a unit's script,
 * then lets direction, line-break class and category override that answer. IsVisibleCharacter
 * stands apart from the table and takes whole code points.
 */
#include "text/UnitClass.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <array>
#include <memory>

namespace folivra {
namespace {}  // namespace

// Common holds the punctuation and symbols that scripts share, so they count as plain; a script
// not listed, inherited or unknown, does not.
bool IsPlainScript(int script) {
  switch (static_cast<UScriptCode>(script)) {
    case USCRIPT_COMMON:
    case USCRIPT_LATIN:
    case USCRIPT_GREEK:
    case USCRIPT_CYRILLIC:
    case USCRIPT_ARMENIAN:
    case USCRIPT_GEORGIAN:
    case USCRIPT_HAN:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_KATAKANA_OR_HIRAGANA:
    case USCRIPT_BOPOMOFO:
    case USCRIPT_HANGUL:
    case USCRIPT_YI:
    case USCRIPT_ETHIOPIC:
    case USCRIPT_CHEROKEE:
    case USCRIPT_CANADIAN_ABORIGINAL:
      return true;
    default:
      return false;
  }
}

namespace {

// The order of the tests matters: an earlier return hides the later ones.
uint8_t ClassOf(char32_t c) {
  if (c == 0 || c == u'\r' || c == u'\n') return kUnitLineEnd;
  if (c < 128) {
    const bool word = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '(' ||
                      c == ')' || c == '[' || c == ']' || c == '{' || c == '}' || c == '_';
    return word ? kUnitWord : kUnitSingle;
  }
  // One half does not tell the character, so both go to shaping. With the high half Single and the
  // low half Extend, a line may break before the pair D83D DE00 but not inside it.
  if (c >= 0xD800 && c <= 0xDBFF) return kUnitSingle | kUnitShaped;
  if (c >= 0xDC00 && c <= 0xDFFF) return kUnitExtend | kUnitShaped;

  const UChar32 u = static_cast<UChar32>(c);
  const int8_t category = u_charType(u);
  const auto lineBreak = static_cast<ULineBreak>(u_getIntPropertyValue(u, UCHAR_LINE_BREAK));
  const auto direction = static_cast<UCharDirection>(u_charDirection(u));
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(u, &status);

  uint8_t shaped = 0;
  if (!IsPlainScript(script) && script != USCRIPT_INHERITED) shaped = kUnitShaped;
  switch (direction) {
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
    case U_ARABIC_NUMBER:
    case U_LEFT_TO_RIGHT_EMBEDDING:
    case U_LEFT_TO_RIGHT_OVERRIDE:
    case U_RIGHT_TO_LEFT_EMBEDDING:
    case U_RIGHT_TO_LEFT_OVERRIDE:
    case U_POP_DIRECTIONAL_FORMAT:
    case U_LEFT_TO_RIGHT_ISOLATE:
    case U_RIGHT_TO_LEFT_ISOLATE:
    case U_FIRST_STRONG_ISOLATE:
    case U_POP_DIRECTIONAL_ISOLATE:
      shaped = kUnitShaped;
      break;
    default:
      break;
  }
  // Conjoining jamo make their syllables only when shaped.
  if (lineBreak == U_LB_JL || lineBreak == U_LB_JV || lineBreak == U_LB_JT) shaped = kUnitShaped;
  // Unassigned code points are shaped (no face has them: a box); private use keeps the plain path, as a private
  // font draws them one by one.
  if (category == U_UNASSIGNED) shaped = kUnitShaped;
  // Must come after the script test: ICU gives private use the script Unknown, which is not plain
  // and has set the flag.
  if (category == U_PRIVATE_USE_CHAR) shaped = 0;

  switch (category) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_COMBINING_SPACING_MARK:
      return kUnitExtend | kUnitShaped;
    case U_FORMAT_CHAR:
      // A zero-width space is where a line may break; every other format character steers its neighbours.
      return (c == 0x200B ? kUnitSingle : kUnitExtend) | kUnitShaped;
    default:
      break;
  }
  if (c >= 0xFE00 && c <= 0xFE0F) return kUnitExtend | kUnitShaped;  // variation selectors
  // The Thai letter U+0E01 gets 1 | 4 | 8 = 13; Thai marks have already returned as Extend.
  if (lineBreak == U_LB_COMPLEX_CONTEXT) return kUnitWord | kUnitShaped | kUnitDictionary;
  const bool letterOrDigit = category == U_UPPERCASE_LETTER || category == U_LOWERCASE_LETTER ||
                             category == U_TITLECASE_LETTER || category == U_MODIFIER_LETTER ||
                             category == U_OTHER_LETTER || category == U_DECIMAL_DIGIT_NUMBER ||
                             category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
  // East Asian characters break anywhere, as they always have.
  const bool breaksAnywhere = lineBreak == U_LB_IDEOGRAPHIC || lineBreak == U_LB_H2 || lineBreak == U_LB_H3 ||
                              lineBreak == U_LB_CONDITIONAL_JAPANESE_STARTER;
  // U+00E9 becomes Word; the Han letter U+4E00 has the ideographic line-break class and stays
  // Single.
  if (letterOrDigit && !breaksAnywhere) return kUnitWord | shaped;
  return kUnitSingle | shaped;
}

}  // namespace

bool IsVisibleCharacter(char32_t c) {
  if (c < 0x21 || (c >= 0x7F && c <= 0xA0) || (c >= 0xD800 && c <= 0xDFFF)) return false;
  const UChar32 u = static_cast<UChar32>(c);
  const int8_t category = u_charType(u);
  // Variation selectors are marks by category, so their two ranges are named; other marks and
  // unassigned code points count as visible.
  return category != U_CONTROL_CHAR && category != U_FORMAT_CHAR && !u_isUWhiteSpace(u) &&
         !(c >= 0xFE00 && c <= 0xFE0F) && !(c >= 0xE0100 && c <= 0xE01EF);
}

const uint8_t* UnitClassTable() {
  static const std::unique_ptr<std::array<uint8_t, 65536>> table = [] {
    auto t = std::make_unique<std::array<uint8_t, 65536>>();
    // The counter is wider than 16 bits because a char16_t would wrap to 0 and the loop would
    // never end.
    for (char32_t c = 0; c < 65536; ++c) {
      uint8_t v = ClassOf(c);
      // Added here, the bit covers every return path of ClassOf: LF becomes 2 | 16 = 18.
      if ((v & kUnitClassMask) == kUnitLineEnd || (v & kUnitShaped) != 0) v |= kUnitScanStop;
      (*t)[c] = v;
    }
    return t;
  }();
  return table->data();
}

}  // namespace folivra
