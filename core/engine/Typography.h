#pragma once
// Typographic line breaking, the reader's option: lines break at word boundaries (between words at their
// blanks, which hang past the right edge instead of starting the next line; anywhere between East Asian
// characters), no line starts with closing punctuation or ends with opening punctuation, and a line that
// breaks inside a paragraph is justified to both margins (Latin text by widening its blanks, East Asian text by
// spreading the room between characters). A line is still a slice of the text: reading positions keep their
// meaning. Lengths in 20-fraction-bit fixed point.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/HardWrap.h"
#include "engine/LineStart.h"
#include "engine/ParagraphRoom.h"

namespace folivra {

class TextMetrics;

// "，。、；：！？）」』》" and the like, and ",.;:!?)]}": never the first character of a line.
bool IsClosingPunctuation(char16_t c);
// "（「『《" and the like, and "([{": never the last character of a line.
bool IsOpeningPunctuation(char16_t c);

// Where the line starting at `p` ends under typographic breaking (p points into zero-terminated text); at least
// one code unit unless the line ends at a line break or the text's end, or is a paragraph's indented first line.
// Line breaks `wrap` joins are passed over as a blank or as nothing; a line may end just after one.
// `needsShaping` as for FitLine.
const char16_t* FitLineTypographic(const TextMetrics& metrics, const char16_t* p, bool paragraphStart,
                                   const HardWrap& wrap = {}, bool* needsShaping = nullptr);
// The same for a line of a paragraph that needs shaping.
const char16_t* FitLineTypographic(const TextMetrics& metrics, const char16_t* p, bool paragraphStart,
                                   const HardWrap& wrap, const ParagraphRoom& room);

// The room a line adds between its characters: joined line breaks laid out as blanks, and when it is justified
// `extra` shared out over `gaps` places, at its blanks (joined ones too) or, without any, between its
// characters. No gaps for a line that ends its paragraph or already fills the line.
struct Justification {
  int64_t extra = 0;
  int32_t gaps = 0;
  bool atBlanks = false;
  size_t first = 0;  // the drawn part of the line: text[first, end)
  size_t end = 0;
  // The joined breaks inside the drawn part (kJoinedAsBlank entries of the layout, `base` the offset of the
  // line's text): one before text[i] is at JoinedOffset(entry) - base == i; those laid out as blanks take
  // `blankWidth` each.
  std::span<const uint32_t> joins;
  size_t base = 0;
  int64_t blankWidth = 0;

  bool HasRoom() const { return gaps > 0 || !joins.empty(); }
  // The room added before the character at `index` of the line's text (joined blanks and the shares of the
  // gaps passed).
  int64_t Before(std::u16string_view text, size_t index) const;
};

// `joins`: the layout's joined breaks with offsets in (base, base + text.size()).
// `advances`: the room of each unit of the line (a shaped line's), or empty for the theme's advances.
Justification JustifyLine(const TextMetrics& metrics, std::u16string_view text, const LineStart& start,
                          bool endsParagraph, std::span<const uint32_t> joins = {}, size_t base = 0,
                          std::span<const int64_t> advances = {});

}  // namespace folivra
