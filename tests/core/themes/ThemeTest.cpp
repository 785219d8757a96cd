/*
 * Checks the rules a single theme follows: the values a new one starts with, how its ruled lines
 * and font are set, and which changes need a new layout. Fonts come from the shared test
 * catalogue, so faces are compared as the pointers it hands out. SetThemeFont turns a name, or the
 * locale when no name is given, into a face, and LayoutChanged compares two themes together with a
 * number for each one's text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "fonts/FontFace.h"
#include "support/TestFonts.h"
#include "themes/Theme.h"

namespace folivra {
namespace {

using folivra::testing::TestFonts;

// Sets LC_ALL for one scope; SystemCodePage reads it on every call.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* locale) {
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv("LC_ALL")) m_old = old;
    ::setenv("LC_ALL", locale, 1);
  }
  // A variable that was unset is removed again rather than set to an empty string, since the two
  // are different states.
  ~ScopedLocale() {
    if (m_old) {
      ::setenv("LC_ALL", m_old->c_str(), 1);
    } else {
      ::unsetenv("LC_ALL");
    }
  }

 private:
  std::optional<std::string> m_old;
};

TEST(Theme, NewThemeValuesAndCopy) {
  Theme t;
  t.m_name = u"Mine";
  t.m_fontSize = 30;
  t.m_textColor = {9, 9, 9, 9};
  // The name survives, while the size of 30 and the colour set above go back to the new-theme
  // values.
  InitTheme(t);
  EXPECT_EQ(t.m_name, u"Mine");
  EXPECT_EQ(t.m_fontSize, 0);
  EXPECT_EQ(t.m_tabWidth, 4);
  EXPECT_EQ(t.m_paragraphBlanks, ParagraphIndent::TwoEm);
  EXPECT_EQ(t.m_pageGap, 2);
  EXPECT_EQ(t.m_horzScale, 1048576);
  EXPECT_EQ(t.m_lineSpacing, 1048576);
  EXPECT_EQ(t.m_textColor.Word(), 0xFF400000u);
  EXPECT_EQ(t.m_backColor.Word(), 0x00FFFFFFu);
  EXPECT_EQ(t.m_lineColor.Word(), 0xFF400000u);
  EXPECT_EQ(t.m_markX, -1);
  EXPECT_EQ(t.m_markY, -1);
  EXPECT_EQ(t.m_face, nullptr);

  SetThemeFont(TestFonts(), t, u"DejaVu Sans", 20, 0);
  t.m_markPath = u"/a/b.png";
  const auto copy = CopyTheme(t);
  EXPECT_EQ(copy->m_face, t.m_face);
  EXPECT_EQ(copy->m_markPath, u"/a/b.png");
  EXPECT_EQ(copy->m_faceName, u"DejaVu Sans");
  EXPECT_EQ(copy->m_name, u"Mine");
}

// Widths are fixed point, 1048576 being 1.0. Zero or less is kept as 0, anything from 1 to 524287
// is raised to 524288, which is 0.5, and larger widths stay: 3 * 1048576 is still 3.0.
TEST(Theme, RuledLineWidthRule) {
  const struct {
    int64_t given;
    int64_t kept;
  } cases[] = {{-5, 0}, {0, 0}, {1, 524288}, {524287, 524288}, {524288, 524288}, {3 * 1048576, 3 * 1048576}};
  for (const auto& c : cases) {
    Theme t;
    SetThemeLines(t, c.given, ThemeColor{1, 2, 3, 0});
    EXPECT_EQ(t.m_lineWidth, c.kept) << c.given;
    // The colour is stored even when the width comes out as 0.
    EXPECT_EQ(t.m_lineColor, (ThemeColor{1, 2, 3, 0})) << c.given;
  }
}

TEST(Theme, SetThemeFontFindsFacesByNameOrScript) {
  FontCatalogue& fonts = TestFonts();
  FontFace* sans = fonts.FindFace("DejaVu Sans");
  FontFace* zenHei = fonts.FindFace("WenQuanYi Zen Hei");
  ASSERT_NE(sans, nullptr);
  ASSERT_NE(zenHei, nullptr);

  Theme t;
  SetThemeFont(fonts, t, u"DejaVu Sans Mono", 18, kStyleBold | kStyleItalic);
  EXPECT_EQ(t.m_face, fonts.FindFace("DejaVu Sans Mono"));
  EXPECT_EQ(t.m_faceName, u"DejaVu Sans Mono");
  EXPECT_EQ(t.m_fontSize, 18);
  EXPECT_EQ(t.m_fontStyle, 3u);
  EXPECT_EQ(ThemeFontStyle(t), (FontStyle{true, true, false}));
  SetThemeFont(fonts, t, u"DejaVu Sans Mono", 18, 0);

  // Unknown names, and names too long to be a catalogue name, get the general default and are kept.
  const std::u16string tooLong = u"DejaVu Sans" + std::u16string(60, u' ');
  for (const std::u16string& name : {std::u16string(u"No Such Face"), tooLong}) {
    SetThemeFont(fonts, t, name, 20, 0);
    EXPECT_EQ(t.m_face, sans);
    // The long name has 11 + 60 = 71 units and is kept only up to the field's limit; substr
    // returns a shorter name whole.
    EXPECT_EQ(t.m_faceName, name.substr(0, kThemeFaceNameMax));
  }

  {
    ScopedLocale chinese("zh_CN.UTF-8");
    // With no name given, the locale picks the face, and the theme takes over that face's name.
    SetThemeFont(fonts, t, std::nullopt, 24, 0);
    EXPECT_EQ(t.m_face, zenHei);
    EXPECT_EQ(t.m_faceName, u"WenQuanYi Zen Hei");
  }
  {
    ScopedLocale western("en_US.UTF-8");
    SetThemeFont(fonts, t, std::nullopt, 24, 0);
    EXPECT_EQ(t.m_face, sans);
    EXPECT_EQ(t.m_faceName, u"DejaVu Sans");
  }
  // No face at all: the theme has none, and nothing breaks.
  FontCatalogue empty;
  SetThemeFont(empty, t, std::nullopt, 24, 1);
  EXPECT_EQ(t.m_face, nullptr);
  // The name left from the call before is cleared as well, but the style is still stored.
  EXPECT_EQ(t.m_faceName, u"");
  EXPECT_EQ(t.m_fontStyle, 1u);
}

TEST(Theme, LayoutChangedByLayoutFieldsFaceAndText) {
  Theme base;
  SetThemeFont(TestFonts(), base, u"DejaVu Sans", 20, 0);
  // A relayout is due for what moves or shapes the text, not for what is only painted or for the
  // theme's name. The scale case adds 2^32, which leaves the low 32 bits alone, so a comparison
  // cut to 32 bits would miss it.
  const struct {
    const char* what;
    std::function<void(Theme&)> change;
    bool relayout;
  } cases[] = {
      {"margin bottom", [](Theme& t) { t.m_marginBottom = 1; }, true},
      {"margin top", [](Theme& t) { t.m_marginTop = 1; }, true},
      {"margin left", [](Theme& t) { t.m_marginLeft = 1; }, true},
      {"margin right", [](Theme& t) { t.m_marginRight = 1; }, true},
      {"paragraph blanks", [](Theme& t) { t.m_paragraphBlanks = ParagraphIndent::None; }, true},
      {"font size", [](Theme& t) { t.m_fontSize = 21; }, true},
      {"page gap", [](Theme& t) { t.m_pageGap = 3; }, true},
      {"page width", [](Theme& t) { t.m_pageWidth = 1; }, true},
      {"page height", [](Theme& t) { t.m_pageHeight = 1; }, true},
      {"scale high bits", [](Theme& t) { t.m_horzScale += int64_t{1} << 32; }, true},
      {"line spacing", [](Theme& t) { t.m_lineSpacing += 1; }, true},
      {"tab width", [](Theme& t) { t.m_tabWidth = 8; }, true},
      {"face", [](Theme& t) { t.m_face = TestFonts().FindFace("DejaVu Sans Mono"); }, true},
      {"face name", [](Theme& t) { t.m_faceName = u"Other"; }, true},
      {"style", [](Theme& t) { t.m_fontStyle = kStyleBold; }, true},
      {"text colour", [](Theme& t) { t.m_textColor.red = 1; }, false},
      {"background", [](Theme& t) { t.m_backColor.blue = 1; }, false},
      {"texture", [](Theme& t) { t.m_texturePath = u"/x.png"; }, false},
      {"ruled lines", [](Theme& t) { SetThemeLines(t, kOne, ThemeColor{}); }, false},
      {"page number", [](Theme& t) { t.m_pageNumberPos = PageNumberCorner::LeftBottom; }, false},
      {"watermark",
       [](Theme& t) {
         t.m_markPath = u"/m.png";
         t.m_markX = t.m_markY = 0;
       },
       false},
      {"name", [](Theme& t) { t.m_name = u"renamed"; }, false},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh copy, so it differs from base in that case alone.
    Theme next = base;
    c.change(next);
    EXPECT_EQ(LayoutChanged(next, base, 7, 7), c.relayout) << c.what;
  }
  EXPECT_FALSE(LayoutChanged(base, base, 7, 7));
  // Equal themes still need a new layout when the text numbers differ.
  EXPECT_TRUE(LayoutChanged(base, base, 8, 7));
}

}  // namespace
}  // namespace folivra
