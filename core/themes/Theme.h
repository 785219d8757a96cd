#pragma once
// The theme record: page geometry in whole pixels, text metrics where noted in 20-fraction-bit fixed point
// (1.0 = kOne, FixedPoint.h), colours as blue, green, red, alpha bytes. Strings are UTF-16 without terminator,
// kept within the capacities below. A theme refers to its FontFace without owning it: faces belong to the
// FontCatalogue and outlive every theme.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fonts/FontStyle.h"
#include "graphics/FixedPoint.h"

namespace folivra {

class FontFace;
class FontCatalogue;

// Longest strings a theme holds, in UTF-16 code units (a terminator would make them 64 and 260).
inline constexpr size_t kThemeNameMax = 63;
inline constexpr size_t kThemePathMax = 259;
inline constexpr size_t kThemeFaceNameMax = 63;
// Longest face name, in UTF-8 bytes, that a face can be looked up by.
inline constexpr size_t kFaceNameBytesMax = 63;

// The horizontal scale and the line spacing a theme is drawn with: within these a line of any text has a width
// above zero and a page holds a bounded number of lines. The editor refuses values outside; a stored value
// outside is drawn as the nearest one.
inline constexpr int64_t kMinThemeScale = kOne / 10;  // shown as 0.10
inline constexpr int64_t kMaxThemeScale = 64 * kOne;

// Font style flags.
inline constexpr uint32_t kStyleBold = 1;
inline constexpr uint32_t kStyleItalic = 2;
inline constexpr uint32_t kStyleVertical = 4;

// Four bytes blue, green, red, alpha: as a little-endian word 0xAARRGGBB, the pixel layout of the bitmaps.
struct ThemeColor {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  uint8_t alpha = 0;

  uint32_t Word() const { return uint32_t{blue} | uint32_t{green} << 8 | uint32_t{red} << 16 | uint32_t{alpha} << 24; }
  static ThemeColor FromWord(uint32_t w) {
    return {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w >> 16),
            static_cast<uint8_t>(w >> 24)};
  }
  friend bool operator==(const ThemeColor&, const ThemeColor&) = default;
};

// Where the page number is drawn; the stored number of each corner is its value. A stored number outside 0 to 4
// reads as None.
enum class PageNumberCorner : int32_t { None = 0, RightBottom = 1, LeftBottom = 2, RightTop = 3, LeftTop = 4 };
PageNumberCorner PageNumberCornerFromStored(int32_t stored);

// Whether the first line of a paragraph is indented by two em widths, losing its leading blanks. Stored as 1 or 0;
// any stored number but 0 reads as TwoEm.
enum class ParagraphIndent : int32_t { None = 0, TwoEm = 1 };

struct Theme {
  std::u16string m_texturePath;  // background texture; empty: solid m_backColor
  std::u16string m_name;
  int32_t m_tabWidth = 4;  // in blanks of half an em
  ParagraphIndent m_paragraphBlanks = ParagraphIndent::TwoEm;
  int32_t m_pageWidth = 0;   // pixels
  int32_t m_pageHeight = 0;  // pixels
  PageNumberCorner m_pageNumberPos = PageNumberCorner::None;
  FontFace* m_face = nullptr;  // not owned; set by SetThemeFont, never stored
  std::u16string m_faceName;
  uint32_t m_fontStyle = 0;  // kStyleBold | kStyleItalic | kStyleVertical
  int32_t m_fontSize = 0;    // pixels per em
  int64_t m_horzScale = kOne;
  ThemeColor m_textColor{0, 0, 64, 255};
  int64_t m_lineSpacing = kOne;
  int32_t m_marginLeft = 0;
  int32_t m_marginTop = 0;
  int32_t m_marginRight = 0;
  int32_t m_marginBottom = 0;
  int32_t m_pageGap = 2;
  ThemeColor m_backColor{255, 255, 255, 0};
  ThemeColor m_lineColor{0, 0, 64, 255};
  int64_t m_lineWidth = 0;    // ruled lines, fixed point pixels; 0: none
  std::u16string m_markPath;  // watermark image; empty: none
  int32_t m_markX = -1;       // both negative: centred
  int32_t m_markY = -1;
};

// Gives a theme the values of a new theme; the name is kept.
void InitTheme(Theme& theme);

// A new theme holding every field of `source`, sharing its face.
std::unique_ptr<Theme> CopyTheme(const Theme& source);

// Sets the ruled lines: colour as given; a negative width becomes 0, a width between 0 and 0.5 becomes 0.5.
void SetThemeLines(Theme& theme, int64_t width, ThemeColor color);

// Gives a theme its face, face name, size (pixels) and style flags. With a name, the catalogue's face of that
// name (none when its UTF-8 form is longer than 63 bytes), else the general default face; the name is kept as
// given. Without a name, the default face for the system code page's script ordering, and that face's family
// name.
void SetThemeFont(FontCatalogue& catalogue, Theme& theme, std::optional<std::u16string_view> name, int32_t size,
                  uint32_t flags);

// The style a theme's text is drawn in, from its m_fontStyle flags.
inline FontStyle ThemeFontStyle(const Theme& theme) {
  return FontStyle{(theme.m_fontStyle & kStyleBold) != 0, (theme.m_fontStyle & kStyleItalic) != 0,
                   (theme.m_fontStyle & kStyleVertical) != 0};
}

// True when applying `next` to an open document needs a new layout rather than a new rendering: a layout field,
// the face, its name or style differs from `applied`, or the text to show is not the one laid out (compared by
// TextDocument::textId).
bool LayoutChanged(const Theme& next, const Theme& applied, uint64_t nextTextId, uint64_t laidOutTextId);

}  // namespace folivra
