#pragma once
// A small catalogue of known installed faces for tests that lay out or measure text: DejaVu Sans (the general
// default), DejaVu Sans Mono and WenQuanYi Zen Hei (the GB1 default). Built once per test program; its faces
// live until exit. Missing fonts fail the test with the package to install.

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fonts/FontCatalogue.h"
#include "fonts/InstalledFonts.h"

namespace folivra::testing {

inline std::string TestFontPath(const std::string& fileName, const char* package) {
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

// fontconfig keeps its configuration for the life of the process; releasing it after the last test lets the
// leak checker of sanitizer builds see only our own allocations.
class FontconfigRelease : public ::testing::Environment {
 public:
  void TearDown() override { FcFini(); }
};

inline FontCatalogue& TestFonts() {
  static const std::unique_ptr<FontCatalogue> catalogue = [] {
    ::testing::AddGlobalTestEnvironment(new FontconfigRelease);  // gtest owns environments
    auto c = std::make_unique<FontCatalogue>();
    c->AddFiles(
        {TestFontPath("DejaVuSans.ttf", "fonts-dejavu-core"), TestFontPath("DejaVuSansMono.ttf", "fonts-dejavu-core"),
         TestFontPath("wqy-zenhei.ttc", "fonts-wqy-zenhei")},
        1252);
    c->SetDefaultFaces(FontOrdering::General, c->FindFace("DejaVu Sans"), nullptr);
    c->SetDefaultFaces(FontOrdering::GB1, c->FindFace("WenQuanYi Zen Hei"), nullptr);
    return c;
  }();
  return *catalogue;
}

}  // namespace folivra::testing
