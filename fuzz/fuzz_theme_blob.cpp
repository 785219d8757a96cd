// Theme blobs come from the settings file and from --theme-file.
#include <cstdint>
#include <memory>
#include <vector>

#include "fonts/FontCatalogue.h"
#include "themes/Theme.h"
#include "themes/ThemeBlob.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One catalogue of the installed fonts for the whole run: blobs name faces.
  static std::unique_ptr<folivra::FontCatalogue> catalogue = folivra::BuildInstalledFontCatalogue();
  folivra::Theme theme;
  folivra::InitTheme(theme);
  if (!folivra::ReadThemeBlob(data, size, theme, *catalogue)) return 0;
  // What was read writes back, reads again and writes the same bytes: saving a theme never changes it.
  const std::vector<uint8_t> once = folivra::WriteThemeBlob(theme);
  folivra::Theme again;
  folivra::InitTheme(again);
  if (!folivra::ReadThemeBlob(once.data(), once.size(), again, *catalogue)) __builtin_trap();
  if (folivra::WriteThemeBlob(again) != once) __builtin_trap();
  return 0;
}
