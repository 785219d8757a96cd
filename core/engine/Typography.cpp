#include "engine/Typography.h"

#include <algorithm>
#include <array>

#include "engine/PageLayout.h"
#include "engine/TextMetrics.h"
#include "text/CodeUnits.h"
#include "text/UnitClass.h"

namespace folivra {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u3000'; }
bool IsLineEnd(char16_t c) { return c == 0 || c == u'\r' || c == u'\n'; }
// The low half of a surrogate pair, a mark, a joiner: never split off the unit before it.
bool BindsToPrevious(char16_t c) { return UnitClassOf(c) == kUnitExtend; }

// Whether a line may end between a and b.
bool MayBreakBetween(char16_t a, char16_t b) {
  if (IsBlank(b) || BindsToPrevious(b) || IsClosingPunctuation(b) || IsOpeningPunctuation(a)) return false;
  if (IsBlank(a) || a == u'\u00AD') return true;
  if (IsEastAsian(a) || IsEastAsian(b)) return true;
  // After a hyphen or a dash inside a compound word.
  return (a == u'-' || a == u'\u2010' || a == u'\u2014') && !IsBlank(b);
}

}  // namespace

namespace {

enum PunctuationClass : uint8_t { kOther = 0, kClosing = 1, kOpening = 2 };

// One lookup per character: the breaking loop asks for every code unit of a book.
constexpr auto kPunctuationClass = [] {
  std::array<uint8_t, 65536> table{};
  for (char16_t c : std::u16string_view(u"，。、；：！？）」』》〉】〕〗〙〛｝］﹂﹄…‥・·％‰℃’”,.;:!?)]}%")) {
    table[c] = kClosing;
  }
  for (char16_t c : std::u16string_view(u"（「『《〈【〔〖〘〚｛［﹁﹃‘“([{")) table[c] = kOpening;
  return table;
}();

}  // namespace

bool IsClosingPunctuation(char16_t c) { return kPunctuationClass[c] == kClosing; }

bool IsOpeningPunctuation(char16_t c) { return kPunctuationClass[c] == kOpening; }

namespace {

struct PlainUnits {
  const TextMetrics& metrics;
  const uint8_t* table;
  mutable uint8_t seen = 0;  // the classes of the units measured, or-ed
  int64_t At(const char16_t* p) const {
    seen |= table[*p];
    return metrics.Advance(*p);
  }
  static bool BreakBefore(const char16_t*) { return false; }
};

struct ShapedUnits {
  const TextMetrics& metrics;
  const ParagraphRoom& room;
  int64_t At(const char16_t* p) const { return room.At(metrics, p); }
  bool BreakBefore(const char16_t* p) const { return room.DictionaryBreakBefore(p); }
};

template <typename Units>
const char16_t* FitTypographic(const TextMetrics& metrics, const char16_t* p, bool paragraphStart, const HardWrap& wrap,
                               const Units& units) {
  const LineStartRule rule = metrics.StartRule();
  const int64_t textWidth = rule.textWidth;
  const char16_t* const lineStart = p;
  const FittedLineStart fitted = FitLineStart(p, paragraphStart, rule);
  p += fitted.skip;
  int64_t x = fitted.indent;
  const bool indented = fitted.indented;
  const char16_t* const drawnStart = p;
  // The last place the line may end, and whether anything but blanks comes before it.
  const char16_t* lastBreak = nullptr;
  bool inked = false;
  char16_t previous = 0;  // the character before p as the line is laid out
  for (;; ++p) {
    char16_t c = *p;
    if (IsLineEnd(c)) {
      const JoinedBreak join = c != 0 ? wrap.At(p) : JoinedBreak{};
      if (join.length == 0) return p;
      // The next line's first character, after a blank that hangs like any other or right after the last.
      p += join.length;
      c = *p;
      if (join.blank) {
        x += metrics.Advance(u' ');
        previous = u' ';
      }
    }
    if (p - lineStart >= kMaxLineUnits) break;
    if (p > drawnStart && inked && (MayBreakBetween(previous, c) || units.BreakBefore(p))) lastBreak = p;
    previous = c;
    const int64_t w = units.At(p);
    // Blanks hang past the edge: they take room only when a word follows them on the line.
    if (IsBlank(c)) {
      x += w;
      continue;
    }
    if (x + w > textWidth && inked) break;
    x += w;
    inked = true;
  }
  // Over the edge at p: end at the last break, which carries the last word (or, before closing punctuation,
  // one more character) over; without one the line is cut at the edge, closing punctuation pulled in.
  if (lastBreak) return lastBreak;
  if (p == lineStart && !indented) ++p;
  while (IsClosingPunctuation(*p) || BindsToPrevious(*p) || IsSkinToneAt(p)) ++p;
  return p;
}

}  // namespace

const char16_t* FitLineTypographic(const TextMetrics& metrics, const char16_t* p, bool paragraphStart,
                                   const HardWrap& wrap, bool* needsShaping) {
  const PlainUnits units{metrics, UnitClassTable()};
  const char16_t* end = FitTypographic(metrics, p, paragraphStart, wrap, units);
  if (needsShaping) *needsShaping = (units.seen & kUnitShaped) != 0;
  return end;
}

const char16_t* FitLineTypographic(const TextMetrics& metrics, const char16_t* p, bool paragraphStart,
                                   const HardWrap& wrap, const ParagraphRoom& room) {
  return FitTypographic(metrics, p, paragraphStart, wrap, ShapedUnits{metrics, room});
}

Justification JustifyLine(const TextMetrics& metrics, std::u16string_view text, const LineStart& start,
                          bool endsParagraph, std::span<const uint32_t> joins, size_t base,
                          std::span<const int64_t> advances) {
  Justification j;
  j.first = std::min(start.skip, text.size());
  j.end = text.size();
  while (j.end > j.first && IsBlank(text[j.end - 1])) --j.end;  // hanging blanks
  // Joined breaks at either end of the drawn part hang or start the line: no room.
  while (!joins.empty() && JoinedOffset(joins.front()) <= base + j.first) joins = joins.subspan(1);
  while (!joins.empty() && JoinedOffset(joins.back()) >= base + j.end) joins = joins.first(joins.size() - 1);
  j.joins = joins;
  j.base = base;
  j.blankWidth = metrics.Advance(u' ');
  if (endsParagraph || j.end <= j.first) return j;
  int64_t width = start.indent;
  int32_t blanks = 0;
  int32_t between = 0;
  for (size_t i = j.first; i < j.end; ++i) {
    width += advances.size() == text.size() ? advances[i] : metrics.Advance(text[i]);
    if (IsBlank(text[i])) ++blanks;
    if (i > j.first && !BindsToPrevious(text[i])) ++between;
  }
  for (const uint32_t join : joins) {
    if ((join & kJoinedAsBlank) == 0) continue;
    width += j.blankWidth;
    ++blanks;
  }
  const int64_t extra = metrics.StartRule().textWidth - width;
  if (extra <= 0) return j;
  j.extra = extra;
  j.atBlanks = blanks > 0;
  j.gaps = j.atBlanks ? blanks : between;
  return j;
}

int64_t Justification::Before(std::u16string_view text, size_t index) const {
  int64_t room = 0;
  int64_t passed = 0;
  for (const uint32_t join : joins) {
    if (JoinedOffset(join) - base > index) break;
    if ((join & kJoinedAsBlank) == 0) continue;
    room += blankWidth;
    if (atBlanks) ++passed;  // its share follows it, as a blank's does
  }
  if (gaps <= 0 || index <= first) return room;
  if (atBlanks) {
    // A blank's share follows it.
    for (size_t i = first; i < std::min(index, end); ++i) passed += IsBlank(text[i]) ? 1 : 0;
  } else {
    // One share before every character but the first.
    for (size_t i = first + 1; i <= std::min(index, end - 1); ++i) passed += BindsToPrevious(text[i]) ? 0 : 1;
  }
  return room + extra * std::min<int64_t>(passed, gaps) / gaps;
}

}  // namespace folivra
