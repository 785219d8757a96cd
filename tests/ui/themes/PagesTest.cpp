/*
 * Drives the theme form pages through their real controls and checks what reaches the theme. A
 * page shows a theme it is given by reference: Load fills the controls from it and Store checks
 * them and writes back, returning false when it refuses. Some controls skip Store and change the
 * theme at the click, and the tests keep the two kinds apart. Messages are caught by
 * ScopedMessageCapture and the font dialog is replaced by a hook, so no test waits for a user.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ThemeTestHelpers.h"
#include "fonts/FontFace.h"
#include "ui/widgets/CDlgFont.h"
#include "ui/themes/CDlgFormDisplay.h"
#include "ui/themes/CDlgFormMark.h"
#include "ui/themes/CDlgFormPage.h"
#include "ui/themes/CDlgFormText.h"
#include "ui/widgets/CEditBrowser.h"
#include "ui/widgets/ColorButton.h"
#include "ui/themes/FormValues.h"
#include "ui/common/Utf16.h"

namespace folivra {
namespace {

using namespace testing_ui;

// Finds a control by its Qt object name, which is a number written as text. The type must match
// too, so a box turned into another kind of widget counts as missing and is reported with its
// number.
template <typename T>
T* Control(QWidget& page, const char* id) {
  T* control = page.findChild<T*>(QString::fromLatin1(id));
  EXPECT_NE(control, nullptr) << id;
  return control;
}

QLineEdit* Box(QWidget& page, const char* id) { return Control<QLineEdit>(page, id); }

TEST(PagePage, LoadsTheSevenFieldsAndRefusesSizesItCannotDraw) {
  Theme theme = SampleTheme();
  // Differs from the sample's gap of 2, so the box can show 7 only if it was read from this theme.
  theme.m_pageGap = 7;
  CDlgFormPage page(theme);
  // 1012 is the width, 1013 the height and 1007 the gap; 1003 to 1006 are the margins, with left
  // first and bottom last.
  const char* ids[] = {"1012", "1013", "1007", "1003", "1004", "1005", "1006"};
  QStringList shown;
  for (const char* id : ids) shown << Box(page, id)->text();
  EXPECT_EQ(shown, (QStringList{"600", "800", "7", "11", "12", "13", "14"}));

  // Each side must be above 100, as the refused 100 and the accepted 101 show. The area limit is
  // 16384 times 16384, and 16385 by 16384 is just over it. Text that is empty or not a number is
  // told as too small.
  const struct {
    const char* width;
    const char* height;
    QStringList messages;
  } cases[] = {
      {"100", "500", {"Page width value is too small."}},
      {"100", "100", {"Page width value is too small."}},  // only the first problem is told
      {"-500", "500", {"Page width value is too small."}},
      {"", "500", {"Page width value is too small."}},
      {"500", "100", {"Page height value is too small."}},
      {"500", "tall", {"Page height value is too small."}},
      {"16385", "16384", {"The page is too large: its width times its height may be at most 268435456 pixels."}},
      {"101", "101", {}},
  };
  for (const auto& c : cases) {
    Theme t = SampleTheme();
    CDlgFormPage p(t);
    Box(p, "1012")->setText(QString::fromLatin1(c.width));
    Box(p, "1013")->setText(QString::fromLatin1(c.height));
    // A valid gap goes along with each bad size, so a refusal that still stored the good fields
    // would be noticed.
    Box(p, "1007")->setText("9");
    ScopedMessageCapture capture;
    const bool accepted = p.Store();
    EXPECT_EQ(Texts(capture.Messages()), c.messages) << c.width << " x " << c.height;
    EXPECT_EQ(accepted, c.messages.isEmpty());
    if (accepted) {
      EXPECT_EQ(t.m_pageWidth, 101);
      EXPECT_EQ(t.m_pageGap, 9);
      EXPECT_EQ(t.m_marginBottom, 14);
    } else {
      EXPECT_EQ(t.m_pageWidth, 600) << "a refusal writes nothing";
      EXPECT_EQ(t.m_pageGap, 2);
    }
    for (const ShownMessage& m : capture.Messages()) EXPECT_EQ(m.caption, "Folivra");
  }
}

TEST(PagePage, BoxesTakeDigitsOnlyButKeepAStoredNegativeMargin) {
  Theme theme = SampleTheme();
  theme.m_marginLeft = -5;
  CDlgFormPage page(theme);
  QLineEdit* left = Box(page, "1003");
  EXPECT_EQ(left->text(), "-5");
  int pos = 0;
  QString pasted = "-8";
  // The validator guards what is typed or pasted. Text set by the program does not pass through
  // it, so a negative margin already in the theme is shown and stored again unchanged.
  EXPECT_EQ(left->validator()->validate(pasted, pos), QValidator::Invalid);
  ASSERT_TRUE(page.Store());
  EXPECT_EQ(theme.m_marginLeft, -5);
}

TEST(TextPage, LoadsAndStoresScaleSpacingTabAndIndent) {
  Theme theme = SampleTheme();
  theme.m_fontStyle = kStyleBold;
  // This is 1.2 in fixed point (1.2 * 1048576 = 1258291.2, truncated), shown as "1.20".
  theme.m_lineSpacing = 1258291;
  theme.m_paragraphBlanks = ParagraphIndent::None;
  theme.m_textColor = {1, 2, 3, 0};
  CDlgFormText page(theme, Fonts());
  EXPECT_EQ(Control<QPlainTextEdit>(page, "1011")->toPlainText(),
            "Font name: DejaVu Sans\nFont size: 20px\nBold: Yes\nItalic: No");
  EXPECT_EQ(Box(page, "1014")->text(), "1.00");
  EXPECT_EQ(Box(page, "1015")->text(), "1.20");
  EXPECT_EQ(Box(page, "1023")->text(), "4");
  EXPECT_FALSE(Control<QCheckBox>(page, "1022")->isChecked());
  // The theme's first three numbers are blue, green and red, so {1, 2, 3} shows as red 3, green 2,
  // blue 1.
  EXPECT_EQ(Control<ColorButton>(page, "1002")->Color(), QColor(3, 2, 1));
  EXPECT_EQ(Control<ColorButton>(page, "1002")->AutomaticColor(), QColor(64, 0, 0));

  // 0.1 and 64 are the ends of the allowed range and are both accepted. 0.333 is stored as 349175
  // (349175.8 truncated) but shown as "0.33", so the box shows less than the theme holds. A tab
  // width that is not a number is stored as 0 without a message.
  const struct {
    const char* scale;
    const char* spacing;
    const char* tab;
    int64_t storedScale;
    int64_t storedSpacing;
    int32_t storedTab;
    const char* shownScale;
  } cases[] = {
      {"1.5", "2", "8", 1572864, 2097152, 8, "1.50"},
      {"0.1", "64", "x", 104857, 67108864, 0, "0.10"},
      {"0.333", "1.25", "12", 349175, 1310720, 12, "0.33"},
  };
  for (const auto& c : cases) {
    Box(page, "1014")->setText(c.scale);
    Box(page, "1015")->setText(c.spacing);
    Box(page, "1023")->setText(c.tab);
    Control<QCheckBox>(page, "1022")->setChecked(true);
    ScopedMessageCapture capture;
    EXPECT_TRUE(page.Store());
    EXPECT_TRUE(capture.Messages().empty());
    EXPECT_EQ(theme.m_horzScale, c.storedScale) << c.scale;
    EXPECT_EQ(theme.m_lineSpacing, c.storedSpacing) << c.spacing;
    EXPECT_EQ(theme.m_tabWidth, c.storedTab) << c.tab;
    EXPECT_EQ(theme.m_paragraphBlanks, ParagraphIndent::TwoEm);
    EXPECT_EQ(theme.m_textColor, (ThemeColor{1, 2, 3, 255})) << "stored opaque";
    // Loading replaces the typed text with the theme's value in its two-decimal form.
    page.Load();
    EXPECT_EQ(Box(page, "1014")->text(), c.shownScale);
  }
}

// A scale of 0 put a paragraph on one line and a spacing of 0 a book on one page: both are refused, the first
// problem told, nothing stored.
TEST(TextPage, RefusesAScaleOrSpacingOutsideWhatAPageCanHold) {
  // "wide" reads as 0 and so falls below the range. In the third row both values are wrong, and
  // only the scale is told because it is checked first.
  const struct {
    const char* scale;
    const char* spacing;
    const char* message;
    const char* focus;
  } cases[] = {
      {"0", "1", "The horizontal scale must be from 0.10 to 64.00.", "1014"},
      {"wide", "1", "The horizontal scale must be from 0.10 to 64.00.", "1014"},
      {"0.09", "0", "The horizontal scale must be from 0.10 to 64.00.", "1014"},
      {"64.01", "1", "The horizontal scale must be from 0.10 to 64.00.", "1014"},
      {"1", "0", "The line spacing must be from 0.10 to 64.00.", "1015"},
      {"1", "-2", "The line spacing must be from 0.10 to 64.00.", "1015"},
      {"1", "100", "The line spacing must be from 0.10 to 64.00.", "1015"},
  };
  for (const auto& c : cases) {
    Theme theme = SampleTheme();
    CDlgFormText page(theme, Fonts());
    Box(page, "1014")->setText(c.scale);
    Box(page, "1015")->setText(c.spacing);
    // A valid tab width, so the check for 4 below proves that fields without a problem are not
    // stored either.
    Box(page, "1023")->setText("9");
    ScopedMessageCapture capture;
    EXPECT_FALSE(page.Store()) << c.scale << " " << c.spacing;
    EXPECT_EQ(Texts(capture.Messages()), QStringList{c.message});
    // The cursor goes to the box that caused the message.
    EXPECT_EQ(page.focusWidget(), Box(page, c.focus)) << c.scale << " " << c.spacing;
    EXPECT_EQ(theme.m_horzScale, kOne) << "a refusal stores nothing";
    EXPECT_EQ(theme.m_tabWidth, 4);
  }
}

TEST(TextPage, ChoosingAFontAppliesItToTheThemeAtOnce) {
  Theme theme = SampleTheme();
  CDlgFormText page(theme, Fonts());
  std::vector<FontChoice> asked;
  // An answer without a value stands for a cancelled dialog and must leave the font of the row
  // before. The sign of the height is dropped, so -16 and 16 both mean 16 pixels; weight 700 gives
  // bold and 400 does not.
  const struct {
    std::optional<FontChoice> answer;
    const char* description;
    int32_t size;
    uint32_t style;
  } cases[] = {
      {FontChoice{"DejaVu Sans Mono", -16, 700, false},
       "Font name: DejaVu Sans Mono\nFont size: 16px\nBold: Yes\nItalic: No", 16, kStyleBold},
      {std::nullopt, "Font name: DejaVu Sans Mono\nFont size: 16px\nBold: Yes\nItalic: No", 16, kStyleBold},
      {FontChoice{"DejaVu Sans", 24, 400, true}, "Font name: DejaVu Sans\nFont size: 24px\nBold: No\nItalic: Yes", 24,
       kStyleItalic},
  };
  for (const auto& c : cases) {
    // The hook answers in place of the dialog and notes the font it was opened with. It holds
    // references to locals of this test, so it is taken out right after the click.
    SetFontDialogHook([&](const FontChoice& initial) {
      asked.push_back(initial);
      return c.answer;
    });
    Control<QPushButton>(page, "1020")->click();
    SetFontDialogHook({});
    EXPECT_EQ(Control<QPlainTextEdit>(page, "1011")->toPlainText(), c.description);
    EXPECT_EQ(theme.m_fontSize, c.size);
    EXPECT_EQ(theme.m_fontStyle, c.style);
    ASSERT_NE(theme.m_face, nullptr);
    // The theme keeps both a face name and a face pointer, and they must change together: the
    // pointer has to be the catalogue's face for the new name.
    EXPECT_EQ(theme.m_face, Fonts().FindFace(FromU16(theme.m_faceName).toStdString()));
  }
  // The cancelled dialog was opened too, so there are three entries. The second opens with weight
  // 700 and height 16, which the first answer had put in the theme.
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].faceName, "DejaVu Sans");
  EXPECT_EQ(asked[0].height, 20);
  EXPECT_EQ(asked[0].weight, 400);
  EXPECT_EQ(asked[1].weight, 700) << "the picker opens on the theme's font";
  EXPECT_EQ(asked[1].height, 16);
}

// One snapshot of the page's controls, so that a test can compare the state before and after a
// click.
struct DisplayState {
  bool solid, texture, backEnabled, pathEnabled, lines, lineColorEnabled, widthEnabled;
  QString width;
};

// The values are matched to the fields by position. All but the last are bool, so a swapped pair
// would still compile and only mislead the tests.
DisplayState StateOf(CDlgFormDisplay& page) {
  return {Control<QRadioButton>(page, "1008")->isChecked(),
          Control<QRadioButton>(page, "1009")->isChecked(),
          Control<ColorButton>(page, "1000")->isEnabled(),
          Control<CEditBrowser>(page, "1029")->isEnabled(),
          Control<QCheckBox>(page, "1017")->isChecked(),
          Control<ColorButton>(page, "1001")->isEnabled(),
          Box(page, "1018")->isEnabled(),
          Box(page, "1018")->text()};
}

TEST(DisplayPage, LoadFollowsTextureAndLines) {
  Theme theme = SampleTheme();
  theme.m_texturePath = u"/tex/paper.png";
  SetThemeLines(theme, 1572864, {0, 0, 64, 255});
  theme.m_pageNumberPos = PageNumberCorner::RightTop;
  CDlgFormDisplay page(theme);
  const DisplayState s = StateOf(page);
  // A texture path in the theme selects the texture button, enables the path box and disables the
  // background colour.
  EXPECT_TRUE(!s.solid && s.texture && !s.backEnabled && s.pathEnabled);
  EXPECT_TRUE(s.lines && s.lineColorEnabled && s.widthEnabled);
  EXPECT_EQ(s.width, "1.50");
  EXPECT_EQ(Control<CEditBrowser>(page, "1029")->text(), "/tex/paper.png");
  EXPECT_EQ(Control<CEditBrowser>(page, "1029")->Mode(), CEditBrowser::BrowseMode::File);
  EXPECT_EQ(Control<CEditBrowser>(page, "1029")->Filter(), "image file(*.png;*.jpg;*.bmp)|*.png;*.jpg;*.bmp||");
  QComboBox* numbers = Control<QComboBox>(page, "1030");
  QStringList items;
  for (int i = 0; i < numbers->count(); ++i) items << numbers->itemText(i);
  EXPECT_EQ(items, (QStringList{"none", "right-bottom", "left-bottom", "right-top", "left-top"}));
  // The position in this list stands for the corner: 3 is "right-top" here, and a later test
  // stores 2 as left-bottom. Reordering the items would change what the pages show and store.
  EXPECT_EQ(numbers->currentIndex(), 3);
  EXPECT_EQ(Control<ColorButton>(page, "1000")->AutomaticColor(), QColor(255, 255, 255));
  EXPECT_EQ(Control<ColorButton>(page, "1001")->AutomaticColor(), QColor(64, 0, 0));

  Theme plain = SampleTheme();
  CDlgFormDisplay plainPage(plain);
  const DisplayState p = StateOf(plainPage);
  EXPECT_TRUE(p.solid && !p.texture && p.backEnabled && !p.pathEnabled);
  EXPECT_TRUE(!p.lines && !p.lineColorEnabled && !p.widthEnabled);
  // Without lines the box shows a plain "0", not the "0.00" that FixedText gives for zero.
  EXPECT_EQ(p.width, "0");
}

// A positive width below one half is raised to one half: 0.2 is stored as 524288. Zero, negative
// numbers and words all give 0, which turns the lines off.
TEST(DisplayPage, LineWidthFollowsTheLineRule) {
  const struct {
    const char* text;
    int64_t stored;
    bool checkedAfter;
    const char* shownAfter;
  } cases[] = {
      {"0.2", 524288, true, "0.50"},   {"-3", 0, false, "0"},    {"0", 0, false, "0"},
      {"2.25", 2359296, true, "2.25"}, {"thick", 0, false, "0"},
  };
  for (const auto& c : cases) {
    Theme theme = SampleTheme();
    // Lines start on with a width of 1, so a stored 0 is a real change.
    SetThemeLines(theme, kOne, {0, 0, 64, 255});
    CDlgFormDisplay page(theme);
    Box(page, "1018")->setText(c.text);
    ASSERT_TRUE(page.Store());
    EXPECT_EQ(theme.m_lineWidth, c.stored) << c.text;
    page.Load();
    // The check box has no value of its own in what is checked here: after a load it is on exactly
    // when the stored width is above 0.
    EXPECT_EQ(StateOf(page).lines, c.checkedAfter) << c.text;
    EXPECT_EQ(StateOf(page).width, c.shownAfter) << c.text;
  }
}

TEST(DisplayPage, HasLinesClickedTurnsLinesOnAtOneAndOff) {
  Theme theme = SampleTheme();
  theme.m_lineColor = {9, 8, 7, 0};
  CDlgFormDisplay page(theme);
  QCheckBox* lines = Control<QCheckBox>(page, "1017");
  // The click writes to the theme without a Store: the width becomes 1.0 in fixed point, and the
  // colour's alpha goes from 0 to 255 so that the line can be seen.
  lines->click();
  EXPECT_EQ(theme.m_lineWidth, 1048576);
  EXPECT_EQ(theme.m_lineColor, (ThemeColor{9, 8, 7, 255}));
  DisplayState s = StateOf(page);
  EXPECT_TRUE(s.lines && s.widthEnabled && s.lineColorEnabled);
  EXPECT_EQ(s.width, "1.00");

  lines->click();
  EXPECT_EQ(theme.m_lineWidth, 0);
  s = StateOf(page);
  EXPECT_TRUE(!s.lines && !s.widthEnabled && !s.lineColorEnabled);
  EXPECT_EQ(s.width, "0");
}

// The two background buttons store and reload at once. Choosing a texture when the theme has none
// puts in the default path, and going back to solid empties the path in the theme.
TEST(DisplayPage, BackgroundChoiceStoresAndLoadsAtOnce) {
  Theme theme = SampleTheme();  // solid white with alpha 0, no texture
  CDlgFormDisplay page(theme);
  Control<QRadioButton>(page, "1009")->click();
  const QString fallback = CDlgFormDisplay::DefaultTexturePath();
  EXPECT_TRUE(fallback.endsWith("/backgrounds/004.bmp")) << fallback.toStdString();
  EXPECT_EQ(FromU16(theme.m_texturePath), fallback);
  EXPECT_EQ(Control<CEditBrowser>(page, "1029")->text(), fallback);
  EXPECT_TRUE(StateOf(page).pathEnabled);
  EXPECT_FALSE(StateOf(page).backEnabled);

  // Setting the colour on the button alone is not enough; the click on the solid button below
  // carries it into the theme.
  Control<ColorButton>(page, "1000")->SetColor(QColor(250, 240, 230));
  Control<QRadioButton>(page, "1008")->click();
  EXPECT_TRUE(theme.m_texturePath.empty());
  EXPECT_EQ(theme.m_backColor, (ThemeColor{230, 240, 250, 255}));
  EXPECT_TRUE(StateOf(page).backEnabled);
  EXPECT_FALSE(StateOf(page).pathEnabled);
  EXPECT_EQ(Control<CEditBrowser>(page, "1029")->text(), fallback) << "the disabled box keeps its text";

  // Unlike the background buttons, the corner list reaches the theme only through Store.
  Control<QComboBox>(page, "1030")->setCurrentIndex(2);
  ASSERT_TRUE(page.Store());
  EXPECT_EQ(theme.m_pageNumberPos, PageNumberCorner::LeftBottom);
}

TEST(DisplayPage, RefusesATexturePathTheThemeCannotKeep) {
  Theme theme = SampleTheme();
  theme.m_texturePath = u"/short.png";
  CDlgFormDisplay page(theme);
  // The slash counts too: 1 + 259 = 260 characters is one too many, while 1 + 258 = 259 below just
  // fits.
  Control<CEditBrowser>(page, "1029")->setText("/" + QString(259, u'p'));
  ScopedMessageCapture capture;
  EXPECT_FALSE(page.Store());
  EXPECT_EQ(Texts(capture.Messages()),
            QStringList{"The texture path is too long: a theme keeps at most 259 characters."});
  EXPECT_EQ(theme.m_texturePath, u"/short.png");
  Control<CEditBrowser>(page, "1029")->setText("/" + QString(258, u'p'));
  EXPECT_TRUE(page.Store());
  EXPECT_EQ(theme.m_texturePath.size(), 259u);
}

// Only -1 in both coordinates means centred. With {-1, 5} the position is the user's own and the
// boxes stay open, so testing one coordinate alone would be wrong.
TEST(MarkPage, PositionFollowsTheTheme) {
  const struct {
    int32_t x, y;
    const char* position;
    bool boxesEnabled;
  } cases[] = {
      {30, 40, "user", true},
      {-1, -1, "center", false},
      {0, 0, "user", true},
      {-1, 5, "user", true},
  };
  for (const auto& c : cases) {
    Theme theme = SampleTheme();
    theme.m_markPath = u"/mark.png";
    theme.m_markX = c.x;
    theme.m_markY = c.y;
    CDlgFormMark page(theme);
    EXPECT_EQ(Control<QComboBox>(page, "1030")->currentText(), c.position) << c.x << "," << c.y;
    EXPECT_EQ(Box(page, "1042")->text(), QString::number(c.x));
    EXPECT_EQ(Box(page, "1043")->text(), QString::number(c.y));
    EXPECT_EQ(Box(page, "1042")->isEnabled(), c.boxesEnabled);
    EXPECT_EQ(Box(page, "1043")->isEnabled(), c.boxesEnabled);
    EXPECT_EQ(Control<CEditBrowser>(page, "1040")->text(), "/mark.png");
  }
}

TEST(MarkPage, StoresPositionAndClear) {
  Theme theme = SampleTheme();
  theme.m_markPath = u"/mark.png";
  CDlgFormMark page(theme);
  QComboBox* position = Control<QComboBox>(page, "1030");
  // Entry 1 is "user": it opens the two boxes, and the next Store writes their numbers.
  position->setCurrentIndex(1);
  EXPECT_TRUE(Box(page, "1042")->isEnabled()) << "the position rule follows the list";
  Box(page, "1042")->setText("30");
  Box(page, "1043")->setText("40");
  ScopedMessageCapture capture;
  ASSERT_TRUE(page.Store());
  EXPECT_EQ(theme.m_markX, 30);
  EXPECT_EQ(theme.m_markY, 40);

  // This button clears only the controls, so the theme keeps its mark until Store. The list goes
  // back to "center", which Store then writes as -1 and -1.
  Control<QPushButton>(page, "1010")->click();
  EXPECT_EQ(Control<CEditBrowser>(page, "1040")->text(), "");
  EXPECT_EQ(position->currentText(), "center");
  EXPECT_FALSE(Box(page, "1042")->isEnabled());
  EXPECT_EQ(theme.m_markPath, u"/mark.png") << "the theme changes at the next store";
  ASSERT_TRUE(page.Store());
  EXPECT_TRUE(theme.m_markPath.empty());
  EXPECT_EQ(theme.m_markX, -1);
  EXPECT_EQ(theme.m_markY, -1);
  EXPECT_TRUE(capture.Messages().empty());
}

// A bad box does not make Store fail: it is reported once, its old value stays, and an X read
// before a bad Y is still stored.
TEST(MarkPage, BoxesWithoutAnIntegerAreReportedAndKeepTheirValues) {
  const struct {
    const char* x;
    const char* y;
    int32_t storedX, storedY;
  } cases[] = {
      {"x", "50", 30, 40},  // Y is not read after X failed
      {"35", "", 35, 40},
      {"35", "45", 35, 45},
  };
  for (const auto& c : cases) {
    Theme theme = SampleTheme();
    theme.m_markX = 30;
    theme.m_markY = 40;
    CDlgFormMark page(theme);
    Box(page, "1042")->setText(c.x);
    Box(page, "1043")->setText(c.y);
    ScopedMessageCapture capture;
    EXPECT_TRUE(page.Store()) << "never a refusal";
    // The strict reader decides whether a message is due. The loose one would turn "x" into 0 and
    // overwrite the 30 in the theme.
    const bool bad = ParseIntegerStrict(c.x) == std::nullopt || ParseIntegerStrict(c.y) == std::nullopt;
    EXPECT_EQ(Texts(capture.Messages()), bad ? QStringList{"Enter an integer."} : QStringList{}) << c.x << "," << c.y;
    EXPECT_EQ(theme.m_markX, c.storedX);
    EXPECT_EQ(theme.m_markY, c.storedY);
  }
}

}  // namespace
}  // namespace folivra
