// The caret and the selection work in clusters: hit testing, key moves and drags never stop inside a cluster
// HarfBuzz made (a conjunct, a base with its marks, a ligature, an emoji sequence) or inside a surrogate pair;
// a selection over a change of direction is one logical range shown as several pieces. Line breaking never
// parts a surrogate pair or a grapheme cluster.

#include <gtest/gtest.h>
#include <unicode/ubrk.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "NotoFonts.h"
#include "engine/PageSnapshot.h"
#include "engine/PageViewport.h"
#include "engine/TextSelection.h"
#include "platform/MemoryPaintTarget.h"
#include "text/CodeUnits.h"

namespace folivra::testing {
namespace {

struct ClusterCase {
  const char* what;
  const char16_t* face;
  std::u16string text;
};

const ClusterCase kClusterCases[] = {
    {"Devanagari conjuncts and vowel signs", u"Noto Sans Devanagari Regular",
     u"\u0939\u093f\u0928\u094d\u0926\u0940 \u0915\u094d\u0937\u0924\u094d\u0930\u093f\u092f"},
    {"Bengali", u"Noto Sans Bengali Regular", u"\u0995\u09bf\u09a8\u09cd\u09a4\u09c1"},
    {"Hebrew with points", u"Noto Sans Hebrew Regular", u"\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd"},
    {"Arabic lam-alef ligatures", u"Noto Sans Arabic Regular", u"\u0627\u0644\u0633\u0644\u0627\u0645"},
    {"Khmer coeng", u"Noto Sans Khmer Regular", u"\u1781\u17d2\u1798\u17c2\u179a"},
    {"Thai marks", u"Noto Sans Thai Regular", u"\u0e17\u0e35\u0e48\u0e19\u0e35\u0e48"},
    {"Latin with combining marks", u"Noto Sans Regular", u"Vie\u0323\u0302t Nam"},
    {"Korean conjoining jamo", u"Noto Sans CJK KR", u"\u1112\u1161\u11ab\u1100\u1173\u11af"},
    {"CJK Extension B", u"Noto Sans CJK SC", u"\U0002000B\U0002123D\u4e2d\U0002000B"},
    {"emoji", u"DejaVu Sans", u"a\U0001F600\U0001F600b"},
    {"emoji ZWJ sequence", u"Noto Color Emoji", u"\U0001F468\u200D\U0001F469\u200D\U0001F467\U0001F600"},
};

// Where a caret may stand on a one-line layout: before a cluster HarfBuzz made, or at the line's end.
std::set<int32_t> CaretPlaces(const PageLayout& layout) {
  std::set<int32_t> places{static_cast<int32_t>(layout.LineText(0).size())};
  const size_t skip = layout.LineStartOf(0).skip;
  for (const TextGlyph& g : layout.ShapedLine(0)->Glyphs()) places.insert(static_cast<int32_t>(skip + g.cluster));
  return places;
}

TEST(ClusterCaret, HitTestingFindsClusterBoundariesOnly) {
  for (const ClusterCase& c : kClusterCases) {
    SCOPED_TRACE(c.what);
    const auto layout = Layout(MakeDocument(c.text), NotoTheme(c.face, 400, 60));
    ASSERT_EQ(layout->LineCount(), 1u);
    ASSERT_TRUE(layout->LineIsShaped(0));
    const std::set<int32_t> places = CaretPlaces(*layout);
    const int64_t left = layout->DrawnX(0);
    const int64_t right = left + layout->ShapedLine(0)->Width();
    for (int64_t x = left - 4 * kOne; x <= right + 4 * kOne; x += kOne / 4) {
      const int32_t index = layout->IndexAtX(0, x);
      ASSERT_TRUE(places.contains(index)) << "x " << FixedToDouble(x) << " gives index " << index;
    }
    // Every place has its own caret position, at the edge of its cluster's glyphs.
    for (const int32_t index : places) {
      const int64_t pen = layout->PenAt(0, index);
      EXPECT_GE(pen, left);
      EXPECT_LE(pen, right);
      EXPECT_EQ(layout->IndexAtX(0, pen), index) << "the caret's own x gives its index back";
    }
  }
}

TEST(ClusterCaret, KeyMovesAndDragsStepOverWholeClusters) {
  for (const ClusterCase& c : kClusterCases) {
    SCOPED_TRACE(c.what);
    const auto layout = Layout(MakeDocument(c.text), NotoTheme(c.face, 400, 60));
    ASSERT_TRUE(layout->LineIsShaped(0));
    const std::set<int32_t> places = CaretPlaces(*layout);
    const int32_t end = static_cast<int32_t>(layout->LineText(0).size());

    TextSelection selection;
    selection.Reset(*layout);
    std::vector<int32_t> visited{0};
    for (int step = 0; step < end && selection.Caret().index < end; ++step) {
      selection.Move(*layout, CaretMove::Right, false);
      visited.push_back(selection.Caret().index);
    }
    EXPECT_EQ(std::set<int32_t>(visited.begin(), visited.end()), places) << "Right stops at every cluster, once";
    for (int step = 0; step < end && selection.Caret().index > 0; ++step) {
      selection.Move(*layout, CaretMove::Left, true);
      EXPECT_TRUE(places.contains(selection.Caret().index)) << "Shift+Left stopped at " << selection.Caret().index;
    }
    EXPECT_EQ(selection.Caret().index, 0);
    EXPECT_EQ(selection.SelectedText(*layout), c.text);

    // Drags from the line's left end to every pixel column select whole clusters.
    const int y = static_cast<int>(FloorPixels(layout->LineAt(0).y)) + 5;
    for (int x = 0; x <= 400; ++x) {
      selection.DragSelect(*layout, PixelPoint{0, y}, PixelPoint{x, y});
      if (!selection.HasSelection(*layout)) continue;
      EXPECT_TRUE(places.contains(selection.SelStart().index)) << "a drag to x " << x;
      EXPECT_TRUE(places.contains(selection.SelEnd().index)) << "a drag to x " << x;
    }
  }
}

// "abc אבג def": a logical range over the change of direction shows as two pieces, its Hebrew part at the right
// end of the Hebrew word; the text selected is the logical range.
TEST(ClusterCaret, ASelectionOverAChangeOfDirectionIsOneRangeInTwoPieces) {
  const std::u16string text = u"abc \u05d0\u05d1\u05d2 def";
  const auto layout = Layout(MakeDocument(text), NotoTheme(u"DejaVu Sans", 400, 60));
  ASSERT_TRUE(layout->LineIsShaped(0));
  ASSERT_FALSE(layout->LineIsRightToLeft(0));
  const ShapedText& line = *layout->ShapedLine(0);
  const auto hebrew =
      std::find_if(line.Runs().begin(), line.Runs().end(), [](const TextRun& r) { return r.RightToLeft(); });
  ASSERT_NE(hebrew, line.Runs().end());
  ASSERT_EQ(hebrew->start, 4u);
  ASSERT_EQ(hebrew->end, 7u);
  const std::vector<int64_t>& advance = line.UnitAdvances();
  const int64_t x = layout->DrawnX(0);

  // "c", the blank, alef and bet: the letters left of the Hebrew word, then alef and bet at its right end.
  const auto pieces = layout->PiecesOf(0, 2, 6);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].first, layout->PenAt(0, 2));
  EXPECT_EQ(pieces[0].second, x + hebrew->x0);
  EXPECT_EQ(pieces[1].first, x + hebrew->x1 - advance[4] - advance[5]);
  EXPECT_EQ(pieces[1].second, x + hebrew->x1);
  EXPECT_GT(pieces[1].first, pieces[0].second) << "gimel stands between the pieces";
  // Within one direction a range is one piece.
  EXPECT_EQ(layout->PiecesOf(0, 0, 3).size(), 1u);
  EXPECT_EQ(layout->PiecesOf(0, 4, 7), (std::vector<std::pair<int64_t, int64_t>>{{x + hebrew->x0, x + hebrew->x1}}));

  TextSelection selection;
  selection.SelectOffsets(*layout, 2, 4);
  EXPECT_EQ(selection.SelectedText(*layout), u"c \u05d0\u05d1");
  // Hit testing inside the Hebrew word finds its letters from the right: alef's right edge is the word's.
  EXPECT_EQ(layout->PenAt(0, 4), x + hebrew->x1);
  EXPECT_EQ(layout->IndexAtX(0, x + hebrew->x1 - advance[4] - 1), 5);
}

// The view inverts what a selection shows: the pieces of a line of both directions, the right end of a
// right-to-left line.
TEST(ClusterCaret, TheViewPaintsTheSelectionWhereItShows) {
  const struct {
    const char* what;
    const char16_t* face;
    std::u16string text;
    int32_t from, to;
  } cases[] = {
      {"English with a Hebrew word", u"DejaVu Sans", u"abc \u05d0\u05d1\u05d2 def", 2, 6},
      {"Hebrew", u"Noto Sans Hebrew Regular", u"\u05d0\u05d1\u05d2 \u05d3\u05d4\u05d5", 0, 3},
      {"Hebrew with digits", u"Noto Sans Hebrew Regular", u"\u05d0\u05d1\u05d2 123 \u05d3\u05d4\u05d5", 2, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PageViewport viewport;
    viewport.Open(MakeSnapshot(MakeDocument(c.text), NotoTheme(c.face, 300, 60)));
    viewport.SetViewSize(300, 60);
    const PageLayout& layout = *viewport.Layout();
    TextSelection selection;
    selection.Reset(layout);
    MemoryPaintTarget plain(300, 60);
    viewport.Paint(plain, selection);
    selection.SelectOffsets(layout, c.from, c.to - c.from);
    MemoryPaintTarget selected(300, 60);
    viewport.Paint(selected, selection);

    const auto pieces = layout.PiecesOf(0, c.from, c.to);
    ASSERT_FALSE(pieces.empty());
    const int y = static_cast<int>(FloorPixels(layout.LineAt(0).y)) + 2;
    for (int x = 0; x < 300; ++x) {
      bool inside = false;
      for (const auto& [x0, x1] : pieces) inside = inside || (x >= FloorPixels(x0) && x < CeilPixels(x1));
      EXPECT_EQ(selected.At(x, y) != plain.At(x, y), inside) << "column " << x;
    }
  }
}

// A drag selects from the character under its start to the one under its end, that one left out, as on a plain
// line: in a right-to-left line too, and over a change of direction, where the range is the logical one.
TEST(ClusterCaret, ADragSelectsFromTheCharacterUnderItsStart) {
  const struct {
    const char* what;
    const char16_t* face;
    std::u16string text;
  } cases[] = {
      {"Hebrew", u"Noto Sans Hebrew Regular", u"\u05d0\u05d1\u05d2 \u05d3\u05d4\u05d5 \u05d6\u05d7\u05d8"},
      {"English with a Hebrew word", u"DejaVu Sans", u"abc \u05d0\u05d1\u05d2 def"},
      {"Arabic with digits", u"Noto Sans Arabic Regular", u"\u0633\u0639\u0631 120 \u062f\u0631\u0647\u0645"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto layout = Layout(MakeDocument(c.text), NotoTheme(c.face, 400, 60));
    ASSERT_TRUE(layout->LineIsShaped(0));
    const ShapedText& line = *layout->ShapedLine(0);
    // The middle of each character's room, in whole pixels.
    const auto middle = [&](int32_t i) {
      const auto pieces = layout->PiecesOf(0, i, i + 1);
      return static_cast<int32_t>(FloorPixels((pieces.front().first + pieces.front().second) / 2));
    };
    const int32_t y = static_cast<int32_t>(FloorPixels(layout->LineAt(0).y)) + 5;
    const int32_t n = static_cast<int32_t>(c.text.size());
    for (int32_t a = 0; a < n; ++a) {
      for (int32_t b = 0; b < n; ++b) {
        if (line.UnitAdvances()[static_cast<size_t>(a)] < 2 * kOne ||
            line.UnitAdvances()[static_cast<size_t>(b)] < 2 * kOne) {
          continue;  // too narrow to point at
        }
        TextSelection selection;
        selection.DragSelect(*layout, PixelPoint{middle(a), y}, PixelPoint{middle(b), y});
        EXPECT_EQ(selection.SelStart().index, std::min(a, b)) << a << " to " << b;
        EXPECT_EQ(selection.SelEnd().index, std::max(a, b)) << a << " to " << b;
      }
    }
  }
}

// Where a grapheme cluster may end, by ICU: the reference for where a line may start.
std::set<size_t> GraphemeBoundaries(std::u16string_view text) {
  std::set<size_t> boundaries;
  UErrorCode status = U_ZERO_ERROR;
  UBreakIterator* it = ubrk_open(UBRK_CHARACTER, "", reinterpret_cast<const UChar*>(text.data()),
                                 static_cast<int32_t>(text.size()), &status);
  EXPECT_TRUE(U_SUCCESS(status));
  if (U_FAILURE(status)) return boundaries;
  for (int32_t b = ubrk_first(it); b != UBRK_DONE; b = ubrk_next(it)) boundaries.insert(static_cast<size_t>(b));
  ubrk_close(it);
  return boundaries;
}

TEST(ClusterCaret, LinesNeverStartInsideASurrogatePairOrACluster) {
  const auto repeat = [](std::u16string_view s, int n) {
    std::u16string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
  };
  const struct {
    const char* what;
    const char16_t* face;
    std::u16string text;
  } cases[] = {
      {"emoji", u"DejaVu Sans", repeat(u"\U0001F600", 120)},
      {"emoji among letters", u"DejaVu Sans", repeat(u"ab\U0001F600", 60)},
      {"CJK Extension B", u"Noto Sans CJK SC", repeat(u"\U0002000B\U0002123D", 60)},
      {"CJK Extension B after ideographs", u"Noto Sans CJK SC", repeat(u"\u4e2d\U0002000B", 60)},
      {"emoji ZWJ sequences", u"Noto Color Emoji", repeat(u"\U0001F468\u200D\U0001F469\u200D\U0001F467", 40)},
      {"flags", u"Noto Color Emoji", repeat(u"\U0001F1EB\U0001F1F7", 40)},
      {"emoji with skin tones", u"Noto Color Emoji", repeat(u"\U0001F44D\U0001F3FD", 40)},
      {"Devanagari without spaces", u"Noto Sans Devanagari Regular", repeat(u"\u0915\u094d\u0937\u093f", 60)},
  };
  for (const auto& c : cases) {
    for (const bool typographic : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (typographic ? ", typographic" : ", classic"));
      const PageSnapshot snapshot = MakeSnapshot(MakeDocument(c.text), NotoTheme(c.face, 130, 400), typographic);
      const PageLayout& layout = *snapshot.layout;
      ASSERT_GE(layout.LineCount(), 4u);
      const std::set<size_t> graphemes = GraphemeBoundaries(c.text);
      for (int32_t line = 1; line < static_cast<int32_t>(layout.LineCount()); ++line) {
        const size_t start = layout.LineAt(static_cast<size_t>(line)).textStart;
        EXPECT_FALSE(IsLowSurrogate(c.text[start])) << "line " << line;
        EXPECT_TRUE(graphemes.contains(start)) << "line " << line << " starts inside a grapheme cluster";
      }
      // One em for every ideograph, whatever its plane.
      if (c.face == std::u16string_view(u"Noto Sans CJK SC")) {
        const std::vector<int64_t>& advances = layout.ShapedLine(0)->UnitAdvances();
        for (size_t i = 0; i < advances.size(); ++i) {
          if (IsLowSurrogate(c.text[i])) continue;
          EXPECT_EQ(advances[i], layout.Metrics().EmWidth()) << "unit " << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace folivra::testing
