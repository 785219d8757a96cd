// The heading rules work on one short line at a time, so a book's long paragraphs cost one length test each.

#include "chapters/ChapterFinder.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "search/TextFold.h"

namespace folivra {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == 0x3000 || c == 0x00A0 || c == 0xFEFF; }
bool IsDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= 0xFF10 && c <= 0xFF19); }
bool IsChineseNumeral(char16_t c) {
  static constexpr std::u16string_view kNumerals = u"零〇一二两三四五六七八九十百千万壹贰叁肆伍陆柒捌玖拾佰仟";
  return kNumerals.find(c) != std::u16string_view::npos;
}
// What may follow a heading's number or word: the end, a blank, or punctuation before a title.
bool IsSeparator(char16_t c) {
  static constexpr std::u16string_view kSeparators = u".:-,;)]·—–：、，．。）】」』";
  return IsBlank(c) || kSeparators.find(c) != std::u16string_view::npos;
}
bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsLetter(char16_t c) {
  return IsAsciiLetter(c) || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x3FF) ||
         (c >= 0x400 && c <= 0x52F);
}
bool IsCapital(char16_t c) { return IsLetter(c) && FoldUnit(c, kFoldCase) != c; }
bool IsSmall(char16_t c) { return IsLetter(c) && FoldUnit(c, kFoldCase) == c && c != 0xDF; }

bool StartsWith(std::u16string_view s, std::u16string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Case-blind for ASCII and Cyrillic letters.
bool SameWord(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldUnit(a[i], kFoldCase) != FoldUnit(b[i], kFoldCase)) return false;
  }
  return true;
}

// The word at the start of `s`: letters (and hyphens inside it).
std::u16string_view LeadingWord(std::u16string_view s) {
  size_t n = 0;
  while (n < s.size() && (IsLetter(s[n]) || (s[n] == u'-' && n > 0 && n + 1 < s.size() && IsLetter(s[n + 1])))) ++n;
  return s.substr(0, n);
}

// A word as written in a heading: capitalised or all capitals ("Chapter", "CHAPTER"), not "chapter" in a
// sentence.
bool HeadingWord(std::u16string_view word, std::u16string_view keyword) {
  if (!SameWord(word, keyword) || !IsCapital(word[0])) return false;
  const bool allCapitals = std::all_of(word.begin(), word.end(), [](char16_t c) { return !IsSmall(c); });
  return allCapitals || word.substr(1) == keyword.substr(1);
}

bool EndsHere(std::u16string_view rest) { return rest.empty() || IsSeparator(rest[0]); }

bool IsRomanNumeral(std::u16string_view s) {
  if (s.empty() || s.size() > 9) return false;
  const bool upper = s[0] >= u'A' && s[0] <= u'Z';
  const std::u16string_view letters = upper ? u"IVXLCDM" : u"ivxlcdm";
  return s.find_first_not_of(letters) == std::u16string_view::npos;
}

bool IsNumberWord(std::u16string_view word) {
  static constexpr std::u16string_view kWords[] = {
      u"one",       u"two",       u"three",       u"four",       u"five",       u"six",        u"seven",
      u"eight",     u"nine",      u"ten",         u"eleven",     u"twelve",     u"thirteen",   u"fourteen",
      u"fifteen",   u"sixteen",   u"seventeen",   u"eighteen",   u"nineteen",   u"twenty",     u"thirty",
      u"forty",     u"fifty",     u"sixty",       u"seventy",    u"eighty",     u"ninety",     u"hundred",
      u"first",     u"second",    u"third",       u"fourth",     u"fifth",      u"sixth",      u"seventh",
      u"eighth",    u"ninth",     u"tenth",       u"eleventh",   u"twelfth",    u"thirteenth", u"fourteenth",
      u"fifteenth", u"sixteenth", u"seventeenth", u"eighteenth", u"nineteenth", u"twentieth",  u"last",
      u"final",     u"un",        u"deux",        u"trois",      u"eins",       u"zwei",       u"drei",
      u"uno",       u"dos",       u"tres",        u"premier",    u"erstes",     u"primero",
  };
  // "Twenty-One": every part a number word.
  while (!word.empty()) {
    const size_t hyphen = word.find(u'-');
    const std::u16string_view part = word.substr(0, hyphen);
    if (std::none_of(std::begin(kWords), std::end(kWords), [&](std::u16string_view w) { return SameWord(part, w); }))
      return false;
    if (hyphen == std::u16string_view::npos) break;
    word.remove_prefix(hyphen + 1);
  }
  return true;
}

// 第 + numerals + a unit of the book: "第一章", "第12回 风雪", "第三卷·归途".
bool IsChineseNumbered(std::u16string_view line) {
  if (line.size() < 3 || line[0] != u'第') return false;
  size_t i = 1;
  while (i < line.size() && (IsDigit(line[i]) || IsChineseNumeral(line[i]))) ++i;
  if (i == 1 || i >= line.size()) return false;
  static constexpr std::u16string_view kUnits = u"章回节節卷部篇集话話幕";
  return kUnits.find(line[i]) != std::u16string_view::npos;
}

// 序章, 楔子, 尾声 ... alone or before a title; 番外 also with a number ("番外一").
bool IsChineseSpecial(std::u16string_view line) {
  static constexpr std::u16string_view kWords[] = {
      u"序章", u"序幕", u"序言", u"楔子", u"引子",   u"引言",   u"前言",     u"尾声", u"尾聲", u"后记",
      u"後記", u"终章", u"終章", u"番外", u"大结局", u"大結局", u"完本感言", u"后序", u"序",   u"跋"};
  for (std::u16string_view w : kWords) {
    if (!StartsWith(line, w)) continue;
    const std::u16string_view rest = line.substr(w.size());
    if (rest.empty()) return true;
    if (w.size() == 1) return false;
    if (EndsHere(rest)) return true;
    if (w == u"番外" && (IsChineseNumeral(rest[0]) || IsDigit(rest[0]) || rest[0] == u'篇')) return true;
  }
  return false;
}

// "Chapter 12", "CHAPTER IV. The Return", "Book the First", "Prologue", "Epilogue: Home".
bool IsLatinHeading(std::u16string_view line) {
  static constexpr std::u16string_view kNumbered[] = {
      u"Chapter", u"Part",     u"Book",      u"Volume",   u"Act",      u"Chapitre", u"Partie",
      u"Livre",   u"Kapitel",  u"Teil",      u"Buch",     u"Capítulo", u"Capitulo", u"Parte",
      u"Libro",   u"Capitolo", u"Hoofdstuk", u"Rozdział", u"Глава",    u"Часть",    u"Книга",
  };
  static constexpr std::u16string_view kAlone[] = {
      u"Prologue", u"Epilogue", u"Interlude", u"Preface", u"Foreword", u"Afterword", u"Introduction", u"Appendix",
      u"Prolog",   u"Epilog",   u"Épilogue",  u"Prólogo", u"Epílogo",  u"Пролог",    u"Эпилог",       u"Conclusion",
  };
  const std::u16string_view word = LeadingWord(line);
  if (word.empty()) return false;
  std::u16string_view rest = line.substr(word.size());
  for (std::u16string_view k : kAlone) {
    if (HeadingWord(word, k)) return EndsHere(rest);
  }
  if (std::none_of(std::begin(kNumbered), std::end(kNumbered),
                   [&](std::u16string_view k) { return HeadingWord(word, k); }))
    return false;
  size_t blanks = 0;
  while (blanks < rest.size() && IsBlank(rest[blanks])) ++blanks;
  if (blanks == 0) return false;
  rest.remove_prefix(blanks);
  // "Book the First".
  if (StartsWith(rest, u"the ") || StartsWith(rest, u"The ")) rest.remove_prefix(4);
  size_t digits = 0;
  while (digits < rest.size() && IsDigit(rest[digits])) ++digits;
  if (digits > 0) return digits <= 4 && EndsHere(rest.substr(digits));
  const std::u16string_view number = LeadingWord(rest);
  if (number.empty()) return false;
  return (IsRomanNumeral(number) || IsNumberWord(number)) && EndsHere(rest.substr(number.size()));
}

// "THE BOY WHO LIVED": capitals, no small letters, not a shout.
bool IsCapitalsLine(std::u16string_view line) {
  int capitals = 0;
  for (char16_t c : line) {
    if (IsSmall(c)) return false;
    if (IsCapital(c)) ++capitals;
  }
  if (capitals < 3) return false;
  static constexpr std::u16string_view kNotAtEnd = u",;!?\"'”’";
  static constexpr std::u16string_view kNotAtStart = u"\"'“‘-—(";
  return kNotAtEnd.find(line.back()) == std::u16string_view::npos &&
         kNotAtStart.find(line.front()) == std::u16string_view::npos;
}

// "12", "12.", "IV. The Shop", "3 The Return", "7) Home".
bool IsNumberedLine(std::u16string_view line) {
  size_t n = 0;
  while (n < line.size() && IsDigit(line[n])) ++n;
  if (n == 0) {
    n = LeadingWord(line).size();
    if (n == 0 || !IsRomanNumeral(line.substr(0, n))) return false;
    // A Roman numeral needs its point, unless it stands alone: "I went home" is a sentence.
    if (n < line.size() && line[n] != u'.') return false;
  } else if (n > 3) {
    return false;
  }
  std::u16string_view rest = line.substr(n);
  if (!rest.empty() && (rest[0] == u'.' || rest[0] == u')')) rest.remove_prefix(1);
  if (rest.empty()) return true;
  size_t blanks = 0;
  while (blanks < rest.size() && IsBlank(rest[blanks])) ++blanks;
  if (blanks == 0 || blanks == rest.size()) return false;
  const char16_t first = rest[blanks];
  // The title starts with a capital or a character without case (CJK).
  return IsCapital(first) || first >= 0x2E80;
}

std::u16string_view Trimmed(std::u16string_view s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::wstring ToWide(std::u16string_view s) {
  std::wstring w;
  w.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    w.push_back(static_cast<wchar_t>(c));
  }
  return w;
}

// Paragraphs looked at between two looks at the stop token.
constexpr int kStopCheckParagraphs = 4096;

// A heading's title as a table of contents and the text may both give it: blanks run together, Latin, Greek
// and Cyrillic letters case-blind.
std::u16string HeadingKey(std::u16string_view title) {
  std::u16string key;
  for (const char16_t c : title) {
    if (IsBlank(c)) {
      if (!key.empty() && key.back() != u' ') key += u' ';
    } else {
      key += FoldUnit(c, kFoldCase);
    }
  }
  while (!key.empty() && key.back() == u' ') key.pop_back();
  return key;
}

// A table entry often adds a leader and the page number: "Chapter 1 The Shop ........ 5".
std::u16string_view WithoutPageNumber(std::u16string_view key) {
  size_t end = key.size();
  while (end > 0 && (IsDigit(key[end - 1]) || IsBlank(key[end - 1]) || key[end - 1] == u'.' ||
                     key[end - 1] == u'\u2026' || key[end - 1] == u'\u00B7')) {
    --end;
  }
  // A heading that is a number itself keeps it.
  return end == 0 ? key : key.substr(0, end);
}

// A table of contents lists the headings as a run of short lines, with little or no text between them, before
// the text where the same headings stand again: those entries go, the headings in the text stay. An entry
// without a heading of the same title later stays too.
void DropTableOfContents(std::vector<Chapter>& chapters, size_t textLength) {
  if (chapters.size() < 4) return;
  // Which headings are followed closely by the next.
  auto close = [&](size_t i) {
    const int64_t next = i + 1 < chapters.size() ? chapters[i + 1].offset : static_cast<int64_t>(textLength);
    return next - chapters[i].offset - static_cast<int64_t>(chapters[i].title.size()) <= kMaxHeadingUnits;
  };
  std::vector<std::u16string> keys;
  keys.reserve(chapters.size());
  for (const Chapter& c : chapters) keys.push_back(HeadingKey(c.title));
  // The last heading of each title that has text of its own.
  std::unordered_map<std::u16string_view, size_t> withText;
  for (size_t i = 0; i < chapters.size(); ++i) {
    if (!close(i)) withText[keys[i]] = i;
  }
  std::vector<bool> drop(chapters.size(), false);
  bool any = false;
  for (size_t i = 0; i + 1 < chapters.size(); ++i) {
    // The last entry of a table may be followed by text; a heading right after one other (a part's first
    // chapter) is no table.
    const bool inRun = close(i) || (i > 1 && close(i - 1) && close(i - 2));
    if (!inRun) continue;
    for (const std::u16string_view key : {std::u16string_view(keys[i]), WithoutPageNumber(keys[i])}) {
      const auto later = withText.find(key);
      if (later != withText.end() && later->second > i) {
        drop[i] = any = true;
        break;
      }
    }
  }
  if (!any) return;
  size_t kept = 0;
  for (size_t i = 0; i < chapters.size(); ++i) {
    if (drop[i]) continue;
    if (kept != i) chapters[kept] = std::move(chapters[i]);
    ++kept;
  }
  chapters.resize(kept);
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Where the class opening at `open` ends: its "]", or the expression's end.
size_t ClassEnd(std::u16string_view expression, size_t open) {
  size_t i = open + 1;
  while (i < expression.size() && expression[i] != u']') i += expression[i] == u'\\' ? 2 : 1;
  return std::min(i, expression.size());
}

// The longest run of plain characters outside groups and classes that every match of an expression without
// alternatives holds: a character a quantifier may drop or repeat ends the run without it or with it.
std::u16string RequiredLiteral(std::u16string_view expression) {
  if (expression.find(u'|') != std::u16string_view::npos) return {};
  std::u16string best;
  std::u16string run;
  auto endRun = [&] {
    if (run.size() > best.size()) best = run;
    run.clear();
  };
  for (size_t i = 0; i < expression.size(); ++i) {
    const char16_t c = expression[i];
    if (c == u'\\') {
      // An escape may stand for a class ("\d") or an assertion ("\b"); the digits of "\u7b2c" are no literal.
      ++i;
      if (i < expression.size()) {
        const char16_t kind = expression[i];
        i += kind == u'u' ? 4 : kind == u'x' ? 2 : kind == u'c' ? 1 : 0;
      }
      endRun();
    } else if (c == u'[') {
      i = ClassEnd(expression, i);  // a class is not read for literals
      endRun();
    } else if (c == u'(') {
      // Nor is a group: it may be optional or hold an alternative.
      int depth = 1;
      while (depth > 0 && ++i < expression.size()) {
        const char16_t d = expression[i];
        if (d == u'\\') {
          ++i;
        } else if (d == u'[') {
          i = ClassEnd(expression, i);
        } else if (d == u'(') {
          ++depth;
        } else if (d == u')') {
          --depth;
        }
      }
      endRun();
    } else if (c == u'*' || c == u'?' || c == u'{') {
      // The character before may be absent: it leaves the run (both halves of a surrogate pair).
      if (!run.empty()) run.pop_back();
      if (!run.empty() && IsHighSurrogate(run.back())) run.pop_back();
      endRun();
      if (c == u'{') {
        while (i < expression.size() && expression[i] != u'}') ++i;
      }
    } else if (c == u'+') {
      endRun();
    } else if (c == u'.' || c == u'^' || c == u'$' || c == u')' || c == u']' || c == u'}') {
      endRun();
    } else {
      run.push_back(c);
    }
  }
  endRun();
  if (!best.empty() && IsHighSurrogate(best.back())) best.pop_back();
  return best;
}

// False when the library cannot be trusted with the expression: its compiler recurses once per term (a long
// expression overflows the stack) and reads a repeat count or back-reference number into a long without a
// check (20 digits overflow it). No line a pattern is tried on needs either.
bool WithinLibraryLimits(std::u16string_view expression) {
  if (expression.size() > static_cast<size_t>(kMaxPatternUnits)) return false;
  const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  for (size_t i = 0; i < expression.size(); ++i) {
    const char16_t c = expression[i];
    if (c != u'\\' && c != u'{' && c != u',') continue;
    size_t digits = 0;
    while (i + 1 + digits < expression.size() && isDigit(expression[i + 1 + digits])) ++digits;
    if (digits > 9) return false;
    if (c == u'\\') ++i;  // the escaped character is not itself an escape
  }
  return true;
}

}  // namespace

std::optional<ChapterPattern> ChapterPattern::Make(std::u16string_view expression) {
  if (expression.empty() || !WithinLibraryLimits(expression)) return std::nullopt;
  ChapterPattern p;
  // The library reports a bad expression by throwing; it is the user's text, so it is caught here.
  try {
    p.m_regex = std::make_shared<const std::wregex>(ToWide(expression), std::regex::ECMAScript | std::regex::optimize);
  } catch (const std::regex_error&) {
    return std::nullopt;
  }
  // The literal characters after a leading "^", short of one a quantifier may take away; an alternative
  // anywhere could match without them.
  if (expression[0] == u'^' && expression.find(u'|') == std::u16string_view::npos) {
    static constexpr std::u16string_view kSpecial = u"\\.[](){}*+?|^$";
    size_t n = 1;
    while (n < expression.size() && kSpecial.find(expression[n]) == std::u16string_view::npos) ++n;
    if (n < expression.size() && (expression[n] == u'*' || expression[n] == u'?' || expression[n] == u'{')) --n;
    if (n > 1) p.m_prefix = std::u16string(expression.substr(1, n - 1));
    // A surrogate pair is not cut in two.
    if (!p.m_prefix.empty() && p.m_prefix.back() >= 0xD800 && p.m_prefix.back() <= 0xDBFF) p.m_prefix.pop_back();
  }
  p.m_required = RequiredLiteral(expression);
  return p;
}

bool ChapterPattern::Matches(std::u16string_view line) const {
  if (!StartsWith(line, m_prefix)) return false;
  if (!m_required.empty() && line.find(m_required) == std::u16string_view::npos) return false;
  thread_local std::wstring wide;
  wide = ToWide(line);
  return std::regex_search(wide, *m_regex);
}

bool IsHeading(std::u16string_view line, bool ownLine) {
  if (line.empty() || line.size() > static_cast<size_t>(kMaxHeadingUnits)) return false;
  if (IsChineseNumbered(line) || IsChineseSpecial(line) || IsLatinHeading(line)) return true;
  return ownLine && (IsNumberedLine(line) || IsCapitalsLine(line));
}

std::optional<std::vector<Chapter>> FindChapters(const BookText& book, const ChapterPattern* pattern,
                                                 std::stop_token stop) {
  std::vector<Chapter> chapters;
  const std::u16string_view text = book.Text();
  const std::span<const uint32_t> ends = book.ParagraphEnds();
  const size_t count = ends.size() + 1;
  auto paragraph = [&](size_t i) {
    const size_t start = i == 0 ? 0 : ends[i - 1];
    const size_t end = i < ends.size() ? ends[i] : text.size();
    return std::pair<size_t, std::u16string_view>(start, text.substr(start, end - start));
  };
  const size_t longest = static_cast<size_t>(pattern ? kMaxPatternLineUnits : kMaxHeadingUnits);
  bool blankBefore = true;
  for (size_t i = 0; i < count; ++i) {
    if (i % kStopCheckParagraphs == 0 && stop.stop_requested()) return std::nullopt;
    const auto [start, raw] = paragraph(i);
    // Long paragraphs are ruled out before anything else: they are most of a book.
    const std::u16string_view line = raw.size() > longest + 16 ? raw : Trimmed(raw);
    const bool blank = line.empty();
    if (!blank && line.size() <= longest) {
      bool heading;
      if (pattern) {
        heading = pattern->Matches(line);
      } else {
        const bool blankAfter = i + 1 == count || Trimmed(paragraph(i + 1).second).empty();
        heading = IsHeading(line, blankBefore && blankAfter);
      }
      if (heading) chapters.push_back(Chapter{std::u16string(line), static_cast<int32_t>(start)});
    }
    blankBefore = blank;
  }
  DropTableOfContents(chapters, text.size());
  return chapters;
}

int32_t ChapterAt(const std::vector<Chapter>& chapters, int32_t offset) {
  const auto it = std::upper_bound(chapters.begin(), chapters.end(), offset,
                                   [](int32_t o, const Chapter& c) { return o < c.offset; });
  return static_cast<int32_t>(it - chapters.begin()) - 1;
}

}  // namespace folivra
