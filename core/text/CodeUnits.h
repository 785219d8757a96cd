#pragma once
// UTF-16 code units and the code points they make.

#include <cstddef>
#include <string_view>

namespace folivra {

inline constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// An emoji's skin tone (U+1F3FB to U+1F3FF): it belongs to the emoji before it.
inline constexpr bool IsSkinTone(char32_t c) { return c >= 0x1F3FB && c <= 0x1F3FF; }
// The same for the units at p (p[1] is read only after a high surrogate of that block).
inline constexpr bool IsSkinToneAt(const char16_t* p) { return p[0] == 0xD83C && p[1] >= 0xDFFB && p[1] <= 0xDFFF; }

// The code point at text[i] and its length in units: a lone surrogate stands for itself, one unit long.
struct CodePointAt {
  char32_t c = 0;
  size_t length = 1;
};
inline CodePointAt DecodeAt(std::u16string_view text, size_t i) {
  const char16_t u = text[i];
  if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
    return {0x10000 + ((char32_t{u} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00), 2};
  }
  return {u, 1};
}

}  // namespace folivra
