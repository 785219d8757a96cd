#include "platform/EncodingDetection.h"

#include <uchardet/uchardet.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/CodePage.h"
#include "platform/CommonHanzi.h"
#include "platform/TextEncodings.h"

namespace folivra {
namespace {

// Enough of a file for the detector to be sure; feeding it more only costs time.
constexpr size_t kDetectionBytes = size_t{1} << 20;
// What the candidates are scored on: plenty for a verdict, cheap to decode a dozen times.
constexpr size_t kScoringBytes = size_t{64} << 10;
// Below this many bytes outside ASCII the detector guesses from too little (short Chinese texts came out as
// Latin-1 or Thai), and its answer is only one candidate among others.
constexpr size_t kSureNonAscii = 256;

// The encodings scored when the detector is unsure, after the locale's and the detector's own.
constexpr std::string_view kCandidates[] = {"GB18030",      "Big5",         "Shift_JIS",    "EUC-JP",
                                            "EUC-KR",       "Windows-1252", "Windows-1251", "Windows-1250",
                                            "Windows-1253", "KOI8-R",       "ISO-8859-2"};

std::string_view CutAtFirstZero(std::string_view bytes) {
  const void* zero = std::memchr(bytes.data(), 0, bytes.size());
  return zero ? bytes.substr(0, static_cast<size_t>(static_cast<const char*>(zero) - bytes.data())) : bytes;
}

// "UTF-16LE" or "UTF-16BE" when the bytes have UTF-16's zeros: in a quarter or more of the pairs the high byte
// is zero, and the other byte far less often (an ideograph such as U+4E00 has a zero low byte). Empty otherwise.
std::string_view Utf16ByZeros(std::string_view bytes) {
  const size_t pairs = std::min(bytes.size(), kScoringBytes) / 2;
  if (pairs < 2) return {};
  size_t zeroEven = 0;
  size_t zeroOdd = 0;
  for (size_t i = 0; i < pairs; ++i) {
    zeroEven += bytes[2 * i] == 0;
    zeroOdd += bytes[2 * i + 1] == 0;
  }
  // A zero or two in a short legacy file is no pattern.
  if (zeroOdd >= 3 && zeroOdd * 4 >= pairs && zeroEven * 4 < zeroOdd) return "UTF-16LE";
  if (zeroEven >= 3 && zeroEven * 4 >= pairs && zeroOdd * 4 < zeroEven) return "UTF-16BE";
  return {};
}

std::string RunDetector(std::string_view bytes) {
  std::unique_ptr<uchardet, void (*)(uchardet_t)> detector(uchardet_new(), uchardet_delete);
  if (!detector) return {};
  const size_t n = std::min(bytes.size(), kDetectionBytes);
  if (uchardet_handle_data(detector.get(), bytes.data(), n) != 0) return {};
  uchardet_data_end(detector.get());
  const char* name = uchardet_get_charset(detector.get());
  return name ? std::string(name) : std::string();
}

enum class Kind { Other, Space, AsciiLetter, Latin, Greek, Cyrillic, Hebrew, Arabic, Thai };

bool IsLetterKind(Kind k) { return k != Kind::Other && k != Kind::Space; }

Kind KindOf(char16_t c) {
  if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') return Kind::Space;
  if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return Kind::AsciiLetter;
  if ((c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7)) return Kind::Latin;
  if (c >= 0x370 && c <= 0x3FF) return Kind::Greek;
  if (c >= 0x400 && c <= 0x4FF) return Kind::Cyrillic;
  if (c >= 0x5D0 && c <= 0x5EA) return Kind::Hebrew;
  if (c >= 0x620 && c <= 0x64A) return Kind::Arabic;
  if (c >= 0xE01 && c <= 0xE5B) return Kind::Thai;
  return Kind::Other;
}

bool IsCjkPunctuation(char16_t c) {
  static constexpr std::u16string_view kMarks = u"、。，：；！？「」『』《》〈〉（）【】“”‘’…—·～";
  return kMarks.find(c) != std::u16string_view::npos;
}

// Capitals of the alphabets scored by case (Latin-1 and Latin Extended-A, Greek, Cyrillic), near enough.
bool IsCapital(char16_t c) {
  if (c >= 0xC0 && c <= 0xDE) return true;
  if (c >= 0x100 && c <= 0x17F) return c % 2 == 0;
  if (c >= 0x391 && c <= 0x3AB) return true;
  if (c >= 0x400 && c <= 0x42F) return true;
  if (c >= 0x460 && c <= 0x4FF) return c % 2 == 0;
  return false;
}

// Score of a letter of a small alphabet: words are runs of letters, so one stands with a neighbour of its own
// script; a letter without one is noise. Accented Latin letters keep company with plain ones (a word of
// accented letters only is what Cyrillic or Chinese bytes make in a Latin code page), and a capital right
// after a small letter is what a Cyrillic text read in the other Cyrillic code page looks like.
int LetterScore(char16_t c, Kind kind, char16_t before, char16_t after) {
  const Kind kb = KindOf(before);
  const Kind ka = KindOf(after);
  if (kind == Kind::Latin) {
    if (kb == Kind::AsciiLetter || ka == Kind::AsciiLetter) return 1;
    return kb == Kind::Latin || ka == Kind::Latin ? 0 : -2;
  }
  if (kb != kind && ka != kind) return -2;
  return kb == kind && !IsCapital(before) && IsCapital(c) ? -1 : 1;
}

}  // namespace

int64_t PlausibilityScore(std::u16string_view text) {
  // Most of a Chinese text is its few hundred most used ideographs; a wrong decoding spreads evenly.
  static constexpr int kHanziScore[] = {0, 1, 4};
  int64_t score = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      if (c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n' && c != u'\f' && c != 0x1A) score -= 5;
      continue;
    }
    const Kind kind = KindOf(c);
    if (IsLetterKind(kind)) {
      score += LetterScore(c, kind, i > 0 ? text[i - 1] : u' ', i + 1 < text.size() ? text[i + 1] : u' ');
    } else if (c == 0xFFFD) {
      score -= 10;
    } else if (c < 0xA0 || (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xD800 && c <= 0xDFFF)) {
      score -= 5;  // C1 controls, private use, surrogates a wrong decoding makes
    } else if (c >= 0x4E00 && c <= 0x9FFF) {
      score += kHanziScore[HanziCommonness(c)];
    } else if (IsCjkPunctuation(c)) {
      score += 3;
    } else if (c >= 0x3041 && c <= 0x30FF) {
      score += 2;  // kana
    } else if (c >= 0xAC00 && c <= 0xD7A3) {
      score += 2;  // Hangul syllables
    } else if (c == 0xAB || c == 0xBB || c == 0xB0 || c == 0xA0 || (c >= 0x2010 && c <= 0x2026)) {
      // quotes, degrees, dashes: neutral
    } else if (c >= 0xFF01 && c <= 0xFF5E) {
      score += 1;  // full-width forms
    } else {
      score -= 1;  // symbols, rare ideographs, half-width kana: seldom in running text
    }
  }
  return score;
}

std::string LocaleEncoding() {
  switch (SystemCodePage()) {
    case kCodePageGbk:
      return "GB18030";
    case kCodePageBig5:
      return "Big5";
    case kCodePageShiftJis:
      return "Shift_JIS";
    case kCodePageKorean:
      return "EUC-KR";
    default:
      return "Windows-1252";
  }
}

std::string DetectEncoding(std::string_view bytes, std::string_view localeEncoding) {
  const auto byte = [&](size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : -1; };
  if (byte(0) == 0xFF && byte(1) == 0xFE) return "UTF-16LE";
  if (byte(0) == 0xFE && byte(1) == 0xFF) return "UTF-16BE";
  if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) return "UTF-8";
  if (const std::string_view utf16 = Utf16ByZeros(bytes); !utf16.empty()) return std::string(utf16);

  bytes = CutAtFirstZero(bytes);
  if (IsValidUtf8(bytes)) return "UTF-8";

  const std::string detected = RunDetector(bytes);
  const TextEncoding* known = FindTextEncoding(detected);
  const std::string_view head = bytes.substr(0, kScoringBytes);
  const size_t nonAscii =
      static_cast<size_t>(std::count_if(head.begin(), head.end(), [](char b) { return (b & 0x80) != 0; }));
  // Bytes that are not UTF-8 (checked above) and show no zeros are neither UTF-8 nor UTF-16, whatever the
  // detector says: it has been seen to call long runs of GB18030 ideographs UTF-8.
  const bool possible = known && !known->name.starts_with("UTF-");
  if (possible && nonAscii >= kSureNonAscii) return std::string(known->name);

  // Unsure: the locale's encoding first (it wins ties), the detector's answer next, then the usual ones.
  std::vector<std::string> candidates{std::string(localeEncoding)};
  if (!detected.empty()) candidates.push_back(known ? std::string(known->name) : detected);
  for (std::string_view c : kCandidates) candidates.emplace_back(c);
  std::string best;
  int64_t bestScore = 0;
  for (const std::string& name : candidates) {
    if (name.empty() || name == best) continue;
    const std::string charset = DecoderCharset(name);
    if (charset.empty()) continue;
    const std::optional<std::u16string> text = DecodeCharset(head, charset);
    if (!text) continue;
    const int64_t score = PlausibilityScore(*text);
    if (best.empty() || score > bestScore) {
      best = name;
      bestScore = score;
    }
  }
  return best.empty() ? std::string(localeEncoding) : best;
}

}  // namespace folivra
