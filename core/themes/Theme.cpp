/*
 * Resets, copies and adjusts theme records, and decides whether a changed theme needs new line
 * breaks or only a new drawing. The functions keep no state of their own and work on the records
 * they are given.
 */
#include "themes/Theme.h"

namespace folivra {

void InitTheme(Theme& theme) {
  // Assigning Theme{} would clear the name, so it is moved out and back; the face becomes null
  // until SetThemeFont runs.
  std::u16string name = std::move(theme.m_name);
  theme = Theme{};
  theme.m_name = std::move(name);
}

std::unique_ptr<Theme> CopyTheme(const Theme& source) { return std::make_unique<Theme>(source); }

void SetThemeLines(Theme& theme, int64_t width, ThemeColor color) {
  theme.m_lineColor = color;
  if (width < 0) width = 0;
  // Zero is left alone because it means no lines; kOne / 4, for example, becomes kOne / 2.
  if (width > 0 && width < kOne / 2) width = kOne / 2;
  theme.m_lineWidth = width;
}

PageNumberCorner PageNumberCornerFromStored(int32_t stored) {
  return stored >= 1 && stored <= 4 ? static_cast<PageNumberCorner>(stored) : PageNumberCorner::None;
}

// Colours, pictures, ruled lines and the page number corner are left out, as they only need
// redrawing. A new field that affects line breaks or page size must be added here, or an open book
// keeps its old layout.
bool LayoutChanged(const Theme& next, const Theme& applied, uint64_t nextTextId, uint64_t laidOutTextId) {
  return next.m_marginBottom != applied.m_marginBottom || next.m_marginTop != applied.m_marginTop ||
         next.m_marginLeft != applied.m_marginLeft || next.m_marginRight != applied.m_marginRight ||
         next.m_paragraphBlanks != applied.m_paragraphBlanks || next.m_fontSize != applied.m_fontSize ||
         next.m_pageGap != applied.m_pageGap || next.m_pageWidth != applied.m_pageWidth ||
         next.m_pageHeight != applied.m_pageHeight || next.m_horzScale != applied.m_horzScale ||
         next.m_lineSpacing != applied.m_lineSpacing || next.m_tabWidth != applied.m_tabWidth ||
         // Advances come from the face and its style, so a different face means different line breaks.
         next.m_face != applied.m_face || next.m_faceName != applied.m_faceName ||
         next.m_fontStyle != applied.m_fontStyle || nextTextId != laidOutTextId;
}

}  // namespace folivra
