#include "engine/MissingCharacters.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <cstdio>

namespace folivra {

std::string CodePointList(const std::vector<char32_t>& characters, size_t most) {
  std::string list;
  for (size_t i = 0; i < characters.size() && i < most; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(characters[i]));
    if (!list.empty()) list += ", ";
    list += name;
  }
  if (characters.size() > most) list += ", ...";
  return list;
}

std::string CharactersOf(const std::vector<char32_t>& characters, size_t most) {
  std::string text;
  for (size_t i = 0; i < characters.size() && i < most; ++i) {
    const char32_t c = characters[i];
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      text += static_cast<char>(0xC0 | (c >> 6));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      text += static_cast<char>(0xE0 | (c >> 12));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | (c >> 18));
      text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

const char* FontPackageFor(char32_t c) {
  const UChar32 u = static_cast<UChar32>(c);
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
