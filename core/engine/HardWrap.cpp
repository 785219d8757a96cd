#include "engine/HardWrap.h"

#include <algorithm>
#include <array>

namespace folivra {
namespace {

constexpr int32_t kMinWrapWidth = 20;
constexpr int32_t kMaxWrapWidth = 200;

bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u3000'; }

// Code units of the break starting at i (CR LF and LF CR are one break).
size_t BreakLength(std::u16string_view text, size_t i) {
  return i + 1 < text.size() && IsBreak(text[i + 1]) && text[i + 1] != text[i] ? 2 : 1;
}

// A line of the text and what follows its break.
struct LinePair {
  int32_t length = 0;    // the line's length, trailing blanks not counted
  bool trailing = false;  // it ends with blanks
  char16_t last = 0;      // its last character that is not a blank
  std::u16string_view next;  // the text after the break
};

// Whether the wrapper broke the line: the next line begins with a word (not a blank, not another break) too long
// to have fitted after it.
bool WrapperBroke(const LinePair& pair, int32_t width, bool& blank) {
  if (pair.length == 0 || pair.next.empty() || IsBreak(pair.next[0]) || IsBlank(pair.next[0]) ||
      pair.next[0] == 0) {
    return false;
  }
  const bool tight = IsEastAsian(pair.last) || IsEastAsian(pair.next[0]);
  int32_t word = 1;
  if (!tight) {
    while (word < width && static_cast<size_t>(word) < pair.next.size() && !IsBlank(pair.next[word]) &&
           !IsBreak(pair.next[word]) && pair.next[word] != 0) {
      ++word;
    }
  }
  blank = !tight && !pair.trailing;
  return pair.length + (tight ? 0 : 1) + word > width - width / 10;
}

}  // namespace

bool IsEastAsian(char16_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF);
}

HardWrap HardWrap::Detect(std::u16string_view text) {
  // Lengths of the non-blank lines, those past the widest wrap width counted together.
  std::array<uint32_t, kMaxWrapWidth + 2> lengths{};
  uint64_t lines = 0;
  for (size_t i = 0; i < text.size();) {
    size_t end = i;
    while (end < text.size() && !IsBreak(text[end])) ++end;
    size_t trimmed = end;
    while (trimmed > i && IsBlank(text[trimmed - 1])) --trimmed;
    if (trimmed > i) {
      ++lengths[std::min<size_t>(trimmed - i, kMaxWrapWidth + 1)];
      ++lines;
    }
    i = end < text.size() ? end + BreakLength(text, end) : end;
  }
  HardWrap wrap;
  if (lines < 8) return wrap;
  int32_t width = 0;
  for (uint64_t below = 0; width <= kMaxWrapWidth; ++width) {
    below += lengths[static_cast<size_t>(width)];
    if (below * 10 >= lines * 9) break;
  }
  if (width < kMinWrapWidth || width > kMaxWrapWidth) return wrap;

  wrap.m_text = text;
  wrap.m_width = width;
  uint64_t pairs = 0;
  uint64_t broken = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsBreak(text[i])) continue;
    const JoinedBreak join = wrap.At(text.data() + i);
    const size_t after = i + BreakLength(text, i);
    if (after < text.size() && !IsBreak(text[after]) && !IsBlank(text[after]) && i > 0 && !IsBreak(text[i - 1])) {
      ++pairs;
      broken += join.length > 0 ? 1 : 0;
    }
    i = after - 1;
  }
  if (pairs == 0 || broken * 5 < pairs * 3) wrap = HardWrap();
  return wrap;
}

JoinedBreak HardWrap::At(const char16_t* at) const {
  if (m_width == 0) return {};
  const size_t i = static_cast<size_t>(at - m_text.data());
  LinePair pair;
  size_t end = i;
  while (end > 0 && IsBlank(m_text[end - 1])) --end;
  pair.trailing = end < i;
  if (end == 0 || IsBreak(m_text[end - 1])) return {};  // a blank line
  // Only whether the line reaches the width matters: look back no further.
  size_t start = end;
  while (start > 0 && !IsBreak(m_text[start - 1]) && end - start < static_cast<size_t>(m_width)) --start;
  pair.length = static_cast<int32_t>(end - start);
  pair.last = m_text[end - 1];
  const size_t length = BreakLength(m_text, i);
  pair.next = m_text.substr(i + length);
  bool blank = false;
  if (!WrapperBroke(pair, m_width, blank)) return {};
  return {static_cast<uint8_t>(length), blank};
}

}  // namespace folivra
