// A character no installed face has is drawn as the face's missing-glyph box in the room layout gives it, never
// as an empty space, and the metrics name it once, on the shaped and on the plain path, in any plane.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EngineTestSupport.h"
#include "NotoFonts.h"
#include "engine/PageSnapshot.h"

namespace folivra::testing {
namespace {

// U+0378 is unassigned (shaped), U+9FFF an ideograph no font has yet (the plain path of CJK text), U+10FFFD a
// private-use character above U+FFFF.
constexpr char16_t kText[] = u"ab\u0378cd\u0378\n\u4e2d\u9fff\u6587\u9fff\n\U0010FFFD z \U0010FFFD";

TEST(MissingGlyph, ACharacterNoFaceHasShowsABoxInItsRoomAndIsNamedOnce) {
  Theme theme = NotoTheme(u"Noto Sans Regular", 400, 120);
  const PageSnapshot snapshot = MakeSnapshot(MakeDocument(kText), theme);
  const PageLayout& layout = *snapshot.layout;
  ASSERT_EQ(layout.LineCount(), 3u);
  EXPECT_TRUE(layout.LineIsShaped(0));
  EXPECT_FALSE(layout.LineIsShaped(1));
  EXPECT_TRUE(layout.LineIsShaped(2));
  const CRvBmp32 page = RenderedPage(snapshot, 0);

  const struct {
    int32_t line;
    int32_t index;
    int32_t length;
  } missing[] = {{0, 2, 1}, {0, 5, 1}, {1, 1, 1}, {1, 3, 1}, {2, 0, 2}, {2, 5, 2}};
  for (const auto& m : missing) {
    SCOPED_TRACE(::testing::Message() << "line " << m.line << " index " << m.index);
    const int64_t x0 = layout.PenAt(m.line, m.index);
    const int64_t x1 = layout.PenAt(m.line, m.index + m.length);
    ASSERT_GE(x1 - x0, 4 * kOne) << "a missing character takes the box's room";
    // The box's top and bottom edges cross the middle of its room.
    const int middle = static_cast<int>(FloorPixels((x0 + x1) / 2));
    const int top = static_cast<int>(FloorPixels(layout.LineAt(static_cast<size_t>(m.line)).y));
    const int bottom = top + static_cast<int>(CeilPixels(layout.Metrics().LineHeight()));
    int inked = 0;
    for (int y = top; y < bottom; ++y) inked += (PagePixel(page, middle, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GE(inked, 2) << "ink in column " << middle;
  }
  // Each named once, in the order met, however often laid out and drawn.
  const std::vector<char32_t> named{0x378, 0x9FFF, 0x10FFFD};
  EXPECT_EQ(layout.MissingCharacters(), named);
  Layout(MakeDocument(kText), layout.SharedMetrics());
  RenderedPage(snapshot, 0);
  EXPECT_EQ(layout.MissingCharacters(), named);

  // Text whose faces have every character names none.
  const PageSnapshot found = MakeSnapshot(MakeDocument(u"ab \u4e2d\u6587 \u05e9\u05dc\u05d5\u05dd \U0002000B"), theme);
  RenderedPage(found, 0);
  EXPECT_EQ(found.layout->MissingCharacters(), std::vector<char32_t>{});
}

}  // namespace
}  // namespace folivra::testing
