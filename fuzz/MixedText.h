#pragma once
// Text of many scripts for the text and layout harnesses: sample lines (seeds) and the characters a mutation
// puts into text, chosen for what text handling gets wrong: joining and reordering scripts, marks, clusters,
// characters above U+FFFF, bidi controls, invisible format characters. UTF-8.

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace folivra::fuzz {

inline constexpr std::string_view kMixedLines[] = {
    // Arabic with digits and a Latin word; Persian with ZWNJ.
    "\xd8\xa7\xd9\x84\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 \xd8\xb9\xd9\x84\xd9\x8a\xd9\x83\xd9\x85 123 Folivra "
    "\xd9\xa1\xd9\xa2\xd9\xa3.",
    "\xd9\x85\xdb\x8c\xe2\x80\x8c\xd8\xae\xd9\x88\xd8\xa7\xd9\x87\xd9\x85",
    // Hebrew with points, then a mixed line: the word shalom among Latin text.
    "\xd7\x91\xd6\xb0\xd6\xbc\xd7\xa8\xd6\xb5\xd7\x90\xd7\xa9\xd6\xb4\xd7\x81\xd7\x99\xd7\xaa "
    "\xd7\xa9\xd6\xb8\xd7\x9c\xd7\x95\xd6\xb9\xd7\x9d",
    "the word \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d (peace) 2024, and \xd7\x90\xd7\x91\xd7\x92 1-2-3.",
    // Devanagari conjuncts and vowel signs; Bengali; Tamil.
    "\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\xa8\xe0\xa5\x8d\xe0\xa4\xa6\xe0\xa5\x80 \xe0\xa4\x95\xe0\xa5\x8d"
    "\xe0\xa4\xb7\xe0\xa4\xa4\xe0\xa5\x8d\xe0\xa4\xb0\xe0\xa4\xbf\xe0\xa4\xaf \xe0\xa4\xb6\xe0\xa5\x8d"
    "\xe0\xa4\xb0\xe0\xa5\x80",
    "\xe0\xa6\xac\xe0\xa6\xbe\xe0\xa6\x82\xe0\xa6\xb2\xe0\xa6\xbe \xe0\xae\xa4\xe0\xae\xae\xe0\xae\xbf"
    "\xe0\xae\xb4\xe0\xaf\x8d",
    // Thai with tone marks over vowels; Khmer with a coeng.
    "\xe0\xb8\xaa\xe0\xb8\xa7\xe0\xb8\xb1\xe0\xb8\xaa\xe0\xb8\x94\xe0\xb8\xb5\xe0\xb8\x84\xe0\xb8\xa3"
    "\xe0\xb8\xb1\xe0\xb8\x9a \xe0\xb8\x99\xe0\xb9\x89\xe0\xb8\xb3",
    "\xe1\x9e\x81\xe1\x9f\x92\xe1\x9e\x98\xe1\x9f\x82\xe1\x9e\x9a \xe1\x9e\x9f\xe1\x9f\x92\xe1\x9e\x9a"
    "\xe1\x9e\xb8",
    // Emoji: a ZWJ family, a flag, skin tone, keycap; CJK Extension B; mathematical letters.
    "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7 \xf0\x9f\x87\xaf\xf0\x9f"
    "\x87\xb5 \xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd 1\xef\xb8\x8f\xe2\x83\xa3 \xe2\x9d\xa4\xef\xb8\x8e",
    "\xf0\xa0\x80\x8b\xf0\xa1\x88\xbd\xe4\xb8\xad\xe6\x96\x87 \xf0\x9d\x90\x80\xf0\x9d\x90\x81 "
    "\xf0\x90\x8c\xb0",
    // Combining Latin and Vietnamese marks, Korean jamo, a variation selector on an ideograph.
    "e\xcc\x81\xcc\x82 n\xcc\x83 Vi\xe1\xbb\x87t Nam ti\xe1\xba\xbfng vi\xe1\xbb\x87t "
    "\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab \xe8\x91\x9b\xf3\xa0\x84\x80",
    // Bidi controls: LRM, RLM, embeddings with PDF, isolates with PDI, an override.
    "a\xe2\x80\x8e\xd7\x90\xe2\x80\x8f b \xe2\x80\xab\xd7\x91 c\xe2\x80\xac \xe2\x80\xaa\xd8\xa8\xe2"
    "\x80\xac \xe2\x81\xa7\xd7\x92 1\xe2\x81\xa9 \xe2\x81\xa6x\xe2\x81\xa9 \xe2\x81\xa8y\xe2\x81\xa9 "
    "\xe2\x80\xae"
    "abc\xe2\x80\xac",
    // Soft hyphen, word joiner, zero-width space and no-break space in long words; Russian and French.
    "extra\xc2\xadordinarily long\xc2\xadwinded hyphen\xc2\xad"
    "ation no\xe2\x81\xa0"
    "break zero\xe2\x80\x8b"
    "width\xc2\xa0space",
    "\xd0\xb7\xd0\xb0\xd0\xbc\xd0\xbe\xd0\xba \xd0\xba\xd0\xbe\xd1\x80\xd0\xbe\xd0\xbb\xd0\xb5\xd0\xb2"
    "\xd0\xb0 \xc5\x93uvre d\xe2\x80\x99\xc3\xa9t\xc3\xa9 na\xc3\xafve",
};

// Characters a mutation inserts, by code point.
inline constexpr uint32_t kMixedCharacters[] = {
    0x200D,  0x200C, 0x200E,  0x200F,  0x202A,  0x202B,  0x202C,   0x202D,  0x202E,  0x2066,  0x2067,  0x2068,
    0x2069,  0x061C, 0x00AD,  0x2060,  0x200B,  0xFEFF,  0x00A0,   0x2028,  0x2029,  0x0085,  0xFE0E,  0xFE0F,
    0xE0100, 0x034F, 0x0301,  0x0308,  0x0323,  0x05B0,  0x05BC,   0x05C1,  0x0651,  0x064E,  0x093F,  0x094D,
    0x0947,  0x09CD, 0x0E31,  0x0E49,  0x17D2,  0x1100,  0x1161,   0x11A8,  0x0627,  0x0644,  0x0628,  0x05D0,
    0x05E9,  0x0915, 0x0937,  0x0930,  0x0E01,  0x1780,  0xAC00,   0x4E2D,  0x3000,  0x3001,  0xFF0C,  0x0041,
    0x0020,  0x0009, 0x0031,  0x0661,  0x06F1,  0x0028,  0x0029,   0x1F468, 0x1F469, 0x1F1EF, 0x1F1F5, 0x1F3FD,
    0x20E3,  0x2764, 0x2000B, 0x2123D, 0x1D400, 0x10330, 0x10FFFD, 0xFFFD,  0xFFFF,  0xE000,  0x25CC,  0x0378,
};

inline void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | c >> 6));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | c >> 12));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | c >> 18));
    out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Where the UTF-8 character containing byte `at` starts (the byte itself when it is not a continuation).
inline size_t Utf8Start(std::string_view s, size_t at) {
  while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
  return at;
}

// Inserts, replaces or deletes whole characters of UTF-8 text (it stays valid if it was), or copies a sample
// line or a piece of the text elsewhere. The text stays within `maxSize` bytes.
inline void MutateMixedText(std::string& text, size_t maxSize, std::mt19937& rng) {
  const size_t pick = rng() % (text.size() + 1);
  const size_t at = pick == text.size() ? pick : Utf8Start(text, pick);
  std::string piece;
  switch (rng() % 6) {
    case 0:
    case 1:
    case 2: {  // a few characters of the table, now and then with a base letter
      for (unsigned n = 1 + rng() % 3; n > 0; --n) {
        AppendUtf8(piece, kMixedCharacters[rng() % std::size(kMixedCharacters)]);
      }
      if (rng() % 4 == 0) {
        const size_t end = at + 1 + rng() % 4;
        text.erase(at, (end >= text.size() ? text.size() : Utf8Start(text, end)) - at);
      }
      break;
    }
    case 3: {  // a sample line, or a piece of one cut at character boundaries
      const std::string_view line = kMixedLines[rng() % std::size(kMixedLines)];
      const size_t from = Utf8Start(line, rng() % line.size());
      size_t end = rng() % 2 ? line.size() : from + 1 + rng() % 24;
      end = end >= line.size() ? line.size() : Utf8Start(line, end);
      piece.assign(line.substr(from, end - from));
      break;
    }
    case 4: {  // a piece of the text copied, or a line break
      if (text.empty() || rng() % 3 == 0) {
        piece = rng() % 2 ? "\r\n" : "\n";
      } else {
        const size_t from = Utf8Start(text, rng() % text.size());
        const size_t end = from + 1 + rng() % 64;
        piece = text.substr(from, (end >= text.size() ? text.size() : Utf8Start(text, end)) - from);
      }
      break;
    }
    default: {  // characters deleted
      const size_t end = at + 1 + rng() % 8;
      if (at < text.size()) text.erase(at, (end >= text.size() ? text.size() : Utf8Start(text, end)) - at);
      return;
    }
  }
  if (text.size() + piece.size() > maxSize) return;
  text.insert(std::min(at, text.size()), piece);
}

}  // namespace folivra::fuzz
