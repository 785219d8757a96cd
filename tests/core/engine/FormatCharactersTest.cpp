// Format characters steer shaping and ordering but are never drawn: joiners, non-joiners, direction marks, the
// word joiner and the zero-width space take no room and show no ink, a soft hyphen inside a line neither.

#include <gtest/gtest.h>

#include <string>

#include "EngineTestSupport.h"
#include "NotoFonts.h"
#include "engine/PageSnapshot.h"

namespace folivra::testing {
namespace {

const char16_t kFormatCharacters[] = {u'\u200D', u'\u200C', u'\u200E', u'\u200F',
                                      u'\u2060', u'\u200B', u'\u00AD', u'\uFEFF'};

TEST(FormatCharacters, TakeNoRoomAndDrawNothing) {
  for (const char16_t* face : {u"Noto Sans Regular", u"DejaVu Sans"}) {
    for (const char16_t fc : kFormatCharacters) {
      SCOPED_TRACE(::testing::Message() << "U+" << std::hex << static_cast<int>(fc)
                                        << (face[0] == u'N' ? " Noto" : " DejaVu"));
      const Theme theme = NotoTheme(face, 400, 40);
      // Inside a word: no room between the letters around it.
      {
        const PageSnapshot snapshot = MakeSnapshot(MakeDocument(std::u16string(u"ab") + fc + u"cd"), theme);
        const PageLayout& layout = *snapshot.layout;
        ASSERT_EQ(layout.LineCount(), 1u);
        ASSERT_TRUE(layout.LineIsShaped(0));
        EXPECT_EQ(layout.PenAt(0, 3), layout.PenAt(0, 2));
        EXPECT_GT(layout.PenAt(0, 4), layout.PenAt(0, 3));
      }
      // Between blanks: nothing but the two letters shows.
      const PageSnapshot snapshot = MakeSnapshot(MakeDocument(std::u16string(u"x ") + fc + u" x"), theme);
      const PageLayout& layout = *snapshot.layout;
      ASSERT_TRUE(layout.LineIsShaped(0));
      EXPECT_EQ(layout.PenAt(0, 3), layout.PenAt(0, 2));
      const int gapLeft = static_cast<int>(CeilPixels(layout.PenAt(0, 1)));
      const int gapRight = static_cast<int>(FloorPixels(layout.PenAt(0, 4)));
      ASSERT_GT(gapRight - gapLeft, 4);
      const CRvBmp32 page = RenderedPage(snapshot, 0);
      int inked = 0;
      for (int y = 0; y < page.m_height; ++y)
        for (int x = gapLeft; x < gapRight; ++x) inked += (PagePixel(page, x, y) & 0xFFFFFF) != 0xFFFFFF;
      EXPECT_EQ(inked, 0) << "ink between the blanks, columns " << gapLeft << " to " << gapRight;
      EXPECT_FALSE(InkOf(page, 0xFFFFFF).Empty());
      EXPECT_EQ(layout.MissingCharacters(), std::vector<char32_t>{}) << "never a missing-glyph box";
    }
  }
}

// Joiners reach HarfBuzz with their neighbours: a non-joiner parts two Arabic letters, a joiner gives a letter
// its joining form with nothing after it. Glyph ids from hb-shape with Noto Sans Arabic: beh isolated 100,
// initial 102, final 101.
TEST(FormatCharacters, JoinersSteerShaping) {
  const struct {
    std::u16string text;
    std::vector<uint16_t> glyphs;  // the beh glyphs, visual order
  } cases[] = {
      {u"\u0628\u0628", {101, 102}},
      {u"\u0628\u200C\u0628", {100, 100}},
      {u"\u0628\u200D", {102}},
  };
  const Theme theme = NotoTheme(u"Noto Sans Arabic Regular", 400, 40);
  for (const auto& c : cases) {
    const PageSnapshot snapshot = MakeSnapshot(MakeDocument(c.text), theme);
    std::vector<uint16_t> behs;
    for (const TextGlyph& g : snapshot.layout->ShapedLine(0)->Glyphs()) {
      if (c.text[g.cluster] == u'\u0628' && g.advance > 0) behs.push_back(g.glyph);
    }
    EXPECT_EQ(behs, c.glyphs) << c.text.size() << " units";
  }
}

}  // namespace
}  // namespace folivra::testing
