// The selection tool: key moves, turning a mouse drag into a selection, and the selected text.

#include "engine/TextSelection.h"

#include <algorithm>
#include <utility>

#include "graphics/FixedPoint.h"

namespace folivra {
namespace {

bool IsSet(const TextPos& p) { return p.page >= 0; }

// A caret stands between clusters: never inside one that shaping made (a base and its marks, a conjunct, an
// emoji sequence) nor inside a surrogate pair. Lines drawn as they always were hold neither.
bool IsCaretPlace(const PageLayout& layout, int32_t line, int32_t index) {
  if (!layout.LineIsShaped(line)) return true;
  const int32_t skip = static_cast<int32_t>(layout.LineStartOf(line).skip);
  return index <= skip || layout.ShapedLine(line)->ClusterStart(static_cast<size_t>(index - skip));
}

// The boundary before the cluster drawn under x on a shaped line, in a run of either direction; past the line's
// ends, the boundary nearest to x.
int32_t ClusterUnder(const PageLayout& layout, int32_t line, int64_t x) {
  const int32_t length = static_cast<int32_t>(layout.LineText(line).size());
  for (int32_t i = static_cast<int32_t>(layout.LineStartOf(line).skip); i < length;) {
    int32_t next = i + 1;
    while (next < length && !IsCaretPlace(layout, line, next)) ++next;
    for (const auto& [x0, x1] : layout.PiecesOf(line, i, next)) {
      if (x >= x0 && x < x1) return i;
    }
    i = next;
  }
  return layout.IndexAtX(line, x);
}

}  // namespace

std::optional<PixelPoint> TextSelection::CaretPagePos(const PageLayout& layout) const {
  if (m_caret.page < 0 || m_caret.line < 0) return std::nullopt;
  const Line& l = layout.Lines()[static_cast<size_t>(m_caret.line)];
  return PixelPoint{static_cast<int32_t>(CeilPixels(layout.PenAt(m_caret.line, m_caret.index))),
                    static_cast<int32_t>(FloorPixels(l.y))};
}

void TextSelection::Reset(const PageLayout& layout) {
  ClearSelection();
  m_caret = TextPos{0, layout.Pages()[0].FirstLine(), 0};
}

void TextSelection::Relaid(const PageLayout& from, const PageLayout& to) {
  const auto carry = [&](TextPos& p) {
    if (IsSet(p)) p = to.PositionAt(from.OffsetAt(p));
  };
  carry(m_caret);
  carry(m_selStart);
  if (IsSet(m_selEnd)) {
    // PositionAt takes an offset at a line end as the next line's start; a selection that ended with a line's
    // text keeps ending there, not one line break later.
    const int32_t offset = from.OffsetAt(m_selEnd);
    m_selEnd = to.PositionAt(offset);
    if (m_selEnd.line > 0 && m_selEnd.index == 0) {
      const int32_t previous = m_selEnd.line - 1;
      const int32_t start = to.OffsetAt(TextPos{0, previous, 0});
      if (to.OffsetAt(TextPos{0, previous, offset - start}) == offset && offset > start) {
        m_selEnd = TextPos{to.Lines()[static_cast<size_t>(previous)].page, previous, offset - start};
      }
    }
  }
  // An offset past the new layout's text (none there) leaves the caret where Reset puts it.
  if (m_caret.line < 0) Reset(to);
  if (m_selStart.line < 0 || m_selEnd.line < 0) ClearSelection();
}

void TextSelection::SelectOffsets(const PageLayout& layout, int32_t offset, int32_t length) {
  if (length <= 0) return;
  const TextPos start = layout.PositionAt(offset);
  // The end is taken after the last character, so that a range ending with its line ends on that line and not
  // at the start of the next.
  TextPos end = layout.PositionAt(offset + length - 1);
  if (!start.IsSet() || !end.IsSet()) return;
  ++end.index;
  m_selStart = start;
  m_selEnd = end;
  m_caret = end;
}

void TextSelection::ClearSelection() {
  m_selStart = TextPos{};
  m_selEnd = TextPos{};
}

void TextSelection::MoveCaret(const PageLayout& layout, CaretMove move) {
  if (m_caret.page < 0 || m_caret.line < 0) return;
  const int32_t line = m_caret.line;
  const int32_t length = static_cast<int32_t>(layout.LineText(line).size());
  const int32_t lastLine = static_cast<int32_t>(layout.Lines().size()) - 1;
  auto goTo = [&](int32_t to, int32_t index) {
    m_caret = TextPos{layout.Lines()[static_cast<size_t>(to)].page, to, index};
  };
  switch (move) {
    case CaretMove::Home:
      m_caret.index = 0;
      break;
    case CaretMove::End:
      m_caret.index = length;
      break;
    case CaretMove::Left:
      if (const int32_t skip = static_cast<int32_t>(layout.LineStartOf(line).skip); m_caret.index > skip) {
        --m_caret.index;
        while (m_caret.index > skip && !IsCaretPlace(layout, line, m_caret.index)) --m_caret.index;
      } else if (line > 0) {
        goTo(line - 1, static_cast<int32_t>(layout.LineText(line - 1).size()));
      }
      break;
    case CaretMove::Right:
      if (m_caret.index < length) {
        ++m_caret.index;
        while (m_caret.index < length && !IsCaretPlace(layout, line, m_caret.index)) ++m_caret.index;
      } else if (line < lastLine) {
        // Only a line after a paragraph end has skipped blanks to land behind.
        goTo(line + 1, static_cast<int32_t>(layout.LineStartOf(line + 1).skip));
      }
      break;
    case CaretMove::Up:
    case CaretMove::Down: {
      const int32_t to = move == CaretMove::Up ? line - 1 : line + 1;
      if (to < 0 || to > lastLine) break;
      // The caret's exact pen, not its pixel column: rounding up first would push the caret one character
      // right on every move through a column of text whose advances are not whole pixels.
      goTo(to, layout.IndexAtX(to, layout.PenAt(line, m_caret.index)));
      break;
    }
  }
}

void TextSelection::Move(const PageLayout& layout, CaretMove move, bool extend) {
  if (!extend) {
    ClearSelection();
    MoveCaret(layout, move);
    return;
  }
  const bool selection = IsSet(m_selStart) && IsSet(m_selEnd) && !(m_selStart == m_selEnd);
  if (selection) {
    const bool atEnd = ComparePos(m_selEnd, m_caret) == 0;
    MoveCaret(layout, move);
    (atEnd ? m_selEnd : m_selStart) = m_caret;
    // Home, End, Up and Down may carry the moving end past the other one; Left and Right step one character
    // and so never cross it.
    const bool reorder = move != CaretMove::Left && move != CaretMove::Right;
    if (reorder && ComparePos(m_selStart, m_selEnd) < 0) std::swap(m_selStart, m_selEnd);
    return;
  }
  const TextPos before = m_caret;
  MoveCaret(layout, move);
  const bool backward = move == CaretMove::Home || move == CaretMove::Left || move == CaretMove::Up;
  m_selStart = backward ? m_caret : before;
  m_selEnd = backward ? before : m_caret;
}

void TextSelection::DragSelect(const PageLayout& layout, PixelPoint anchor, PixelPoint pointer) {
  const int32_t stride = layout.PageStride();
  const std::vector<Page>& pages = layout.Pages();
  const LineList lines = layout.Lines();
  if (pages.empty() || stride <= 0) return;
  const int32_t pageCount = static_cast<int32_t>(pages.size());
  const int32_t pageHeight = layout.AppliedTheme().m_pageHeight;

  struct Point {
    int32_t page;
    int64_t x;  // pixels on the page
    int64_t y;  // pixels from the page's top edge
  };
  auto toPage = [&](PixelPoint d) {
    const int64_t docY = d.y;
    Point p{0, d.x, 0};
    if (docY < 0) return p;  // above the document: the top of the first page
    const int64_t page = docY / stride;
    if (page >= pageCount) {
      p.page = pageCount - 1;
      p.y = pageHeight;
    } else {
      p.page = static_cast<int32_t>(page);
      p.y = docY % stride;
    }
    return p;
  };
  const bool pointerBelow = pointer.y > anchor.y;
  const Point upper = toPage(pointerBelow ? anchor : pointer);
  const Point lower = toPage(pointerBelow ? pointer : anchor);
  const int64_t lineHeight = layout.Metrics().LineHeight();
  auto lineBottom = [&](int32_t line) { return CeilPixels(lines[static_cast<size_t>(line)].y + lineHeight); };
  auto lineTop = [&](int32_t line) { return FloorPixels(lines[static_cast<size_t>(line)].y); };
  // The first line of a page whose box reaches down to y, or -1.
  auto lineReaching = [&](const Point& p) {
    const Page& page = pages[static_cast<size_t>(p.page)];
    for (int32_t i = page.firstLine; i <= page.LastLine(); ++i) {
      if (lineBottom(i) >= p.y) return i;
    }
    return -1;
  };
  // The boundary before the character under x: the first boundary at or right of x, stepped back by one.
  auto indexAt = [&](int32_t line, int64_t px) {
    const int64_t target = px * kOne;
    if (layout.LineIsShaped(line)) return ClusterUnder(layout, line, target);
    int32_t index = layout.IndexAtX(line, target);
    // Never back into the blanks an indented line skips: a point left of the text starts at the text.
    if (index > static_cast<int32_t>(layout.LineStartOf(line).skip) && layout.PenAt(line, index) >= target) --index;
    return index;
  };

  TextPos start = m_selStart;
  TextPos end = m_selEnd;

  if (const int32_t line = lineReaching(upper); line >= 0) {
    start = TextPos{upper.page, line, upper.y >= lineTop(line) ? indexAt(line, upper.x) : 0};
  } else if (upper.page + 1 < pageCount && pages[static_cast<size_t>(upper.page) + 1].lineCount > 0) {
    start = TextPos{upper.page + 1, pages[static_cast<size_t>(upper.page) + 1].firstLine, 0};
  } else if (const int32_t last = pages[static_cast<size_t>(upper.page)].LastLine(); last >= 0) {
    // Below the last line of the text: the start is the text's end, not whatever the selection held before.
    start = TextPos{upper.page, last, static_cast<int32_t>(layout.LineText(last).size())};
  }

  const Page& lowerPage = pages[static_cast<size_t>(lower.page)];
  if (const int32_t line = lineReaching(lower); line >= 0) {
    if (lower.y >= lineTop(line)) {
      end = TextPos{lower.page, line, indexAt(line, lower.x)};
    } else if (line > lowerPage.firstLine) {
      end = TextPos{lower.page, line - 1, indexAt(line - 1, lower.x)};
    } else {
      end = TextPos{lower.page, line, 0};
    }
  } else if (lowerPage.lineCount > 0) {
    const int32_t last = lowerPage.LastLine();
    end = TextPos{lower.page, last, static_cast<int32_t>(layout.LineText(last).size())};
  } else {
    end = TextPos{lower.page, -1, 0};
  }

  m_caret = pointerBelow ? end : start;

  // Both points in the space between the same two lines (within a page, or across the bottom of one page and
  // the gap below it) select nothing.
  if (end.line >= 0 && start.line >= 0 && end.line + 1 == start.line) {
    ClearSelection();
    return;
  }
  if (start.page > end.page) std::swap(start, end);
  if (start.line == end.line) {
    if (start.line < 0) return;
    if (start.index > end.index) std::swap(start.index, end.index);
  }
  m_selStart = start;
  m_selEnd = end;
}

std::optional<std::u16string> TextSelection::SelectedText(const PageLayout& layout) const {
  if (!IsSet(m_selStart) || !IsSet(m_selEnd) || m_selStart.line < 0 || m_selEnd.line < 0) return std::nullopt;
  TextPos start = m_selStart;
  TextPos end = m_selEnd;
  auto clampIndex = [&](const TextPos& p) {
    return std::clamp<size_t>(static_cast<size_t>(std::max(p.index, 0)), 0, layout.LineText(p.line).size());
  };
  if (start.line == end.line) {
    const size_t from = clampIndex(start);
    const size_t to = clampIndex(end);
    if (to <= from) return std::nullopt;
    return std::u16string(layout.LineText(start.line).substr(from, to - from));
  }
  if (start.line > end.line) std::swap(start, end);
  std::u16string text;
  for (int32_t line = start.line; line <= end.line; ++line) {
    const std::u16string_view whole = layout.LineText(line);
    const size_t from = line == start.line ? clampIndex(start) : 0;
    const size_t to = line == end.line ? clampIndex(end) : whole.size();
    // Line breaks joined in hard-wrapped text are copied as the text has them.
    const size_t base = static_cast<size_t>(whole.data() - layout.Text().data());
    size_t copied = from;
    for (const uint32_t join : layout.JoinedBreaksIn(base + from, base + to)) {
      const size_t at = JoinedOffset(join) - base;
      text.append(whole.substr(copied, at - copied));
      text += u"\r\n";
      copied = at;
    }
    text.append(whole.substr(copied, to - copied));
    if (line != end.line && ((layout.Lines()[static_cast<size_t>(line)].flags & kLineEndsParagraph) != 0 ||
                             layout.BreakJoinedAt(base + whole.size()))) {
      text += u"\r\n";
    }
  }
  return text;
}

bool TextSelection::HasSelection(const PageLayout& layout) const {
  if (!IsSet(m_selStart) || !IsSet(m_selEnd) || m_selStart.line < 0 || m_selEnd.line < 0) return false;
  if (m_selStart.line != m_selEnd.line) return true;
  const size_t length = layout.LineText(m_selStart.line).size();
  return std::min<size_t>(static_cast<size_t>(std::max(m_selEnd.index, 0)), length) >
         std::min<size_t>(static_cast<size_t>(std::max(m_selStart.index, 0)), length);
}

}  // namespace folivra
