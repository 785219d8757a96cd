#pragma once
// The one set of bounds every theme keeps, wherever it comes from: the theme editor, the settings, a theme file
// (JSON or the stored form) or the converter's command line. Within them a page has room for a line of text, a
// line has a width above zero and lines are apart, so the pages of a book stay in proportion to its text, and
// no picture a theme names costs more memory than its pages do. Lengths are whole pixels; the horizontal scale
// and the line spacing are fixed point (kOne = 1.0).

#include <cstdint>
#include <optional>
#include <string>

#include "themes/Theme.h"

namespace folivra {

inline constexpr int32_t kMinThemeFontSize = 1;
inline constexpr int32_t kMaxThemeFontSize = 4096;
// The gap the reader leaves between pages.
inline constexpr int32_t kMaxThemePageGap = 4096;
// Scale and spacing: kMinThemeScale to kMaxThemeScale (Theme.h). A page: at least a pixel each way and at most
// kMaxBmpPixels in all. Margins: not below 0, leaving a text area at least an em wide (the font size times the
// horizontal scale, as the layout measures it) and a line high (the font size).

// The field a theme breaks its bounds in. The text area is the page less its margins.
enum class ThemeField {
  FontSize,
  HorzScale,
  LineSpacing,
  PageWidth,
  PageHeight,
  PageArea,  // width times height
  MarginLeft,
  MarginTop,
  MarginRight,
  MarginBottom,
  PageGap,
  TextWidth,   // page width less the left and right margins, below an em
  TextHeight,  // page height less the top and bottom margins, below a line
};

struct ThemeFault {
  ThemeField field;
  int64_t value;  // as the theme holds it (TextWidth, TextHeight: the pixels left for the text)
  int64_t least;  // the bounds it is outside (TextWidth: the em, in pixels rounded up; TextHeight: the font size)
  int64_t most;
};

// The first field of `theme` outside its bounds, in the order of ThemeField; none when the theme keeps them all.
std::optional<ThemeFault> CheckThemeBounds(const Theme& theme);

// The theme brought within its bounds, each field to its nearest value: a font size of 10000 becomes 4096,
// margins that leave no room are dropped, and a font larger than its page is made as large as the page.
// CheckThemeBounds finds nothing in the result; a theme within bounds comes back unchanged.
Theme ThemeWithinBounds(const Theme& theme);

// The name the field has in the theme's JSON (--show-theme): "m_fontSize", "m_marginLeft"; the text area has the
// page's: "m_pageWidth", "m_pageHeight".
const char* ThemeFieldName(ThemeField field);

// The fault in English for the command line, naming the field: "m_fontSize is 10000, outside 1 to 4096";
// "m_lineSpacing is 0.00, outside 0.10 to 64.00"; "m_pageWidth 794 less m_marginLeft 1000000 and m_marginRight
// 0 leaves -999206 pixels for the text, less than an em (24)".
std::string ThemeFaultText(const ThemeFault& fault, const Theme& theme);

// The most pixels a paper texture or watermark of `theme` may decode to: four pages' worth, but at least 4 Mi
// (2048 x 2048, for textures of small pages) and at most 64 Mi. A picture larger than that is refused from its
// header, before its pixels are decoded.
int64_t ThemePictureBound(const Theme& theme);

// The most pages a layout of a text of `units` UTF-16 code units can have within the bounds: a page takes at
// least a line and a line at least one unit, but the indented first line of a paragraph may take none.
inline int64_t MaxPagesForText(int64_t units) { return 2 * units + 1; }

}  // namespace folivra
