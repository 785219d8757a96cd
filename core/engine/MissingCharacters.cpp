/*
 * Turns lists of code points into readable text and picks a font package for one character, each
 * function working from its arguments alone.
 */
#include "engine/MissingCharacters.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <cstdio>

#include "platform/CodePage.h"

namespace folivra {

std::string CodePointList(const std::vector<char32_t>& characters, size_t most) {
  std::string list;
  for (size_t i = 0; i < characters.size() && i < most; ++i) {
    // Even eight hex digits fit: with "U+" and the terminating zero they take 11 bytes.
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(characters[i]));
    if (!list.empty()) list += ", ";
    list += name;
  }
  if (characters.size() > most) list += ", ...";
  return list;
}

std::string CharactersOf(const std::vector<char32_t>& characters, size_t most) {
  std::u16string text;
  for (size_t i = 0; i < characters.size() && i < most; ++i) {
    const char32_t c = characters[i];
    if (c < 0x10000) {
      text += static_cast<char16_t>(c);
    } else {
      // Beyond the BMP a surrogate pair is needed: U+1F600 leaves 0xF600, giving 0xD83D and
      // 0xDE00.
      text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return Utf16ToUtf8(text);
}

const char* FontPackageFor(char32_t c) {
  const UChar32 u = static_cast<UChar32>(c);
  // Tested before the script, since emoji such as U+1F600 have the script Common and would fall to
  // the default.
  if (u_hasBinaryProperty(u, UCHAR_EXTENDED_PICTOGRAPHIC)) return "fonts-noto-color-emoji";
  UErrorCode status = U_ZERO_ERROR;
  switch (uscript_getScript(u, &status)) {
    case USCRIPT_HAN:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_HANGUL:
    case USCRIPT_BOPOMOFO:
      return "fonts-noto-cjk";
    default:
      return "fonts-noto-core";
  }
}

}  // namespace folivra
