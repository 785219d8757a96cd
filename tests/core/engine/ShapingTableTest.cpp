// Text of every shaped script is laid out and drawn with the glyphs HarfBuzz gives for the face's file: joined
// Arabic, pointed Hebrew, Indic conjuncts and reordered vowel signs, Khmer coeng, stacked Thai marks, Latin
// marks composed, conjoining jamo made into syllables, an emoji ZWJ sequence made one glyph. The expected
// values were taken once from `hb-shape --font-size=upem <file> <text>` (HarfBuzz 6.0.0, Debian 12's fonts);
// for scripts drawn one glyph per character, with --features=-kern,-liga,-clig,-calt as the layout asks.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "NotoFonts.h"
#include "engine/PageSnapshot.h"
#include "fonts/FontFace.h"

namespace folivra::testing {
namespace {

// One glyph as hb-shape prints it: id=cluster@xOffset,yOffset+xAdvance, in font units, in visual order.
struct HbGlyph {
  uint16_t glyph;
  uint32_t cluster;
  int32_t xOffset;
  int32_t yOffset;
  int32_t advance;
};

struct ScriptCase {
  const char* what;
  const char16_t* face;
  std::u16string text;
  bool rightToLeft;
  std::vector<HbGlyph> glyphs;
};

const std::vector<ScriptCase>& ScriptCases() {
  static const std::vector<ScriptCase> cases = {
      // [769=3+484|705=1+599|1077=0+784]: lam and alef joined into one ligature, seen from the left.
      {"Arabic",
       u"Noto Sans Arabic Regular",
       u"\u0633\u0644\u0627\u0645",
       true,
       {{769, 3, 0, 0, 484}, {705, 1, 0, 0, 599}, {1077, 0, 0, 0, 784}}},
      {"Arabic, five letters joined",
       u"Noto Sans Arabic Regular",
       u"\u0645\u0631\u062d\u0628\u0627",
       true,
       {{47, 4, 0, 0, 291}, {104, 3, 0, 0, 343}, {417, 2, 0, 0, 549}, {979, 1, 0, 0, 396}, {771, 0, 0, 0, 525}}},
      // Shin with qamats and shin dot, lamed, vav with holam, final mem.
      {"Hebrew with points",
       u"Noto Sans Hebrew Regular",
       u"\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd",
       true,
       {{23, 6, 0, 0, 684},
        {46, 4, 82, 0, 0},
        {124, 4, -10, 0, 291},
        {55, 3, 0, 0, 522},
        {79, 0, 227, 0, 0},
        {100, 0, 539, 0, 0},
        {96, 0, 0, 0, 730}}},
      // The vowel sign i drawn before its consonant; na + virama + da a conjunct.
      {"Devanagari",
       u"Noto Sans Devanagari Regular",
       u"\u0939\u093f\u0928\u094d\u0926\u0940",
       false,
       {{607, 0, 0, 0, 259}, {61, 0, 0, 0, 531}, {202, 2, 0, 0, 309}, {42, 4, 0, 0, 520}, {653, 4, 0, 0, 259}}},
      {"Bengali",
       u"Noto Sans Bengali Regular",
       u"\u0995\u09bf\u09a8\u09cd\u09a4\u09c1",
       false,
       {{55, 0, 0, 0, 266}, {20, 0, 0, 0, 807}, {471, 2, 0, 0, 706}}},
      // The pre-base vowel first, the coeng consonant below.
      {"Khmer",
       u"Noto Sans Khmer Regular",
       u"\u1781\u17d2\u1798\u17c2\u179a",
       false,
       {{108, 0, 0, 0, 288}, {26, 0, 0, 0, 635}, {192, 0, 22, -26, 0}, {54, 4, 0, 0, 288}}},
      // Tone marks stacked over the vowels.
      {"Thai",
       u"Noto Sans Thai Regular",
       u"\u0e17\u0e35\u0e48\u0e19\u0e35\u0e48",
       false,
       {{117, 0, 0, 0, 609},
        {94, 0, -3, 0, 0},
        {44, 0, -3, 0, 0},
        {71, 3, 0, 0, 613},
        {94, 3, 0, 0, 0},
        {44, 3, 0, 0, 0}}},
      // e with dot below and circumflex composed into one glyph.
      {"Vietnamese with combining marks",
       u"Noto Sans Regular",
       u"Vie\u0323\u0302t",
       false,
       {{57, 0, 0, 0, 600}, {76, 1, 0, 0, 258}, {800, 2, 0, 0, 564}, {87, 5, 0, 0, 361}}},
      {"Korean conjoining jamo",
       u"Noto Sans CJK KR",
       u"\u1112\u1161\u11ab\u1100\u1173\u11af",
       false,
       {{58199, 0, 0, 0, 920}, {48123, 3, 0, 0, 920}}},
      {"emoji ZWJ sequence",
       u"Noto Color Emoji",
       u"\U0001F468\u200D\U0001F469\u200D\U0001F467",
       false,
       {{2104, 0, 0, 0, 2550}}},
  };
  return cases;
}

constexpr int kSize = 20;
constexpr int kPageWidth = 400;

TEST(ShapingTable, LayoutHoldsTheGlyphsHarfBuzzGivesInVisualOrder) {
  for (const ScriptCase& c : ScriptCases()) {
    SCOPED_TRACE(c.what);
    const Theme theme = NotoTheme(c.face, kPageWidth, 60, kSize);
    ASSERT_NE(theme.m_face, nullptr);
    const PageSnapshot snapshot = MakeSnapshot(MakeDocument(c.text), theme);
    const PageLayout& layout = *snapshot.layout;
    ASSERT_EQ(layout.LineCount(), 1u);
    ASSERT_TRUE(layout.LineIsShaped(0));
    EXPECT_EQ(layout.LineIsRightToLeft(0), c.rightToLeft);

    const ShapedText& line = *layout.ShapedLine(0);
    const int64_t em = layout.Metrics().EmWidth();
    const int64_t upem = theme.m_face->UnitsPerEm();
    ASSERT_EQ(line.Glyphs().size(), c.glyphs.size());
    int64_t pen = 0;
    for (size_t i = 0; i < c.glyphs.size(); ++i) {
      const HbGlyph& want = c.glyphs[i];
      const TextGlyph& got = line.Glyphs()[i];
      SCOPED_TRACE(i);
      EXPECT_EQ(got.face, theme.m_face);
      EXPECT_EQ(got.glyph, want.glyph);
      EXPECT_EQ(got.cluster, want.cluster);
      EXPECT_FALSE(got.missing);
      EXPECT_EQ(got.advance, int64_t{want.advance} * em / upem);
      EXPECT_EQ(got.x, pen + int64_t{want.xOffset} * em / upem);
      EXPECT_EQ(got.yOffset, int64_t{want.yOffset} * kSize * kOne / upem);
      pen += int64_t{want.advance} * em / upem;
    }
    EXPECT_EQ(line.Width(), pen);
    // A right-to-left line is set against the right margin.
    EXPECT_EQ(layout.DrawnX(0), c.rightToLeft ? kPageWidth * kOne - pen : 0);
  }
}

TEST(ShapingTable, ShapedLinesDrawInTheirRoom) {
  for (const ScriptCase& c : ScriptCases()) {
    if (c.face == std::u16string_view(u"Noto Color Emoji")) continue;  // drawn in colour: below
    SCOPED_TRACE(c.what);
    const PageSnapshot snapshot = MakeSnapshot(MakeDocument(c.text), NotoTheme(c.face, kPageWidth, 60, kSize));
    const PageLayout& layout = *snapshot.layout;
    const int left = static_cast<int>(FloorPixels(layout.DrawnX(0)));
    const int right = static_cast<int>(CeilPixels(layout.DrawnX(0) + layout.ShapedLine(0)->Width()));
    const InkBox ink = InkOf(RenderedPage(snapshot, 0), 0xFFFFFF);
    ASSERT_FALSE(ink.Empty());
    // Across the room the layout gave the text, and not past it by more than a mark's overhang.
    EXPECT_GE(ink.left, left - 2);
    EXPECT_LE(ink.right, right + 2);
    EXPECT_GE(ink.right - ink.left, (right - left) * 3 / 4);
    if (c.rightToLeft) {
      EXPECT_GE(ink.right, kPageWidth - 3) << "right to left: ink against the right margin";
    }
  }
}

// An emoji a monochrome face has is drawn from its outline in the text colour, surrogate pair and all.
TEST(ShapingTable, EmojiOfAMonochromeFaceShowInkInItsRoom) {
  const PageSnapshot snapshot =
      MakeSnapshot(MakeDocument(u"\U0001F600\U0001F600"), NotoTheme(u"DejaVu Sans", kPageWidth, 60, kSize));
  const PageLayout& layout = *snapshot.layout;
  ASSERT_TRUE(layout.LineIsShaped(0));
  const int right = static_cast<int>(CeilPixels(layout.ShapedLine(0)->Width()));
  const InkBox ink = InkOf(RenderedPage(snapshot, 0), 0xFFFFFF);
  ASSERT_FALSE(ink.Empty());
  EXPECT_LE(ink.right, right + 1);
  EXPECT_GE(ink.right, right * 3 / 4) << "both emoji drawn";
}

TEST(ShapingTable, ColourEmojiShowInkInColour) {
  // A yellow face beside the family (whose picture is grey in this face).
  const PageSnapshot snapshot = MakeSnapshot(MakeDocument(u"\U0001F600\U0001F468\u200D\U0001F469\u200D\U0001F467"),
                                             NotoTheme(u"Noto Color Emoji", kPageWidth, 60, kSize));
  const CRvBmp32 page = RenderedPage(snapshot, 0);
  const InkBox ink = InkOf(page, 0xFFFFFF);
  ASSERT_FALSE(ink.Empty());
  bool coloured = false;
  for (int y = ink.top; y < ink.bottom; ++y) {
    for (int x = ink.left; x < ink.right; ++x) {
      const uint32_t p = PagePixel(page, x, y);
      coloured = coloured || ((p >> 16) & 0xFF) != (p & 0xFF) || ((p >> 8) & 0xFF) != (p & 0xFF);
    }
  }
  EXPECT_TRUE(coloured) << "drawn in the emoji's own colours";
}

// An emoji shown as a picture comes from the colour face even where the theme's face has a black one of its
// own, and a skin-tone modifier joins it in one cluster.
TEST(ShapingTable, EmojiPicturesTakeTheColourFaceOverTheThemesOwn) {
  const PageSnapshot snapshot = MakeSnapshot(MakeDocument(u"a \U0001F600 \U0001F44D\U0001F3FD b"),
                                             NotoTheme(u"DejaVu Sans", kPageWidth, 60, kSize));
  const PageLayout& layout = *snapshot.layout;
  ASSERT_TRUE(layout.LineIsShaped(0));
  const FontFace* theme = layout.Metrics().Face();
  ASSERT_NE(theme->GlyphForCodePoint(0x1F600), 0) << "the test needs a theme face with its own emoji";
  int coloured = 0;
  for (const TextGlyph& g : layout.ShapedLine(0)->Glyphs()) {
    if (g.face && g.face != theme) {
      EXPECT_TRUE(g.face->HasColourGlyphs());
      ++coloured;
    }
  }
  EXPECT_EQ(coloured, 2) << "the smile and the thumb with its modifier, one glyph each";
}

}  // namespace
}  // namespace folivra::testing
