#include "engine/HardWrap.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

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
  int32_t length = 0;        // the line's length, trailing blanks not counted
  bool trailing = false;     // it ends with blanks
  char16_t last = 0;         // its last character that is not a blank
  std::u16string_view next;  // the text after the break
};

// Whether the wrapper broke the line: the next line begins with a word (not a blank, not another break) too long
// to have fitted after it.
bool WrapperBroke(const LinePair& pair, int32_t width, bool& blank) {
  if (pair.length == 0 || pair.next.empty() || IsBreak(pair.next[0]) || IsBlank(pair.next[0]) || pair.next[0] == 0) {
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

// Lines longer than this are never rows of a table (and bound how far a row is looked for).
constexpr size_t kMaxRowLength = 2 * kMaxWrapWidth;
constexpr size_t kMaxGaps = 24;

bool IsLineEnd(char16_t c) { return IsBreak(c) || c == 0; }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsWideDigit(char16_t c) { return c >= u'\uff10' && c <= u'\uff19'; }
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsHanNumeral(char16_t c) {
  return std::u16string_view(u"一二三四五六七八九十〇百").find(c) != std::u16string_view::npos;
}

// A roman numeral from 1 to 39 in one case: "i" to "xxxix".
bool IsRoman(std::u16string_view s) {
  if (s.empty() || s.size() > 6) return false;
  const bool upper = s[0] < u'a';
  auto at = [&](size_t k) -> char16_t {
    return k < s.size() ? static_cast<char16_t>(upper ? s[k] : s[k] - (u'a' - u'A')) : 0;
  };
  size_t k = 0;
  while (k < 3 && at(k) == u'X') ++k;
  if (at(k) == u'I' && (at(k + 1) == u'X' || at(k + 1) == u'V')) {
    k += 2;
  } else {
    if (at(k) == u'V') ++k;
    for (int ones = 0; ones < 3 && at(k) == u'I'; ++ones) ++k;
  }
  for (const char16_t c : s)
    if ((c < u'a') != upper) return false;
  return k == s.size();
}

// How a line begins a list item, if it does.
// Ambiguous: an item unless the line before stops mid-sentence; Dash and Lettered also need another item of
// their list nearby.
enum class Marker { None, Item, Ambiguous, Dash, Lettered };

// The marker's end when `s` (from `k`) is an enumerator: digits, a letter, a roman numeral or Han numerals;
// `k` when it is none. `letters` tells whether it was made of letters.
size_t EnumeratorEnd(std::u16string_view s, size_t k, bool& letters) {
  size_t e = k;
  letters = false;
  if (e < s.size() && IsAsciiDigit(s[e])) {
    // "1", "12", "1.2": dot-joined numbers of up to three digits.
    for (;;) {
      const size_t digits = e;
      while (e < s.size() && IsAsciiDigit(s[e])) ++e;
      if (e - digits > 3) return k;
      if (e + 1 < s.size() && s[e] == u'.' && IsAsciiDigit(s[e + 1])) {
        ++e;
        continue;
      }
      return e;
    }
  }
  if (e < s.size() && IsWideDigit(s[e])) {
    while (e < s.size() && e - k < 3 && IsWideDigit(s[e])) ++e;
    return e;
  }
  if (e < s.size() && IsHanNumeral(s[e])) {
    while (e < s.size() && e - k < 3 && IsHanNumeral(s[e])) ++e;
    return e;
  }
  while (e < s.size() && e - k < 7 && IsLetter(s[e])) ++e;
  if (e == k || (e - k > 1 && !IsRoman(s.substr(k, e - k)))) return k;
  letters = true;
  return e;
}

// Whether what follows an ASCII marker leaves it one: a blank, the line's end or East Asian text.
bool EndsAsciiMarker(std::u16string_view s, size_t k) {
  return k >= s.size() || IsBlank(s[k]) || IsLineEnd(s[k]) || (IsEastAsian(s[k]) && !IsWideDigit(s[k]));
}

Marker ListMarker(std::u16string_view s) {
  size_t k = 0;
  while (k < s.size() && IsBlank(s[k])) ++k;
  if (k >= s.size()) return Marker::None;
  const char16_t c = s[k];
  if (c >= u'\u2460' && c <= u'\u2473') return Marker::Item;  // circled numbers
  if (std::u16string_view(u"-*•·–‣◦●▪■□◆◇").find(c) != std::u16string_view::npos) {
    if (k + 1 >= s.size() || !IsBlank(s[k + 1])) return Marker::None;
    return c == u'-' || c == u'–' ? Marker::Dash : Marker::Item;
  }
  bool letters = false;
  if (c == u'(' || c == u'（') {
    const size_t e = EnumeratorEnd(s, k + 1, letters);
    if (e == k + 1 || e >= s.size()) return Marker::None;
    if (s[e] == u'）') return Marker::Item;
    return s[e] == u')' && EndsAsciiMarker(s, e + 1) ? Marker::Item : Marker::None;
  }
  const size_t e = EnumeratorEnd(s, k, letters);
  if (e == k || e >= s.size()) return Marker::None;
  const char16_t after = e + 1 < s.size() ? s[e + 1] : 0;
  switch (s[e]) {
    case u'.':
      if (!EndsAsciiMarker(s, e + 1)) return Marker::None;
      return letters ? Marker::Lettered : Marker::Item;
    case u')':
      return EndsAsciiMarker(s, e + 1) ? Marker::Item : Marker::None;
    case u'．':
    case u'）':
      return letters || IsAsciiDigit(after) || IsWideDigit(after) ? Marker::None : Marker::Item;
    case u'、':
      // "一、" also ends words such as "统一、".
      if (letters) return Marker::None;
      return IsHanNumeral(s[k]) ? Marker::Ambiguous : Marker::Item;
    default:
      return Marker::None;
  }
}

// A letter or roman numeral enumerator's neighbours in a list ("b" has "a" and "c", "iv" has "iii" and "v").
std::array<std::u16string, 4> Neighbours(std::u16string_view e) {
  std::array<std::u16string, 4> out;
  if (e.size() == 1) {
    if (e[0] != u'a' && e[0] != u'A') out[0] = std::u16string(1, static_cast<char16_t>(e[0] - 1));
    if (e[0] != u'z' && e[0] != u'Z') out[1] = std::u16string(1, static_cast<char16_t>(e[0] + 1));
  }
  if (IsRoman(e)) {
    static constexpr std::u16string_view kOnes[] = {u"",  u"i",  u"ii",  u"iii",  u"iv",
                                                    u"v", u"vi", u"vii", u"viii", u"ix"};
    static constexpr std::u16string_view kTens[] = {u"", u"x", u"xx", u"xxx"};
    const bool upper = e[0] < u'a';
    auto roman = [&](int v) {
      std::u16string r = std::u16string(kTens[v / 10]) + std::u16string(kOnes[v % 10]);
      if (upper)
        for (char16_t& c : r) c = static_cast<char16_t>(c - (u'a' - u'A'));
      return r;
    };
    for (int v = 1; v < 40; ++v) {
      if (roman(v) != e) continue;
      if (v > 1) out[2] = roman(v - 1);
      if (v < 39) out[3] = roman(v + 1);
    }
  }
  return out;
}

// Whether `line` starts with the enumerator `e` and `delimiter`, as a list item does.
bool StartsWithItem(std::u16string_view line, std::u16string_view e, char16_t delimiter) {
  size_t k = 0;
  while (k < line.size() && IsBlank(line[k])) ++k;
  line.remove_prefix(k);
  return !e.empty() && line.size() > e.size() && line.starts_with(e) && line[e.size()] == delimiter &&
         (line.size() == e.size() + 1 || IsBlank(line[e.size() + 1]));
}

// How many lines around an item in letters or after a dash are looked at for another item of its list.
constexpr int kListReach = 30;

// Whether a line no more than kListReach lines before or after the one starting at `at` is `another`.
template <typename Another>
bool AnotherItemNear(std::u16string_view text, size_t at, const Another& another) {
  size_t start = at;
  for (int lines = 0; lines < kListReach && start > 0; ++lines) {
    size_t end = start - 1;  // a break
    if (end > 0 && IsBreak(text[end - 1]) && text[end - 1] != text[end]) --end;
    size_t s = end;
    while (s > 0 && !IsBreak(text[s - 1]) && end - s <= kMaxRowLength) --s;
    if (another(text.substr(s, end - s))) return true;
    if (s > 0 && !IsBreak(text[s - 1])) break;  // a line too long for a list
    start = s;
  }
  size_t from = at;
  for (int lines = 0; lines <= kListReach && from < text.size(); ++lines) {
    size_t end = from;
    while (end < text.size() && !IsLineEnd(text[end]) && end - from <= kMaxRowLength) ++end;
    if (lines > 0 && another(text.substr(from, end - from))) return true;
    if (end >= text.size() || !IsBreak(text[end])) break;
    from = end + BreakLength(text, end);
  }
  return false;
}

// Whether the item starting at `at` (after leading blanks) is one of a list: a list in letters has the letter
// before or after ("a.", "b."), a list of dashes another dash. "J. R. R. Tolkien", a sentence's "I." and a
// dash that only sets off words are no lists.
bool InList(std::u16string_view text, size_t at) {
  size_t k = at;
  while (k < text.size() && IsBlank(text[k])) ++k;
  if (k >= text.size()) return false;
  if (!IsLetter(text[k])) {
    const char16_t dash = text[k];
    return AnotherItemNear(text, at, [dash](std::u16string_view line) {
      while (!line.empty() && IsBlank(line[0])) line.remove_prefix(1);
      return line.size() > 1 && line[0] == dash && IsBlank(line[1]);
    });
  }
  size_t e = k;
  while (e < text.size() && IsLetter(text[e])) ++e;
  if (e >= text.size()) return false;
  const char16_t delimiter = text[e];
  const std::array<std::u16string, 4> neighbours = Neighbours(text.substr(k, e - k));
  return AnotherItemNear(text, at, [&](std::u16string_view line) {
    for (const std::u16string& n : neighbours)
      if (StartsWithItem(line, n, delimiter)) return true;
    return false;
  });
}

// Whether a line stops mid-sentence: on a lowercase letter or a comma, or on an East Asian character that ends
// no sentence or clause.
bool StopsMidSentence(std::u16string_view line) {
  size_t end = line.size();
  while (end > 0 && IsBlank(line[end - 1])) --end;
  if (end == 0) return false;
  const char16_t c = line[end - 1];
  if (IsEastAsian(c)) return std::u16string_view(u"。！？：；」』）】》…").find(c) == std::u16string_view::npos;
  return (c >= u'a' && c <= u'z') || (c >= u'\u00df' && c <= u'\u00ff' && c != u'\u00f7') || c == u',';
}

// A line of the text, and whether it has two blanks in a row or a tab: most prose has neither, and a table's
// rows need them.
struct Line {
  std::u16string_view text;
  bool paired = false;
};

// The column gaps of a line, as ranges of columns.
struct Gaps {
  std::array<std::pair<int32_t, int32_t>, kMaxGaps> at{};
  size_t count = 0;
  bool Row() const { return count >= 2; }
};

Gaps ColumnGaps(const Line& row, int32_t width) {
  Gaps gaps;
  const std::u16string_view line = row.text;
  if (!row.paired || line.size() > kMaxRowLength) return gaps;
  int32_t column = 0;
  int32_t longestRun = 0;
  bool tabbed = false;
  bool inked = false;
  char16_t last = 0;  // the last character that is not a blank
  for (size_t k = 0; k < line.size();) {
    if (!IsBlank(line[k])) {
      last = line[k];
      inked = true;
      ++column;
      ++k;
      continue;
    }
    const int32_t from = column;
    bool tab = false;
    size_t blanks = 0;
    for (; k < line.size() && IsBlank(line[k]); ++k, ++blanks) {
      tab = tab || line[k] == u'\t';
      column = line[k] == u'\t' ? (column / 8 + 1) * 8 : column + 1;
    }
    if (!inked || k == line.size()) continue;  // leading or trailing blanks
    longestRun = std::max(longestRun, static_cast<int32_t>(blanks));
    tabbed = tabbed || tab;
    const bool sentenceEnd = !tab && blanks == 2 && (last == u'.' || last == u'!' || last == u'?');
    if ((tab || blanks >= 2) && !sentenceEnd && gaps.count < kMaxGaps) gaps.at[gaps.count++] = {from, column};
  }
  // Prose justified with blanks fills the width with runs of one and two.
  if (!tabbed && longestRun <= 2 && column >= width) gaps.count = 0;
  return gaps;
}

// Whether two lines are rows of one table: two gaps of the first share columns with gaps of the second.
bool SameTable(const Gaps& a, const Gaps& b) {
  if (!a.Row() || !b.Row()) return false;
  int shared = 0;
  for (size_t x = 0; x < a.count; ++x) {
    for (size_t y = 0; y < b.count; ++y) {
      if (std::max(a.at[x].first, b.at[y].first) < std::min(a.at[x].second, b.at[y].second)) {
        ++shared;
        break;
      }
    }
  }
  return shared >= 2;
}

// The line breaks before, between and after the rows of each table, in order.
std::vector<uint32_t> TableBreaks(std::u16string_view text, int32_t width) {
  std::vector<uint32_t> kept;
  constexpr size_t kNone = SIZE_MAX;
  Gaps previous;
  size_t previousBreak = kNone;  // the break before the line before
  bool previousInTable = false;
  for (size_t i = 0, breakBefore = kNone; i <= text.size();) {
    Line line;
    size_t end = i;
    for (char16_t before = 0; end < text.size() && !IsBreak(text[end]); ++end) {
      const char16_t c = text[end];
      line.paired = line.paired || c == u'\t' || (c == before && IsBlank(c));
      before = c;
    }
    line.text = text.substr(i, end - i);
    const Gaps gaps = ColumnGaps(line, width);
    const bool inTable = SameTable(previous, gaps);
    if (inTable && !previousInTable && previousBreak != kNone) kept.push_back(static_cast<uint32_t>(previousBreak));
    if ((inTable || previousInTable) && breakBefore != kNone) kept.push_back(static_cast<uint32_t>(breakBefore));
    previous = gaps;
    previousBreak = breakBefore;
    previousInTable = inTable;
    if (end >= text.size()) break;
    breakBefore = end;
    i = end + BreakLength(text, end);
  }
  return kept;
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
    const JoinedBreak join = wrap.WrapperJoin(i);
    const size_t after = i + BreakLength(text, i);
    if (after < text.size() && !IsBreak(text[after]) && !IsBlank(text[after]) && i > 0 && !IsBreak(text[i - 1])) {
      ++pairs;
      broken += join.length > 0 ? 1 : 0;
    }
    i = after - 1;
  }
  if (pairs == 0 || broken * 5 < pairs * 3) return HardWrap();
  wrap.m_tableBreaks = TableBreaks(text, width);
  return wrap;
}

JoinedBreak HardWrap::At(const char16_t* at) const {
  if (m_width == 0) return {};
  const size_t i = static_cast<size_t>(at - m_text.data());
  const JoinedBreak join = WrapperJoin(i);
  if (join.length == 0 || KeptApart(i, join.length)) return {};
  return join;
}

JoinedBreak HardWrap::WrapperJoin(size_t i) const {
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

bool HardWrap::KeptApart(size_t i, size_t length) const {
  if (std::binary_search(m_tableBreaks.begin(), m_tableBreaks.end(), static_cast<uint32_t>(i))) return true;
  const Marker marker = ListMarker(m_text.substr(i + length));
  if (marker == Marker::None) return false;
  if (marker == Marker::Item) return true;
  // The line before, as far back as a row may reach.
  size_t start = i;
  while (start > 0 && !IsBreak(m_text[start - 1]) && i - start <= kMaxRowLength) --start;
  const std::u16string_view line = m_text.substr(start, i - start);
  if (StopsMidSentence(line) && ListMarker(line) == Marker::None) return false;
  return marker == Marker::Ambiguous || InList(m_text, i + length);
}

}  // namespace folivra
