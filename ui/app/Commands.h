#pragma once
// The layout of the reader's chrome: the frame's menu bar, the reader's context menu, the accelerators and the
// toolbar. The prompts and checkable flags of the commands come from the features that register them.

#include <Qt>
#include <QtGlobal>

#include <span>

namespace folivra {

// A menu as a flat list in order. An entry with text and id 0 opens a popup holding the entries that follow
// it one level deeper; text null is a separator. Texts use '&' for the mnemonic and '\t' before the shortcut.
struct MenuEntry {
  int depth;
  const char* text;
  int id;
};

// The frame's menu bar: depth 0 are the popups of the bar.
std::span<const MenuEntry> FrameMenuEntries();
// The reader's context menu: depth 0 are the items of its one popup.
std::span<const MenuEntry> ContextMenuEntries();
// The id of the "&Toolbars and Docking Windows" entry: a popup the frame fills with its bars and panes.
inline constexpr int kToolbarsMenuId = 59392;
// The id of the "Open &Recent" entry: a popup the frame fills with the books opened last.
inline constexpr int kRecentMenuId = 32852;
// The id of the "&Encoding" entry: a popup of "Automatic" and the encodings a book can be read in.
inline constexpr int kEncodingMenuId = 32950;
// The title of the context menu's one popup, and of its "Themes" submenu (first item "Themes...").
inline constexpr const char* kContextMenuTitle = QT_TRANSLATE_NOOP("Command", "Edit");
inline constexpr const char* kThemesSubmenuTitle = QT_TRANSLATE_NOOP("Command", "Themes");

struct Accelerator {
  Qt::KeyboardModifiers modifiers;
  Qt::Key key;
  int id;
};
std::span<const Accelerator> AcceleratorEntries();

// The toolbar's buttons in order; 0 is a separator.
std::span<const int> ToolbarCommands();

}  // namespace folivra
