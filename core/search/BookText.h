#pragma once
// A book's text as reading positions count it: the characters without their line breaks, and the offsets where
// its paragraphs end (one per line break). Search hits and chapter headings are offsets into it, so a layout
// maps them to pages. Immutable once made; shared by the threads that search it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PageLayout.h"

namespace folivra {

class BookText {
 public:
  BookText() = default;
  // The text may point into the book itself.
  BookText(const BookText&) = delete;
  BookText& operator=(const BookText&) = delete;

  // The text a layout holds; the layout is kept alive with it.
  static std::shared_ptr<const BookText> OfLayout(std::shared_ptr<const PageLayout> layout);
  // A text with its line breaks (CR, LF, CR LF or LF CR each end a paragraph, as layout takes them).
  static std::shared_ptr<const BookText> OfText(std::u16string_view text);

  std::u16string_view Text() const { return m_text; }
  int32_t Length() const { return static_cast<int32_t>(m_text.size()); }
  // Ascending offsets where a paragraph ends, the end of the text not included.
  std::span<const uint32_t> ParagraphEnds() const { return m_paragraphEnds; }
  // True when [offset, offset + length) runs over a paragraph's end.
  bool CrossesParagraph(int32_t offset, int32_t length) const;
  // The paragraph holding an offset, as [start, end).
  std::pair<int32_t, int32_t> ParagraphAt(int32_t offset) const;
  // The layout it came from; null for OfText.
  const std::shared_ptr<const PageLayout>& Layout() const { return m_layout; }

 private:
  std::shared_ptr<const PageLayout> m_layout;
  std::u16string m_own;
  std::u16string_view m_text;
  std::vector<uint32_t> m_paragraphEnds;
};

}  // namespace folivra
