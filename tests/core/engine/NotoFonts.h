#pragma once
// The font files the shaping tests pin, as Debian installs them: one Noto face per script, Noto Sans, the CJK
// collection, Noto Color Emoji and DejaVu Sans. Glyph ids and advances the tests expect are those HarfBuzz gives
// for these files. Characters a theme's face lacks are found among these files through fontconfig.

#include <gtest/gtest.h>

#include <memory>

#include "engine/PageSnapshot.h"
#include "fonts/FontCatalogue.h"
#include "fonts/InstalledFonts.h"
#include "support/TestFonts.h"
#include "themes/Theme.h"

namespace folivra::testing {

inline FontCatalogue& NotoFonts() {
  static const std::unique_ptr<FontCatalogue> catalogue = [] {
    auto c = std::make_unique<FontCatalogue>();
    c->AddFiles({TestFontPath("NotoSans-Regular.ttf", "fonts-noto-core"),
                 TestFontPath("NotoSansArabic-Regular.ttf", "fonts-noto-core"),
                 TestFontPath("NotoSansHebrew-Regular.ttf", "fonts-noto-core"),
                 TestFontPath("NotoSansDevanagari-Regular.ttf", "fonts-noto-core"),
                 TestFontPath("NotoSansBengali-Regular.ttf", "fonts-noto-core"),
                 TestFontPath("NotoSansKhmer-Regular.ttf", "fonts-noto-core"),
                 TestFontPath("NotoSansThai-Regular.ttf", "fonts-noto-core"),
                 TestFontPath("NotoColorEmoji.ttf", "fonts-noto-color-emoji"),
                 TestFontPath("NotoSansCJK-Regular.ttc", "fonts-noto-cjk"),
                 TestFontPath("DejaVuSans.ttf", "fonts-dejavu-core")},
                1252);
    c->SetCharFinder(FindInstalledFaceForChar);
    c->SetColourFinder(FindInstalledColourEmojiFace);
    return c;
  }();
  return *catalogue;
}

// A theme in one of those faces, named as the catalogue names them (Noto files by their full names, "Noto Sans
// Arabic Regular"): no margins, no indent, no page number, white background.
inline Theme NotoTheme(const char16_t* face, int pageWidth, int pageHeight, int size = 20) {
  Theme t;
  SetThemeFont(NotoFonts(), t, face, size, 0);
  EXPECT_TRUE(t.m_face && t.m_face->HasFace()) << "no face for the theme";
  t.m_pageWidth = pageWidth;
  t.m_pageHeight = pageHeight;
  t.m_marginLeft = t.m_marginTop = t.m_marginRight = t.m_marginBottom = 0;
  t.m_paragraphBlanks = ParagraphIndent::None;
  t.m_pageNumberPos = PageNumberCorner::None;
  t.m_backColor = ThemeColor{255, 255, 255, 255};
  t.m_textColor = ThemeColor{0, 0, 0, 255};
  t.m_pageGap = 10;
  return t;
}

}  // namespace folivra::testing
