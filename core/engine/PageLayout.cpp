// Line breaking, page filling and the two-way mapping between offsets and places of a layout.

#include "engine/PageLayout.h"

#include <algorithm>
#include <array>
#include <climits>
#include <thread>

#include "engine/Typography.h"
#include "platform/Cores.h"
#include "platform/Memory.h"
#include "text/CodeUnits.h"
#include "text/UnitClass.h"

namespace folivra {
namespace {

inline bool EndsLine(char16_t c) { return c == 0 || c == u'\r' || c == u'\n'; }

// The theme's advances: code units below 128 from its small table, the rest from its memo.
struct PlainRoom {
  const TextMetrics& metrics;
  int64_t Unit(const char16_t* p) const { return metrics.Advance(*p); }
  int64_t Word(const char16_t* p) const { return *p < 128 ? metrics.AsciiAdvance(*p) : metrics.Advance(*p); }
  static bool BreakBefore(const char16_t*) { return false; }
  static constexpr bool kSoftHyphens = false;
};

// A shaped paragraph's advances, and the breaks its dictionaries give inside words.
struct ShapedRoom {
  const TextMetrics& metrics;
  const ParagraphRoom& room;
  int64_t Unit(const char16_t* p) const { return room.At(metrics, p); }
  int64_t Word(const char16_t* p) const { return room.At(metrics, p); }
  bool BreakBefore(const char16_t* p) const { return room.DictionaryBreakBefore(p); }
  // Soft hyphens need shaping: only this breaker meets them.
  static constexpr bool kSoftHyphens = true;
  int64_t Hyphen() const { return metrics.AsciiAdvance(u'-'); }
};

inline uint8_t ClassAt(const uint8_t* table, const char16_t* p) { return table[*p] & kUnitClassMask; }

// What a code unit is to this breaker: a unit of its own, part of a word (letters, digits and marks of every
// script but the East Asian ones; the six ASCII brackets and the underscore), part of the unit before it (marks,
// joiners, the low half of a surrogate pair), or the end of a line. One table lookup per code unit keeps the
// breaking loop free of range tests.
template <typename Room>
const char16_t* FitLineWith(const TextMetrics& metrics, const char16_t* p, bool paragraphStart, const Room& room,
                            bool* needsShaping) {
  const uint8_t* const table = UnitClassTable();
  const LineStartRule rule = metrics.StartRule();
  const int64_t textWidth = rule.textWidth;
  const char16_t* const lineStart = p;
  const FittedLineStart fitted = FitLineStart(p, paragraphStart, rule);
  p += fitted.skip;
  int64_t x = fitted.indent;
  const bool indented = fitted.indented;

  const char16_t* lastUnit = p;
  const char16_t* end = nullptr;
  // Every class of the units measured, or-ed: whether one needed shaping.
  uint8_t seen = 0;
  uint8_t t = table[*p];
  while (x < textWidth) {
    // Characters without width (combining marks, a tiny scale) would otherwise fill a line with a whole
    // paragraph, and drawing it would take memory in proportion to the paragraph.
    if (p - lineStart >= kMaxLineUnits) {
      end = p;
      while (end > lineStart + 1 && ClassAt(table, end) == kUnitExtend) --end;
      break;
    }
    const uint8_t kind = t & kUnitClassMask;
    int64_t w;
    const char16_t* next;
    if (kind == kUnitSingle || kind == kUnitExtend) {
      seen |= t;
      w = room.Unit(p);
      next = p + 1;
      t = table[*next];
      // A mark or a joiner stays with what it belongs to.
      while ((t & kUnitClassMask) == kUnitExtend && next - lineStart < kMaxLineUnits) [[unlikely]] {
          seen |= t;
          w += room.Unit(next);
          ++next;
          t = table[*next];
          // What a joiner joins is one character to the reader, an emoji sequence, as is an emoji with its
          // skin tone (U+1F3FB to U+1F3FF).
          if ((next[-1] == u'\u200D' || IsSkinToneAt(next)) && (t & kUnitClassMask) == kUnitSingle &&
              next - lineStart < kMaxLineUnits) {
            seen |= t;
            w += room.Unit(next);
            ++next;
            t = table[*next];
          }
        }
    } else if (kind == kUnitWord) {
      seen |= t;
      w = room.Word(p);
      next = p + 1;
      t = table[*next];
      // Measuring stops once the word is wider than a whole line: such a word is broken at the edge below
      // anyway, and measuring all of it again for each of its lines made a long run of letters quadratic.
      // Words and the marks in them go on alike (both classes are odd).
      while (w <= textWidth && (t & 1) != 0 && next - lineStart < kMaxLineUnits && !room.BreakBefore(next)) {
        seen |= t;
        w += room.Word(next);
        ++next;
        t = table[*next];
      }
    } else {
      end = p;
      break;
    }
    if (w <= textWidth) {
      x += w;
      lastUnit = p;
      p = next;
      continue;
    }
    // A unit wider than a whole line is broken where it reaches the right edge, never inside a character.
    const int64_t before = x;
    const char16_t* q = p;
    while (q < next) {
      x += room.Unit(q);
      if (x >= textWidth) break;
      ++q;
    }
    while (q > p && ClassAt(table, q) == kUnitExtend) --q;
    end = q;
    if constexpr (Room::kSoftHyphens) {
      // Rather at its last soft hyphen before the edge that leaves room for the hyphen.
      int64_t pen = before;
      for (const char16_t* r = p; r < q; ++r) {
        pen += room.Unit(r);
        if (*r == u'\u00AD' && pen + room.Hyphen() <= textWidth) end = r + 1;
      }
    }
    break;
  }
  if (needsShaping) *needsShaping = (seen & kUnitShaped) != 0;
  if constexpr (Room::kSoftHyphens) {
    // The word that did not fit breaks at its last soft hyphen that leaves room for the hyphen it shows.
    if (!end && x > textWidth && p != lastUnit) {
      int64_t at = x;
      for (const char16_t* q = p; q-- > lastUnit;) at -= room.Unit(q);
      const char16_t* best = nullptr;
      for (const char16_t* q = lastUnit; q < p; ++q) {
        at += room.Unit(q);
        if (*q == u'\u00AD' && at + room.Hyphen() <= textWidth) best = q + 1;
      }
      if (best) end = best;
    }
  }
  if (!end) end = (x == textWidth || p == lastUnit) ? p : lastUnit;

  // A line that makes no progress would repeat forever: take at least one character. A paragraph's indented
  // first line may stay empty; the next line is not indented.
  if (end == lineStart && !indented && !EndsLine(*end)) {
    end = lineStart + 1;
    while (ClassAt(table, end) == kUnitExtend) ++end;
  }
  return end;
}

}  // namespace

int32_t ComparePos(const TextPos& a, const TextPos& b) {
  if (a.page != b.page) return b.page - a.page;
  if (a.page == -1) return 0;
  if (a.line == b.line) return b.index - a.index;
  // Lines are numbered in text order across pages.
  return b.line < a.line ? -1 : 1;
}

const char16_t* FitLine(const TextMetrics& metrics, const char16_t* p, bool paragraphStart, bool* needsShaping) {
  return FitLineWith(metrics, p, paragraphStart, PlainRoom{metrics}, needsShaping);
}

const char16_t* FitLine(const TextMetrics& metrics, const char16_t* p, bool paragraphStart, const ParagraphRoom& room) {
  return FitLineWith(metrics, p, paragraphStart, ShapedRoom{metrics, room}, nullptr);
}

// ---- building ----------------------------------------------------------------------------------------------

PageLayout::PageLayout(PassKey, std::shared_ptr<const TextMetrics> metrics) : m_metrics(std::move(metrics)) {
  const Theme& t = m_metrics->AppliedTheme();
  m_lineX = int64_t{t.m_marginLeft} * kOne;
  m_lineTop = int64_t{t.m_marginTop} * kOne;
  m_linePitch = int64_t{t.m_fontSize} * kOne + m_metrics->ExtraLeading();
}

LayoutBuilder::LayoutBuilder(std::shared_ptr<const TextMetrics> metrics)
    : m_layout(std::make_shared<PageLayout>(PageLayout::PassKey{}, std::move(metrics))) {}

void LayoutBuilder::Reserve(size_t length, size_t lineBreaks) {
  // Line texts are the text without its line breaks, so this is their upper bound. Lines: at least a full
  // line of full-width characters each, plus a short last line per paragraph. Capacity never written to costs
  // no memory, while growing the array would copy it and leave the old one behind.
  const TextMetrics& metrics = m_layout->Metrics();
  ReserveLarge(m_layout->m_lineText, length);
  // Characters without width fill a line up to its bound.
  const int64_t fullWidthPerLine = std::min<int64_t>(
      metrics.EmWidth() > 0 ? metrics.StartRule().textWidth / metrics.EmWidth() : kMaxLineUnits, kMaxLineUnits);
  ReserveLarge(m_layout->m_lineStarts,
               length / static_cast<size_t>(std::max<int64_t>(fullWidthPerLine, 1)) + lineBreaks + 16);
}

void PageLayout::SetBit(std::vector<uint64_t>& bits, size_t i, bool on) {
  if (!on && i / 64 >= bits.size()) return;
  if (i / 64 >= bits.size()) bits.resize(i / 64 + 1, 0);
  const uint64_t bit = uint64_t{1} << (i % 64);
  bits[i / 64] = on ? bits[i / 64] | bit : bits[i / 64] & ~bit;
}

namespace {

// A line as the breaker found it: offsets of its text in the document, without its line break.
struct BrokenLine {
  uint32_t start = 0;
  uint32_t end = 0;
  uint8_t flags = 0;  // kLineEndsParagraph, kShaped, kRightToLeft
};
constexpr uint8_t kShaped = 2;
constexpr uint8_t kRightToLeft = 4;

// Breaks text into lines from a paragraph's start. Lines depend only on the text and where their paragraph
// starts, never on the page they land on, so ranges of paragraphs may be broken apart, on several threads.
class LineBreaker {
 public:
  LineBreaker(const TextMetrics& metrics, const HardWrap& wrap, const char16_t* textStart)
      : m_metrics(metrics), m_wrap(wrap), m_textStart(textStart) {}

  // The lines from p, a paragraph's start, up to `stop` (a later paragraph's start or the text's end).
  template <typename Sink>
  void Break(const char16_t* p, const char16_t* stop, Sink&& sink) {
    const TextMetrics& metrics = m_metrics;
    bool paragraphStart = true;
    while (p < stop && *p != 0) {
      if (m_paragraph.text && !(p >= m_paragraph.start && p < m_paragraph.end)) m_paragraph = Paragraph{};
      const char16_t* end = nullptr;
      if (!m_paragraph.text) {
        // Most lines hold nothing that needs shaping: the plain breaker says when one does.
        bool needsShaping = false;
        end = metrics.Typographic() ? FitLineTypographic(metrics, p, paragraphStart, m_wrap, &needsShaping)
                                    : FitLine(metrics, p, paragraphStart, &needsShaping);
        if (needsShaping) ShapeParagraphAt(p);
      }
      if (m_paragraph.text) {
        const ParagraphRoom room{m_paragraph.start, m_paragraph.end, m_paragraph.text.get()};
        end = metrics.Typographic() ? FitLineTypographic(metrics, p, paragraphStart, m_wrap, room)
                                    : FitLine(metrics, p, paragraphStart, room);
      }
      BrokenLine line;
      line.start = static_cast<uint32_t>(p - m_textStart);
      line.end = static_cast<uint32_t>(end - m_textStart);
      if (m_paragraph.text && p >= m_paragraph.start && p <= m_paragraph.end) {
        line.flags |= kShaped | (m_paragraph.rightToLeft ? kRightToLeft : 0);
      }
      if ((end[0] == u'\r' && end[1] == u'\n') || (end[0] == u'\n' && end[1] == u'\r')) {
        line.flags |= kLineEndsParagraph;
        p = end + 2;
        paragraphStart = true;
      } else if (end[0] == u'\r' || end[0] == u'\n') {
        line.flags |= kLineEndsParagraph;
        p = end + 1;
        paragraphStart = true;
      } else {
        p = end;
        paragraphStart = false;
      }
      sink(line);
    }
  }

 private:
  // Shapes the paragraph around p (between the line ends before and after it) for the breakers.
  void ShapeParagraphAt(const char16_t* p) {
    const char16_t* start = p;
    while (start > m_textStart && !EndsLine(start[-1])) --start;
    const char16_t* end = p;
    while (!EndsLine(*end)) ++end;
    const std::u16string_view text(start, static_cast<size_t>(end - start));
    m_paragraph.start = start;
    m_paragraph.end = end;
    m_paragraph.rightToLeft = ParagraphIsRightToLeft(text);
    m_paragraph.text = ShapedText::Make(m_metrics, text, m_paragraph.rightToLeft, false);
  }

  struct Paragraph {
    const char16_t* start = nullptr;
    const char16_t* end = nullptr;
    bool rightToLeft = false;
    std::shared_ptr<const ShapedText> text;  // null: no unit needs shaping
  };
  const TextMetrics& m_metrics;
  const HardWrap& m_wrap;
  const char16_t* const m_textStart;
  Paragraph m_paragraph;
};

// Where paragraph ranges of about equal lengths start: after a line break that typographic breaking does not
// join, never inside a pair of line-end characters. The last entry is the text's end.
std::vector<const char16_t*> ParagraphRanges(const char16_t* text, size_t length, size_t parts, const HardWrap& wrap) {
  std::vector<const char16_t*> starts{text};
  const char16_t* const end = text + length;
  for (size_t k = 1; k < parts; ++k) {
    const char16_t* q = std::max(text + length * k / parts, starts.back() + 1);
    // A line end with text before it begins its break.
    while (q < end && !(EndsLine(*q) && !EndsLine(q[-1]) && wrap.At(q).length == 0)) ++q;
    if (q >= end) break;
    q += ((q[0] == u'\r' && q[1] == u'\n') || (q[0] == u'\n' && q[1] == u'\r')) ? 2 : 1;
    if (q >= end) break;
    starts.push_back(q);
  }
  starts.push_back(end);
  return starts;
}

}  // namespace

int32_t LayoutBuilder::LinesPerPage() const {
  // Every page is filled the same way from its top: as many lines as the text area takes, at least one.
  const TextMetrics& metrics = m_layout->Metrics();
  const Theme& t = metrics.AppliedTheme();
  const int64_t textHeight = (int64_t{t.m_pageHeight} - t.m_marginBottom - t.m_marginTop) * kOne;
  const int64_t fontHeight = int64_t{t.m_fontSize} * kOne;
  const int64_t extraLeading = metrics.ExtraLeading();
  // Lines are at least a pixel apart (TextMetrics). The first count of lines that reaches the text area's
  // bottom, less the last one when it passes it.
  const int64_t step = std::max<int64_t>(fontHeight + extraLeading, 1);
  int64_t count = textHeight > 0 ? (textHeight + step - 1) / step : 1;
  count = std::max<int64_t>(count, 1);
  if (count * step > textHeight && count > 1) --count;
  return static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX));
}

void LayoutBuilder::AppendLine(const char16_t* text, uint32_t start, uint32_t end, uint32_t flags) {
  PageLayout& layout = *m_layout;
  if (layout.m_pages.empty() || layout.m_pages.back().lineCount >= m_linesPerPage) {
    layout.m_pages.push_back(Page{static_cast<int32_t>(layout.m_lineStarts.size()), 0});
  }
  const uint32_t textStart = static_cast<uint32_t>(layout.m_lineText.size());
  const size_t index = layout.m_lineStarts.size();
  // The bits of lines not appended yet are clear: only a shaped line sets any.
  if ((flags & kShaped) != 0) {
    PageLayout::SetBit(layout.m_shapedLines, index, true);
    PageLayout::SetBit(layout.m_rtlLines, index, (flags & kRightToLeft) != 0);
  }
  layout.m_lineStarts.push_back(textStart | ((flags & kLineEndsParagraph) != 0 ? PageLayout::kEndsParagraphBit : 0));
  if (m_wrap.Width() > 0) {
    AppendJoinedText(text + start, text + end);
  } else {
    layout.m_lineText.append(text + start, text + end);
  }
  ++layout.m_pages.back().lineCount;
}

void LayoutBuilder::LayOut(const char16_t* text, size_t length, size_t threads) {
  m_linesPerPage = LinesPerPage();
  // Large books are broken in paragraph ranges on several threads, as shaping costs; the first range goes
  // straight into the layout, the others wait in compact lists of their lines.
  constexpr size_t kUnitsPerRange = size_t{1} << 21;
  const size_t cores = threads > 0 ? threads : static_cast<size_t>(std::min(UsableCores(), 8));
  const size_t parts = std::clamp<size_t>(length / kUnitsPerRange, 1, cores);
  const std::vector<const char16_t*> starts = ParagraphRanges(text, length, parts, m_wrap);
  const size_t ranges = starts.size() - 1;
  std::vector<std::vector<BrokenLine>> later(ranges);
  std::vector<std::thread> workers;
  for (size_t r = 1; r < ranges; ++r) {
    workers.emplace_back([&, r] {
      LineBreaker breaker(m_layout->Metrics(), m_wrap, text);
      breaker.Break(starts[r], starts[r + 1], [&](const BrokenLine& line) { later[r].push_back(line); });
    });
  }
  LineBreaker first(m_layout->Metrics(), m_wrap, text);
  first.Break(starts[0], starts[1],
              [&](const BrokenLine& line) { AppendLine(text, line.start, line.end, line.flags); });
  for (size_t r = 1; r < ranges; ++r) {
    workers[r - 1].join();
    for (const BrokenLine& line : later[r]) AppendLine(text, line.start, line.end, line.flags);
    std::vector<BrokenLine>().swap(later[r]);
  }
  // Text without lines (none at all) still has a page.
  if (m_layout->m_pages.empty()) m_layout->m_pages.push_back(Page{0, 0});
}

void LayoutBuilder::AppendJoinedText(const char16_t* start, const char16_t* end) {
  PageLayout& layout = *m_layout;
  // The breaks the line passed over are left out of its text, as every break is, and kept aside.
  for (const char16_t* p = start; p < end;) {
    const char16_t* q = std::find_if(p, end, [](char16_t c) { return EndsLine(c); });
    layout.m_lineText.append(p, q);
    if (q == end) break;
    const JoinedBreak join = m_wrap.At(q);
    layout.m_joins.push_back(static_cast<uint32_t>(layout.m_lineText.size()) | (join.blank ? kJoinedAsBlank : 0));
    p = q + std::max<int>(join.length, 1);
  }
}

std::shared_ptr<const PageLayout> LayoutBuilder::Finish(uint64_t textId) {
  PageLayout& layout = *m_layout;
  layout.m_textId = textId;
  const int64_t height = int64_t{layout.PageStride()} * static_cast<int64_t>(layout.m_pages.size());
  layout.m_docHeight = static_cast<int32_t>(std::clamp<int64_t>(height, INT32_MIN, INT32_MAX));
  std::shared_ptr<const PageLayout> done = std::move(m_layout);
  m_layout = std::make_shared<PageLayout>(PageLayout::PassKey{}, done->SharedMetrics());
  return done;
}

std::shared_ptr<const PageLayout> Layout(const TextDocument& document, std::shared_ptr<const TextMetrics> metrics,
                                         size_t threads) {
  const bool typographic = metrics->Typographic();
  LayoutBuilder builder(std::move(metrics));
  const char16_t* p = document.text ? document.text->c_str() : u"";
  const size_t length = document.text ? document.text->size() : 0;
  builder.Reserve(
      length, static_cast<size_t>(std::count_if(p, p + length, [](char16_t c) { return c == u'\n' || c == u'\r'; })));
  if (typographic) builder.JoinWrappedLines(HardWrap::Detect(std::u16string_view(p, length)));
  builder.LayOut(p, length, threads);
  return builder.Finish(document.textId);
}

std::shared_ptr<const PageLayout> Layout(const TextDocument& document, const Theme& theme) {
  return Layout(document, TextMetrics::Make(theme));
}

// ---- reading the layout ------------------------------------------------------------------------------------

int32_t PageLayout::PageOfLine(size_t line) const {
  // The first page that ends after the line.
  const auto it = std::partition_point(m_pages.begin(), m_pages.end(), [&](const Page& page) {
    return static_cast<size_t>(page.firstLine) + static_cast<size_t>(page.lineCount) <= line;
  });
  return static_cast<int32_t>(it - m_pages.begin());
}

Line PageLayout::LineAt(size_t line) const {
  Line l;
  l.textStart = static_cast<uint32_t>(TextStart(line));
  l.textLength = static_cast<uint32_t>(TextEnd(line) - l.textStart);
  l.flags = (m_lineStarts[line] & kEndsParagraphBit) != 0 ? kLineEndsParagraph : 0;
  l.page = PageOfLine(line);
  l.x = m_lineX;
  l.y = m_lineTop +
        static_cast<int64_t>(line - static_cast<size_t>(m_pages[static_cast<size_t>(l.page)].firstLine)) * m_linePitch;
  return l;
}

int32_t PageLayout::NextLine(int32_t line) const {
  const int32_t page = PageOfLine(static_cast<size_t>(line));
  return line < m_pages[static_cast<size_t>(page)].LastLine() ? line + 1 : -1;
}

int32_t PageLayout::PreviousLine(int32_t line) const {
  const int32_t page = PageOfLine(static_cast<size_t>(line));
  return line > m_pages[static_cast<size_t>(page)].firstLine ? line - 1 : -1;
}

LineStart PageLayout::LineStartOf(int32_t line) const {
  const std::u16string_view text = LineText(line);
  return GetLineStart(text.data(), text.size(), LineStartsParagraph(line), m_metrics->StartRule());
}

size_t PageLayout::LayoutBytes() const {
  return m_lineText.size() * sizeof(char16_t) + (m_lineStarts.size() + m_joins.size()) * sizeof(uint32_t) +
         m_pages.size() * sizeof(Page);
}

bool PageLayout::BreakJoinedAt(size_t offset) const {
  const auto it =
      std::partition_point(m_joins.begin(), m_joins.end(), [&](uint32_t e) { return JoinedOffset(e) < offset; });
  return it != m_joins.end() && JoinedOffset(*it) == offset;
}

std::span<const uint32_t> PageLayout::JoinedBreaksIn(size_t from, size_t to) const {
  const auto first =
      std::partition_point(m_joins.begin(), m_joins.end(), [&](uint32_t e) { return JoinedOffset(e) <= from; });
  const auto last = std::partition_point(first, m_joins.end(), [&](uint32_t e) { return JoinedOffset(e) < to; });
  return {first, last};
}

int32_t PageLayout::OffsetAt(const TextPos& pos) const {
  if (!pos.IsSet() || pos.line < 0 || static_cast<size_t>(pos.line) >= m_lineStarts.size()) return 0;
  const size_t line = static_cast<size_t>(pos.line);
  const size_t start = TextStart(line);
  return static_cast<int32_t>(start) + std::clamp<int32_t>(pos.index, 0, static_cast<int32_t>(TextEnd(line) - start));
}

TextPos PageLayout::PositionAt(int32_t offset) const {
  const size_t count = m_lineStarts.size();
  // The first line whose text reaches up to the offset...
  size_t line = 0;
  for (size_t end = count; line < end;) {
    const size_t mid = line + (end - line) / 2;
    if (static_cast<int64_t>(TextEnd(mid)) < int64_t{offset}) {
      line = mid + 1;
    } else {
      end = mid;
    }
  }
  if (line == count) return TextPos{};
  const auto length = [&](size_t l) { return TextEnd(l) - TextStart(l); };
  // ...unless it merely ends there: an offset at a line start means that line. Otherwise every re-layout would
  // move the reader up by one line.
  if (length(line) > 0 && static_cast<int64_t>(TextEnd(line)) == offset && line + 1 != count) ++line;
  // Empty lines start where the next line does: the place is the line with text, or a book reopened on the
  // first line of a page would open on the empty line ending the page before.
  while (length(line) == 0 && line + 1 != count && static_cast<int64_t>(TextStart(line + 1)) == offset) ++line;
  return TextPos{PageOfLine(line), static_cast<int32_t>(line),
                 static_cast<int32_t>(std::max<int64_t>(int64_t{offset} - static_cast<int64_t>(TextStart(line)), 0))};
}

int32_t PageLayout::OffsetAtRow(int32_t y) const {
  const int32_t stride = PageStride();
  if (m_pages.empty() || stride <= 0) return 0;
  const size_t pageIndex = std::min(static_cast<size_t>(std::max(y, 0) / stride), m_pages.size() - 1);
  const Page& page = m_pages[pageIndex];
  if (page.lineCount == 0) return 0;
  const int64_t top = int64_t{y % stride} * kOne;
  int32_t line = page.LastLine();
  for (int32_t i = page.firstLine; i <= page.LastLine(); ++i) {
    if (m_lineTop + int64_t{i - page.firstLine} * m_linePitch >= top) {
      line = i;
      break;
    }
  }
  return static_cast<int32_t>(TextStart(static_cast<size_t>(line)));
}

int32_t PageLayout::RowOfLine(int32_t line) const {
  const Line l = LineAt(static_cast<size_t>(line));
  const int64_t top = int64_t{l.page} * PageStride() + RoundPixels(l.y);
  return static_cast<int32_t>(std::clamp<int64_t>(top, INT32_MIN, INT32_MAX));
}

Justification PageLayout::JustificationOf(int32_t line) const {
  if (!m_metrics->Typographic()) return {};
  // The last line of a paragraph, or of the text, keeps its natural width.
  const bool ends = static_cast<size_t>(line) + 1 == m_lineStarts.size() ||
                    (m_lineStarts[static_cast<size_t>(line)] & kEndsParagraphBit) != 0;
  const size_t start = TextStart(static_cast<size_t>(line));
  const std::u16string_view text = LineText(line);
  const LineStart lineStart = LineStartOf(line);
  const std::span<const uint32_t> joins = JoinedBreaksIn(start, TextEnd(static_cast<size_t>(line)));
  if (!LineIsShaped(line)) return JustifyLine(*m_metrics, text, lineStart, ends, joins, start);
  // A shaped line is justified by the room its shaped units take.
  const size_t skip = std::min(lineStart.skip, text.size());
  const std::shared_ptr<const ShapedText> natural =
      ShapedText::Make(*m_metrics, text.substr(skip), LineIsRightToLeft(line), false);
  std::vector<int64_t> advances(skip, 0);
  advances.insert(advances.end(), natural->UnitAdvances().begin(), natural->UnitAdvances().end());
  return JustifyLine(*m_metrics, text, lineStart, ends, joins, start, advances);
}

std::shared_ptr<const ShapedText> PageLayout::ShapedLine(int32_t line) const {
  {
    std::lock_guard lock(m_shapedMutex);
    if (const auto it = m_shapedCache.find(line); it != m_shapedCache.end()) return it->second;
  }
  const std::u16string_view text = LineText(line);
  const size_t skip = std::min(LineStartOf(line).skip, text.size());
  std::u16string drawn(text.substr(skip));
  // A soft hyphen where the line breaks shows as a hyphen.
  if (!drawn.empty() && drawn.back() == u'\u00AD' && !LineEndsParagraph(line)) drawn.back() = u'-';
  std::vector<int64_t> extra;
  if (const Justification j = JustificationOf(line); j.HasRoom()) {
    extra.assign(drawn.size(), 0);
    for (size_t i = 0; i < drawn.size(); ++i) {
      extra[i] = j.Before(text, skip + i + 1) - j.Before(text, skip + i);
    }
  }
  std::shared_ptr<const ShapedText> shaped = ShapedText::Make(*m_metrics, drawn, LineIsRightToLeft(line), true, extra);
  std::lock_guard lock(m_shapedMutex);
  // Lines are shaped again when they come back into view rather than kept for a whole book.
  if (m_shapedCache.size() >= 4096) m_shapedCache.clear();
  return m_shapedCache.emplace(line, std::move(shaped)).first->second;
}

int64_t PageLayout::DrawnX(int32_t line) const {
  const int64_t indent = LineStartOf(line).indent;
  if (!LineIsShaped(line) || !LineIsRightToLeft(line)) return m_lineX + indent;
  // Right to left: from the right margin, the indent on the right.
  return m_lineX + m_metrics->StartRule().textWidth - indent - ShapedLine(line)->Width();
}

std::vector<std::pair<int64_t, int64_t>> PageLayout::PiecesOf(int32_t line, int32_t from, int32_t to) const {
  if (!LineIsShaped(line)) return {{PenAt(line, from), PenAt(line, to)}};
  const size_t skip = LineStartOf(line).skip;
  const auto drawn = [&](int32_t i) {
    return static_cast<size_t>(std::max<int64_t>(int64_t{i} - static_cast<int64_t>(skip), 0));
  };
  std::vector<std::pair<int64_t, int64_t>> pieces = ShapedLine(line)->Pieces(drawn(from), drawn(to));
  const int64_t x = DrawnX(line);
  for (auto& piece : pieces) {
    piece.first += x;
    piece.second += x;
  }
  return pieces;
}

int64_t PageLayout::PenAt(int32_t line, int32_t index) const {
  const LineStart start = LineStartOf(line);
  const std::u16string_view text = LineText(line);
  if (LineIsShaped(line)) {
    const size_t at = static_cast<size_t>(std::max<int64_t>(int64_t{index} - static_cast<int64_t>(start.skip), 0));
    return DrawnX(line) + ShapedLine(line)->CaretX(std::min(at, text.size() - std::min(start.skip, text.size())));
  }
  int64_t pen = m_lineX + start.indent;
  const size_t end = std::min(static_cast<size_t>(std::max(index, 0)), text.size());
  for (size_t i = start.skip; i < end; ++i) pen += m_metrics->Advance(text[i]);
  if (m_metrics->Typographic()) pen += JustificationOf(line).Before(text, end);
  return pen;
}

int32_t PageLayout::IndexAtX(int32_t line, int64_t x) const {
  const LineStart start = LineStartOf(line);
  const std::u16string_view text = LineText(line);
  if (LineIsShaped(line)) {
    return static_cast<int32_t>(std::min(start.skip, text.size()) + ShapedLine(line)->IndexAtX(x - DrawnX(line)));
  }
  int64_t pen = m_lineX + start.indent;
  size_t index = start.skip;
  if (m_metrics->Typographic()) {
    const Justification j = JustificationOf(line);
    while (index < text.size() && pen + j.Before(text, index) < x) pen += m_metrics->Advance(text[index++]);
    return static_cast<int32_t>(index);
  }
  while (pen < x && index < text.size()) pen += m_metrics->Advance(text[index++]);
  return static_cast<int32_t>(index);
}

}  // namespace folivra
