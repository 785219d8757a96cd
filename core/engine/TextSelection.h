#pragma once
// The caret and the selection of one reader view, and what the selection tool does with them: key moves, a
// mouse drag turned into a selection, the selected text. A small value: three places in one layout, which every
// operation is handed. Belongs to its view; UI thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/PageLayout.h"

namespace folivra {

enum class CaretMove { Home, End, Left, Right, Up, Down };

class TextSelection {
 public:
  TextPos Caret() const { return m_caret; }
  TextPos SelStart() const { return m_selStart; }
  TextPos SelEnd() const { return m_selEnd; }
  void SetCaret(const TextPos& caret) { m_caret = caret; }
  // Selects the characters [offset, offset + length) of the layout with the caret at their end; nothing for an
  // empty or out-of-text range.
  void SelectOffsets(const PageLayout& layout, int32_t offset, int32_t length);
  // Forgets the selection; the caret stays.
  void ClearSelection();
  // For a new layout: no selection, the caret at the start of its first page.
  void Reset(const PageLayout& layout);
  // The same caret and selection in a new layout of the same text, carried by their text offsets.
  void Relaid(const PageLayout& from, const PageLayout& to);
  // No caret and no selection (no document).
  void Clear() { *this = TextSelection{}; }

  // The caret's top-left corner in whole pixels on its page; none without a caret.
  std::optional<PixelPoint> CaretPagePos(const PageLayout& layout) const;

  // A key move of the selection tool; `extend` is the Shift form, which grows or shrinks the selection.
  void Move(const PageLayout& layout, CaretMove move, bool extend);
  // Selects from the drag's anchor to the pointer, both document points (pixels, the pages PageStride apart);
  // the caret follows the pointer.
  void DragSelect(const PageLayout& layout, PixelPoint anchor, PixelPoint pointer);

  // The selected characters, with CR LF where a paragraph ends inside the selection or a line break was joined
  // (hard-wrapped text); none without a selection.
  std::optional<std::u16string> SelectedText(const PageLayout& layout) const;
  // True exactly when SelectedText gives a string.
  bool HasSelection(const PageLayout& layout) const;

 private:
  void MoveCaret(const PageLayout& layout, CaretMove move);

  TextPos m_selStart;
  TextPos m_selEnd;
  TextPos m_caret;
};

}  // namespace folivra
