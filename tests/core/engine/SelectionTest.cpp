#include <gtest/gtest.h>

#include <functional>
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
    theme.m_paragraphBlanks = ParagraphIndent::TwoEm;
    theme.m_marginLeft = 10;
    theme.m_marginTop = 10;
    theme.m_lineSpacing = 3 * kOne / 2;
    Show(doc, theme);
    std::vector<std::u16string> lines;
    for (size_t i = 0; i < layout->Lines().size(); ++i) lines.emplace_back(layout->LineText(static_cast<int32_t>(i)));
    ASSERT_EQ(lines, (std::vector<std::u16string>{u"abc", u"  defg", u"xxxxxxxxxxxx", u"xxxxxxxx yy",
                                                  u"\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d", u"xxxxxxxxx", u"zz"}));
    ASSERT_EQ(layout->Lines()[6].page, 1);
  }
  void Show(const TextDocument& document, const Theme& theme) {
    layout = Layout(document, theme);
    selection.Reset(*layout);
  }
  // A position on line `line` (its page looked up).
  TextPos At(int32_t line, int32_t index) const { return TextPos{layout->Lines()[line].page, line, index}; }
  void MoveCaret(CaretMove move, bool extend) { selection.Move(*layout, move, extend); }
  std::optional<std::u16string> Selected() const { return selection.SelectedText(*layout); }
  bool HasSelection() const { return selection.HasSelection(*layout); }

  TextDocument doc = MakeDocument(kText);
  std::shared_ptr<const PageLayout> layout;
  TextSelection selection;
};

using Move = CaretMove;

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
    const int32_t r = ComparePos(c.a, c.b);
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
      {"Left inside the skipped blanks: end of the line before", At(1, 0), CaretMove::Left, At(0, 3)},
      {"Left at index 1 of skip 2", At(1, 1), CaretMove::Left, At(0, 3)},
      {"Left at the skip count", At(1, 2), CaretMove::Left, At(0, 3)},
      {"Left after the first drawn character", At(1, 3), CaretMove::Left, At(1, 2)},
      {"Left at the start of a width-broken line's successor", At(3, 0), CaretMove::Left, At(2, 12)},
      {"Left across pages", At(6, 0), CaretMove::Left, At(5, 9)},
      {"Left at the start of the text", At(0, 0), CaretMove::Left, At(0, 0)},
      {"Right at a paragraph end: after the next line's skipped blanks", At(0, 3), CaretMove::Right, At(1, 2)},
      {"Right at the end of a width-broken line: index 0", At(2, 12), CaretMove::Right, At(3, 0)},
      {"Right across pages", At(5, 9), CaretMove::Right, At(6, 0)},
      {"Right at the end of the text", At(6, 2), CaretMove::Right, At(6, 2)},
      {"Home on an indented line is index 0", At(1, 4), CaretMove::Home, At(1, 0)},
      {"End", At(1, 0), CaretMove::End, At(1, 6)},
      // 110.2 px; the boundaries above lie at 50, 70, 90, 110, 130: the first at or right of it wins.
      {"Up to the first boundary at or right of the pen", At(5, 5), CaretMove::Up, At(4, 4)},
      {"Down likewise", At(4, 3), CaretMove::Down, At(5, 5)},
      {"Down across pages", At(5, 2), CaretMove::Down, At(6, 2)},
      {"Up from the first line", At(0, 2), CaretMove::Up, At(0, 2)},
      {"Down from the last line", At(6, 1), CaretMove::Down, At(6, 1)},
  };
  for (const Case& c : cases) {
    selection.SetCaret(c.from);
    MoveCaret(c.move, false);
    EXPECT_EQ(selection.Caret(), c.to) << c.what << ": at " << selection.Caret().line << ":" << selection.Caret().index;
    EXPECT_FALSE(HasSelection()) << c.what;
  }
}

TEST_F(Selection, CaretPositions) {
  selection.SetCaret(At(1, 0));
  EXPECT_EQ(selection.CaretPagePos(*layout), (PixelPoint{50, 40})) << "Home on an indented line shows at the indent";
  selection.SetCaret(At(1, 3));
  EXPECT_EQ(selection.CaretPagePos(*layout), (PixelPoint{63, 40})) << "ceiling of 50 + 12.04";
  selection.SetCaret(At(6, 1));
  EXPECT_EQ(selection.CaretPagePos(*layout), (PixelPoint{63, 10})) << "on its own page";
  selection.SetCaret(TextPos{});
  EXPECT_EQ(selection.CaretPagePos(*layout), std::nullopt);
}

TEST_F(Selection, UpAndDownKeepTheColumnOfMonospacedText) {
  const TextDocument plain = MakeDocument(u"abcdefgh\r\nijklmnop\r\nqrstuvwx");
  Theme theme = PlainTheme(200, 200);
  theme.m_marginLeft = 10;
  Show(plain, theme);
  selection.SetCaret(TextPos{0, 1, 5});
  for (const Move move : {CaretMove::Up, CaretMove::Down, CaretMove::Down, CaretMove::Up}) {
    MoveCaret(move, false);
    EXPECT_EQ(selection.Caret().index, 5);
  }
  EXPECT_EQ(selection.Caret().line, 1);
}

TEST_F(Selection, ShiftMoves) {
  struct Case {
    const char* what;
    TextPos from;
    std::vector<Move> moves;
    TextPos selStart, selEnd, caret;
    std::optional<std::u16string> text;
  };
  const Move left = CaretMove::Left, right = CaretMove::Right, up = CaretMove::Up, down = CaretMove::Down,
             home = CaretMove::Home, end = CaretMove::End;
  const Case cases[] = {
      {"three right, one left: two characters",
       At(5, 4),
       {right, right, right, left},
       At(5, 4),
       At(5, 6),
       At(5, 6),
       u"xx"},
      {"left, then right twice: the character after the start",
       At(5, 4),
       {left, right, right},
       At(5, 4),
       At(5, 5),
       At(5, 5),
       u"x"},
      {"right, then left: an empty selection", At(5, 4), {right, left}, At(5, 4), At(5, 4), At(5, 4), std::nullopt},
      {"End, then Home: the ends swap", At(5, 4), {end, home}, At(5, 0), At(5, 4), At(5, 0), u"xxxx"},
      {"Home alone", At(5, 4), {home}, At(5, 0), At(5, 4), At(5, 0), u"xxxx"},
      {"Up: the old caret is the end", At(5, 5), {up}, At(4, 4), At(5, 5), At(4, 4), u"\u4e2d\r\nxxxxx"},
      {"Down, then Up: back over the start", At(4, 3), {down, up}, At(4, 3), At(4, 4), At(4, 4), u"\u4e2d"},
      {"Down twice across a width break",
       At(2, 5),
       {down, down},
       At(2, 5),
       At(4, 4),
       At(4, 4),
       u"xxxxxxxxxxxxxxx yy\r\n\u4e2d\u4e2d\u4e2d\u4e2d"},
  };
  for (const Case& c : cases) {
    selection.ClearSelection();
    selection.SetCaret(c.from);
    for (const Move m : c.moves) MoveCaret(m, true);
    EXPECT_EQ(selection.SelStart(), c.selStart) << c.what;
    EXPECT_EQ(selection.SelEnd(), c.selEnd) << c.what;
    EXPECT_EQ(selection.Caret(), c.caret) << c.what;
    EXPECT_EQ(Selected(), c.text) << c.what;
    EXPECT_EQ(HasSelection(), c.text.has_value()) << c.what;
  }
  // A move without Shift drops the selection.
  selection.SetCaret(At(5, 4));
  MoveCaret(CaretMove::Right, true);
  MoveCaret(CaretMove::Left, false);
  EXPECT_EQ(selection.SelStart().page, -1);
  EXPECT_FALSE(HasSelection());
}

TEST_F(Selection, DragSelect) {
  // Document points. Line k's box: rows 10 + 30k to 34 + 30k (its bottom, 33.28, rounded up); rows 35-39 are
  // the gap below it. Lines 0, 1, 2, 4 and 5 start at x = 50 (indented), line 3 at 10. Page 1 begins at row 210.
  struct Case {
    const char* what;
    PixelPoint anchor, pointer;
    std::optional<std::u16string> text;  // none: no selection
    TextPos caret;
  };
  const Case cases[] = {
      {"from inside a line to the gap between two lines further down",
       {68, 20},
       {80, 97},
       u"bc\r\n  defg\r\nxx",
       At(2, 2)},
      {"upwards: the caret is the start", {68, 80}, {68, 20}, u"bc\r\n  defg\r\nx", At(0, 1)},
      {"both points in the same gap", {30, 36}, {100, 38}, std::nullopt, At(0, 3)},
      {"the same point", {68, 20}, {68, 20}, std::nullopt, At(0, 1)},
      {"left of an indented line's text", {12, 50}, {75, 50}, u"de", At(1, 4)},
      {"into the page below the last line of the text", {145, 160}, {20, 400}, u"xx\r\nzz", At(6, 2)},
      {"both below the last line of page 0", {50, 188}, {50, 205}, std::nullopt, At(5, 9)},
      {"above the window", {68, 80}, {20, -30}, u"abc\r\n  defg\r\nx", At(0, 0)},
  };
  for (const Case& c : cases) {
    selection.ClearSelection();
    selection.DragSelect(*layout, c.anchor, c.pointer);
    EXPECT_EQ(Selected(), c.text) << c.what;
    EXPECT_EQ(HasSelection(), c.text.has_value()) << c.what;
    EXPECT_EQ(selection.Caret(), c.caret)
        << c.what << ": at " << selection.Caret().line << ":" << selection.Caret().index;
    if (c.text) {
      EXPECT_GE(ComparePos(selection.SelStart(), selection.SelEnd()), 0) << c.what;
    }
  }
}

TEST_F(Selection, CopiedTextHasCrLfAtParagraphEndsOnly) {
  // From the middle of one paragraph (broken over two lines by width) to the middle of the next.
  selection.SetCaret(At(2, 2));
  MoveCaret(CaretMove::Down, true);
  MoveCaret(CaretMove::Down, true);
  EXPECT_EQ(Selected(), u"xxxxxxxxxxxxxxxxxx yy\r\n\u4e2d\u4e2d");
  // The blanks an indent skips are copied: the file's own indentation.
  selection.ClearSelection();
  selection.SetCaret(At(0, 3));
  MoveCaret(CaretMove::End, false);
  MoveCaret(CaretMove::Down, true);
  MoveCaret(CaretMove::End, true);
  EXPECT_EQ(Selected(), u"\r\n  defg");
}

TEST_F(Selection, NoSelectionStates) {
  EXPECT_FALSE(HasSelection()) << "after a new layout";
  EXPECT_EQ(Selected(), std::nullopt);
  EXPECT_EQ(selection.Caret(), At(0, 0));
  selection.SetCaret(At(1, 3));
  MoveCaret(CaretMove::Down, true);
  ASSERT_TRUE(HasSelection());
  selection.ClearSelection();
  EXPECT_FALSE(HasSelection());
  EXPECT_EQ(selection.SelStart(), TextPos{});
  EXPECT_EQ(selection.SelEnd(), TextPos{});
}

TEST_F(Selection, ANewLayoutCarriesTheCaretAndTheSelectionByText) {
  struct Case {
    const char* what;
    std::function<void()> select;
    std::u16string text;
  };
  const Case cases[] = {
      {"over two paragraph ends", [&] { selection.DragSelect(*layout, {68, 20}, {80, 97}); }, u"bc\r\n  defg\r\nxx"},
      {"a whole line up to its end, not the break after it",
       [&] {
         selection.SetCaret(At(0, 0));
         MoveCaret(CaretMove::End, true);
       },
       u"abc"},
      {"inside a line broken by width",
       [&] {
         selection.SetCaret(At(2, 3));
         MoveCaret(CaretMove::Down, true);
       },
       u"xxxxxxxxxxxxxxxx"},  // the indent moves the column: nine x's, then seven of the next line
  };
  const std::shared_ptr<const PageLayout> wide = layout;
  Theme narrow = PlainTheme(120, 200);
  narrow.m_marginLeft = 10;
  for (const Case& c : cases) {
    layout = wide;
    selection.Reset(*layout);
    c.select();
    ASSERT_EQ(Selected(), c.text) << c.what;
    const int32_t caret = layout->OffsetAt(selection.Caret());
    const std::shared_ptr<const PageLayout> narrower = Layout(doc, narrow);
    ASSERT_NE(narrower->Lines().size(), wide->Lines().size()) << "the lines break elsewhere";
    selection.Relaid(*wide, *narrower);
    layout = narrower;
    EXPECT_EQ(Selected(), c.text) << c.what;
    EXPECT_EQ(layout->OffsetAt(selection.Caret()), caret) << c.what;
  }
  // No selection stays none; a caret past a shorter text goes to the start.
  layout = wide;
  selection.Reset(*layout);
  selection.SetCaret(At(6, 2));
  const TextDocument shorter = MakeDocument(u"abc");
  const std::shared_ptr<const PageLayout> other = Layout(shorter, narrow);
  selection.Relaid(*wide, *other);
  EXPECT_FALSE(selection.HasSelection(*other));
  EXPECT_EQ(selection.Caret(), (TextPos{0, 0, 0}));
}

TEST_F(Selection, OffsetsAndPlacesBothWays) {
  // Line lengths 3, 6, 12, 11, 5, 9 on page 0 (tops at 10, 40, ... 160), then "zz" on page 1 (stride 210).
  struct Case {
    int32_t row, offset;
  };
  const Case rows[] = {{0, 0}, {10, 0}, {11, 3}, {41, 9}, {71, 21}, {170, 37}, {210, 46}, {230, 46}};
  for (const Case& c : rows) EXPECT_EQ(layout->OffsetAtRow(c.row), c.offset) << c.row;
  // A line's offset puts that line at the top, so the offset survives the trip.
  for (const int32_t offset : {0, 3, 9, 21, 32, 37, 46}) {
    EXPECT_EQ(layout->OffsetAtRow(layout->RowOfLine(layout->LineOf(offset))), offset);
  }
  // Inside a line, the place of an offset is that line; where a line merely ends, the next one's start.
  struct Place {
    int32_t offset;
    TextPos pos;
  };
  const Place places[] = {{0, At(0, 0)},  {2, At(0, 2)},  {3, At(1, 0)},  {20, At(2, 11)},
                          {47, At(6, 1)}, {48, At(6, 2)}, {49, TextPos{}}};
  for (const Place& p : places) {
    EXPECT_EQ(layout->PositionAt(p.offset), p.pos) << p.offset;
    if (p.pos.IsSet()) {
      EXPECT_EQ(layout->OffsetAt(p.pos), p.offset) << p.offset;
    }
  }
  EXPECT_EQ(layout->PageOf(46), 1);
  EXPECT_EQ(layout->OffsetAt(TextPos{}), 0);
}

}  // namespace
}  // namespace folivra
