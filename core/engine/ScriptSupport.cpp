#include "engine/ScriptSupport.h"

namespace folivra {
namespace {

struct ScriptRange {
  char16_t first;
  char16_t last;
  std::string_view name;
};

constexpr ScriptRange kUnshaped[] = {
    {0x0590, 0x05FF, "Hebrew"},    {0x0600, 0x06FF, "Arabic"},     {0x0700, 0x074F, "Syriac"},
    {0x0750, 0x077F, "Arabic"},    {0x0780, 0x07BF, "Thaana"},     {0x07C0, 0x07FF, "N'Ko"},
    {0x0800, 0x08FF, "Arabic"},    {0x0900, 0x097F, "Devanagari"}, {0x0980, 0x09FF, "Bengali"},
    {0x0A00, 0x0A7F, "Gurmukhi"},  {0x0A80, 0x0AFF, "Gujarati"},   {0x0B00, 0x0B7F, "Oriya"},
    {0x0B80, 0x0BFF, "Tamil"},     {0x0C00, 0x0C7F, "Telugu"},     {0x0C80, 0x0CFF, "Kannada"},
    {0x0D00, 0x0D7F, "Malayalam"}, {0x0D80, 0x0DFF, "Sinhala"},    {0x0F00, 0x0FFF, "Tibetan"},
    {0x1000, 0x109F, "Myanmar"},   {0x1780, 0x17FF, "Khmer"},      {0xFB1D, 0xFB4F, "Hebrew"},
    {0xFB50, 0xFDFF, "Arabic"},    {0xFE70, 0xFEFF, "Arabic"},
};

}  // namespace

std::string_view UnshapedScript(std::u16string_view text) {
  for (const char16_t c : text) {
    // Everything below Hebrew (Latin, Greek, Cyrillic, Armenian) needs no shaping: one comparison for most text.
    if (c < 0x0590) continue;
    for (const ScriptRange& r : kUnshaped) {
      if (c >= r.first && c <= r.last) {
        // U+FEFF is the byte-order mark, not an Arabic form.
        if (c == 0xFEFF) break;
        return r.name;
      }
    }
  }
  return {};
}

}  // namespace folivra
