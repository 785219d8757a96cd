#pragma once
// Command ids of the reader. Menus, toolbar buttons and accelerators carry these numbers, and the settings
// keep the look as one of them, so they never change.

namespace folivra {

enum CommandId : int {
  kCmdCustomize = 126,  // toolbar customisation

  // The nine looks; "Workspace" "ApplicationLook" holds one of these.
  kCmdLookWindows2000 = 210,
  kCmdLookOfficeXP = 211,
  kCmdLookWindowsXP = 212,
  kCmdLookOffice2003 = 213,
  kCmdLookVS2005 = 214,
  kCmdLookBlue = 215,
  kCmdLookBlack = 216,
  kCmdLookSilver = 217,
  kCmdLookAqua = 218,

  kCmdSaveAs = 32773,
  kCmdConvert = 32778,
  kCmdNextImage = 32782,
  kCmdPreviousImage = 32783,
  kCmdHandle = 32791,
  kCmdSelection = 32792,
  kCmdPageUp = 32796,
  kCmdPageDown = 32797,
  kCmdAutoScroll = 32798,
  kCmdAddBookmark = 32802,
  kCmdThemes = 32806,
  kCmdRecentClear = 32850,  // "Clear" of the recent books
  kCmdGoTo = 32851,         // "Go to...": a page or a percentage
  // The "Encoding" submenu: "Automatic", then one command per offered encoding (kCmdEncodingFirst + index in
  // TextEncodings()).
  kCmdEncodingAuto = 32951,
  kCmdEncodingFirst = 32952,
  kCmdEncodingLast = 32999,
  kCmdTypographic = 33000,  // typographic line breaking, on or off

  // The reading window: full screen, the view's zoom, the automatic scroll's speed, the text's size.
  kCmdFullScreen = 33100,
  kCmdLeaveFullScreen = 33101,  // Esc, only while full screen
  kCmdZoomIn = 33102,
  kCmdZoomOut = 33103,
  kCmdZoomActual = 33104,
  kCmdZoomFitWidth = 33105,
  kCmdScrollFaster = 33110,
  kCmdScrollSlower = 33111,
  kCmdScrollPause = 33112,
  kCmdTextLarger = 33120,
  kCmdTextSmaller = 33121,
  // The look of the desktop: Qt's own style and the desktop's palette (kept as "ApplicationLook" too).
  kCmdLookSystem = 33130,

  // One command per theme of the list: kCmdThemeFirst + index.
  kCmdThemeFirst = 20000,
  kCmdThemeLast = 20099,

  kCmdOpen = 57601,
  // The books of "Open Recent", newest first: kCmdRecentFirst + index.
  kCmdRecentFirst = 57616,
  kCmdRecentLast = 57625,
  kCmdSave = 57603,
  kCmdCopy = 57634,
  kCmdCut = 57635,
  kCmdFind = 57636,
  kCmdPaste = 57637,
  kCmdReplace = 57641,
  kCmdUndo = 57643,
  kCmdRedo = 57644,
  kCmdAbout = 57664,
  kCmdExit = 57665,
  kCmdNextPane = 57680,
  kCmdPreviousPane = 57681,
  kCmdToolbarsAndDocking = 59392,
  kCmdStatusBar = 59393,
};

// How many themes of the list have a command.
inline constexpr int kThemeCommandCount = kCmdThemeLast - kCmdThemeFirst + 1;

inline constexpr int kLookFirst = kCmdLookWindows2000;
inline constexpr int kLookLast = kCmdLookAqua;
inline constexpr int kDefaultLook = kCmdLookBlue;

// The reader's tools (the view's m_tool).
inline constexpr int kToolHand = 1;
inline constexpr int kToolSelection = 2;

inline constexpr int kRecentCommandCount = kCmdRecentLast - kCmdRecentFirst + 1;

inline constexpr bool IsThemeCommand(int id) { return id >= kCmdThemeFirst && id <= kCmdThemeLast; }
inline constexpr bool IsLookCommand(int id) { return (id >= kLookFirst && id <= kLookLast) || id == kCmdLookSystem; }

}  // namespace folivra
