#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"

namespace folivra {
namespace {

using namespace folivra::testing;

// DejaVu Sans Mono at 20 px: Latin advances 12.04 px, ideographs one em (20 px), line box 23.28 px, lines 30 px
// apart from y = 10. Pages 200 x 200 with a left margin of 10 and six lines each; paragraphs indented by 40 px.
//   line 0  "abc"            paragraph end
//   line 1  "  defg"         paragraph end; two blanks skipped
//   line 2  "xxxxxxxxxxxx"   broken by width (12 x's after the indent)
//   line 3  "xxxxxxxx yy"    paragraph end; not indented
//   line 4  five ideographs  paragraph end
//   line 5  "xxxxxxxxx"      paragraph end
//   line 6  "zz"             on page 1
constexpr char16_t kText[] =
    u"abc\r\n  defg\r\nxxxxxxxxxxxxxxxxxxxx yy\r\n\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\r\nxxxxxxxxx\r\nzz";

class Selection : public ::testing::Test {
 protected:
  void SetUp() override {
    Theme theme = PlainTheme(200, 200);
    theme.m_paragraphBlanks = 1;
    theme.m_marginLeft = 10;
    theme.m_marginTop = 10;
    theme.m_lineSpacing = 3 * kOne / 2;
    engine.Layout(doc, theme);
    std::vector<std::u16string> lines;
    for (size_t i = 0; i < engine.Lines().size(); ++i) lines.emplace_back(engine.LineText(static_cast<int32_t>(i)));
    ASSERT_EQ(lines, (std::vector<std::u16string>{u"abc", u"  defg", u"xxxxxxxxxxxx", u"xxxxxxxx yy",
                                                  u"\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d", u"xxxxxxxxx", u"zz"}));
    ASSERT_EQ(engine.Lines()[6].page, 1);
  }
  // A position on line `line` (its page looked up).
  TextPos At(int32_t line, int32_t index) const { return TextPos{engine.Lines()[line].page, line, index}; }

  TextDocument doc = MakeDocument(kText);
  ReaderEngine engine;
};

using Move = void (ReaderEngine::*)(bool);

TEST_F(Selection, ComparePos) {
  struct Case {
    TextPos a, b;
    int sign;
  };
  const Case cases[] = {
      {At(0, 1), At(6, 0), 1},  {At(6, 0), At(0, 1), -1}, {At(1, 2), At(1, 4), 1}, {At(1, 4), At(1, 2), -1},
      {At(3, 0), At(2, 9), -1}, {At(2, 9), At(3, 0), 1},  {At(4, 2), At(4, 2), 0}, {TextPos{}, TextPos{}, 0},
  };
  for (const Case& c : cases) {
    const int32_t r = engine.ComparePos(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a.line << ":" << c.a.index << " " << c.b.line << ":" << c.b.index;
  }
}

TEST_F(Selection, KeyMoves) {
  struct Case {
    const char* what;
    TextPos from;
    Move move;
    TextPos to;
  };
  const Case cases[] = {
      {"Left inside the skipped blanks: end of the line before", At(1, 0), &ReaderEngine::CaretLeft, At(0, 3)},
      {"Left at index 1 of skip 2", At(1, 1), &ReaderEngine::CaretLeft, At(0, 3)},
      {"Left at the skip count", At(1, 2), &ReaderEngine::CaretLeft, At(0, 3)},
      {"Left after the first drawn character", At(1, 3), &ReaderEngine::CaretLeft, At(1, 2)},
      {"Left at the start of a width-broken line's successor", At(3, 0), &ReaderEngine::CaretLeft, At(2, 12)},
      {"Left across pages", At(6, 0), &ReaderEngine::CaretLeft, At(5, 9)},
      {"Left at the start of the text", At(0, 0), &ReaderEngine::CaretLeft, At(0, 0)},
      {"Right at a paragraph end: after the next line's skipped blanks", At(0, 3), &ReaderEngine::CaretRight,
       At(1, 2)},
      {"Right at the end of a width-broken line: index 0", At(2, 12), &ReaderEngine::CaretRight, At(3, 0)},
      {"Right across pages", At(5, 9), &ReaderEngine::CaretRight, At(6, 0)},
      {"Right at the end of the text", At(6, 2), &ReaderEngine::CaretRight, At(6, 2)},
      {"Home on an indented line is index 0", At(1, 4), &ReaderEngine::CaretHome, At(1, 0)},
      {"End", At(1, 0), &ReaderEngine::CaretEnd, At(1, 6)},
      // 110.2 px; the boundaries above lie at 50, 70, 90, 110, 130: the first at or right of it wins.
      {"Up to the first boundary at or right of the pen", At(5, 5), &ReaderEngine::CaretUp, At(4, 4)},
      {"Down likewise", At(4, 3), &ReaderEngine::CaretDown, At(5, 5)},
      {"Down across pages", At(5, 2), &ReaderEngine::CaretDown, At(6, 2)},
      {"Up from the first line", At(0, 2), &ReaderEngine::CaretUp, At(0, 2)},
      {"Down from the last line", At(6, 1), &ReaderEngine::CaretDown, At(6, 1)},
  };
  for (const Case& c : cases) {
    engine.SetCaret(c.from);
    (engine.*c.move)(false);
    EXPECT_EQ(engine.Caret(), c.to) << c.what << ": at " << engine.Caret().line << ":" << engine.Caret().index;
    EXPECT_FALSE(engine.HasSelection()) << c.what;
  }
}

TEST_F(Selection, CaretPositions) {
  engine.SetCaret(At(1, 0));
  EXPECT_EQ(engine.CaretPagePos(), (PixelPoint{50, 40})) << "Home on an indented line shows at the indent";
  engine.SetCaret(At(1, 3));
  EXPECT_EQ(engine.CaretPagePos(), (PixelPoint{63, 40})) << "ceiling of 50 + 12.04";
  engine.SetCaret(At(6, 1));
  engine.SetScrollY(215);
  EXPECT_EQ(engine.CaretWindowPos(), (PixelPoint{63, 210 + 10 - 215}));
  engine.SetCaret(TextPos{});
  EXPECT_EQ(engine.CaretPagePos(), std::nullopt);
  EXPECT_EQ(engine.CaretWindowPos(), std::nullopt);
}

TEST_F(Selection, UpAndDownKeepTheColumnOfMonospacedText) {
  const TextDocument plain = MakeDocument(u"abcdefgh\r\nijklmnop\r\nqrstuvwx");
  Theme theme = PlainTheme(200, 200);
  theme.m_marginLeft = 10;
  engine.Layout(plain, theme);
  engine.SetCaret(TextPos{0, 1, 5});
  for (const Move move : {&ReaderEngine::CaretUp, &ReaderEngine::CaretDown, &ReaderEngine::CaretDown,
                          &ReaderEngine::CaretUp}) {
    (engine.*move)(false);
    EXPECT_EQ(engine.Caret().index, 5);
  }
  EXPECT_EQ(engine.Caret().line, 1);
}

TEST_F(Selection, ShiftMoves) {
  struct Case {
    const char* what;
    TextPos from;
    std::vector<Move> moves;
    TextPos selStart, selEnd, caret;
    std::optional<std::u16string> text;
  };
  const Move left = &ReaderEngine::CaretLeft, right = &ReaderEngine::CaretRight, up = &ReaderEngine::CaretUp,
             down = &ReaderEngine::CaretDown, home = &ReaderEngine::CaretHome, end = &ReaderEngine::CaretEnd;
  const Case cases[] = {
      {"three right, one left: two characters", At(5, 4), {right, right, right, left}, At(5, 4), At(5, 6),
       At(5, 6), u"xx"},
      {"left, then right twice: the character after the start", At(5, 4), {left, right, right}, At(5, 4),
       At(5, 5), At(5, 5), u"x"},
      {"right, then left: an empty selection", At(5, 4), {right, left}, At(5, 4), At(5, 4), At(5, 4),
       std::nullopt},
      {"End, then Home: the ends swap", At(5, 4), {end, home}, At(5, 0), At(5, 4), At(5, 0), u"xxxx"},
      {"Home alone", At(5, 4), {home}, At(5, 0), At(5, 4), At(5, 0), u"xxxx"},
      {"Up: the old caret is the end", At(5, 5), {up}, At(4, 4), At(5, 5), At(4, 4),
       u"\u4e2d\r\nxxxxx"},
      {"Down, then Up: back over the start", At(4, 3), {down, up}, At(4, 3), At(4, 4), At(4, 4), u"\u4e2d"},
      {"Down twice across a width break", At(2, 5), {down, down}, At(2, 5), At(4, 4), At(4, 4),
       u"xxxxxxxxxxxxxxx yy\r\n\u4e2d\u4e2d\u4e2d\u4e2d"},
  };
  for (const Case& c : cases) {
    engine.ClearSelection();
    engine.SetCaret(c.from);
    for (const Move m : c.moves) (engine.*m)(true);
    EXPECT_EQ(engine.SelStart(), c.selStart) << c.what;
    EXPECT_EQ(engine.SelEnd(), c.selEnd) << c.what;
    EXPECT_EQ(engine.Caret(), c.caret) << c.what;
    EXPECT_EQ(engine.GetSelectedText(), c.text) << c.what;
    EXPECT_EQ(engine.HasSelection(), c.text.has_value()) << c.what;
  }
  // A move without Shift drops the selection.
  engine.SetCaret(At(5, 4));
  engine.CaretRight(true);
  engine.CaretLeft(false);
  EXPECT_EQ(engine.SelStart().page, -1);
  EXPECT_FALSE(engine.HasSelection());
}

TEST_F(Selection, DragSelect) {
  // Line k's box: rows 10 + 30k to 34 + 30k (its bottom, 33.28, rounded up); rows 35-39 are the gap below it.
  // Lines 0, 1, 2, 4 and 5 start at x = 50 (indented), line 3 at 10. Page 1 begins at window row 210.
  struct Case {
    const char* what;
    PixelPoint anchor, pointer;
    std::optional<std::u16string> text;  // none: no selection
    TextPos caret;
  };
  const Case cases[] = {
      {"from inside a line to the gap between two lines further down", {68, 20}, {80, 97},
       u"bc\r\n  defg\r\nxx", At(2, 2)},
      {"upwards: the caret is the start", {68, 80}, {68, 20}, u"bc\r\n  defg\r\nx", At(0, 1)},
      {"both points in the same gap", {30, 36}, {100, 38}, std::nullopt, At(0, 3)},
      {"the same point", {68, 20}, {68, 20}, std::nullopt, At(0, 1)},
      {"left of an indented line's text", {12, 50}, {75, 50}, u"de", At(1, 4)},
      {"into the page below the last line of the text", {145, 160}, {20, 400}, u"xx\r\nzz", At(6, 2)},
      {"both below the last line of page 0", {50, 188}, {50, 205}, std::nullopt, At(5, 9)},
      {"above the window", {68, 80}, {20, -30}, u"abc\r\n  defg\r\nx", At(0, 0)},
  };
  for (const Case& c : cases) {
    engine.ClearSelection();
    engine.SetDragMode(kDragSelect);
    engine.SetDragAnchor(c.anchor.x, c.anchor.y);
    engine.DragSelect(c.pointer.x, c.pointer.y);
    EXPECT_EQ(engine.GetSelectedText(), c.text) << c.what;
    EXPECT_EQ(engine.HasSelection(), c.text.has_value()) << c.what;
    EXPECT_EQ(engine.Caret(), c.caret) << c.what << ": at " << engine.Caret().line << ":" << engine.Caret().index;
    if (c.text) {
      EXPECT_GE(engine.ComparePos(engine.SelStart(), engine.SelEnd()), 0) << c.what;
    }
  }
}

TEST_F(Selection, DragKeepsItsAnchorWhileTheWindowScrolls) {
  engine.SetViewSize(200, 150);
  engine.SetDragMode(kDragSelect);
  engine.SetDragAnchor(68, 20);  // line 0, character 1
  engine.SetScrollY(60);         // the anchor moves up with its text
  engine.DragSelect(68, 20);     // line 2
  EXPECT_EQ(engine.GetSelectedText(), u"bc\r\n  defg\r\nx");
}

TEST_F(Selection, CopiedTextHasCrLfAtParagraphEndsOnly) {
  // From the middle of one paragraph (broken over two lines by width) to the middle of the next.
  engine.SetCaret(At(2, 2));
  engine.CaretDown(true);
  engine.CaretDown(true);
  EXPECT_EQ(engine.GetSelectedText(), u"xxxxxxxxxxxxxxxxxx yy\r\n\u4e2d\u4e2d");
  // The blanks an indent skips are copied: the file's own indentation.
  engine.ClearSelection();
  engine.SetCaret(At(0, 3));
  engine.CaretEnd(false);
  engine.CaretDown(true);
  engine.CaretEnd(true);
  EXPECT_EQ(engine.GetSelectedText(), u"\r\n  defg");
}

TEST_F(Selection, NoSelectionStates) {
  EXPECT_FALSE(engine.HasSelection()) << "after Layout";
  EXPECT_EQ(engine.GetSelectedText(), std::nullopt);
  EXPECT_EQ(engine.Caret(), At(0, 0));
  engine.SetCaret(At(1, 3));
  engine.CaretDown(true);
  ASSERT_TRUE(engine.HasSelection());
  engine.ClearSelection();
  EXPECT_FALSE(engine.HasSelection());
  EXPECT_EQ(engine.SelStart(), TextPos{});
  EXPECT_EQ(engine.SelEnd(), TextPos{});
}

TEST_F(Selection, ReadingPosition) {
  // Line lengths 3, 6, 12, 11, 5, 9 on page 0 (tops at 10, 40, ... 160), then "zz" on page 1 (stride 210).
  struct Case {
    int32_t scrollY, position;
  };
  const Case cases[] = {{0, 0}, {10, 0}, {11, 3}, {41, 9}, {71, 21}, {170, 37}, {210, 46}, {230, 46}};
  for (const Case& c : cases) {
    engine.SetScrollY(c.scrollY);
    EXPECT_EQ(engine.ReadingPosition(), c.position) << c.scrollY;
  }
  // Scrolling to a line's count puts that line at the top, so the count survives the trip.
  for (const int32_t count : {0, 3, 9, 21, 32, 37, 46}) {
    engine.ScrollToReadingPosition(count);
    EXPECT_EQ(engine.ReadingPosition(), count);
  }
}

}  // namespace
}  // namespace folivra
