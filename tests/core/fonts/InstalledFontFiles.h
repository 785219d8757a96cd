#pragma once
// The installed fonts the font tests rely on (scripts/setup.sh installs them).

#include <gtest/gtest.h>

#include <string>

#include "fonts/InstalledFonts.h"

namespace folivra::testing {

// The installed file whose name is `fileName`, or "" after a failure naming the missing package.
inline std::string InstalledFontPath(const std::string& fileName, const char* package) {
  for (const std::string& path : InstalledFontFiles()) {
    if (path.size() > fileName.size() && path.compare(path.size() - fileName.size(), fileName.size(), fileName) == 0 &&
        path[path.size() - fileName.size() - 1] == '/') {
      return path;
    }
  }
  ADD_FAILURE() << "The font file " << fileName << " is not installed (package " << package
                << "); run scripts/setup.sh.";
  return "";
}

inline std::string DejaVuSansPath() { return InstalledFontPath("DejaVuSans.ttf", "fonts-dejavu-core"); }
inline std::string ZenHeiPath() { return InstalledFontPath("wqy-zenhei.ttc", "fonts-wqy-zenhei"); }

}  // namespace folivra::testing
