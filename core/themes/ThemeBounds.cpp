/*
 * Keeps a theme's page, font and margins within limits a page can be drawn with. CheckThemeBounds
 * reports the first value that breaks a limit, and ThemeFaultText turns that report into a
 * sentence. ThemeWithinBounds takes the other way and returns an adjusted copy. Both measure the
 * em and the text area through the same helpers, so they agree on what fits. ThemePictureBound
 * derives a separate limit from the page's area.
 */
#include "themes/ThemeBounds.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "graphics/RvBmp.h"

namespace folivra {

namespace {

// Since ThemePictureBound takes four times the page's pixels, the lower bound holds for pages
// under 1,048,576 pixels and the upper for pages over 16,777,216.
constexpr int64_t kMinPictureBound = int64_t{4} << 20;
constexpr int64_t kMaxPictureBound = int64_t{64} << 20;

// The em as the layout measures it (TextMetrics), in whole pixels rounded up.
int64_t EmPixels(int32_t fontSize, int64_t scale) {
  // Size 15 at scale 1.5 gives 22.5 and so 23: a started pixel counts as whole.
  return CeilPixels(FixedFromDouble(FixedToDouble(scale) * static_cast<double>(fontSize)));
}

// Computed in 64 bits, as margins may be far larger than the page; the result is then negative and
// fails the comparison with the em.
int64_t TextWidth(const Theme& t) { return int64_t{t.m_pageWidth} - t.m_marginLeft - t.m_marginRight; }
int64_t TextHeight(const Theme& t) { return int64_t{t.m_pageHeight} - t.m_marginTop - t.m_marginBottom; }

// Scale and spacing are fixed point and print as decimals, the others as whole numbers.
std::string Number(ThemeField field, int64_t value) {
  if (field != ThemeField::HorzScale && field != ThemeField::LineSpacing) return std::to_string(value);
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", FixedToDouble(value));
  return text;
}

// Two margins made to leave `room` pixels between them or less, in the proportion they had.
void ShrinkMargins(int32_t& a, int32_t& b, int64_t room) {
  // Expects margins of 0 or more, which ThemeWithinBounds sees to before calling.
  const int64_t total = int64_t{a} + b;
  // Also keeps the divisions below from dividing by zero when both margins are 0.
  if (room <= 0 || total <= 0) {
    a = b = 0;
    return;
  }
  if (total <= room) return;
  // Division rounds down, so the sum cannot pass `room`: margins 30 and 60 with room 50 become 16
  // and 33.
  a = static_cast<int32_t>(int64_t{a} * room / total);
  b = static_cast<int32_t>(int64_t{b} * room / total);
}

}  // namespace

// Single values come first, because the area, em and text-size tests combine them and need them in
// range.
std::optional<ThemeFault> CheckThemeBounds(const Theme& t) {
  constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
  const auto outside = [](int64_t value, int64_t least, int64_t most) { return value < least || value > most; };
  if (outside(t.m_fontSize, kMinThemeFontSize, kMaxThemeFontSize)) {
    return ThemeFault{ThemeField::FontSize, t.m_fontSize, kMinThemeFontSize, kMaxThemeFontSize};
  }
  if (outside(t.m_horzScale, kMinThemeScale, kMaxThemeScale)) {
    return ThemeFault{ThemeField::HorzScale, t.m_horzScale, kMinThemeScale, kMaxThemeScale};
  }
  if (outside(t.m_lineSpacing, kMinThemeScale, kMaxThemeScale)) {
    return ThemeFault{ThemeField::LineSpacing, t.m_lineSpacing, kMinThemeScale, kMaxThemeScale};
  }
  if (outside(t.m_pageWidth, 1, kMaxBmpPixels)) {
    return ThemeFault{ThemeField::PageWidth, t.m_pageWidth, 1, kMaxBmpPixels};
  }
  if (outside(t.m_pageHeight, 1, kMaxBmpPixels)) {
    return ThemeFault{ThemeField::PageHeight, t.m_pageHeight, 1, kMaxBmpPixels};
  }
  // Each side may reach kMaxBmpPixels alone, so the product is formed in 64 bits.
  const int64_t area = int64_t{t.m_pageWidth} * t.m_pageHeight;
  if (area > kMaxBmpPixels) return ThemeFault{ThemeField::PageArea, area, 1, kMaxBmpPixels};
  const struct {
    ThemeField field;
    int32_t value;
  } margins[] = {{ThemeField::MarginLeft, t.m_marginLeft},
                 {ThemeField::MarginTop, t.m_marginTop},
                 {ThemeField::MarginRight, t.m_marginRight},
                 {ThemeField::MarginBottom, t.m_marginBottom}};
  for (const auto& m : margins) {
    // Margins have no upper limit of their own; too large a one shows up below as too little room
    // for text.
    if (m.value < 0) return ThemeFault{m.field, m.value, 0, kInt32Max};
  }
  if (outside(t.m_pageGap, 0, kMaxThemePageGap)) {
    return ThemeFault{ThemeField::PageGap, t.m_pageGap, 0, kMaxThemePageGap};
  }
  const int64_t em = EmPixels(t.m_fontSize, t.m_horzScale);
  // A 600-pixel page with margins 290 and 295 leaves 15, a fault for a 16-pixel font at scale 1.0.
  if (TextWidth(t) < em) return ThemeFault{ThemeField::TextWidth, TextWidth(t), em, t.m_pageWidth};
  if (TextHeight(t) < t.m_fontSize) {
    return ThemeFault{ThemeField::TextHeight, TextHeight(t), t.m_fontSize, t.m_pageHeight};
  }
  return std::nullopt;
}

// A theme that passes CheckThemeBounds comes back unchanged. The steps run in order: single
// values, page area, then font, scale and margins, each relying on the ones before.
Theme ThemeWithinBounds(const Theme& theme) {
  Theme t = theme;
  t.m_fontSize = std::clamp(t.m_fontSize, kMinThemeFontSize, kMaxThemeFontSize);
  t.m_horzScale = std::clamp(t.m_horzScale, kMinThemeScale, kMaxThemeScale);
  t.m_lineSpacing = std::clamp(t.m_lineSpacing, kMinThemeScale, kMaxThemeScale);
  t.m_pageWidth = static_cast<int32_t>(std::clamp<int64_t>(t.m_pageWidth, 1, kMaxBmpPixels));
  t.m_pageHeight = static_cast<int32_t>(std::clamp<int64_t>(t.m_pageHeight, 1, kMaxBmpPixels));
  if (int64_t{t.m_pageWidth} * t.m_pageHeight > kMaxBmpPixels) {
    // The width stays and the height gives way. Rounding down keeps the area within the limit, and
    // the height is at least 1 because the width is at most kMaxBmpPixels.
    t.m_pageHeight = static_cast<int32_t>(kMaxBmpPixels / t.m_pageWidth);
  }
  for (int32_t* margin : {&t.m_marginLeft, &t.m_marginTop, &t.m_marginRight, &t.m_marginBottom}) {
    *margin = std::max(*margin, 0);
  }
  t.m_pageGap = std::clamp(t.m_pageGap, 0, kMaxThemePageGap);

  // Across: the margins give way first; a font wider than the page is made as wide as the page.
  while (t.m_fontSize > 1 && EmPixels(t.m_fontSize, t.m_horzScale) > t.m_pageWidth) {
    // Page 100, scale 1.5, size 80: the em is 120, `fits` is 66.67, the size becomes 66 and its em
    // 99.
    const double fits = static_cast<double>(t.m_pageWidth) / FixedToDouble(t.m_horzScale);
    // The cap of one less than the current size makes every pass shrink the font, so the loop ends
    // even when rounding up leaves the em too wide.
    t.m_fontSize = static_cast<int32_t>(std::clamp(fits, 1.0, static_cast<double>(t.m_fontSize - 1)));
  }
  // A scale so wide that a one-pixel font is wider than the page: narrowed to the page.
  if (EmPixels(t.m_fontSize, t.m_horzScale) > t.m_pageWidth) {
    // The size is 1 here, so the em is the scale itself rounded up: scale 64 on a 20-pixel page
    // becomes 20.
    t.m_horzScale = std::min(t.m_horzScale, int64_t{t.m_pageWidth} * kOne);
  }
  const int64_t em = EmPixels(t.m_fontSize, t.m_horzScale);
  // The em is at most the page width by now, so the room is never negative. Page 100, em 20,
  // margins 60 and 60: room 80, and each margin becomes 40.
  if (TextWidth(t) < em) ShrinkMargins(t.m_marginLeft, t.m_marginRight, t.m_pageWidth - em);
  // Down: the same with a line of the font's height; a smaller font still fits across.
  t.m_fontSize = std::min(t.m_fontSize, t.m_pageHeight);
  // Margins across are not widened again if the font has just shrunk to the page height.
  if (TextHeight(t) < t.m_fontSize) ShrinkMargins(t.m_marginTop, t.m_marginBottom, t.m_pageHeight - t.m_fontSize);
  return t;
}

// The text-area fields have no member of their own and answer with the page side they are measured
// from. The strings are literals, not to be freed.
const char* ThemeFieldName(ThemeField field) {
  switch (field) {
    case ThemeField::FontSize:
      return "m_fontSize";
    case ThemeField::HorzScale:
      return "m_horzScale";
    case ThemeField::LineSpacing:
      return "m_lineSpacing";
    case ThemeField::PageWidth:
    case ThemeField::TextWidth:
      return "m_pageWidth";
    case ThemeField::PageHeight:
    case ThemeField::TextHeight:
      return "m_pageHeight";
    case ThemeField::PageArea:
      return "m_pageWidth x m_pageHeight";
    case ThemeField::MarginLeft:
      return "m_marginLeft";
    case ThemeField::MarginTop:
      return "m_marginTop";
    case ThemeField::MarginRight:
      return "m_marginRight";
    case ThemeField::MarginBottom:
      return "m_marginBottom";
    case ThemeField::PageGap:
      return "m_pageGap";
  }
  return "";
}

// `t` must be the theme the fault was found in: the page sides and margins are read from it, the
// measured value and limits from `fault`.
std::string ThemeFaultText(const ThemeFault& fault, const Theme& t) {
  const std::string name = ThemeFieldName(fault.field);
  switch (fault.field) {
    case ThemeField::TextWidth:
      return "m_pageWidth " + std::to_string(t.m_pageWidth) + " less m_marginLeft " + std::to_string(t.m_marginLeft) +
             " and m_marginRight " + std::to_string(t.m_marginRight) + " leaves " + std::to_string(fault.value) +
             " pixels for the text, less than an em (" + std::to_string(fault.least) + ")";
    case ThemeField::TextHeight:
      return "m_pageHeight " + std::to_string(t.m_pageHeight) + " less m_marginTop " + std::to_string(t.m_marginTop) +
             " and m_marginBottom " + std::to_string(t.m_marginBottom) + " leaves " + std::to_string(fault.value) +
             " pixels for the text, less than a line (" + std::to_string(fault.least) + ")";
    case ThemeField::MarginLeft:
    case ThemeField::MarginTop:
    case ThemeField::MarginRight:
    case ThemeField::MarginBottom:
      return name + " is " + std::to_string(fault.value) + ", below 0";
    case ThemeField::PageArea:
      // The sides were each found to be at least 1 before the area was tested, so it can only be
      // too large.
      return name + " is " + std::to_string(fault.value) + " pixels, more than " + std::to_string(fault.most);
    default:
      // Reads, for instance, "m_lineSpacing is 0.05, outside 0.10 to 64.00".
      return name + " is " + Number(fault.field, fault.value) + ", outside " + Number(fault.field, fault.least) +
             " to " + Number(fault.field, fault.most);
  }
}

int64_t ThemePictureBound(const Theme& theme) {
  // A negative side counts as 0, so an unchecked theme gets the lower bound.
  const int64_t page = std::max<int64_t>(theme.m_pageWidth, 0) * std::max<int64_t>(theme.m_pageHeight, 0);
  // A 1000 by 1500 page gives 6,000,000; a 600 by 800 page gives 1,920,000 and is raised to
  // 4,194,304.
  return std::clamp<int64_t>(4 * page, kMinPictureBound, kMaxPictureBound);
}

}  // namespace folivra
