#pragma once
// What each UTF-16 code unit is to the line breakers and to the choice between the plain and the shaped path.
// One table of 65536 bytes, made once from ICU's character properties, read by every layout.

#include <cstdint>

namespace folivra {

// Low two bits: the unit's class for the classic breaker.
inline constexpr uint8_t kUnitSingle = 0;   // a unit of its own: a line may break before and after it
inline constexpr uint8_t kUnitWord = 1;     // part of a word: letters, digits and marks of every script but the
                                            // East Asian ones that break anywhere; ASCII brackets, underscore
inline constexpr uint8_t kUnitLineEnd = 2;  // the text's terminator, CR, LF
inline constexpr uint8_t kUnitExtend = 3;   // belongs to the unit before it: marks, joiners, selectors, the low
                                            // half of a surrogate pair; never starts a line
inline constexpr uint8_t kUnitClassMask = 3;
// The unit is drawn right only by shaping: a mark, a format character, a surrogate, a right-to-left character,
// a character of a script whose letters change with their neighbours, or one without dictionary-free breaks.
inline constexpr uint8_t kUnitShaped = 4;
// Lines break inside runs of such units only where a dictionary says (Thai, Lao, Khmer, Myanmar).
inline constexpr uint8_t kUnitDictionary = 8;

// Set for line ends and for units with kUnitShaped: a scan for either tests one bit.
inline constexpr uint8_t kUnitScanStop = 16;

// The table, indexed by code unit.
const uint8_t* UnitClassTable();

inline uint8_t UnitClassOf(char16_t c) { return UnitClassTable()[c] & kUnitClassMask; }
inline bool NeedsShaping(char16_t c) { return (UnitClassTable()[c] & kUnitShaped) != 0; }

// Scripts drawn right one glyph per character, the way pages have always been drawn (ICU's script codes).
bool IsPlainScript(int script);

// True for a character that shows ink: not a blank, a control or a format character. One that no face has is
// drawn as a missing-glyph box.
bool IsVisibleCharacter(char32_t c);

}  // namespace folivra
