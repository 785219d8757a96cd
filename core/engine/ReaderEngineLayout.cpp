// Layout half of the page engine: theme metrics, measuring, line breaking and page filling.

#include <algorithm>
#include <array>
#include <climits>

#include "engine/ReaderEngine.h"
#include "fonts/FontFace.h"
#include "platform/Memory.h"

namespace folivra {
namespace {

// What a code unit is to the line breaker: a unit of its own, part of a word (ASCII letters, digits, the six
// brackets and the underscore), or the end of a line (terminator, CR, LF). One table lookup per code unit keeps
// the breaking loop free of range tests.
enum UnitClass : uint8_t { kSingle = 0, kWord = 1, kLineEnd = 2 };

constexpr auto kUnitClass = [] {
  std::array<uint8_t, 65536> table{};
  for (int c = '0'; c <= '9'; ++c) table[c] = kWord;
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = kWord;
  for (int c = 'a'; c <= 'z'; ++c) table[c] = kWord;
  for (char c : {'(', ')', '[', ']', '{', '}', '_'}) table[static_cast<unsigned char>(c)] = kWord;
  table[0] = table['\r'] = table['\n'] = kLineEnd;
  return table;
}();

inline bool EndsLine(char16_t c) { return kUnitClass[c] == kLineEnd; }
inline bool IsIdeograph(char16_t c) { return (c >= 0x3400 && c <= 0x9FBB) || (c >= 0xF900 && c <= 0xFAD9); }
inline bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The engine's copy of a theme kept to ranges where no length can overflow, whatever a damaged settings value or
// a number typed into the editor holds. Far beyond anything drawable: pages up to the largest bitmap, fonts up to
// 65536 pixels. Scale and spacing stay within what the editor takes: at 0 a paragraph made one line, or a book
// one page, whatever its size.
void KeepToSaneRanges(Theme& t) {
  constexpr int32_t kMaxPagePixels = int32_t{1} << 28;
  for (int32_t* v : {&t.m_pageWidth, &t.m_pageHeight, &t.m_pageGap, &t.m_marginLeft, &t.m_marginTop,
                     &t.m_marginRight, &t.m_marginBottom}) {
    *v = std::clamp(*v, 0, kMaxPagePixels);
  }
  t.m_fontSize = std::clamp(t.m_fontSize, 0, int32_t{1} << 16);
  t.m_tabWidth = std::clamp(t.m_tabWidth, 0, int32_t{1} << 16);
  t.m_horzScale = std::clamp<int64_t>(t.m_horzScale, kMinThemeScale, kMaxThemeScale);
  t.m_lineSpacing = std::clamp<int64_t>(t.m_lineSpacing, kMinThemeScale, kMaxThemeScale);
  t.m_lineWidth = std::clamp<int64_t>(t.m_lineWidth, 0, int64_t{kMaxPagePixels} * kOne);
}

}  // namespace

ReaderEngine::ReaderEngine() : m_unitAdvance(std::make_unique<std::atomic<int64_t>[]>(65536)) {
  for (size_t c = 0; c < 65536; ++c) m_unitAdvance[c].store(c < 128 ? 0 : kUnmeasured, std::memory_order_relaxed);
}

ReaderEngine::~ReaderEngine() { Reset(); }

void ReaderEngine::Reset() {
  FreeRendering();
  m_theme.reset();
  m_selStart = TextPos{};
  m_selEnd = TextPos{};
  m_document = nullptr;
  m_viewWidth = m_viewHeight = 0;
  m_docWidth = m_docHeight = 0;
  m_scrollX = m_scrollY = 0;
  m_topPage = 0;
}

void ReaderEngine::ApplyThemeMetrics(const Theme& theme) {
  m_theme = CopyTheme(theme);
  KeepToSaneRanges(*m_theme);
  const Theme& t = *m_theme;
  FontFace* face = t.m_face;
  const int64_t size = t.m_fontSize;
  const int64_t unitsPerEm = face ? face->UnitsPerEm() : 0;
  const int64_t ascender = face ? face->Ascender() : 0;
  const int64_t descender = face ? face->Descender() : 0;
  const FontStyle style = ThemeFontStyle(t);

  m_lineHeight = unitsPerEm > 0 ? (ascender - descender) * (size * kOne) / unitsPerEm : 0;
  m_emWidth = static_cast<int64_t>(static_cast<double>(t.m_horzScale) * 9.5367431640625e-07 *
                                   static_cast<double>(size) * 1048576.0);
  m_ascent = ascender != descender ? ascender * m_lineHeight / (ascender - descender) : 0;

  m_advance[0] = 0;
  for (char16_t c = 1; c < 128; ++c) {
    const uint16_t glyph = face && unitsPerEm > 0 ? face->GlyphForChar(c, style) : 0;
    m_advance[c] = glyph == 0 ? 0 : m_emWidth * face->GlyphAdvance(glyph) / unitsPerEm;
  }
  m_advance[u'\t'] = int64_t{t.m_tabWidth} * m_emWidth / 2;

  m_extraLeading = static_cast<int64_t>(
      (static_cast<double>(size) * (static_cast<double>(t.m_lineSpacing) * 9.5367431640625e-07) -
       static_cast<double>(size)) *
      1048576.0);
  // Lines are at least a pixel apart (a font size of 0 put them all in one place), so a page holds a bounded
  // number of them.
  m_extraLeading = std::max(m_extraLeading, kOne - size * kOne);

  for (size_t c = 0; c < 65536; ++c) {
    const int64_t known = c < 128 ? m_advance[c] : IsIdeograph(static_cast<char16_t>(c)) ? m_emWidth : kUnmeasured;
    m_unitAdvance[c].store(known, std::memory_order_relaxed);
  }
  LoadThemeImages();
}

int64_t ReaderEngine::MeasureOther(char16_t c) const {
  FontFace* face = m_theme ? m_theme->m_face : nullptr;
  const int64_t unitsPerEm = face ? face->UnitsPerEm() : 0;
  const uint16_t glyph = face && unitsPerEm > 0 ? face->GlyphForChar(c, ThemeFontStyle(*m_theme)) : 0;
  int64_t advance;
  if (glyph != 0 && face->HasFace()) {
    advance = static_cast<int64_t>(static_cast<double>(face->GlyphAdvance(glyph)) *
                                   static_cast<double>(m_emWidth)) /
              unitsPerEm;
  } else {
    advance = c >= 0x3000 ? m_emWidth : m_emWidth / 2;
  }
  m_unitAdvance[c].store(advance, std::memory_order_relaxed);
  return advance;
}

LineStartRule ReaderEngine::StartRule() const {
  LineStartRule rule;
  if (!m_theme) return rule;
  rule.paragraphBlanks = m_theme->m_paragraphBlanks != 0;
  rule.tabWidth = m_theme->m_tabWidth;
  rule.emWidth = m_emWidth;
  rule.textWidth =
      (int64_t{m_theme->m_pageWidth} - m_theme->m_marginRight - m_theme->m_marginLeft) * kOne;
  return rule;
}

const char16_t* ReaderEngine::FitLine(const char16_t* p, bool paragraphStart) const {
  const LineStartRule rule = StartRule();
  const int64_t textWidth = rule.textWidth;
  const char16_t* const lineStart = p;
  int64_t x = 0;
  bool indented = false;
  if (rule.paragraphBlanks && paragraphStart && textWidth > 2 * rule.emWidth) {
    // The blank scan stops at the terminator, so the length bound can be left open.
    const LineStart start = GetLineStart(p, SIZE_MAX, true, rule);
    p += start.skip;
    x = start.indent;
    indented = true;
  }

  const char16_t* lastUnit = p;
  const char16_t* end = nullptr;
  while (x < textWidth) {
    // Characters without width (combining marks, a tiny scale) would otherwise fill a line with a whole
    // paragraph, and drawing it would take memory in proportion to the paragraph.
    if (p - lineStart >= kMaxLineUnits) {
      end = p;
      if (IsLowSurrogate(*end) && IsHighSurrogate(end[-1])) --end;
      break;
    }
    const char16_t c = *p;
    const uint8_t kind = kUnitClass[c];
    int64_t w;
    const char16_t* next;
    if (kind == kSingle) {
      w = Advance(c);
      next = p + 1;
    } else if (kind == kWord) {
      w = m_advance[c];
      next = p + 1;
      // Measuring stops once the word is wider than a whole line: such a word is broken at the edge below
      // anyway, and measuring all of it again for each of its lines made a long run of letters quadratic.
      while (w <= textWidth && kUnitClass[*next] == kWord && next - lineStart < kMaxLineUnits) {
        w += m_advance[*next];
        ++next;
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
    // A unit wider than a whole line is broken where it reaches the right edge.
    const char16_t* q = p;
    while (q < next) {
      x += Advance(*q);
      if (x >= textWidth) break;
      ++q;
    }
    end = q;
    break;
  }
  if (!end) end = (x == textWidth || p == lastUnit) ? p : lastUnit;

  // A line that makes no progress would repeat forever: take at least one character. A paragraph's indented
  // first line may stay empty; the next line is not indented.
  if (end == lineStart && !indented && !EndsLine(*end)) {
    end = lineStart + 1;
    if (IsHighSurrogate(*lineStart) && IsLowSurrogate(*end)) ++end;
  }
  return end;
}

void ReaderEngine::AppendLine(const char16_t* start, const char16_t* end, uint32_t flags, int64_t y) {
  Line line;
  line.x = int64_t{m_theme->m_marginLeft} * kOne;
  line.y = y;
  line.textStart = static_cast<uint32_t>(m_lineText.size());
  line.textLength = static_cast<uint32_t>(end - start);
  line.flags = flags;
  line.page = static_cast<int32_t>(m_pages.size() - 1);
  m_lineText.append(start, end);
  m_lines.push_back(line);
  ++m_pages.back().lineCount;
}

const char16_t* ReaderEngine::BuildPage(const char16_t* p, bool& paragraphStart) {
  const Theme& t = *m_theme;
  const int64_t textHeight = (int64_t{t.m_pageHeight} - t.m_marginBottom - t.m_marginTop) * kOne;
  const int64_t fontHeight = int64_t{t.m_fontSize} * kOne;
  int64_t y = 0;
  int64_t lineY = int64_t{t.m_marginTop} * kOne;

  m_pages.push_back(Page{static_cast<int32_t>(m_lines.size()), 0});
  const Page& page = m_pages.back();
  const char16_t* lastStart = p;
  // A page always takes one line, even when the text area is lower than a line: layout must advance.
  while ((y < textHeight || page.lineCount == 0) && *p != 0) {
    const char16_t* end = FitLine(p, paragraphStart);
    y += fontHeight;
    lastStart = p;
    if ((end[0] == u'\r' && end[1] == u'\n') || (end[0] == u'\n' && end[1] == u'\r')) {
      AppendLine(p, end, kLineEndsParagraph, lineY);
      p = end + 2;
      paragraphStart = true;
    } else if (end[0] == u'\r' || end[0] == u'\n') {
      AppendLine(p, end, kLineEndsParagraph, lineY);
      p = end + 1;
      paragraphStart = true;
    } else {
      AppendLine(p, end, 0, lineY);
      p = end;
      paragraphStart = false;
    }
    y += m_extraLeading;
    lineY += fontHeight + m_extraLeading;
  }
  if (y > textHeight && page.lineCount > 1) {
    // The last line did not fit: it begins the next page.
    m_lineText.resize(m_lines.back().textStart);
    m_lines.pop_back();
    --m_pages.back().lineCount;
    p = lastStart;
    paragraphStart = (m_lines.back().flags & kLineEndsParagraph) != 0;
  }
  return p;
}

void ReaderEngine::ClearLayout() {
  m_pages.clear();
  m_lines.clear();
  m_lineText.clear();
}

void ReaderEngine::Layout(const TextDocument& document, const Theme& theme) {
  Reset();
  ApplyThemeMetrics(theme);
  m_document = &document;
  m_layoutTextId = document.textId;
  m_topPage = 0;
  ClearLayout();
  m_scrollX = m_scrollY = 0;

  const char16_t* p = document.text ? document.text->c_str() : u"";
  const size_t length = document.text ? document.text->size() : 0;
  // Line texts are the text without its line breaks, so this is their upper bound. Lines: at least a full
  // line of full-width characters each, plus a short last line per paragraph. Capacity never written to costs
  // no memory, while growing the array would copy it and leave the old one behind.
  ReserveLarge(m_lineText, length);
  // Characters without width fill a line up to its bound.
  const int64_t fullWidthPerLine =
      std::min<int64_t>(m_emWidth > 0 ? StartRule().textWidth / m_emWidth : kMaxLineUnits, kMaxLineUnits);
  const size_t breaks = static_cast<size_t>(
      std::count_if(p, p + length, [](char16_t c) { return c == u'\n' || c == u'\r'; }));
  ReserveLarge(m_lines, length / static_cast<size_t>(std::max<int64_t>(fullWidthPerLine, 1)) + breaks + 16);
  bool paragraphStart = true;
  do {
    p = BuildPage(p, paragraphStart);
  } while (*p != 0);

  m_docWidth = m_theme->m_pageWidth;
  const int64_t height = int64_t{PageStride()} * static_cast<int64_t>(m_pages.size());
  m_docHeight = static_cast<int32_t>(std::clamp<int64_t>(height, INT32_MIN, INT32_MAX));
  m_caret = TextPos{0, m_pages[0].FirstLine(), 0};
}

void ReaderEngine::ApplyTheme(const Theme& theme, const TextDocument* document) {
  if (!document || !document->HasText()) return;
  if (m_theme && !LayoutChanged(theme, *m_theme, document->textId, m_layoutTextId)) {
    ApplyThemeMetrics(theme);
    // Lines, scroll position and selection stay; only the pixels change.
    RenderCachedPages();
    return;
  }
  const int32_t position = m_theme ? ReadingPosition() : 0;
  Layout(*document, theme);
  ScrollToReadingPosition(position);
}

int32_t ReaderEngine::PageStride() const {
  return m_theme ? m_theme->m_pageGap + m_theme->m_pageHeight : 0;
}

int32_t ReaderEngine::NextLine(int32_t line) const {
  const Line& l = m_lines[static_cast<size_t>(line)];
  return line < m_pages[static_cast<size_t>(l.page)].LastLine() ? line + 1 : -1;
}

int32_t ReaderEngine::PreviousLine(int32_t line) const {
  const Line& l = m_lines[static_cast<size_t>(line)];
  return line > m_pages[static_cast<size_t>(l.page)].firstLine ? line - 1 : -1;
}

LineStart ReaderEngine::LineStartOf(int32_t line) const {
  const std::u16string_view text = LineText(line);
  return GetLineStart(text.data(), text.size(), LineStartsParagraph(line), StartRule());
}

size_t ReaderEngine::LayoutBytes() const {
  return m_lineText.size() * sizeof(char16_t) + m_lines.size() * sizeof(Line) + m_pages.size() * sizeof(Page);
}

int32_t ReaderEngine::ReadingPosition() const {
  const int32_t stride = PageStride();
  if (m_pages.empty() || stride <= 0) return 0;
  const size_t pageIndex = std::min(static_cast<size_t>(std::max(m_scrollY, 0) / stride), m_pages.size() - 1);
  const Page& page = m_pages[pageIndex];
  if (page.lineCount == 0) return 0;
  const int64_t y = int64_t{m_scrollY % stride} * kOne;
  int32_t line = page.LastLine();
  for (int32_t i = page.firstLine; i <= page.LastLine(); ++i) {
    if (m_lines[static_cast<size_t>(i)].y >= y) {
      line = i;
      break;
    }
  }
  return static_cast<int32_t>(m_lines[static_cast<size_t>(line)].textStart);
}

void ReaderEngine::ScrollToReadingPosition(int32_t count) {
  // The first line whose text reaches up to `count`...
  auto it = std::partition_point(m_lines.begin(), m_lines.end(), [&](const Line& l) {
    return int64_t{l.textStart} + l.textLength < int64_t{count};
  });
  if (it == m_lines.end()) return;
  // ...unless it merely ends there: a count at a line start means that line. Otherwise every re-layout would
  // move the reader up by one line.
  if (it->textLength > 0 && int64_t{it->textStart} + it->textLength == count && it + 1 != m_lines.end()) ++it;
  m_scrollX = 0;
  const int64_t top = int64_t{it->page} * PageStride() + ((it->y + (int64_t{1} << 19)) >> 20);
  const int32_t scrollY = static_cast<int32_t>(std::clamp<int64_t>(top, INT32_MIN, INT32_MAX));
  if (m_pageCacheCount > 0) {
    // A window already showing pages (a bookmark opened over its book): the cache must follow the jump, or its
    // slots would go on showing the pages of the old scroll position.
    SetScrollY(scrollY);
    return;
  }
  m_topPage = it->page;
  m_scrollY = scrollY;
}

}  // namespace folivra
