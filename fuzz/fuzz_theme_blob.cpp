// Theme blobs come from the settings file and from --theme-file.
#include <cstdint>
#include <memory>

#include "fonts/FontCatalogue.h"
#include "themes/Theme.h"
#include "themes/ThemeBlob.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One catalogue of the installed fonts for the whole run: blobs name faces.
  static std::unique_ptr<folivra::FontCatalogue> catalogue = folivra::BuildInstalledFontCatalogue();
  folivra::Theme theme;
  folivra::InitTheme(theme);
  if (folivra::ReadThemeBlob(data, size, theme, *catalogue)) {
    // What was read must write back without trouble.
    volatile size_t n = folivra::WriteThemeBlob(theme).size();
    (void)n;
  }
  return 0;
}
