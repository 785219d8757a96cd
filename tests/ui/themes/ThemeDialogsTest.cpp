/*
 * Drives the theme editor (CDlgTheme) and the theme list (CDlgSetting) through their widgets,
 * which are looked up by numeric object names, and checks the themes they hand back. The editor
 * tests start from a theme without a page size, set one where it matters, and read refusals from a
 * ScopedMessageCapture. The list tests do not wait for a user: an EditorRunner made by Answer
 * fills in the editor the list opens and returns its result. Ownership goes in with the
 * constructors' themes and comes out through TakeTheme or TakeThemes, after which the list dialog
 * is empty.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include "ThemeTestHelpers.h"
#include "ui/themes/CDlgFormText.h"
#include "ui/themes/CDlgSetting.h"
#include "ui/themes/CDlgTheme.h"
#include "ui/themes/FormValues.h"

namespace folivra {
namespace {

using namespace testing_ui;

// Names no face, unlike SampleTheme, and leaves the page size at 0 x 0, which the editor refuses.
// A test that wants accept() to succeed must therefore set a width and height first.
std::unique_ptr<Theme> NewTheme() {
  auto theme = std::make_unique<Theme>();
  InitTheme(*theme);
  SetThemeFont(Fonts(), *theme, std::nullopt, 20, 0);
  return theme;
}

// The search goes through all the editor's descendants, so a box is found whether or not its page
// is the one shown. An id that matches no QLineEdit gives null, and the callers use the result
// unchecked.
QLineEdit* PageBox(CDlgTheme& editor, const char* id) { return editor.findChild<QLineEdit*>(QString::fromLatin1(id)); }

// The capture is made before the editor, so a message shown during construction would be caught as
// well.
TEST(ThemeEditor, ANewThemeOpensOnPageAndCannotLeaveItUntilTheSizeIsValid) {
  ScopedMessageCapture capture;
  CDlgTheme editor(NewTheme(), true, QString(), Fonts());
  EXPECT_EQ(editor.windowTitle(), "Theme");
  QStringList items;
  for (int i = 0; i < editor.Tree()->topLevelItemCount(); ++i) items << editor.Tree()->topLevelItem(i)->text(0);
  EXPECT_EQ(items, (QStringList{"Page", "Display", "Text", "Water Mark"}));
  EXPECT_EQ(editor.CurrentPage(), CDlgTheme::kPagePage);
  EXPECT_EQ(editor.Tree()->currentItem()->text(0), "Page");
  EXPECT_EQ(PageBox(editor, "1012")->text(), "0");
  EXPECT_EQ(PageBox(editor, "1013")->text(), "0");
  EXPECT_TRUE(capture.Messages().empty()) << "nothing is checked at opening";
  EXPECT_FALSE(editor.NameBox()->isReadOnly());

  // Leaving the page checks it first: a refusal returns false, shows one message and moves neither
  // the page nor the tree.
  EXPECT_FALSE(editor.ShowPage(CDlgTheme::kPageText));
  EXPECT_EQ(editor.CurrentPage(), CDlgTheme::kPagePage);
  EXPECT_EQ(editor.Tree()->currentItem()->text(0), "Page") << "the tree stays on the page that refused";
  editor.NameBox()->setText("mine");
  editor.accept();
  EXPECT_NE(editor.result(), QDialog::Accepted);
  // One message comes from ShowPage and one from accept(). Width and height are both 0, yet each
  // attempt reports just the width, so checking stops at the first bad value.
  EXPECT_EQ(Texts(capture.Messages()),
            (QStringList{"Page width value is too small.", "Page width value is too small."}));

  PageBox(editor, "1012")->setText("101");
  PageBox(editor, "1013")->setText("300");
  EXPECT_TRUE(editor.ShowPage(CDlgTheme::kPageText));
  EXPECT_EQ(editor.CurrentPage(), CDlgTheme::kPageText);
  EXPECT_EQ(editor.WorkingTheme().m_pageWidth, 101) << "a page switch stores every page";

  // What a page holds reaches the working theme at the next switch.
  PageBox(editor, "1023")->setText("6");
  EXPECT_TRUE(editor.ShowPage(CDlgTheme::kPageMark));
  EXPECT_EQ(editor.WorkingTheme().m_tabWidth, 6);
  // Still the two refusals from before: the successful switches added no message.
  EXPECT_EQ(capture.Messages().size(), 2u);
}

TEST(ThemeEditor, NameIsRequiredAndCutTo63) {
  // The limit counts UTF-16 units. 70 letters are cut to 63; 62 letters and an emoji make 64
  // units, and a cut at 63 would split the surrogate pair, so the whole emoji goes and 62 units
  // stay. A single space counts as a name.
  const struct {
    QString typed;
    QStringList messages;
    std::u16string stored;
  } cases[] = {
      {"", {"The name can't be empty."}, u""},
      {QString(70, u'n'), {}, std::u16string(63, u'n')},
      {QString(62, u'n') + QString::fromUtf16(u"\U0001F600"), {}, std::u16string(62, u'n')},
      {" ", {}, u" "},
  };
  for (const auto& c : cases) {
    auto theme = NewTheme();
    // A valid page size leaves the name as the one thing accept() can object to here.
    theme->m_pageWidth = theme->m_pageHeight = 500;
    CDlgTheme editor(std::move(theme), true, QString(), Fonts());
    // The limit has to be raised before setText, because QLineEdit cuts the text it is given to
    // its current maximum and the dialog's own cut would then go untested.
    editor.NameBox()->setMaxLength(32767);  // as if pasted past the box's limit
    editor.NameBox()->setText(c.typed);
    ScopedMessageCapture capture;
    editor.accept();
    EXPECT_EQ(Texts(capture.Messages()), c.messages);
    EXPECT_EQ(editor.result() == QDialog::Accepted, c.messages.isEmpty());
    EXPECT_EQ(editor.WorkingTheme().m_name, c.stored);
  }
}

// The theme goes in without a name; the third constructor argument fills the box, and accept()
// stores it in the theme that TakeTheme hands over.
TEST(ThemeEditor, EditShowsTheNameReadOnly) {
  auto theme = NewTheme();
  theme->m_pageWidth = theme->m_pageHeight = 500;
  CDlgTheme editor(std::move(theme), false, "theme2", Fonts());
  EXPECT_TRUE(editor.NameBox()->isReadOnly());
  EXPECT_EQ(editor.NameBox()->text(), "theme2");
  editor.accept();
  EXPECT_EQ(editor.result(), QDialog::Accepted);
  const std::unique_ptr<Theme> taken = editor.TakeTheme();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->m_name, u"theme2");
}

// Values each page takes may not go together: the editor keeps no theme whose margins leave no room for a line
// of its font, saying which way the room is short, and shows the page where the margins are.
TEST(ThemeEditor, MarginsThatLeaveNoRoomForALineOfTheFontAreRefused) {
  // The page is 500 x 500 and the font size 20. 500 - 250 - 250 leaves 0 across; 500 - 240 - 250
  // leaves 10 down; 500 - 240 - 240 leaves exactly 20 each way, which is still accepted.
  const struct {
    const char* left;
    const char* top;
    const char* right;
    const char* bottom;
    const char* message;  // null: kept
  } cases[] = {
      {"250", "0", "250", "0",
       "The theme cannot be kept as it is: its margins leave 0 pixels across the page for the text, less than an "
       "em of its font (20)."},
      {"0", "240", "0", "250",
       "The theme cannot be kept as it is: its margins leave 10 pixels down the page for the text, less than a line "
       "of its font (20)."},
      {"240", "240", "240", "240", nullptr},  // 20 x 20 pixels: an em by a line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left + std::string(" ") + c.top);
    auto theme = NewTheme();
    theme->m_pageWidth = theme->m_pageHeight = 500;
    CDlgTheme editor(std::move(theme), false, "tight", Fonts());
    PageBox(editor, "1003")->setText(c.left);
    PageBox(editor, "1004")->setText(c.top);
    PageBox(editor, "1005")->setText(c.right);
    PageBox(editor, "1006")->setText(c.bottom);
    // Each margin passes on its own, so the switch succeeds even in the refused cases. It also
    // moves off the Page page, so that the check below proves accept() went back to it.
    ASSERT_TRUE(editor.ShowPage(CDlgTheme::kPageText));
    ScopedMessageCapture capture;
    editor.accept();
    if (c.message) {
      EXPECT_NE(editor.result(), QDialog::Accepted);
      EXPECT_EQ(Texts(capture.Messages()), QStringList{QString::fromUtf8(c.message)});
      EXPECT_EQ(editor.CurrentPage(), CDlgTheme::kPagePage);
    } else {
      EXPECT_EQ(editor.result(), QDialog::Accepted);
      EXPECT_TRUE(capture.Messages().empty());
    }
  }
}

// Each theme is a separate copy of SampleTheme that differs in its name alone. Tests below rely on
// the 600 pixel page width it brings to tell an untouched theme from an edited one.
std::vector<std::unique_ptr<Theme>> Themes(std::initializer_list<const char16_t*> names) {
  std::vector<std::unique_ptr<Theme>> themes;
  for (const char16_t* name : names) {
    auto theme = std::make_unique<Theme>(SampleTheme());
    theme->m_name = name;
    themes.push_back(std::move(theme));
  }
  return themes;
}

struct ButtonStates {
  bool edit, remove, select, cancel;
  friend bool operator==(const ButtonStates&, const ButtonStates&) = default;
};

// The ids are unique just within one dialog: 1003 and 1004 are buttons here but margin boxes in
// the editor.
ButtonStates StatesOf(CDlgSetting& dlg) {
  return {dlg.findChild<QPushButton*>("1003")->isEnabled(), dlg.findChild<QPushButton*>("1004")->isEnabled(),
          dlg.findChild<QPushButton*>("1")->isEnabled(), dlg.findChild<QPushButton*>("2")->isEnabled()};
}

// Reads the rows of the list widget rather than the themes behind them, so a test can notice when
// the two differ.
QStringList Entries(CDlgSetting& dlg) {
  QStringList out;
  for (int i = 0; i < dlg.List()->count(); ++i) out << dlg.List()->item(i)->text();
  return out;
}

// Fills the editor as a user would and presses OK (or Cancel).
CDlgSetting::EditorRunner Answer(QString name, int width, bool ok, std::vector<bool>* readOnly = nullptr) {
  // Name, width and ok are copied because the runner is called after Answer has returned. readOnly
  // is copied as a pointer, so the vector must outlive the runner.
  return [=](CDlgTheme& editor) {
    if (readOnly) readOnly->push_back(editor.NameBox()->isReadOnly());
    // setText works on a read-only QLineEdit too, since that flag stops typing alone. Without this
    // test the runner would rename a theme that is being edited.
    if (!editor.NameBox()->isReadOnly()) editor.NameBox()->setText(name);
    editor.findChild<QLineEdit*>("1012")->setText(QString::number(width));
    editor.findChild<QLineEdit*>("1013")->setText("400");
    if (ok) {
      editor.accept();
    } else {
      editor.reject();
    }
    return editor.result();
  };
}

TEST(ThemeList, ShowsTheThemesAndFollowsTheSelection) {
  CDlgSetting dlg(Themes({u"theme1", u"theme2", u"theme3"}), 1, 4, Fonts());
  EXPECT_EQ(dlg.windowTitle(), "Setting");
  EXPECT_EQ(Entries(dlg), (QStringList{"theme1", "theme2", "theme3"}));
  EXPECT_EQ(dlg.List()->currentRow(), 1);
  EXPECT_EQ(dlg.Selection(), 1);
  EXPECT_EQ(StatesOf(dlg), (ButtonStates{true, true, true, true}));

  // Deleting clears the selection, which disables everything but Cancel, and theme3 moves down
  // from index 2 to 1.
  dlg.findChild<QPushButton*>("1004")->click();
  EXPECT_EQ(Entries(dlg), (QStringList{"theme1", "theme3"}));
  EXPECT_EQ(dlg.Selection(), -1);
  EXPECT_EQ(StatesOf(dlg), (ButtonStates{false, false, false, true}));
  EXPECT_EQ(dlg.ThemeAt(1)->m_name, u"theme3");

  dlg.List()->setCurrentRow(0);
  EXPECT_EQ(dlg.Selection(), 0);
  EXPECT_EQ(StatesOf(dlg), (ButtonStates{true, true, true, true}));
  dlg.OnDelete();
  // The row is chosen again because the deletion before it left nothing selected.
  dlg.List()->setCurrentRow(0);
  dlg.OnDelete();
  EXPECT_EQ(dlg.Count(), 0);
  EXPECT_EQ(StatesOf(dlg), (ButtonStates{false, false, false, true})) << "only cancel is left";

  CDlgSetting empty({}, -1, 0, Fonts());
  EXPECT_EQ(StatesOf(empty), (ButtonStates{false, false, false, true}));
}

// Capacity is checked apart from the count: 4 of 4 stays at 4 when the editor is cancelled, the
// fifth theme raises it to 8, themes six to eight fit, and the ninth raises it to 12.
TEST(ThemeList, NewThemesAreAppendedSelectedAndGrowTheArrayByFour) {
  CDlgSetting dlg(Themes({u"a", u"b", u"c", u"d"}), 0, 4, Fonts());
  EXPECT_EQ(dlg.Capacity(), 4);
  dlg.SetEditorRunner(Answer("cancelled", 500, false));
  dlg.OnNew();
  EXPECT_EQ(dlg.Count(), 4);
  EXPECT_EQ(dlg.Capacity(), 4);

  dlg.SetEditorRunner(Answer("fifth", 500, true));
  dlg.findChild<QPushButton*>("1002")->click();
  EXPECT_EQ(Entries(dlg), (QStringList{"a", "b", "c", "d", "fifth"}));
  EXPECT_EQ(dlg.Count(), 5);
  EXPECT_EQ(dlg.Capacity(), 8);
  EXPECT_EQ(dlg.Selection(), 4);
  EXPECT_EQ(dlg.List()->currentRow(), 4);
  EXPECT_EQ(StatesOf(dlg), (ButtonStates{true, true, true, true}));
  // The runner sets a name and page size and nothing else, so the font size and face must come
  // from the dialog's own preparation of a new theme.
  const Theme* fifth = dlg.ThemeAt(4);
  EXPECT_EQ(fifth->m_fontSize, 20);
  EXPECT_NE(fifth->m_face, nullptr);
  EXPECT_EQ(fifth->m_pageWidth, 500);

  // The same runner answers each time, so these themes are all called "fifth" too: equal names are
  // accepted.
  for (int i = 0; i < 3; ++i) dlg.OnNew();
  EXPECT_EQ(dlg.Count(), 8);
  EXPECT_EQ(dlg.Capacity(), 8);
  dlg.OnNew();
  EXPECT_EQ(dlg.Capacity(), 12);

  dlg.findChild<QPushButton*>("1")->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  ThemeList taken = dlg.TakeThemes();
  EXPECT_EQ(taken.Count(), 9);
  EXPECT_EQ(taken.selected, 8);
  EXPECT_EQ(dlg.Count(), 0) << "the dialog keeps nothing";
}

TEST(ThemeList, EditReplacesTheThemeAndKeepsItsName) {
  CDlgSetting dlg(Themes({u"a", u"b"}), 1, 2, Fonts());
  // Kept to compare addresses: after a cancelled edit the list must hold the very same object, not
  // an equal copy.
  const Theme* before = dlg.ThemeAt(1);
  std::vector<bool> readOnly;
  dlg.SetEditorRunner(Answer("renamed", 321, false, &readOnly));
  dlg.OnEdit();
  EXPECT_EQ(dlg.ThemeAt(1), before) << "Cancel keeps the theme";
  EXPECT_EQ(dlg.ThemeAt(1)->m_pageWidth, 600);

  dlg.SetEditorRunner(Answer("renamed", 321, true, &readOnly));
  dlg.findChild<QPushButton*>("1003")->click();
  EXPECT_EQ(dlg.ThemeAt(1)->m_pageWidth, 321);
  EXPECT_EQ(dlg.ThemeAt(1)->m_name, u"b");
  EXPECT_EQ(Entries(dlg), (QStringList{"a", "b"}));
  // One entry per run of the editor, the cancelled one included.
  EXPECT_EQ(readOnly, (std::vector<bool>{true, true}));
}

TEST(ThemeList, CancelLeavesTheCallersThemesAlone) {
  ThemeList mine;
  mine.themes = Themes({u"x", u"y"});
  mine.selected = 1;
  {
    // The dialog gets copies, so adding z, deleting x and widening y to 999 must not show in mine,
    // whose y and x stay 600 wide.
    CDlgSetting dlg(mine.Copy().themes, mine.selected, mine.Count(), Fonts());
    dlg.SetEditorRunner(Answer("z", 500, true));
    dlg.OnNew();
    // Adding z selected it, so the selection has to move back to row 0 for the deletion to hit x.
    dlg.List()->setCurrentRow(0);
    dlg.OnDelete();
    dlg.List()->setCurrentRow(0);
    dlg.SetEditorRunner(Answer("", 999, true));
    dlg.OnEdit();
    dlg.findChild<QPushButton*>("2")->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }
  EXPECT_EQ(mine.Names(), (std::vector<std::u16string>{u"x", u"y"}));
  EXPECT_EQ(mine.themes[0]->m_pageWidth, 600);
  EXPECT_EQ(mine.selected, 1);
}

}  // namespace
}  // namespace folivra
