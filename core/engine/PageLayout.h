#pragma once
// A document laid out into fixed-size pages of lines under one TextMetrics. Immutable once built: it owns its
// line text, lines and pages and the metrics it was built with, and is shared as std::shared_ptr<const
// PageLayout> by the views, the renderer and a running conversion, from any number of threads.
// Units: 20-fraction-bit fixed point pixels (FixedPoint.h) unless marked "pixels"; y grows downward from a
// page's top edge. An offset is a reading position: the number of characters before a place, line breaks not
// counted, the same under every theme.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/LineStart.h"
#include "engine/ParagraphRoom.h"
#include "engine/ShapedText.h"
#include "engine/TextDocument.h"
#include "engine/TextMetrics.h"
#include "engine/Typography.h"

namespace folivra {

// The most UTF-16 code units a line holds, whatever their width: far more than any page shows in one line.
inline constexpr int32_t kMaxLineUnits = 4096;

// Line flags.
inline constexpr uint32_t kLineEndsParagraph = 1;  // a line break followed the line in the text

// One laid-out line. Its text is a slice of the layout's line text (LineText): the line's characters, leading
// blanks included, the line break not included. The lines of all pages are one sequence in text order, so a
// line's neighbours on its page are the sequence neighbours that belong to the same page. A layout keeps four
// bytes a line and makes these values when asked (a book of blank lines would otherwise take eight times its
// size).
struct Line {
  int64_t x = 0;           // left edge on the page: the left margin
  int64_t y = 0;           // top of the line's box from the page's top edge
  uint32_t textStart = 0;  // where the line's text begins in the line text: also the line's offset
  uint32_t textLength = 0;
  uint32_t flags = 0;  // kLineEndsParagraph
  int32_t page = 0;    // index of the page holding the line
};

// The lines of one page: indices firstLine to firstLine + lineCount - 1 of the line array.
struct Page {
  int32_t firstLine = 0;
  int32_t lineCount = 0;

  int32_t FirstLine() const { return lineCount > 0 ? firstLine : -1; }  // -1: a page without lines
  int32_t LastLine() const { return lineCount > 0 ? firstLine + lineCount - 1 : -1; }
};

// A place in a layout: a page, a line (index into the line array, -1 for none) and the number of characters
// of the line's text before the place. Meaningful only with the layout it was taken from.
struct TextPos {
  int32_t page = -1;  // -1: no position
  int32_t line = -1;
  int32_t index = 0;

  bool IsSet() const { return page >= 0; }
  friend bool operator==(const TextPos&, const TextPos&) = default;
};

// A point in whole pixels: on a page (from its top-left corner, y down), in the document (the pages one below
// the other, PageStride apart) or in a window.
struct PixelPoint {
  int32_t x = 0;
  int32_t y = 0;

  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// Negative, 0 or positive as b is before, at or after a in text order.
int32_t ComparePos(const TextPos& a, const TextPos& b);

class PageLayout;

// The lines of a layout as a read-only sequence of values, made on demand; valid while the layout lives.
class LineList {
 public:
  class Iterator {
   public:
    using value_type = Line;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    Iterator(const PageLayout* layout, size_t index) : m_layout(layout), m_index(index) {}
    Line operator*() const;
    Iterator& operator++() {
      ++m_index;
      return *this;
    }
    Iterator operator++(int) {
      Iterator was = *this;
      ++m_index;
      return was;
    }
    friend bool operator==(const Iterator&, const Iterator&) = default;

   private:
    const PageLayout* m_layout = nullptr;
    size_t m_index = 0;
  };

  explicit LineList(const PageLayout& layout) : m_layout(&layout) {}
  size_t size() const;
  bool empty() const { return size() == 0; }
  Line operator[](size_t index) const;
  Line back() const { return (*this)[size() - 1]; }
  Iterator begin() const { return Iterator(m_layout, 0); }
  Iterator end() const { return Iterator(m_layout, size()); }

 private:
  const PageLayout* m_layout;
};

class PageLayout {
 private:
  struct PassKey {};

 public:
  // Made by LayoutBuilder only.
  PageLayout(PassKey, std::shared_ptr<const TextMetrics> metrics);

  const TextMetrics& Metrics() const { return *m_metrics; }
  const std::shared_ptr<const TextMetrics>& SharedMetrics() const { return m_metrics; }
  const Theme& AppliedTheme() const { return m_metrics->AppliedTheme(); }
  // The TextDocument::textId of the text laid out.
  uint64_t TextId() const { return m_textId; }

  const std::vector<Page>& Pages() const { return m_pages; }
  LineList Lines() const { return LineList(*this); }
  // The text of all lines in order: the document's text without its line breaks, indexed by offset.
  std::u16string_view Text() const { return m_lineText; }
  size_t LineCount() const { return m_lineStarts.size(); }
  Line LineAt(size_t line) const;
  std::u16string_view LineText(int32_t line) const {
    const size_t start = TextStart(static_cast<size_t>(line));
    return std::u16string_view(m_lineText).substr(start, TextEnd(static_cast<size_t>(line)) - start);
  }
  // The next / previous line on the same page, or -1.
  int32_t NextLine(int32_t line) const;
  int32_t PreviousLine(int32_t line) const;
  // True when a line break follows the line.
  bool LineEndsParagraph(int32_t line) const {
    return (m_lineStarts[static_cast<size_t>(line)] & kEndsParagraphBit) != 0;
  }
  // True when the line begins a paragraph: the first line of the text, or the line after one that ends one.
  bool LineStartsParagraph(int32_t line) const {
    return line == 0 || (m_lineStarts[static_cast<size_t>(line) - 1] & kEndsParagraphBit) != 0;
  }
  // Skipped blanks and indent of a line, as layout, rendering and hit testing all take them.
  LineStart LineStartOf(int32_t line) const;
  // Line breaks typographic breaking joined in hard-wrapped text (HardWrap.h): ascending kJoinedAsBlank entries
  // with offsets in (from, to). A line's text never holds the breaks; one joined at a line's end is at the next
  // line's offset.
  std::span<const uint32_t> JoinedBreaksIn(size_t from, size_t to) const;
  std::span<const uint32_t> JoinedBreaks() const { return m_joins; }
  bool BreakJoinedAt(size_t offset) const;
  // Lines of paragraphs that need shaping (a mark, a format character, a character above U+FFFF, a script whose
  // letters join or reorder, right-to-left text) are drawn from shaped text; the others as they always were.
  bool LineIsShaped(int32_t line) const { return TestBit(m_shapedLines, static_cast<size_t>(line)); }
  // The line belongs to a right-to-left paragraph: it is set from the right margin.
  bool LineIsRightToLeft(int32_t line) const { return TestBit(m_rtlLines, static_cast<size_t>(line)); }
  // The drawn part of a shaped line (after its skipped blanks) in visual order, justified, from x 0; kept.
  std::shared_ptr<const ShapedText> ShapedLine(int32_t line) const;
  // The x of a line's drawn part: its left end for any line.
  int64_t DrawnX(int32_t line) const;
  // The pieces of a line (x from the page's left edge, fixed point) that show its characters [from, to): one
  // piece unless the line holds text of both directions.
  std::vector<std::pair<int64_t, int64_t>> PiecesOf(int32_t line, int32_t from, int32_t to) const;
  // Characters no installed face has, as the metrics noted them while laying out.
  std::vector<char32_t> MissingCharacters() const { return m_metrics->MissingCharacters(); }
  // Bytes of laid-out text and of line and page records in use.
  size_t LayoutBytes() const;

  // Pixels: from the top of one page to the top of the next; the page width; all pages one below the other.
  int32_t PageStride() const { return m_metrics->PageStride(); }
  int32_t DocWidth() const { return AppliedTheme().m_pageWidth; }
  int32_t DocHeight() const { return m_docHeight; }

  // ---- positions both ways
  // The offset of a place (its index kept within its line); 0 for no place.
  int32_t OffsetAt(const TextPos& pos) const;
  // The place of an offset: on the first line whose text reaches it, except that an offset where a line merely
  // ends stands for the start of the next line. None (page -1) past the text.
  TextPos PositionAt(int32_t offset) const;
  // The line and page holding an offset as PositionAt takes it; -1 past the text.
  int32_t LineOf(int32_t offset) const { return PositionAt(offset).line; }
  int32_t PageOf(int32_t offset) const { return PositionAt(offset).page; }
  // The offset of the line at document row y (pixels): the first line on that row's page whose top is at or
  // below the row, else the page's last line; 0 on a page without lines.
  int32_t OffsetAtRow(int32_t y) const;
  // The document row (pixels) of a line's top, rounded to the nearest pixel row and kept to 32 bits.
  int32_t RowOfLine(int32_t line) const;

  // The room typographic breaking adds to a justified line (none without it).
  Justification JustificationOf(int32_t line) const;
  // Pen x before the character at `index` of a line: the line's x, its indent and the advances of the drawn
  // characters before the index (the skipped blanks take no room), and the justified room before it.
  int64_t PenAt(int32_t line, int32_t index) const;
  // The character boundary a pen position x on a line stands for: the first boundary at or right of x,
  // starting after the skipped blanks.
  int32_t IndexAtX(int32_t line, int64_t x) const;

 private:
  friend class LayoutBuilder;

  // A line is its text start with kLineEndsParagraph in the top bit (texts hold fewer than 2^31 units); its
  // length runs to the next line's start, its page is found among the pages, x and y follow from the theme.
  static constexpr uint32_t kEndsParagraphBit = uint32_t{1} << 31;
  size_t TextStart(size_t line) const { return m_lineStarts[line] & ~kEndsParagraphBit; }
  size_t TextEnd(size_t line) const { return line + 1 < m_lineStarts.size() ? TextStart(line + 1) : m_lineText.size(); }
  int32_t PageOfLine(size_t line) const;
  static bool TestBit(const std::vector<uint64_t>& bits, size_t i) {
    return i / 64 < bits.size() && ((bits[i / 64] >> (i % 64)) & 1) != 0;
  }
  static void SetBit(std::vector<uint64_t>& bits, size_t i, bool on);

  std::shared_ptr<const TextMetrics> m_metrics;
  uint64_t m_textId = 0;
  std::vector<Page> m_pages;
  std::vector<uint32_t> m_lineStarts;
  std::u16string m_lineText;
  std::vector<uint32_t> m_joins;
  std::vector<uint64_t> m_shapedLines;  // a bit per line
  std::vector<uint64_t> m_rtlLines;
  mutable std::mutex m_shapedMutex;
  mutable std::unordered_map<int32_t, std::shared_ptr<const ShapedText>> m_shapedCache;
  int32_t m_docHeight = 0;
  // Where lines go on a page: the left margin, the top margin and the distance from line to line.
  int64_t m_lineX = 0;
  int64_t m_lineTop = 0;
  int64_t m_linePitch = 0;
};

inline size_t LineList::size() const { return m_layout->LineCount(); }
inline Line LineList::operator[](size_t index) const { return m_layout->LineAt(index); }
inline Line LineList::Iterator::operator*() const { return m_layout->LineAt(m_index); }

// Where the line starting at `p` ends (p points into zero-terminated text); at least one code unit unless the
// line ends at a line break or the text's end, or is a paragraph's indented first line.
// `needsShaping`, when given, comes back true when a unit measured needs shaping: the line is then fitted again
// with the shaped paragraph's room.
const char16_t* FitLine(const TextMetrics& metrics, const char16_t* p, bool paragraphStart,
                        bool* needsShaping = nullptr);

// The same for a line of a paragraph that needs shaping.
const char16_t* FitLine(const TextMetrics& metrics, const char16_t* p, bool paragraphStart, const ParagraphRoom& room);

// Fills a layout page by page.
class LayoutBuilder {
 public:
  explicit LayoutBuilder(std::shared_ptr<const TextMetrics> metrics);
  // Room for a text of `length` code units holding `lineBreaks` line breaks, reserved without copying later.
  void Reserve(size_t length, size_t lineBreaks);
  // Typographic breaking joins the line breaks `wrap` finds in the text being laid out.
  void JoinWrappedLines(const HardWrap& wrap) { m_wrap = wrap; }
  // Lays out `length` units of zero-terminated text, page after page: one page without lines for none. A
  // large text is broken in paragraph ranges on up to `threads` threads (0: by the cores, at most 8).
  void LayOut(const char16_t* text, size_t length, size_t threads = 0);
  // The finished layout of text `textId`; the builder is empty afterwards.
  std::shared_ptr<const PageLayout> Finish(uint64_t textId);

 private:
  int32_t LinesPerPage() const;
  // Appends text[start, end) as a line (flags: kLineEndsParagraph and the breaker's own), on a new page when the
  // last one is full.
  void AppendLine(const char16_t* text, uint32_t start, uint32_t end, uint32_t flags);
  void AppendJoinedText(const char16_t* start, const char16_t* end);
  std::shared_ptr<PageLayout> m_layout;
  HardWrap m_wrap;
  int32_t m_linesPerPage = 1;
};

// Lays a document out; a document without text lays out as empty text: one page without lines.
// `threads` as for LayoutBuilder::LayOut; the layout is the same whatever their number.
std::shared_ptr<const PageLayout> Layout(const TextDocument& document, std::shared_ptr<const TextMetrics> metrics,
                                         size_t threads = 0);
std::shared_ptr<const PageLayout> Layout(const TextDocument& document, const Theme& theme);

}  // namespace folivra
