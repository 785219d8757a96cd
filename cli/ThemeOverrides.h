#pragma once
// The theme values the command line overrides (--font, --font-size, --page-size, --margins, --line-spacing,
// --no-texture), applied to a copy of the theme converted with.

#include <string>

#include "CliOptions.h"
#include "themes/Theme.h"

namespace folivra {

// Changes `theme` as `overrides` ask; page sizes in millimetres are reckoned at `dpi` (0: kDefaultDpi).
// Returns "" or why an override cannot be applied (a font the catalogue does not know).
std::string ApplyOverrides(const ThemeOverrides& overrides, int32_t dpi, Theme& theme, FontCatalogue& catalogue);

}  // namespace folivra
