#include "ui/app/Commands.h"

#include "ui/common/CommandIds.h"

namespace folivra {

namespace {

constexpr MenuEntry kFrameMenu[] = {
    {0, "&File", 0},
    {1, "&Open", kCmdOpen},
    {1, "Open &Recent", kRecentMenuId},
    {1, "&Save", kCmdSave},
    {1, "Save as...", kCmdSaveAs},
    {1, nullptr, 0},
    {1, "E&xit", kCmdExit},
    {0, "&Edit", 0},
    {1, "&Redo", kCmdRedo},
    {1, "&Undo\tCtrl+Z", kCmdUndo},
    {1, nullptr, 0},
    {1, "Cu&t\tCtrl+X", kCmdCut},
    {1, "&Copy\tCtrl+C", kCmdCopy},
    {1, "&Paste\tCtrl+V", kCmdPaste},
    {1, nullptr, 0},
    {1, "Find", kCmdFind},
    {1, "Replace", kCmdReplace},
    {1, nullptr, 0},
    {1, "Add to book marks", kCmdAddBookmark},
    {0, "&Tool", 0},
    {1, "Handle", kCmdHandle},
    {1, "Selection", kCmdSelection},
    {1, nullptr, 0},
    {1, "Auto scroll", kCmdAutoScroll},
    {1, "Scroll &faster\t+", kCmdScrollFaster},
    {1, "Scroll &slower\t-", kCmdScrollSlower},
    {1, "&Pause scrolling\tP", kCmdScrollPause},
    {1, nullptr, 0},
    {1, "Convert...", kCmdConvert},
    {0, "&View", 0},
    {1, "&Toolbars and Docking Windows", kToolbarsMenuId},
    {1, "&Status Bar", kCmdStatusBar},
    {1, "&Application Look", 0},
    {2, "Windows &2000", kCmdLookWindows2000},
    {2, "Office &XP", kCmdLookOfficeXP},
    {2, "&Windows XP", kCmdLookWindowsXP},
    {2, "Office 200&3", kCmdLookOffice2003},
    {2, "Visual Studio.NET 200&5", kCmdLookVS2005},
    {2, "&Blue Style", kCmdLookBlue},
    {2, "B&lack Style", kCmdLookBlack},
    {2, "&Silver Style", kCmdLookSilver},
    {2, "&Aqua Style", kCmdLookAqua},
    {2, "S&ystem", kCmdLookSystem},
    {1, nullptr, 0},
    {1, "Previous page image", kCmdPreviousImage},
    {1, "Next page image", kCmdNextImage},
    {1, "&Go to...\tCtrl+G", kCmdGoTo},
    {1, nullptr, 0},
    {1, "Zoom &in\tCtrl++", kCmdZoomIn},
    {1, "Zoom &out\tCtrl+-", kCmdZoomOut},
    {1, "Act&ual size\tCtrl+0", kCmdZoomActual},
    {1, "&Fit width", kCmdZoomFitWidth},
    {1, "F&ull screen\tF11", kCmdFullScreen},
    {1, "&Larger text\tCtrl+]", kCmdTextLarger},
    {1, "S&maller text\tCtrl+[", kCmdTextSmaller},
    {1, nullptr, 0},
    {1, "Themes...", kCmdThemes},
    {0, "&Help", 0},
    {1, "&About Pagrix...", kCmdAbout},
};

constexpr MenuEntry kContextMenu[] = {
    {0, "Cu&t\tCtrl+X", kCmdCut},
    {0, "&Copy\tCtrl+C", kCmdCopy},
    {0, "&Paste\tCtrl+V", kCmdPaste},
    {0, nullptr, 0},
    {0, "Handle", kCmdHandle},
    {0, "Selection", kCmdSelection},
    {0, nullptr, 0},
    {0, "Page up", kCmdPageUp},
    {0, "Page down", kCmdPageDown},
    {0, "Auto scroll", kCmdAutoScroll},
    {0, nullptr, 0},
    {0, "Add to book marks", kCmdAddBookmark},
    {0, kThemesSubmenuTitle, 0},
    {1, "Themes...", kCmdThemes},
    {0, "Convert...", kCmdConvert},
};

constexpr Accelerator kAccelerators[] = {
    {Qt::ControlModifier, Qt::Key_C, kCmdCopy},       {Qt::ControlModifier, Qt::Key_Insert, kCmdCopy},
    {Qt::ControlModifier, Qt::Key_X, kCmdCut},        {Qt::ShiftModifier, Qt::Key_Delete, kCmdCut},
    {Qt::ControlModifier, Qt::Key_V, kCmdPaste},      {Qt::ShiftModifier, Qt::Key_Insert, kCmdPaste},
    {Qt::ControlModifier, Qt::Key_Z, kCmdUndo},       {Qt::AltModifier, Qt::Key_Backspace, kCmdUndo},
    {Qt::ControlModifier, Qt::Key_O, kCmdOpen},       {Qt::ControlModifier, Qt::Key_S, kCmdSave},
    {Qt::NoModifier, Qt::Key_F6, kCmdNextPane},       {Qt::ShiftModifier, Qt::Key_F6, kCmdPreviousPane},
    {Qt::NoModifier, Qt::Key_PageDown, kCmdPageDown}, {Qt::NoModifier, Qt::Key_PageUp, kCmdPageUp},
    {Qt::ControlModifier, Qt::Key_G, kCmdGoTo},
    {Qt::ControlModifier, Qt::Key_Q, kCmdExit},
    {Qt::NoModifier, Qt::Key_F11, kCmdFullScreen},    {Qt::NoModifier, Qt::Key_Escape, kCmdLeaveFullScreen},
    {Qt::ControlModifier, Qt::Key_Plus, kCmdZoomIn},  {Qt::ControlModifier, Qt::Key_Equal, kCmdZoomIn},
    {Qt::ControlModifier, Qt::Key_Minus, kCmdZoomOut}, {Qt::ControlModifier, Qt::Key_0, kCmdZoomActual},
    {Qt::NoModifier, Qt::Key_Plus, kCmdScrollFaster}, {Qt::NoModifier, Qt::Key_Equal, kCmdScrollFaster},
    {Qt::NoModifier, Qt::Key_Minus, kCmdScrollSlower}, {Qt::NoModifier, Qt::Key_P, kCmdScrollPause},
    {Qt::NoModifier, Qt::Key_Pause, kCmdScrollPause},
    {Qt::ControlModifier, Qt::Key_BracketRight, kCmdTextLarger},
    {Qt::ControlModifier, Qt::Key_BracketLeft, kCmdTextSmaller},
};

constexpr int kToolbar[] = {
    kCmdOpen,     kCmdCopy,       0, kCmdHandle,        kCmdSelection, 0, kCmdPageUp,
    kCmdPageDown, kCmdAutoScroll, 0, kCmdPreviousImage, kCmdNextImage, 0, kCmdAddBookmark,
    kCmdConvert,  kCmdThemes,     0, kCmdAbout,
};

}  // namespace

std::span<const MenuEntry> FrameMenuEntries() { return kFrameMenu; }
std::span<const MenuEntry> ContextMenuEntries() { return kContextMenu; }
std::span<const Accelerator> AcceleratorEntries() { return kAccelerators; }
std::span<const int> ToolbarCommands() { return kToolbar; }

}  // namespace folivra
