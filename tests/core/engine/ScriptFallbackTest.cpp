// Characters of any script are measured and drawn: from the theme's face when it has them, else from a face
// the catalogue finds for them through fontconfig; OpenType faces with CFF outlines draw like TrueType ones.

#include <gtest/gtest.h>

#include <memory>

#include "EngineTestSupport.h"
#include "engine/PageSnapshot.h"
#include "engine/MissingCharacters.h"
#include "fonts/InstalledFonts.h"

namespace folivra::testing {
namespace {

// Faces of several scripts: Liberation Sans (Latin, Greek, Cyrillic; no Hebrew, Arabic or ideographs), DejaVu
// Sans (Hebrew and Arabic too), WenQuanYi Zen Hei (ideographs, Greek, Cyrillic) and Nimbus Sans (CFF outlines).
FontCatalogue& ScriptFonts() {
  static const std::unique_ptr<FontCatalogue> catalogue = [] {
    auto c = std::make_unique<FontCatalogue>();
    c->AddFiles({TestFontPath("LiberationSans-Regular.ttf", "fonts-liberation"),
                 TestFontPath("DejaVuSans.ttf", "fonts-dejavu-core"), TestFontPath("wqy-zenhei.ttc", "fonts-wqy-zenhei"),
                 TestFontPath("NimbusSans-Regular.otf", "fonts-urw-base35"),
                 TestFontPath("Lohit-Devanagari.ttf", "fonts-lohit-deva")},
                1252);
    c->SetDefaultFaces(FontOrdering::GB1, c->FindFace("WenQuanYi Zen Hei"), nullptr);
    c->SetCharFinder([](FontCatalogue& cat, char32_t ch, const std::string& family) {
      return FindInstalledFaceForChar(cat, ch, family);
    });
    return c;
  }();
  return *catalogue;
}

TEST(ScriptFallback, EveryScriptShowsInkWithinItsMeasuredRoom) {
  const struct {
    const char* what;
    const char16_t* face;
    std::u16string text;
    bool ownGlyphs;  // the theme's face draws it itself
  } cases[] = {
      {"Cyrillic in a Chinese face", u"WenQuanYi Zen Hei", u"\u041c\u043e\u0441\u043a\u0432\u0430", true},
      {"Greek in a Chinese face", u"WenQuanYi Zen Hei", u"\u0391\u03b8\u03ae\u03bd\u03b1", true},
      {"Hebrew in a Latin face", u"Liberation Sans", u"\u05e9\u05dc\u05d5\u05dd", false},
      {"Arabic in a Latin face", u"Liberation Sans", u"\u0645\u0631\u062d\u0628\u0627", false},
      {"ideographs in a Latin face", u"Liberation Sans", u"\u4e2d\u6587", false},
      {"Latin in a CFF face", u"Nimbus Sans", u"Hamburg", true},
      {"Devanagari in a Latin face", u"Liberation Sans", u"\u0928\u092e\u0938\u094d\u0924\u0947",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Theme theme;
    SetThemeFont(ScriptFonts(), theme, c.face, 20, 0);
    ASSERT_NE(theme.m_face, nullptr);
    ASSERT_TRUE(theme.m_face->HasFace());
    theme.m_pageWidth = 400;
    theme.m_pageHeight = 60;
    theme.m_marginLeft = theme.m_marginTop = theme.m_marginRight = theme.m_marginBottom = 0;
    theme.m_paragraphBlanks = ParagraphIndent::None;
    theme.m_pageNumberPos = PageNumberCorner::None;
    EXPECT_EQ(theme.m_face->GlyphForChar(c.text[0], {}) != 0, c.ownGlyphs);

    const PageSnapshot snapshot = MakeSnapshot(MakeDocument(c.text), theme);
    const TextMetrics& metrics = snapshot.renderer->Metrics();
    const PageLayout& layout = *snapshot.layout;
    int64_t width = 0;
    if (layout.LineIsShaped(0)) {
      width = layout.ShapedLine(0)->Width();
    } else {
      for (char16_t ch : c.text) width += metrics.Advance(ch);
    }
    const int left = static_cast<int>(FloorPixels(layout.DrawnX(0)));
    const int measured = static_cast<int>(FloorPixels(width));
    const InkBox ink = InkOf(RenderedPage(snapshot, 0), 0xFFFFFF);
    ASSERT_FALSE(ink.Empty());
    // Drawn across the text's room and not past it (a pixel of antialiasing either side); right-to-left text
    // from the right margin.
    EXPECT_GE(ink.right - ink.left, measured / 2);
    EXPECT_LE(ink.right, left + measured + 2);
    EXPECT_GE(ink.left, left - 1);
  }
}

TEST(ScriptFallback, TheFaceFoundForAMissingCharacterGivesItsRoom) {
  Theme theme;
  SetThemeFont(ScriptFonts(), theme, u"Liberation Sans", 20, 0);
  const FontFace* face = theme.m_face;
  ASSERT_NE(face, nullptr);
  const FontFace* dejaVu = ScriptFonts().FindFace("DejaVu Sans");
  ASSERT_NE(dejaVu, nullptr);
  // Alef and Beh, found in DejaVu Sans; the block's face is kept for its neighbours.
  EXPECT_EQ(face->FallbackFor(u'\u05d0'), dejaVu);
  EXPECT_EQ(face->FallbackFor(u'\u0628'), dejaVu);
  EXPECT_EQ(ScriptFonts().FaceForChar(u'\u05d1'), dejaVu);
  // A character no face has (an unassigned one) finds none and takes the room of the missing-glyph box.
  EXPECT_EQ(face->FallbackFor(u'\u0378'), nullptr);
  const auto metrics = TextMetrics::Make(theme);
  EXPECT_EQ(metrics->Advance(u'\u0378'), metrics->EmWidth() * face->GlyphAdvance(0) / face->UnitsPerEm());
  const uint16_t beh = dejaVu->GlyphForChar(u'\u0628', {});
  EXPECT_EQ(metrics->Advance(u'\u0628'),
            static_cast<int64_t>(static_cast<double>(dejaVu->GlyphAdvance(beh)) * static_cast<double>(metrics->EmWidth())) /
                dejaVu->UnitsPerEm());
}

TEST(MissingCharacters, TheNoteNamesCodePointsAndAFontPackageForTheirScript) {
  const struct {
    std::vector<char32_t> missing;
    const char* points;
    const char* package;
  } cases[] = {
      {{0x0378}, "U+0378", "fonts-noto-core"},
      {{0x4E2D, 0x6587}, "U+4E2D, U+6587", "fonts-noto-cjk"},
      {{0x1F600}, "U+1F600", "fonts-noto-color-emoji"},
      {{0x0378, 0x0379, 0x0380, 0x0381, 0x0382, 0x0383}, "U+0378, U+0379, U+0380, U+0381, U+0382, ...",
       "fonts-noto-core"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CodePointList(c.missing), c.points);
    EXPECT_STREQ(FontPackageFor(c.missing.front()), c.package);
  }
  EXPECT_EQ(CharactersOf({0x41, 0x1F600}), "A\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace folivra::testing
