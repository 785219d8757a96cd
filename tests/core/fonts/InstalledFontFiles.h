#pragma once
// The installed font files the font tests open directly (scripts/setup.sh installs them).

#include <string>

#include "../../support/TestFonts.h"

namespace folivra::testing {

inline std::string DejaVuSansPath() { return TestFontPath("DejaVuSans.ttf", "fonts-dejavu-core"); }
inline std::string ZenHeiPath() { return TestFontPath("wqy-zenhei.ttc", "fonts-wqy-zenhei"); }
inline std::string NotoColorEmojiPath() { return TestFontPath("NotoColorEmoji.ttf", "fonts-noto-color-emoji"); }

}  // namespace folivra::testing
