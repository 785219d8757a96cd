/*
 * Resolves the many spellings of an encoding name to one table entry and its iconv charset, and
 * measures how many bytes a text would take in a charset. Names are compared in folded form
 * throughout, first against the aliases and then against the table. Names outside the table can
 * still be used for decoding if iconv opens them. Measuring counts UTF-8 and UTF-16 by arithmetic
 * and runs a real conversion for the rest.
 */
#include "platform/TextEncodings.h"

#include <iconv.h>

#include <array>
#include <bit>
#include <cerrno>

namespace folivra {
namespace {

// Lookups return pointers into this static table, so they stay valid for the whole run. The order
// is the one TextEncodings() hands out.
constexpr TextEncoding kEncodings[] = {
    {"UTF-8", "UTF-8", "UTF-8"},
    {"UTF-16LE", "UTF-16 LE", "UTF-16LE"},
    {"UTF-16BE", "UTF-16 BE", "UTF-16BE"},
    {"GB18030", "GB18030 (GBK, GB2312)", "GB18030"},
    {"Big5", "Big5", "BIG5"},
    {"Big5-HKSCS", "Big5-HKSCS", "BIG5-HKSCS"},
    {"Shift_JIS", "Shift_JIS", "CP932"},
    {"EUC-JP", "EUC-JP", "EUC-JP"},
    {"EUC-KR", "EUC-KR", "CP949"},
    {"Windows-1250", "Windows-1250 (Central European)", "CP1250"},
    {"Windows-1251", "Windows-1251 (Cyrillic)", "CP1251"},
    {"Windows-1252", "Windows-1252 (Western)", "CP1252"},
    {"Windows-1253", "Windows-1253 (Greek)", "CP1253"},
    {"Windows-1254", "Windows-1254 (Turkish)", "CP1254"},
    {"Windows-1255", "Windows-1255 (Hebrew)", "CP1255"},
    {"Windows-1256", "Windows-1256 (Arabic)", "CP1256"},
    {"Windows-1257", "Windows-1257 (Baltic)", "CP1257"},
    {"Windows-1258", "Windows-1258 (Vietnamese)", "CP1258"},
    {"KOI8-R", "KOI8-R", "KOI8-R"},
    {"KOI8-U", "KOI8-U", "KOI8-U"},
    {"ISO-8859-1", "ISO-8859-1 (Latin-1)", "ISO-8859-1"},
    {"ISO-8859-2", "ISO-8859-2 (Latin-2)", "ISO-8859-2"},
    {"ISO-8859-5", "ISO-8859-5 (Cyrillic)", "ISO-8859-5"},
    {"ISO-8859-7", "ISO-8859-7 (Greek)", "ISO-8859-7"},
    {"ISO-8859-15", "ISO-8859-15 (Latin-9)", "ISO-8859-15"},
};

// Other names people and detectors use, to the table's.
constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
    {"UTF8", "UTF-8"},           {"GBK", "GB18030"},          {"GB2312", "GB18030"},
    {"CP936", "GB18030"},        {"EUCCN", "GB18030"},        {"HZGB2312", "GB18030"},
    {"CP950", "Big5"},           {"BIG5HKSCS", "Big5-HKSCS"}, {"SJIS", "Shift_JIS"},
    {"CP932", "Shift_JIS"},      {"WINDOWS31J", "Shift_JIS"}, {"CP949", "EUC-KR"},
    {"UHC", "EUC-KR"},           {"LATIN1", "ISO-8859-1"},    {"LATIN2", "ISO-8859-2"},
    {"LATIN9", "ISO-8859-15"},   {"CYRILLIC", "ISO-8859-5"},  {"GREEK", "ISO-8859-7"},
    {"UTF16LE", "UTF-16LE"},     {"UTF16BE", "UTF-16BE"},
};

// Upper case without '-', '_' and blanks: "Windows-1251" and "windows_1251" meet as "WINDOWS1251".
std::string Folded(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == '-' || c == '_' || c == ' ') continue;
    // Only ASCII letters change, by arithmetic, so the result does not depend on the locale.
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

bool IconvKnows(const std::string& charset) {
  // Opening a descriptor is the test: iconv_open returns -1 for a pair it cannot convert. The
  // descriptor must be closed again or it leaks.
  const iconv_t cd = iconv_open("UTF-16LE", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

}  // namespace

std::span<const TextEncoding> TextEncodings() { return kEncodings; }

const TextEncoding* FindTextEncoding(std::string_view name) {
  std::string folded = Folded(name);
  for (const auto& [alias, to] : kAliases) {
    // Aliases are stored folded and lead to a table name, which is folded in turn: "sjis" becomes
    // "SJIS", then "SHIFTJIS", which matches the entry Shift_JIS.
    if (folded == alias) folded = Folded(to);
  }
  for (const TextEncoding& e : kEncodings) {
    if (Folded(e.name) == folded || Folded(e.iconv) == folded) return &e;
  }
  return nullptr;
}

std::string DecoderCharset(std::string_view name) {
  // The table goes first so that its wider charset wins: "EUC-KR" gives CP949 although iconv may
  // know EUC-KR itself.
  if (const TextEncoding* e = FindTextEncoding(name)) return std::string(e->iconv);
  std::string charset(name);
  // An empty name is turned away before iconv, which may take it to mean the locale's charset.
  return !charset.empty() && IconvKnows(charset) ? charset : std::string();
}

std::optional<size_t> EncodedSize(std::u16string_view text, std::string_view charset) {
  const std::string folded = Folded(charset);
  // Each UTF-16 unit takes two bytes, so a surrogate pair counts four without special care.
  if (folded == "UTF16LE" || folded == "UTF16BE") return text.size() * 2;
  if (folded == "UTF8") {
    size_t bytes = 0;
    // U+00E9 counts 2 bytes, U+20AC 3, and a surrogate pair such as U+1F600 4, with its second
    // unit skipped. A lone surrogate falls to the last branch and counts 3, the size of U+FFFD in
    // UTF-8.
    for (size_t i = 0; i < text.size(); ++i) {
      const char16_t c = text[i];
      if (c < 0x80) {
        bytes += 1;
      } else if (c < 0x800) {
        bytes += 2;
      } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        bytes += 4;
        ++i;
      } else {
        bytes += 3;
      }
    }
    return bytes;
  }
  // The source charset names the machine's byte order because the text is read straight from
  // memory as char16_t units.
  const iconv_t cd = iconv_open(std::string(charset).c_str(),
                                std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Only the count matters: the output goes to one small buffer over and over.
  std::array<char, 4096> buffer;
  size_t bytes = 0;
  // The signature of iconv wants a non-const pointer, but it only moves the pointer and does not
  // write to the input.
  char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
  size_t inLeft = text.size() * sizeof(char16_t);
  while (inLeft > 0) {
    char* out = buffer.data();
    size_t outLeft = buffer.size();
    const size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
    // Output made before an error counts too, so this comes before the result is looked at.
    bytes += buffer.size() - outLeft;
    // E2BIG only says the buffer is full; the next round starts it afresh and carries on from
    // where the input pointer stopped.
    if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
    // A character the charset lacks (or a lone surrogate): one byte, and on past its unit.
    bytes += 1;
    // On an error iconv leaves the input pointer at the offending character, so without this step
    // the loop would never end.
    const size_t skip = std::min(inLeft, sizeof(char16_t));
    in += skip;
    inLeft -= skip;
    // All-null arguments put the descriptor back in its initial shift state before the next
    // character.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return bytes;
}

}  // namespace folivra
