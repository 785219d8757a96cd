#include "platform/CodePage.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/Memory.h"

namespace folivra {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// substr clamps the length, so a name shorter than the prefix compares unequal instead of failing.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Owns one iconv descriptor.
class Iconv {
 public:
  // iconv_open reports failure as (iconv_t)-1, not null, so callers test ok() before they use
  // get().
  Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(m_cd);
  }
  // A copy would close the same descriptor a second time.
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return m_cd; }

 private:
  iconv_t m_cd;
};

}  // namespace

int CodePageForLocale(std::string_view name) {
  // Prefixes match, so an encoding suffix plays no part: "zh_TW.UTF-8" still gives 950. A bare
  // "zh" matches none of them and ends up as 1252.
  if (StartsWith(name, "zh_CN") || StartsWith(name, "zh_SG")) return kCodePageGbk;
  if (StartsWith(name, "zh_TW") || StartsWith(name, "zh_HK") || StartsWith(name, "zh_MO")) return kCodePageBig5;
  if (StartsWith(name, "ja")) return kCodePageShiftJis;
  if (StartsWith(name, "ko")) return kCodePageKorean;
  return kCodePageWestern;
}

int SystemCodePage() {
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(var);
    // The first variable that is set and not empty decides alone; with LC_ALL=C the result is 1252
    // and LANG is not consulted.
    if (value && *value) return CodePageForLocale(value);
  }
  return kCodePageWestern;
}

std::string IconvNameForCodePage(int codePage) {
  switch (codePage) {
    case kCodePageGbk:
      // GB18030 extends GBK, so text in code page 936 decodes with it as well.
      return "GB18030";
    case kCodePageBig5:
      return "BIG5";
    case kCodePageShiftJis:
      return "SHIFT_JIS";
    case kCodePageKorean:
      return "CP949";
    case kCodePageWestern:
      return "CP1252";
    case kCodePageUtf8:
      return "UTF-8";
    default:
      return "CP" + std::to_string(codePage);
  }
}

namespace {

// Decodes UTF-8 and returns the number of UTF-16 units; writes them to `out` when kWrite. Invalid sequences
// (overlong, a surrogate, past U+10FFFF, cut short) become one U+FFFD per byte, or, when `strict`, stop the decoding with
// SIZE_MAX. Whole books come through here: a counting pass sizes the result exactly, and runs of ASCII go
// eight bytes at a time.
template <bool kWrite>
size_t DecodeUtf8(std::string_view utf8, char16_t* out, bool strict) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  size_t i = 0;
  size_t o = 0;
  while (i < n) {
    if (n - i >= 8) {
      uint64_t word;
      // memcpy reads the word at any alignment; s + i is seldom a multiple of eight.
      std::memcpy(&word, s + i, 8);
      // The mask picks the top bit of each of the eight bytes. All clear means eight ASCII bytes,
      // each one unit, in either byte order.
      if ((word & 0x8080808080808080ull) == 0) {
        if constexpr (kWrite) {
          for (int k = 0; k < 8; ++k) out[o + k] = s[i + k];
        }
        i += 8;
        o += 8;
        continue;
      }
    }
    const unsigned b0 = s[i];
    if (b0 < 0x80) {
      if constexpr (kWrite) out[o] = static_cast<char16_t>(b0);
      ++o;
      ++i;
      continue;
    }
    char32_t cp = 0;
    size_t len = 0;
    // Lead bytes C0 and C1 could only start overlong forms, so they match no branch. Like stray
    // continuation bytes, they leave len at 0.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      if (n - i >= 2 && (s[i + 1] & 0xC0) == 0x80) {
        cp = (b0 & 0x1F) << 6 | (s[i + 1] & 0x3F);
        len = 2;
      }
    } else if ((b0 & 0xF0) == 0xE0) {
      if (n - i >= 3 && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80) {
        // For example E4 B8 AD gives 0x4000 | 0xE00 | 0x2D = U+4E2D.
        cp = (b0 & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F);
        if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) len = 3;
      }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      if (n - i >= 4 && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80 && (s[i + 3] & 0xC0) == 0x80) {
        cp = (b0 & 0x07) << 18 | (s[i + 1] & 0x3F) << 12 | (s[i + 2] & 0x3F) << 6 | (s[i + 3] & 0x3F);
        if (cp >= 0x10000 && cp <= 0x10FFFF) len = 4;
      }
    }
    // Only one byte is skipped, so decoding picks up again at the next possible lead byte. A cut
    // E4 B8 at the end therefore yields two U+FFFD.
    if (len == 0) {
      if (strict) return SIZE_MAX;
      if constexpr (kWrite) out[o] = kReplacement;
      ++o;
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      if constexpr (kWrite) {
        // U+1F600 leaves 0xF600 here: the top ten bits give 0xD83D, the low ten 0xDE00. The
        // counting pass skips this but still adds 2 to o.
        cp -= 0x10000;
        out[o] = static_cast<char16_t>(0xD800 + (cp >> 10));
        out[o + 1] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
      }
      o += 2;
    } else {
      if constexpr (kWrite) out[o] = static_cast<char16_t>(cp);
      ++o;
    }
    i += len;
  }
  return o;
}

std::optional<std::u16string> DecodeUtf8Exact(std::string_view utf8, bool strict) {
  // This pass and the writing one need the same input and `strict`, since the second writes
  // through out.data() with no bounds check.
  const size_t units = DecodeUtf8<false>(utf8, nullptr, strict);
  if (units == SIZE_MAX) return std::nullopt;
  std::u16string out;
  ReserveLarge(out, units);
  out.resize(units);
  DecodeUtf8<true>(utf8, out.data(), strict);
  return out;
}

}  // namespace

// Dereferencing needs a value, and there is one: SIZE_MAX comes back only when `strict` is set.
std::u16string Utf8ToUtf16(std::string_view utf8) { return *DecodeUtf8Exact(utf8, false); }

std::optional<std::u16string> ValidUtf8ToUtf16(std::string_view utf8) { return DecodeUtf8Exact(utf8, true); }

// The strict decoder's counting pass, eight ASCII bytes at a time, writing nothing.
bool IsValidUtf8(std::string_view utf8) { return DecodeUtf8<false>(utf8, nullptr, true) != SIZE_MAX; }

// Surrogate values are not filtered here and would be written as three bytes; Utf16ToUtf8 replaces
// lone ones before calling.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // Reverses the split in DecodeUtf8: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The
      // extra ++i consumes the partner.
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::optional<std::u16string> DecodeCharset(std::string_view bytes, const std::string& charset) {
  if (charset == "UTF-8" || charset == "utf-8") return Utf8ToUtf16(bytes);
  // UTF-16 in the machine's own byte order, so that iconv writes straight into the string.
  Iconv cd(std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE", charset.c_str());
  if (!cd.ok()) return std::nullopt;

  // One call over the whole input while it converts cleanly; legacy encodings give at most one unit per byte,
  // so the first guess is rarely outgrown.
  std::u16string out;
  ReserveLarge(out, bytes.size() + 16);
  out.resize(bytes.size() + 16);
  size_t used = 0;  // units written
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  // Runs iconv into the free part of `out`, growing it when full; `input` null flushes the shift state.
  auto convert = [&](char** input, size_t* left) {
    for (;;) {
      char* o = reinterpret_cast<char*>(out.data() + used);
      size_t oLeft = (out.size() - used) * sizeof(char16_t);
      const size_t r = iconv(cd.get(), input, left, &o, &oLeft);
      used = out.size() - oLeft / sizeof(char16_t);
      if (r != static_cast<size_t>(-1) || errno != E2BIG) return r != static_cast<size_t>(-1);
      out.resize(out.size() * 2);
    }
  };
  while (inLeft > 0 && !convert(&in, &inLeft)) {
    // EILSEQ or EINVAL (cut sequence at the end): one replacement per byte skipped. A converter may fail having
    // read the rest (glibc's CP949 does on A2 E8): then there is nothing left to skip.
    if (used == out.size()) out.resize(out.size() * 2);
    out[used++] = kReplacement;
    if (inLeft == 0) break;
    ++in;
    --inLeft;
    iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
  }
  convert(nullptr, nullptr);
  out.resize(used);
  return out;
}

std::u16string DecodeCodePage(std::string_view bytes, int codePage) {
  if (auto text = DecodeCharset(bytes, IconvNameForCodePage(codePage))) return std::move(*text);
  return *DecodeCharset(bytes, "CP1252");
}

std::string EncodeCodePage(std::u16string_view text, int codePage) {
  if (codePage == kCodePageUtf8) return Utf16ToUtf8(text);
  Iconv cd(IconvNameForCodePage(codePage).c_str(), "UTF-16LE");
  // A code page iconv does not know yields UTF-8 bytes, not an empty string.
  if (!cd.ok()) return Utf16ToUtf8(text);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // One character (with its surrogate partner) at a time, so that an unmappable one becomes '?'.
    char16_t units[2] = {text[i], 0};
    size_t n = 1;
    if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size()) {
      units[1] = text[++i];
      n = 2;
    }
    char inBytes[4];
    for (size_t k = 0; k < n; ++k) {
      // Low byte first, to match the "UTF-16LE" the descriptor was opened with, whatever the
      // machine's own order.
      inBytes[2 * k] = static_cast<char>(units[k] & 0xFF);
      inBytes[2 * k + 1] = static_cast<char>(units[k] >> 8);
    }
    char* in = inBytes;
    size_t inLeft = 2 * n;
    char buf[16];
    char* o = buf;
    size_t oLeft = sizeof buf;
    if (iconv(cd.get(), &in, &inLeft, &o, &oLeft) == static_cast<size_t>(-1)) {
      // Clears the state left by the failed character before the next one is converted.
      iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
      out += '?';
    } else {
      // oLeft counts the unused bytes: a two-byte character leaves 14 of 16, so 2 are appended.
      out.append(buf, sizeof buf - oLeft);
    }
  }
  return out;
}

}  // namespace folivra
