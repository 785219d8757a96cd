#pragma once
// Chapter headings found in a book's text. A heading is a short paragraph of its own (a line between line
// breaks) that reads as one:
// - Chinese: 第 + a number in Chinese or Arabic numerals + 章, 回, 节, 卷, 部, 篇, 集 or 话, or a line starting with
//   序章, 楔子, 尾声, 番外 and the like;
// - Latin (and Cyrillic) script: Chapter, Part, Book, ... followed by a number, a Roman numeral or a number word,
//   or Prologue, Epilogue, ... alone or with a title;
// - between blank lines only, where ordinary text could look the same: a line in capitals, a numbered heading
//   ("12", "IV. The Shop", "3 The Return").
// A user's regular expression may stand in for these rules. Offsets are those of BookText: the heading's
// paragraph start. Finding runs on any thread and can be stopped.

#include <cstdint>
#include <memory>
#include <optional>
#include <regex>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "search/BookText.h"

namespace folivra {

struct Chapter {
  std::u16string title;  // the heading's line without blanks around it
  int32_t offset = 0;    // where its paragraph starts

  friend bool operator==(const Chapter&, const Chapter&) = default;
};

// The longest line the built-in rules take for a heading, and the longest a user's pattern is tried on.
inline constexpr int32_t kMaxHeadingUnits = 50;
inline constexpr int32_t kMaxPatternLineUnits = 100;
// The longest expression a pattern takes.
inline constexpr int32_t kMaxPatternUnits = 1000;

// A user's regular expression (ECMAScript), searched for in each short line; a line where it matches is a
// heading. Immutable; may be used from any thread.
class ChapterPattern {
 public:
  // None when the expression is empty, not valid, longer than kMaxPatternUnits, or has a repeat count or
  // back-reference of more than nine digits.
  static std::optional<ChapterPattern> Make(std::u16string_view expression);
  bool Matches(std::u16string_view line) const;

 private:
  std::shared_ptr<const std::wregex> m_regex;
  // What every matching line starts with, when the expression says so ("^第" of "^第[0-9]+章"), and a run of
  // characters every match holds ("第" of "第[0-9]+章"): most lines are ruled out by them without the regular
  // expression, which is slow.
  std::u16string m_prefix;
  std::u16string m_required;
};

// The built-in rules on one line (blanks around it already taken off); `ownLine`: blank lines (or the text's
// start or end) stand before and after it.
bool IsHeading(std::u16string_view line, bool ownLine);

// Every heading in text order; none when stopped. With a pattern, the pattern alone decides.
std::optional<std::vector<Chapter>> FindChapters(const BookText& book, const ChapterPattern* pattern = nullptr,
                                                 std::stop_token stop = {});

// The index of the chapter holding an offset: the last one starting at or before it; -1 before the first.
int32_t ChapterAt(const std::vector<Chapter>& chapters, int32_t offset);

}  // namespace folivra
