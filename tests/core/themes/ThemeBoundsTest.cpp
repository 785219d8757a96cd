/*
 * Tests the limits on a theme's numbers from three sides: the check that names a broken bound, the
 * correction that brings a theme within its bounds, and the pixel limit for its pictures. The
 * tests start from one ordinary theme and change a few fields, so a fault can be traced to that
 * change. The table of broken themes serves twice, first to match the reported field and message,
 * then as input to the correction, whose result must pass the same check.
 */
#include "themes/ThemeBounds.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/RvBmp.h"

namespace folivra {
namespace {

// A theme well within its bounds: 24 px text on a 794 x 1123 page with margins of 10.
Theme Ordinary() {
  Theme t;
  InitTheme(t);
  t.m_fontSize = 24;
  t.m_pageWidth = 794;
  t.m_pageHeight = 1123;
  // Leaves 794 - 20 = 774 pixels of width and 1123 - 20 = 1103 of height for the text, far more
  // than the 24 that an em or a line needs, so a fault comes from a case's own change.
  t.m_marginLeft = t.m_marginTop = t.m_marginRight = t.m_marginBottom = 10;
  return t;
}

// One change to an ordinary theme and the fault it must cause. The message is compared whole, so
// rewording it in the program means changing it here too.
struct Case {
  const char* what;
  std::function<void(Theme&)> change;
  ThemeField field;
  const char* text;  // what the converter says
};

// In the page area case each side is 16385, well within its own range, and only the product goes
// over. Margins of a million leave too little width and too little height at once; the case
// expects the width, so that has to be reported first.
const Case kOutOfBounds[] = {
    {"font size 0", [](Theme& t) { t.m_fontSize = 0; }, ThemeField::FontSize, "m_fontSize is 0, outside 1 to 4096"},
    {"font size 10000", [](Theme& t) { t.m_fontSize = 10000; }, ThemeField::FontSize,
     "m_fontSize is 10000, outside 1 to 4096"},
    {"line spacing 0", [](Theme& t) { t.m_lineSpacing = 0; }, ThemeField::LineSpacing,
     "m_lineSpacing is 0.00, outside 0.10 to 64.00"},
    {"line spacing -1", [](Theme& t) { t.m_lineSpacing = -kOne; }, ThemeField::LineSpacing,
     "m_lineSpacing is -1.00, outside 0.10 to 64.00"},
    {"horizontal scale 65", [](Theme& t) { t.m_horzScale = 65 * kOne; }, ThemeField::HorzScale,
     "m_horzScale is 65.00, outside 0.10 to 64.00"},
    {"page width 0", [](Theme& t) { t.m_pageWidth = 0; }, ThemeField::PageWidth,
     "m_pageWidth is 0, outside 1 to 268435456"},
    {"page height -5", [](Theme& t) { t.m_pageHeight = -5; }, ThemeField::PageHeight,
     "m_pageHeight is -5, outside 1 to 268435456"},
    {"a page of 2^28 + 2^14 pixels", [](Theme& t) { t.m_pageWidth = t.m_pageHeight = (1 << 14) + 1; },
     ThemeField::PageArea, "m_pageWidth x m_pageHeight is 268468225 pixels, more than 268435456"},
    {"a margin below 0", [](Theme& t) { t.m_marginTop = -12; }, ThemeField::MarginTop, "m_marginTop is -12, below 0"},
    {"page gap INT32_MAX", [](Theme& t) { t.m_pageGap = INT32_MAX; }, ThemeField::PageGap,
     "m_pageGap is 2147483647, outside 0 to 4096"},
    {"margins of a million", [](Theme& t) { t.m_marginLeft = t.m_marginTop = 1000000; }, ThemeField::TextWidth,
     "m_pageWidth 794 less m_marginLeft 1000000 and m_marginRight 10 leaves -999216 pixels for the text, less "
     "than an em (24)"},
    {"text a pixel narrower than an em scaled by 1.5",
     [](Theme& t) {
       // An em is as wide as the font size times the horizontal scale, here 24 x 1.5 = 36. The
       // right margin of 749 leaves 35.
       t.m_horzScale = kOne + kOne / 2;
       t.m_marginRight = 794 - 10 - 35;
     },
     ThemeField::TextWidth,
     "m_pageWidth 794 less m_marginLeft 10 and m_marginRight 749 leaves 35 pixels for the text, less than an em "
     "(36)"},
    {"text lower than a line", [](Theme& t) { t.m_marginBottom = 1123 - 10 - 23; }, ThemeField::TextHeight,
     "m_pageHeight 1123 less m_marginTop 10 and m_marginBottom 1090 leaves 23 pixels for the text, less than a "
     "line (24)"},
};

TEST(ThemeBounds, EachFieldOutOfBoundsIsNamed) {
  EXPECT_FALSE(CheckThemeBounds(Ordinary())) << "an ordinary theme keeps its bounds";
  for (const Case& c : kOutOfBounds) {
    SCOPED_TRACE(c.what);
    Theme theme = Ordinary();
    c.change(theme);
    const std::optional<ThemeFault> fault = CheckThemeBounds(theme);
    // Stops the test when no fault comes back, since the lines below dereference it.
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->field, c.field);
    EXPECT_EQ(ThemeFaultText(*fault, theme), c.text);
  }
}

TEST(ThemeBounds, TheEdgesThemselvesAreWithin) {
  // Font size 4096 needs a page of 4116, as the margins take 20. Line spacing 64 passes with 1103
  // pixels of text height although 24 x 64 is 1536, so the height bound counts the font size
  // without the spacing. Side margins of 385 leave 794 - 770 = 24.
  const std::function<void(Theme&)> edges[] = {
      [](Theme& t) { t.m_fontSize = 1; },
      [](Theme& t) { t.m_fontSize = 4096, t.m_pageWidth = t.m_pageHeight = 4096 + 20; },
      [](Theme& t) { t.m_lineSpacing = t.m_horzScale = kMinThemeScale; },
      [](Theme& t) { t.m_lineSpacing = kMaxThemeScale; },
      [](Theme& t) { t.m_marginLeft = t.m_marginRight = (794 - 24) / 2; },  // the text exactly an em wide
      [](Theme& t) { t.m_marginTop = 1123 - 24 - 10; },                     // and a line high
      [](Theme& t) { t.m_pageWidth = 1 << 14, t.m_pageHeight = 1 << 14; },  // the largest bitmap
  };
  for (size_t i = 0; i < std::size(edges); ++i) {
    Theme theme = Ordinary();
    edges[i](theme);
    EXPECT_FALSE(CheckThemeBounds(theme)) << i;
  }
}

// The reader shows a stored theme out of bounds as the nearest one within them: whatever the theme holds, the
// result keeps every bound, and a theme within them is left as it is.
TEST(ThemeBounds, ThemesAreBroughtWithinTheirBounds) {
  const Theme ordinary = Ordinary();
  const Theme same = ThemeWithinBounds(ordinary);
  EXPECT_EQ(same.m_fontSize, ordinary.m_fontSize);
  EXPECT_EQ(same.m_marginLeft, ordinary.m_marginLeft);
  EXPECT_FALSE(LayoutChanged(same, ordinary, 1, 1));

  std::vector<std::function<void(Theme&)>> extremes;
  for (const Case& c : kOutOfBounds) extremes.push_back(c.change);
  // A smaller font alone cannot mend this one: even 1 pixel at scale 64 makes an em of 64, on a
  // page 3 wide.
  extremes.push_back([](Theme& t) {
    t.m_fontSize = INT32_MAX;
    t.m_pageWidth = t.m_pageHeight = 3;
    t.m_horzScale = 64 * kOne;
  });
  // Adding two of these margins, or taking one from the page size, overflows 32 bits, so the
  // correction has to clamp or widen before it calculates.
  extremes.push_back([](Theme& t) {
    t.m_fontSize = INT32_MIN;
    t.m_pageWidth = t.m_pageHeight = INT32_MIN;
    t.m_marginLeft = t.m_marginRight = t.m_marginTop = t.m_marginBottom = INT32_MAX;
    t.m_lineSpacing = INT64_MIN;
    t.m_horzScale = INT64_MAX;
  });
  extremes.push_back([](Theme& t) { t.m_pageWidth = t.m_pageHeight = INT32_MAX; });
  for (size_t i = 0; i < extremes.size(); ++i) {
    Theme theme = Ordinary();
    extremes[i](theme);
    const Theme within = ThemeWithinBounds(theme);
    // The check itself judges the result, so the correction must agree with it on every bound,
    // rounding included.
    const std::optional<ThemeFault> fault = CheckThemeBounds(within);
    EXPECT_FALSE(fault) << i << ": " << (fault ? ThemeFaultText(*fault, within) : "");
  }

  // The nearest values: the largest font, margins that give way in their proportion.
  Theme huge = Ordinary();
  huge.m_fontSize = 10000;
  // An em of 794 fills the page, so both side margins have to give way completely.
  EXPECT_EQ(ThemeWithinBounds(huge).m_fontSize, 794) << "4096, then as wide as the page";
  Theme tight = Ordinary();
  tight.m_marginLeft = 600;
  tight.m_marginRight = 200;
  // The margins ask for 800 where the page can spare 794 - 24 = 770. Scaled by 770/800 they come
  // to 577.5 and 192.5, both rounded down; rounding both up would leave 23, less than an em.
  const Theme eased = ThemeWithinBounds(tight);
  EXPECT_EQ(eased.m_pageWidth - eased.m_marginLeft - eased.m_marginRight, 25) << "an em, and the pixel rounding left";
  EXPECT_EQ(eased.m_marginLeft, 577);
  EXPECT_EQ(eased.m_marginRight, 192);
}

TEST(ThemeBounds, PicturesMayHoldFourPagesWithinAFloorAndACeiling) {
  Theme t = Ordinary();
  t.m_pageWidth = 1500;
  t.m_pageHeight = 2000;
  // Twelve million lies between the floor of 4194304 and the ceiling of 67108864, so it comes back
  // unchanged.
  EXPECT_EQ(ThemePictureBound(t), 4 * 1500 * 2000);
  t.m_pageWidth = t.m_pageHeight = 100;
  EXPECT_EQ(ThemePictureBound(t), int64_t{4} << 20) << "small pages still take ordinary textures";
  t.m_pageWidth = t.m_pageHeight = 1 << 14;
  // Four such pages would be 2^30 pixels, which the ceiling cuts to 2^26.
  EXPECT_EQ(ThemePictureBound(t), int64_t{64} << 20);
  t.m_pageWidth = -1;
  // A negative width makes the product negative, and the floor still gives a usable bound for a
  // theme that was never corrected.
  EXPECT_EQ(ThemePictureBound(t), int64_t{4} << 20);
}

}  // namespace
}  // namespace folivra
