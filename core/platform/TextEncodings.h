#pragma once
// The encodings a reader can choose for a book, by the names shown in menus, kept in the settings and given on
// the command line. Each maps to the iconv charset that decodes it (a superset where Windows files use one:
// Shift_JIS files are decoded as CP932, EUC-KR as CP949, GBK and GB2312 as GB18030).

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace folivra {

struct TextEncoding {
  std::string_view name;   // shown and stored: "GB18030"
  std::string_view label;  // menu text: "GB18030 (GBK, GB2312)"
  std::string_view iconv;  // the charset handed to iconv
};

// Every encoding offered, in menu order (Unicode first, then East Asian, then the one-byte families).
std::span<const TextEncoding> TextEncodings();

// The entry of a name: the table's names and iconv charsets and the usual other names of them ("GBK",
// "cp936", "sjis", "latin1", "windows-1251", "utf16le", ...), case, '-', '_' and blanks ignored. Null when none.
const TextEncoding* FindTextEncoding(std::string_view name);

// The iconv charset to decode a name with: the table's when the name is in it, else the name itself when iconv
// knows it; empty when neither.
std::string DecoderCharset(std::string_view name);

// Bytes the text takes when encoded in the charset (UTF-8 and UTF-16 counted directly, others through iconv);
// a character the charset lacks counts one byte, as a replacement would. Empty when iconv does not know it.
std::optional<size_t> EncodedSize(std::u16string_view text, std::string_view charset);

}  // namespace folivra
