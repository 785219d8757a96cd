// Text decoding: every file the reader opens goes through here. Seeds: mixed-script text in the offered
// encodings, with and without marks.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "MixedText.h"
#include "engine/TextDocument.h"

namespace {

// Well-formed UTF-8 by the Unicode table (no overlong forms, no surrogates, nothing past U+10FFFF), written
// here apart from the decoder it checks.
bool WellFormedUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = [&](size_t k) { return i + k < s.size() ? int{static_cast<unsigned char>(s[i + k])} : 0; };
    const int c = b(0);
    const auto cont = [&](size_t k, int lo = 0x80, int hi = 0xBF) { return b(k) >= lo && b(k) <= hi; };
    if (c < 0x80) {
      i += 1;
    } else if (c >= 0xC2 && c <= 0xDF && cont(1)) {
      i += 2;
    } else if (c >= 0xE0 && c <= 0xEF && cont(1, c == 0xE0 ? 0xA0 : 0x80, c == 0xED ? 0x9F : 0xBF) && cont(2)) {
      i += 3;
    } else if (c >= 0xF0 && c <= 0xF4 && cont(1, c == 0xF0 ? 0x90 : 0x80, c == 0xF4 ? 0x8F : 0xBF) && cont(2) &&
               cont(3)) {
      i += 4;
    } else {
      return false;
    }
  }
  return true;
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00u);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      return {};  // a lone surrogate has no UTF-8
    }
    folivra::fuzz::AppendUtf8(out, c);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  folivra::fuzz::KeepCharsetsLoaded();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string text = folivra::DecodeTextFile(bytes);
  // The decoded text never holds a zero code unit or another control the layout cannot show: they became
  // U+FFFD (tab, line feed, carriage return and form feed stay).
  const auto control = [](char32_t c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f'; };
  for (const char16_t c : text) {
    if (control(c)) __builtin_trap();
  }
  // Well-formed UTF-8 without zeros and such controls is read as UTF-8, whatever its scripts, its mark dropped.
  std::string_view body = bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
  const bool plain =
      std::none_of(body.begin(), body.end(), [&](char b) { return control(static_cast<unsigned char>(b)); });
  if (plain && WellFormedUtf8(body) && ToUtf8(text) != body) __builtin_trap();
  return 0;
}
