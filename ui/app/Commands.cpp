/*
 * Supplies the fixed content of the window's menus, keys and toolbar as constant tables, with no
 * behaviour of its own. Two menu tables list rows in display order with a nesting level, a text
 * and a command id; one table maps key presses to ids, and one lists ids for toolbar buttons. The
 * command ids tie them together: the same id in several tables means the same command, whichever
 * way the user reaches it. The tables are private to this source, and four accessor functions hand
 * them out as read-only spans. Nothing here checks one table against another, so a command that is
 * added or dropped has to be followed through each of them by hand.
 */
#include "ui/app/Commands.h"

#include "ui/common/CommandIds.h"
#include "ui/contents/ContentsCommands.h"
#include "ui/find/FindCommands.h"

namespace folivra {

namespace {

// The level gives the tree: 0 is a title on the menu bar, and a deeper row belongs to the nearest
// row above it with a smaller level. So the ten level 2 looks hang under "Application Look", and
// the level 1 separator after them returns to View. Id 0 has two meanings: with a null text it is
// a separator, with a text it heads a submenu, so test the text first. QT_TRANSLATE_NOOP only
// marks a text for translation; the lookup at run time must use the same "Command" context. What
// follows a tab is display text only; the working keys are in kAccelerators.
constexpr MenuEntry kFrameMenu[] = {
    {0, QT_TRANSLATE_NOOP("Command", "&File"), 0},
    {1, QT_TRANSLATE_NOOP("Command", "&Open"), kCmdOpen},
    {1, QT_TRANSLATE_NOOP("Command", "Open &Recent"), kRecentMenuId},
    {1, QT_TRANSLATE_NOOP("Command", "&Save"), kCmdSave},
    {1, QT_TRANSLATE_NOOP("Command", "Save as..."), kCmdSaveAs},
    {1, nullptr, 0},
    {1, QT_TRANSLATE_NOOP("Command", "E&xit"), kCmdExit},
    {0, QT_TRANSLATE_NOOP("Command", "&Edit"), 0},
    {1, QT_TRANSLATE_NOOP("Command", "&Redo"), kCmdRedo},
    {1, QT_TRANSLATE_NOOP("Command", "&Undo\tCtrl+Z"), kCmdUndo},
    {1, nullptr, 0},
    {1, QT_TRANSLATE_NOOP("Command", "Cu&t\tCtrl+X"), kCmdCut},
    {1, QT_TRANSLATE_NOOP("Command", "&Copy\tCtrl+C"), kCmdCopy},
    {1, QT_TRANSLATE_NOOP("Command", "&Paste\tCtrl+V"), kCmdPaste},
    {1, nullptr, 0},
    {1, QT_TRANSLATE_NOOP("Command", "Find"), kCmdFind},
    {1, QT_TRANSLATE_NOOP("Command", "Replace"), kCmdReplace},
    {1, nullptr, 0},
    {1, QT_TRANSLATE_NOOP("Command", "Add to book marks"), kCmdAddBookmark},
    {0, QT_TRANSLATE_NOOP("Command", "&Tool"), 0},
    {1, QT_TRANSLATE_NOOP("Command", "Handle"), kCmdHandle},
    {1, QT_TRANSLATE_NOOP("Command", "Selection"), kCmdSelection},
    {1, nullptr, 0},
    {1, QT_TRANSLATE_NOOP("Command", "Auto scroll"), kCmdAutoScroll},
    {1, QT_TRANSLATE_NOOP("Command", "Scroll &faster\t+"), kCmdScrollFaster},
    {1, QT_TRANSLATE_NOOP("Command", "Scroll &slower\t-"), kCmdScrollSlower},
    {1, QT_TRANSLATE_NOOP("Command", "&Pause scrolling\tP"), kCmdScrollPause},
    {1, nullptr, 0},
    {1, QT_TRANSLATE_NOOP("Command", "Convert..."), kCmdConvert},
    {0, QT_TRANSLATE_NOOP("Command", "&View"), 0},
    {1, QT_TRANSLATE_NOOP("Command", "&Toolbars and Docking Windows"), kToolbarsMenuId},
    {1, QT_TRANSLATE_NOOP("Command", "&Status Bar"), kCmdStatusBar},
    {1, QT_TRANSLATE_NOOP("Command", "&Contents"), kCmdContents},
    {1, QT_TRANSLATE_NOOP("Command", "&Application Look"), 0},
    {2, QT_TRANSLATE_NOOP("Command", "Windows &2000"), kCmdLookWindows2000},
    {2, QT_TRANSLATE_NOOP("Command", "Office &XP"), kCmdLookOfficeXP},
    {2, QT_TRANSLATE_NOOP("Command", "&Windows XP"), kCmdLookWindowsXP},
    {2, QT_TRANSLATE_NOOP("Command", "Office 200&3"), kCmdLookOffice2003},
    {2, QT_TRANSLATE_NOOP("Command", "Visual Studio.NET 200&5"), kCmdLookVS2005},
    {2, QT_TRANSLATE_NOOP("Command", "&Blue Style"), kCmdLookBlue},
    {2, QT_TRANSLATE_NOOP("Command", "B&lack Style"), kCmdLookBlack},
    {2, QT_TRANSLATE_NOOP("Command", "&Silver Style"), kCmdLookSilver},
    {2, QT_TRANSLATE_NOOP("Command", "&Aqua Style"), kCmdLookAqua},
    {2, QT_TRANSLATE_NOOP("Command", "S&ystem"), kCmdLookSystem},
    {1, nullptr, 0},
    {1, QT_TRANSLATE_NOOP("Command", "Previous page image"), kCmdPreviousImage},
    {1, QT_TRANSLATE_NOOP("Command", "Next page image"), kCmdNextImage},
    {1, QT_TRANSLATE_NOOP("Command", "&Go to...\tCtrl+G"), kCmdGoTo},
    {1, QT_TRANSLATE_NOOP("Command", "Ne&xt chapter\tCtrl+PgDown"), kCmdNextChapter},
    {1, QT_TRANSLATE_NOOP("Command", "P&revious chapter\tCtrl+PgUp"), kCmdPreviousChapter},
    {1, QT_TRANSLATE_NOOP("Command", "C&hapter pattern..."), kCmdChapterPattern},
    {1, QT_TRANSLATE_NOOP("Command", "&Encoding"), kEncodingMenuId},
    {1, QT_TRANSLATE_NOOP("Command", "T&ypographic Line Breaking"), kCmdTypographic},
    {1, nullptr, 0},
    {1, QT_TRANSLATE_NOOP("Command", "Zoom &in\tCtrl++"), kCmdZoomIn},
    {1, QT_TRANSLATE_NOOP("Command", "Zoom &out\tCtrl+-"), kCmdZoomOut},
    {1, QT_TRANSLATE_NOOP("Command", "Act&ual size\tCtrl+0"), kCmdZoomActual},
    {1, QT_TRANSLATE_NOOP("Command", "&Fit width"), kCmdZoomFitWidth},
    {1, QT_TRANSLATE_NOOP("Command", "F&ull screen\tF11"), kCmdFullScreen},
    {1, QT_TRANSLATE_NOOP("Command", "&Larger text\tCtrl+]"), kCmdTextLarger},
    {1, QT_TRANSLATE_NOOP("Command", "S&maller text\tCtrl+["), kCmdTextSmaller},
    {1, nullptr, 0},
    {1, QT_TRANSLATE_NOOP("Command", "Themes..."), kCmdThemes},
    {0, QT_TRANSLATE_NOOP("Command", "&Help"), 0},
    {1, QT_TRANSLATE_NOOP("Command", "&About Folivra..."), kCmdAbout},
};

// Level 0 here is an item of the popup itself, not a menu bar title. The themes title has id 0 and
// a text, so it opens a submenu; "Themes..." at level 1 is its one fixed row, and "Convert..." at
// level 0 ends it. SetThemeMenuItems puts the theme names after that fixed row, so it has to stay
// there.
constexpr MenuEntry kContextMenu[] = {
    {0, QT_TRANSLATE_NOOP("Command", "Cu&t\tCtrl+X"), kCmdCut},
    {0, QT_TRANSLATE_NOOP("Command", "&Copy\tCtrl+C"), kCmdCopy},
    {0, QT_TRANSLATE_NOOP("Command", "&Paste\tCtrl+V"), kCmdPaste},
    {0, nullptr, 0},
    {0, QT_TRANSLATE_NOOP("Command", "Handle"), kCmdHandle},
    {0, QT_TRANSLATE_NOOP("Command", "Selection"), kCmdSelection},
    {0, nullptr, 0},
    {0, QT_TRANSLATE_NOOP("Command", "Page up"), kCmdPageUp},
    {0, QT_TRANSLATE_NOOP("Command", "Page down"), kCmdPageDown},
    {0, QT_TRANSLATE_NOOP("Command", "Auto scroll"), kCmdAutoScroll},
    {0, nullptr, 0},
    {0, QT_TRANSLATE_NOOP("Command", "Add to book marks"), kCmdAddBookmark},
    {0, kThemesSubmenuTitle, 0},
    {1, QT_TRANSLATE_NOOP("Command", "Themes..."), kCmdThemes},
    {0, QT_TRANSLATE_NOOP("Command", "Convert..."), kCmdConvert},
};

// A command may have several rows, one for each key: Ctrl+C and Ctrl+Insert both copy. The
// Key_Equal rows serve keyboards where plus is Shift with the equals key, so zooming in and
// scrolling faster work without Shift. Each modifier and key pair must occur once, as Qt treats a
// sequence shared by two active shortcuts as ambiguous and triggers neither normally. Find next,
// find previous and the two pane commands appear in neither menu, so these rows are their only
// entry in the tables.
constexpr Accelerator kAccelerators[] = {
    {Qt::ControlModifier, Qt::Key_C, kCmdCopy},
    {Qt::ControlModifier, Qt::Key_Insert, kCmdCopy},
    {Qt::ControlModifier, Qt::Key_X, kCmdCut},
    {Qt::ShiftModifier, Qt::Key_Delete, kCmdCut},
    {Qt::ControlModifier, Qt::Key_V, kCmdPaste},
    {Qt::ShiftModifier, Qt::Key_Insert, kCmdPaste},
    {Qt::ControlModifier, Qt::Key_Z, kCmdUndo},
    {Qt::AltModifier, Qt::Key_Backspace, kCmdUndo},
    {Qt::ControlModifier, Qt::Key_O, kCmdOpen},
    {Qt::ControlModifier, Qt::Key_S, kCmdSave},
    {Qt::NoModifier, Qt::Key_F6, kCmdNextPane},
    {Qt::ShiftModifier, Qt::Key_F6, kCmdPreviousPane},
    {Qt::NoModifier, Qt::Key_PageDown, kCmdPageDown},
    {Qt::NoModifier, Qt::Key_PageUp, kCmdPageUp},
    {Qt::ControlModifier, Qt::Key_G, kCmdGoTo},
    {Qt::ControlModifier, Qt::Key_F, kCmdFind},
    {Qt::NoModifier, Qt::Key_F3, kCmdFindNext},
    {Qt::ShiftModifier, Qt::Key_F3, kCmdFindPrevious},
    {Qt::ControlModifier, Qt::Key_PageDown, kCmdNextChapter},
    {Qt::ControlModifier, Qt::Key_PageUp, kCmdPreviousChapter},
    {Qt::ControlModifier, Qt::Key_Q, kCmdExit},
    {Qt::NoModifier, Qt::Key_F11, kCmdFullScreen},
    {Qt::ControlModifier, Qt::Key_Plus, kCmdZoomIn},  {Qt::ControlModifier, Qt::Key_Equal, kCmdZoomIn},
    {Qt::ControlModifier, Qt::Key_Minus, kCmdZoomOut}, {Qt::ControlModifier, Qt::Key_0, kCmdZoomActual},
    {Qt::NoModifier, Qt::Key_Plus, kCmdScrollFaster}, {Qt::NoModifier, Qt::Key_Equal, kCmdScrollFaster},
    {Qt::NoModifier, Qt::Key_Minus, kCmdScrollSlower}, {Qt::NoModifier, Qt::Key_P, kCmdScrollPause},
    {Qt::NoModifier, Qt::Key_Pause, kCmdScrollPause},
    {Qt::ControlModifier, Qt::Key_BracketRight, kCmdTextLarger},
    {Qt::ControlModifier, Qt::Key_BracketLeft, kCmdTextSmaller},
};

// A 0 separates groups, so no command can have the id 0. The five zeros here make six groups, from
// Open and Copy to About alone.
constexpr int kToolbar[] = {
    kCmdOpen,     kCmdCopy,       0, kCmdHandle,        kCmdSelection, 0, kCmdPageUp,
    kCmdPageDown, kCmdAutoScroll, 0, kCmdPreviousImage, kCmdNextImage, 0, kCmdAddBookmark,
    kCmdConvert,  kCmdThemes,     0, kCmdAbout,
};

}  // namespace

// The spans point at arrays with static storage, so they stay valid for the whole run and nothing
// is copied. Their length comes from the array type; a new row needs no count changed.
std::span<const MenuEntry> FrameMenuEntries() { return kFrameMenu; }
std::span<const MenuEntry> ContextMenuEntries() { return kContextMenu; }
std::span<const Accelerator> AcceleratorEntries() { return kAccelerators; }
std::span<const int> ToolbarCommands() { return kToolbar; }

}  // namespace folivra
