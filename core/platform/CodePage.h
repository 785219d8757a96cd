#pragma once
// Text encodings. Narrow strings in Folivra are UTF-8; document text is UTF-16. Conversions go through iconv
// and never fail: bytes that are invalid in the source encoding become U+FFFD.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace folivra {

// Windows-style code page numbers used by the rest of the program.
inline constexpr int kCodePageUtf8 = 65001;
inline constexpr int kCodePageGbk = 936;
inline constexpr int kCodePageBig5 = 950;
inline constexpr int kCodePageShiftJis = 932;
inline constexpr int kCodePageKorean = 949;
inline constexpr int kCodePageWestern = 1252;

// The system code page derived from the locale (LC_ALL, LC_CTYPE, LANG in that order):
// zh_CN/zh_SG 936, zh_TW/zh_HK/zh_MO 950, ja 932, ko 949, everything else 1252.
int SystemCodePage();
// The same rule applied to a locale name such as "zh_TW.UTF-8".
int CodePageForLocale(std::string_view localeName);

// The iconv name of a code page: GB18030 for 936, BIG5 for 950, SHIFT_JIS for 932, CP949 for 949,
// CP1252 for 1252, UTF-8 for 65001; other numbers give "CP<n>".
std::string IconvNameForCodePage(int codePage);

// True exactly when ValidUtf8ToUtf16 gives a text, without making it: detection asks this of whole books.
bool IsValidUtf8(std::string_view bytes);

// UTF-8 -> UTF-16; invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
// UTF-8 -> UTF-16 when the bytes are valid UTF-8; empty optional otherwise. One pass, for whole files.
std::optional<std::u16string> ValidUtf8ToUtf16(std::string_view utf8);
// UTF-16 -> UTF-8; lone surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);
// Appends one code point (at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// Decodes bytes in the named iconv charset into UTF-16, one U+FFFD per invalid or incomplete byte.
// Empty optional when iconv does not know the charset.
std::optional<std::u16string> DecodeCharset(std::string_view bytes, const std::string& charset);
// Decodes bytes in a code page (see IconvNameForCodePage); unknown code pages decode as CP1252.
std::u16string DecodeCodePage(std::string_view bytes, int codePage);
// Encodes UTF-16 into a code page; characters the code page lacks become '?'.
std::string EncodeCodePage(std::u16string_view text, int codePage);

}  // namespace folivra
