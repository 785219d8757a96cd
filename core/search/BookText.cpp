/*
 * Builds a break-free text with an ascending list of paragraph ends, either from a layout, whose
 * text it shares and keeps alive, or from raw text, which it copies. The paragraph queries then
 * binary-search that list.
 */
#include "search/BookText.h"

#include <algorithm>
#include <iterator>

namespace folivra {

std::shared_ptr<const BookText> BookText::OfLayout(std::shared_ptr<const PageLayout> layout) {
  auto book = std::make_shared<BookText>();
  book->m_text = layout->Text();
  const size_t lines = layout->LineCount();
  for (size_t i = 0; i + 1 < lines; ++i) {
    const int32_t next = static_cast<int32_t>(i + 1);
    if (layout->LineStartsParagraph(next)) {
      const std::u16string_view line = layout->LineText(next);
      // The pointer difference is the line's offset, which requires LineText to view the same
      // buffer as Text.
      book->m_paragraphEnds.push_back(static_cast<uint32_t>(line.data() - book->m_text.data()));
    }
  }
  // Breaks joined in hard-wrapped text still end paragraphs here, so search and chapters find what they find
  // in the text as it is.
  const std::span<const uint32_t> joins = layout->JoinedBreaks();
  if (!joins.empty()) {
    std::vector<uint32_t> ends;
    ends.reserve(book->m_paragraphEnds.size() + joins.size());
    std::ranges::transform(joins, std::back_inserter(ends), JoinedOffset);
    const auto middle = static_cast<std::ptrdiff_t>(ends.size());
    ends.insert(ends.end(), book->m_paragraphEnds.begin(), book->m_paragraphEnds.end());
    // Both halves must already be ascending for the merge, and the binary searches need the result
    // sorted.
    std::inplace_merge(ends.begin(), ends.begin() + middle, ends.end());
    book->m_paragraphEnds = std::move(ends);
  }
  book->m_layout = std::move(layout);
  return book;
}

std::shared_ptr<const BookText> BookText::OfText(std::u16string_view text) {
  auto book = std::make_shared<BookText>();
  book->m_own.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == 0) break;
    if (c != u'\r' && c != u'\n') {
      book->m_own.push_back(c);
      continue;
    }
    // Two different break characters form one break, two equal ones are two: "a\n\nb" gives the
    // text "ab" with ends 1 and 1.
    if (i + 1 < text.size() && text[i + 1] == (c == u'\r' ? u'\n' : u'\r')) ++i;
    // A break at the very end ends no paragraph that follows.
    if (i + 1 < text.size() && text[i + 1] != 0)
      book->m_paragraphEnds.push_back(static_cast<uint32_t>(book->m_own.size()));
  }
  // The view is set only once m_own has stopped changing.
  book->m_text = book->m_own;
  return book;
}

bool BookText::CrossesParagraph(int32_t offset, int32_t length) const {
  const auto e = std::upper_bound(m_paragraphEnds.begin(), m_paragraphEnds.end(), static_cast<uint32_t>(offset));
  // Only ends strictly inside the range count. With an end at 5, offset 3 and length 2 do not
  // cross it, length 3 does. The 64-bit sum cannot overflow.
  return e != m_paragraphEnds.end() && static_cast<int64_t>(*e) < int64_t{offset} + length;
}

std::pair<int32_t, int32_t> BookText::ParagraphAt(int32_t offset) const {
  // An offset equal to an end belongs to the paragraph after it: with an end at 5 and length 9,
  // offset 5 gives [5, 9) and 4 gives [0, 5).
  const auto e = std::upper_bound(m_paragraphEnds.begin(), m_paragraphEnds.end(), static_cast<uint32_t>(offset));
  const int32_t start = e == m_paragraphEnds.begin() ? 0 : static_cast<int32_t>(e[-1]);
  const int32_t end = e == m_paragraphEnds.end() ? Length() : static_cast<int32_t>(*e);
  return {start, end};
}

}  // namespace folivra
