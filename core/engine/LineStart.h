#pragma once
// Where the drawn part of a line begins. Layout, rendering and hit testing all ask this one function, so that a
// paragraph's indent and skipped blanks are the same for all three. Lengths in 20-fraction-bit fixed point.

#include <cstddef>
#include <cstdint>

namespace folivra {

struct LineStartRule {
  bool paragraphBlanks = false;  // the theme indents paragraphs (ParagraphIndent::TwoEm)
  int32_t tabWidth = 0;          // what a tab counts among the skipped blanks
  int64_t emWidth = 0;
  int64_t textWidth = 0;  // page width minus both margins; no indent unless it exceeds two em widths
};

struct LineStart {
  size_t skip = 0;     // leading code units not drawn
  int64_t indent = 0;  // added to the line's x before the first drawn code unit
};

// The start of a line whose text begins at `text` and holds `length` code units (the layout passes the rest of
// the document). Only a paragraph's first line is indented, by two em widths; it drops its leading spaces,
// tabs and ideographic spaces while they count less than 4 (space 1, tab tabWidth, ideographic space 2).
inline LineStart GetLineStart(const char16_t* text, size_t length, bool paragraphStart, const LineStartRule& rule) {
  LineStart start;
  if (!rule.paragraphBlanks || !paragraphStart || rule.textWidth <= 2 * rule.emWidth) return start;
  int32_t counted = 0;
  while (start.skip < length && counted < 4) {
    const char16_t c = text[start.skip];
    if (c == u' ') {
      counted += 1;
    } else if (c == u'\t') {
      counted += rule.tabWidth;
    } else if (c == u'\u3000') {
      counted += 2;
    } else {
      break;
    }
    ++start.skip;
  }
  start.indent = 2 * rule.emWidth;
  return start;
}

// The start of a line the layout is fitting at `text` (zero-terminated: the blank scan stops at the end), with
// whether the paragraph rule applied to it.
struct FittedLineStart {
  size_t skip = 0;
  int64_t indent = 0;
  bool indented = false;
};

inline FittedLineStart FitLineStart(const char16_t* text, bool paragraphStart, const LineStartRule& rule) {
  if (!rule.paragraphBlanks || !paragraphStart || rule.textWidth <= 2 * rule.emWidth) return {};
  const LineStart start = GetLineStart(text, SIZE_MAX, true, rule);
  return {start.skip, start.indent, true};
}

}  // namespace folivra
