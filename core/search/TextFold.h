#pragma once
// Folding of UTF-16 code units for search: each unit maps to one unit, so a folded text keeps its offsets.
// Case folding covers Latin (Basic Latin to Latin Extended Additional), Greek (with its polytonic capitals) and
// Cyrillic; width folding maps full-width ASCII forms to ASCII, the ideographic space to a blank and half-width
// CJK punctuation and katakana to their full-width forms. Units outside these (surrogates included) are kept.

#include <cstdint>

namespace folivra {

enum FoldFlags : uint32_t {
  kFoldNone = 0,
  kFoldCase = 1,   // "A" finds "a", "Σ" finds "ς"
  kFoldWidth = 2,  // "Ａ" finds "A", "ｶ" finds "カ"
};

// The table of one combination of flags: 65536 units, made once and shared by every thread.
const char16_t* FoldTable(uint32_t flags);

inline char16_t FoldUnit(char16_t c, uint32_t flags) { return FoldTable(flags)[c]; }

}  // namespace folivra
