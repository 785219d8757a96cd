#pragma once
// Reading back the theme JSON that --show-theme prints (ThemeJson in LayoutJson.h), so that a theme can be kept
// in a file, changed by hand or by a script, and given to --theme-file. Fields are named as the record's members;
// a field left out keeps a new theme's value, an unknown field or a value of the wrong kind is refused.

#include <string>
#include <string_view>

#include "themes/Theme.h"

namespace folivra {

// True when the first character that is not white space is '{': the blob form never starts so.
bool LooksLikeJson(std::string_view text);

// Reads a theme from its JSON into `theme` (which the caller has given a new theme's values). The face is found
// as a stored theme's is, by its name, and then by the file and face index of "m_face" when the catalogue has
// them, so that a theme read back draws with the very face it was printed with. Returns "" when the theme was
// read, else why not; `theme` may then be partly changed.
std::string ReadThemeJson(std::string_view text, Theme& theme, FontCatalogue& catalogue);

}  // namespace folivra
