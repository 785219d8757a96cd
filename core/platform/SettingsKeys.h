#pragma once
// Every section and value name the reader and the converter keep in the user's settings. These are on users'
// disks: never rename one. An empty name is the section's unnamed value.

#include <string_view>

namespace folivra::keys {

// The theme list: the count as the unnamed integer, one theme blob per theme under "0000", "0001", ...
// (ThemeValueName), and the selected index.
inline constexpr std::string_view kThemesSection = "Themes";
inline constexpr std::string_view kThemesCount = "";
inline constexpr std::string_view kThemesSelect = "select";

// The bookmark tree's stored form, and the last folder a book was opened from (ending in '/').
inline constexpr std::string_view kStoreSection = "store";
inline constexpr std::string_view kStoreValue = "data";
inline constexpr std::string_view kStorePath = "path";

// The window: the look (a command id 210-218), placement and bars (written when it closes), the toolbar's
// buttons (ids with commas, 0 for a separator).
inline constexpr std::string_view kWorkspaceSection = "Workspace";
inline constexpr std::string_view kApplicationLook = "ApplicationLook";
inline constexpr std::string_view kWindowGeometry = "WindowGeometry";
inline constexpr std::string_view kWindowState = "WindowState";
inline constexpr std::string_view kToolbarButtons = "ToolbarButtons";
// The view's zoom: a percentage of the page's size, and 1 when the page's width is fitted to the window instead.
inline constexpr std::string_view kViewZoom = "ViewZoom";
inline constexpr std::string_view kViewFitWidth = "ViewFitWidth";
// The automatic scroll's speed, in page pixels a second.
inline constexpr std::string_view kAutoScrollSpeed = "AutoScrollSpeed";

// The reader's own memory of what was read: the place in every book (positions/ReadingPositions.h, binary),
// the encoding chosen for a book (binary, beside the places), and the books opened last (one path a line,
// newest first).
inline constexpr std::string_view kReadingSection = "Reading";
inline constexpr std::string_view kReadingPositions = "Positions";
inline constexpr std::string_view kReadingEncodings = "Encodings";
inline constexpr std::string_view kRecentFiles = "RecentFiles";

// Chapter headings: the user's pattern (a regular expression) for every book, and one per book under
// "Book" and 16 hex digits of the hash of its path.
inline constexpr std::string_view kChaptersSection = "Chapters";
inline constexpr std::string_view kChapterPattern = "Pattern";
// The reader's own options that change how pages are laid out, apart from the theme: typographic line breaking
// (1 on, 0 or missing off).
inline constexpr std::string_view kReaderSection = "Reader";
inline constexpr std::string_view kTypographicBreaking = "TypographicBreaking";

}  // namespace folivra::keys
