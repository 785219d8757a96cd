// A theme from the settings or --theme-file and a decoded book through layout and rendering: whatever the
// pair, the layout ends, every line lies on its page and the first and last pages draw.
// Input: two bytes of blob length (little-endian), the theme blob, then the file's bytes.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/PageSnapshot.h"
#include "engine/TextDocument.h"
#include "fonts/FontCatalogue.h"
#include "graphics/RvBmp.h"
#include "graphics/RvRaster.h"
#include "themes/Theme.h"
#include "themes/ThemeBlob.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<folivra::FontCatalogue> catalogue = folivra::BuildInstalledFontCatalogue();
  if (size < 2) return 0;
  const size_t blobSize = std::min<size_t>(data[0] | size_t{data[1]} << 8, size - 2);
  folivra::Theme theme;
  folivra::InitTheme(theme);
  if (!folivra::ReadThemeBlob(data + 2, blobSize, theme, *catalogue)) return 0;
  // Pages the converter refuses, and pages too large to draw within the harness's memory, are not drawn.
  if (theme.m_fontSize <= 0 || theme.m_pageWidth <= 0 || theme.m_pageHeight <= 0) return 0;
  const bool drawable = int64_t{theme.m_pageWidth} * theme.m_pageHeight <= 4'000'000;

  folivra::TextDocument document;
  document.text = folivra::DecodeTextFile(
      std::string_view(reinterpret_cast<const char*>(data + 2 + blobSize), size - 2 - blobSize));
  document.textId = 1;
  const folivra::PageSnapshot snapshot = folivra::MakeSnapshot(document, theme);

  const auto& pages = snapshot.layout->Pages();
  const auto& lines = snapshot.layout->Lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto& line = lines[i];
    if (line.page < 0 || static_cast<size_t>(line.page) >= pages.size()) __builtin_trap();
    const auto& page = pages[static_cast<size_t>(line.page)];
    if (static_cast<int32_t>(i) < page.firstLine || static_cast<int32_t>(i) >= page.firstLine + page.lineCount)
      __builtin_trap();
  }
  if (!drawable || pages.empty()) return 0;
  folivra::CRvBmp32 bitmap(theme.m_pageWidth, theme.m_pageHeight);
  if (bitmap.IsEmpty()) return 0;
  folivra::RvRaster raster;
  for (const size_t index : {size_t{0}, pages.size() - 1}) {
    snapshot.renderer->ClearPage(bitmap);
    snapshot.renderer->RenderPage(*snapshot.layout, static_cast<int32_t>(index), raster, bitmap);
  }
  return 0;
}
