/*
 * Checks the frame's menus as a user would meet them: their order, texts, command ids, and the
 * hints on their actions. Collect flattens a tree of actions into Rows, and two tests compare the
 * result with a complete literal table, so an item added, dropped, moved or renamed fails them.
 * The remaining tests look actions up by id through CommandAction, or read the themes submenu
 * directly. Each test builds its own frame over fresh in-memory settings and opens no document, so
 * none depends on another.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <string>
#include <vector>

#include "ui/app/CMainFrame.h"
#include "ui/common/CommandIds.h"

namespace folivra {
namespace {

// One menu entry, flattened. "Clear" in the recent files popup becomes {"&File > Open &Recent",
// "Clear", 32850}. Separators have id 0 just as plain popups do, so the text "-" tells them apart.
struct Row {
  std::string path;  // the popups above the item, joined by " > "
  std::string text;  // "-" for a separator
  int id;            // 0 for a popup that carries no command

  // Comparing two vectors of rows needs this; path, text and id must all agree.
  bool operator==(const Row&) const = default;
};

// GoogleTest finds this through the namespace of Row and prints readable rows when a comparison
// fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << "{" << r.path << " | " << r.text << " | " << r.id << "}";
}

// Walks depth first and appends to rows: a popup's own row comes before those of its items, and
// the items get its text added to their path. At the top the path is empty, so "&File" is passed
// down without a leading " > ".
void Collect(const QList<QAction*>& actions, const std::string& path, std::vector<Row>& rows) {
  for (QAction* a : actions) {
    if (a->isSeparator()) {
      rows.push_back({path, "-", 0});
      continue;
    }
    // The text keeps its "&" and any shortcut after a tab, so the tables must spell both out. An
    // action without data yields 0 from toInt(), which is how a popup with no command gets its id.
    rows.push_back({path, a->text().toStdString(), a->data().toInt()});
    // Having a submenu and having a command do not exclude each other: "Open &Recent" has id 32852
    // and still opens a popup.
    if (a->menu()) {
      Collect(a->menu()->actions(), (path.empty() ? "" : path + " > ") + a->text().toStdString(), rows);
    }
  }
}

TEST(Menus, TheMenuBarHoldsEveryItemInOrder) {
  MemorySettingsStore settings;
  CMainFrame frame(settings);
  std::vector<Row> rows;
  Collect(frame.menuBar()->actions(), "", rows);

  // The ids are plain numbers, so a changed constant shows up here. Encodings run without a gap
  // from 32952 to 32976 in menu order: "Windows-1252 (Western)" is 11 places after UTF-8 and so
  // has 32963. An entry inserted among them shifts all ids after it. "&Automatic" names no
  // encoding because no book is open.
  const std::vector<Row> expected = {
      {"", "&File", 0},
      {"&File", "&Open", 57601},
      {"&File", "Open &Recent", 32852},
      {"&File > Open &Recent", "Clear", 32850},
      {"&File", "&Save", 57603},
      {"&File", "Save as...", 32773},
      {"&File", "-", 0},
      {"&File", "E&xit", 57665},
      {"", "&Edit", 0},
      {"&Edit", "&Redo", 57644},
      {"&Edit", "&Undo\tCtrl+Z", 57643},
      {"&Edit", "-", 0},
      {"&Edit", "Cu&t\tCtrl+X", 57635},
      {"&Edit", "&Copy\tCtrl+C", 57634},
      {"&Edit", "&Paste\tCtrl+V", 57637},
      {"&Edit", "-", 0},
      {"&Edit", "Find", 57636},
      {"&Edit", "Replace", 57641},
      {"&Edit", "-", 0},
      {"&Edit", "Add to book marks", 32802},
      {"", "&Tool", 0},
      {"&Tool", "Handle", 32791},
      {"&Tool", "Selection", 32792},
      {"&Tool", "-", 0},
      {"&Tool", "Auto scroll", 32798},
      {"&Tool", "Scroll &faster\t+", 33110},
      {"&Tool", "Scroll &slower\t-", 33111},
      {"&Tool", "&Pause scrolling\tP", 33112},
      {"&Tool", "-", 0},
      {"&Tool", "Convert...", 32778},
      {"", "&View", 0},
      {"&View", "&Toolbars and Docking Windows", 59392},
      {"&View", "&Status Bar", 59393},
      {"&View", "&Contents", 32902},
      {"&View", "&Application Look", 0},
      {"&View > &Application Look", "Windows &2000", 210},
      {"&View > &Application Look", "Office &XP", 211},
      {"&View > &Application Look", "&Windows XP", 212},
      {"&View > &Application Look", "Office 200&3", 213},
      {"&View > &Application Look", "Visual Studio.NET 200&5", 214},
      {"&View > &Application Look", "&Blue Style", 215},
      {"&View > &Application Look", "B&lack Style", 216},
      {"&View > &Application Look", "&Silver Style", 217},
      {"&View > &Application Look", "&Aqua Style", 218},
      {"&View > &Application Look", "S&ystem", 33130},
      {"&View", "-", 0},
      {"&View", "Previous page image", 32783},
      {"&View", "Next page image", 32782},
      {"&View", "&Go to...\tCtrl+G", 32851},
      {"&View", "Ne&xt chapter\tCtrl+PgDown", 32903},
      {"&View", "P&revious chapter\tCtrl+PgUp", 32904},
      {"&View", "C&hapter pattern...", 32905},
      {"&View", "&Encoding", 32950},
      {"&View > &Encoding", "&Automatic", 32951},
      {"&View > &Encoding", "-", 0},
      {"&View > &Encoding", "UTF-8", 32952},
      {"&View > &Encoding", "UTF-16 LE", 32953},
      {"&View > &Encoding", "UTF-16 BE", 32954},
      {"&View > &Encoding", "GB18030 (GBK, GB2312)", 32955},
      {"&View > &Encoding", "Big5", 32956},
      {"&View > &Encoding", "Big5-HKSCS", 32957},
      {"&View > &Encoding", "Shift_JIS", 32958},
      {"&View > &Encoding", "EUC-JP", 32959},
      {"&View > &Encoding", "EUC-KR", 32960},
      {"&View > &Encoding", "Windows-1250 (Central European)", 32961},
      {"&View > &Encoding", "Windows-1251 (Cyrillic)", 32962},
      {"&View > &Encoding", "Windows-1252 (Western)", 32963},
      {"&View > &Encoding", "Windows-1253 (Greek)", 32964},
      {"&View > &Encoding", "Windows-1254 (Turkish)", 32965},
      {"&View > &Encoding", "Windows-1255 (Hebrew)", 32966},
      {"&View > &Encoding", "Windows-1256 (Arabic)", 32967},
      {"&View > &Encoding", "Windows-1257 (Baltic)", 32968},
      {"&View > &Encoding", "Windows-1258 (Vietnamese)", 32969},
      {"&View > &Encoding", "KOI8-R", 32970},
      {"&View > &Encoding", "KOI8-U", 32971},
      {"&View > &Encoding", "ISO-8859-1 (Latin-1)", 32972},
      {"&View > &Encoding", "ISO-8859-2 (Latin-2)", 32973},
      {"&View > &Encoding", "ISO-8859-5 (Cyrillic)", 32974},
      {"&View > &Encoding", "ISO-8859-7 (Greek)", 32975},
      {"&View > &Encoding", "ISO-8859-15 (Latin-9)", 32976},
      {"&View", "T&ypographic Line Breaking", 33000},
      {"&View", "-", 0},
      {"&View", "Zoom &in\tCtrl++", 33102},
      {"&View", "Zoom &out\tCtrl+-", 33103},
      {"&View", "Act&ual size\tCtrl+0", 33104},
      {"&View", "&Fit width", 33105},
      {"&View", "F&ull screen\tF11", 33100},
      {"&View", "&Larger text\tCtrl+]", 33120},
      {"&View", "S&maller text\tCtrl+[", 33121},
      {"&View", "-", 0},
      {"&View", "Themes...", 32806},
      {"", "&Help", 0},
      {"&Help", "&About Folivra...", 57664},
  };
  EXPECT_EQ(rows, expected);
}

TEST(Menus, TheContextMenuHoldsEveryItemInOrder) {
  MemorySettingsStore settings;
  CMainFrame frame(settings);
  // Stops the test here, since the lines below dereference the menu.
  ASSERT_NE(frame.ReaderContextMenu(), nullptr);
  EXPECT_EQ(frame.ReaderContextMenu()->title(), "Edit");
  EXPECT_EQ(frame.View()->ContextMenu(), frame.ReaderContextMenu()) << "the view shows the frame's menu";

  // Theme items are numbered from 20000 in list order, so the two names get 20000 and 20001, after
  // the fixed "Themes..." entry.
  frame.SetThemeMenuItems({"theme1", "A4 paper"});
  std::vector<Row> rows;
  Collect(frame.ReaderContextMenu()->actions(), "", rows);
  const std::vector<Row> expected = {
      {"", "Cu&t\tCtrl+X", 57635},
      {"", "&Copy\tCtrl+C", 57634},
      {"", "&Paste\tCtrl+V", 57637},
      {"", "-", 0},
      {"", "Handle", 32791},
      {"", "Selection", 32792},
      {"", "-", 0},
      {"", "Page up", 32796},
      {"", "Page down", 32797},
      {"", "Auto scroll", 32798},
      {"", "-", 0},
      {"", "Add to book marks", 32802},
      {"", "Themes", 0},
      {"Themes", "Themes...", 32806},
      {"Themes", "theme1", 20000},
      {"Themes", "A4 paper", 20001},
      {"", "Convert...", 32778},
  };
  EXPECT_EQ(rows, expected);
  // The position counts separators as well. Index 12 is the same in the rows and in the menu only
  // because the one popup comes there, and its items are listed after it.
  EXPECT_EQ(frame.ReaderContextMenu()->actions().at(12)->menu(), frame.ThemesSubmenu()) << "at position 12";
}

// A second, shorter list must leave nothing of the first. 102 names take ids 20000 to 20101; then
// "only" takes 20000 again, so 20001 and 20101 are the first and last that have to vanish.
TEST(Menus, ThemeItemsAreReplacedWholeAfterThemesDots) {
  MemorySettingsStore settings;
  CMainFrame frame(settings);
  QStringList many;
  for (int i = 0; i < 102; ++i) many << QStringLiteral("t%1").arg(i);
  frame.SetThemeMenuItems(many);
  frame.SetThemeMenuItems({"only"});
  const QList<QAction*> items = frame.ThemesSubmenu()->actions();
  // The size is asserted because the next lines index both items.
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0]->data().toInt(), kCmdThemes);
  EXPECT_EQ(items[1]->text(), "only");
  EXPECT_EQ(frame.CommandAction(20001), nullptr) << "no action is left behind for a removed theme";
  EXPECT_EQ(frame.CommandAction(20101), nullptr);
}

// With a single QAction for a command, its enabled and checked state is the same wherever it is
// shown.
TEST(Menus, CommandsShareOneActionEverywhere) {
  MemorySettingsStore settings;
  CMainFrame frame(settings);
  for (const int id : {kCmdCopy, kCmdHandle, kCmdAutoScroll, kCmdConvert, kCmdThemes, kCmdOpen}) {
    QAction* action = frame.CommandAction(id);
    ASSERT_NE(action, nullptr) << id;
    EXPECT_EQ(action->data().toInt(), id);
  }
  // contains() compares pointers, so a second action with the same text and id would not pass.
  EXPECT_TRUE(frame.ToolBar()->actions().contains(frame.CommandAction(kCmdHandle)));
  EXPECT_TRUE(frame.ReaderContextMenu()->actions().contains(frame.CommandAction(kCmdHandle)));
}

TEST(Menus, PromptsGoToStatusBarAndTooltips) {
  MemorySettingsStore settings;
  CMainFrame frame(settings);
  // Hints are compared to the letter. Qt derives a tooltip from the action's text when none is
  // set, so a row such as 32782, with "Next page image" in the menu but "next image" here, also
  // shows that a tip of its own was given.
  const struct {
    int id;
    const char* status;
    const char* tip;
  } cases[] = {
      {57601, "Open Txt Files.", "Open"},
      {32778, "Convert current document to images.", "Convert"},
      {32782, "goto next page image", "next image"},
      {32783, "goto previous page image", "previous image"},
      {32791, "Handle tools", "Handle"},
      {32792, "Selection tools", "Selection"},
      {32796, "Scroll up one screen", "page up"},
      {32797, "Scroll down one one screen", "page down"},
      {32798, "Auto scroll down slowly", "Auto scroll"},
      {32802, "Add current document to book marks", "Add to book marks"},
  };
  for (const auto& c : cases) {
    QAction* action = frame.CommandAction(c.id);
    // A missing action ends the test, as it is dereferenced next, while a wrong text only records
    // a failure and the loop goes on. The id in the message tells which row it was.
    ASSERT_NE(action, nullptr) << c.id;
    EXPECT_EQ(action->statusTip(), c.status) << c.id;
    EXPECT_EQ(action->toolTip(), c.tip) << c.id;
  }
}

}  // namespace
}  // namespace folivra
