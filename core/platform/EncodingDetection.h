#pragma once
// Telling the encoding of a text file from its bytes. In order: a byte-order mark; UTF-16 without a mark, told
// by its zero bytes (ASCII-heavy text in UTF-16 has every second byte zero); valid UTF-8; the detector's answer
// when it has enough to go on; otherwise the candidates (the locale's first) scored by how plausible the text
// they decode to looks, the best taken; and when all else fails the locale's code page.

#include <string>
#include <string_view>

namespace folivra {

// The name of the encoding the bytes (a whole file, mark included) are in: a TextEncodings() name, or the
// detector's own name for one the table lacks. `localeEncoding` is the table name to try first and to fall
// back on ("GB18030" on a Chinese system).
std::string DetectEncoding(std::string_view bytes, std::string_view localeEncoding);

// How plausible the text is as something people write: positive for common letters, ideographs and
// punctuation in the company they keep, negative for replacement characters, controls, private use and
// characters stranded among others of another script. Counts per character; comparable between decodings
// of the same bytes.
int64_t PlausibilityScore(std::u16string_view text);

// The table name of the locale's legacy code page (SystemCodePage()).
std::string LocaleEncoding();

}  // namespace folivra
