#pragma once
// Hard-wrapped text: many books from the web break every line at a fixed width (Latin text at about 70
// columns, Chinese at a fixed count of characters) and set paragraphs apart by blank lines or indents.
// Typographic breaking joins such lines into their paragraphs: a joined line break is laid out as a blank
// between Latin words and as nothing next to East Asian characters. The text is not changed, so reading
// positions keep counting its characters.
//
// How a text is found hard-wrapped: its wrap width is the length (trailing blanks not counted) that nine
// non-blank lines in ten do not pass. The wrapper broke a line when the next line's first word would not have
// fitted on it, allowing a tenth of the width for a ragged right edge; an empty or indented next line always
// begins a paragraph. A text is hard-wrapped when its width is 20 to 200 code units (verse and classical
// Chinese poems have shorter lines, paragraphs kept on one line longer ones) and the wrapper made three in
// five of the breaks it could have made.
//
// Lines the wrapper did not make are kept as they are although they could have been joined:
// - A line that starts a list item: after any leading blanks, a number of up to three digits (or numbers
//   joined by dots, "1.2.") followed by "." or ")"; a single letter or a roman numeral up to xxxix followed by
//   "." or ")"; any of these in parentheses, "(1)", "(a)"; a bullet "-", "*", "•", "·", "–" and a few more
//   followed by a blank; the full-width forms "１．", "１）", "1、", "一、", "（一）" and circled numbers. The
//   ASCII markers need a blank (or an East Asian character) after them, so "3.14", "e.g." and "1984 was" still
//   join. Some markers are also words: a letter with "." may be an initial ("J. R. R.") or a sentence's "I.",
//   "-" and "–" a dash, "一、" the end of "统一、". These start an item only when the line before is an item
//   or does not stop mid-sentence (on a lowercase letter, a comma, or an East Asian character that is no stop),
//   and a letter or a dash only when its list has another item within 30 lines: the letter before or after
//   ("a." and "b.", "iii." and "iv."), or another line starting with the same dash.
// - Rows of a table. A row has two or more column gaps: runs of at least two blanks or with a tab between its
//   words, in columns with tabs at every eighth (two blanks after ".", "!" or "?" are a sentence's end, not a
//   gap). Two neighbouring lines are rows of one table when at least two gaps of the first share a column with
//   gaps of the second. Neither the break between two rows nor those before a table's first row and after its
//   last are joined. A line that reaches the wrap width with no run of more than two blanks is prose justified
//   with blanks, never a row; so is a line over twice the widest wrap width.
// Which texts are found hard-wrapped does not depend on these exceptions.

#include <cstdint>
#include <string_view>
#include <vector>

namespace folivra {

// Scripts written without blanks between words (Chinese, Japanese, Korean and their full-width forms): a line
// may break between any two of their characters, and a joined break adds no blank next to one.
bool IsEastAsian(char16_t c);

// A line break the layout joins: `length` code units (CR, LF, CR LF or LF CR; 0 when not joined), laid out as
// a blank or as nothing.
struct JoinedBreak {
  uint8_t length = 0;
  bool blank = false;
};

// How a layout keeps its joined breaks: the offset where one stood, with this bit set when it is laid out as a
// blank (texts hold fewer than 2^31 units).
inline constexpr uint32_t kJoinedAsBlank = uint32_t{1} << 31;
inline uint32_t JoinedOffset(uint32_t entry) { return entry & ~kJoinedAsBlank; }

class HardWrap {
 public:
  HardWrap() = default;  // joins nothing
  // `text` is the whole document and stays alive and unchanged while this is used.
  static HardWrap Detect(std::u16string_view text);

  // The wrap width in code units; 0 when the text is not hard-wrapped.
  int32_t Width() const { return m_width; }
  // Whether the line break starting at `at` (a CR or LF of the text) is joined, and how.
  JoinedBreak At(const char16_t* at) const;

 private:
  // The same without the lines kept whole: how the wrapper broke the line.
  JoinedBreak WrapperJoin(size_t i) const;
  // Whether the line after the break at `i` (of `length` units) is kept from the one before.
  bool KeptApart(size_t i, size_t length) const;

  std::u16string_view m_text;
  int32_t m_width = 0;
  std::vector<uint32_t> m_tableBreaks;  // the breaks kept for tables, in order
};

}  // namespace folivra
