// A theme from the settings or --theme-file and a decoded book through layout and rendering: whatever the
// pair, the layout ends, every line lies on its page and the first and last pages draw.
// Input: two bytes of blob length (little-endian; the top bit asks for typographic breaking, which joins the
// lines of hard-wrapped text), the theme blob, then the file's bytes.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/HardWrap.h"
#include "engine/PageSnapshot.h"
#include "engine/TextDocument.h"
#include "fonts/FontCatalogue.h"
#include "graphics/RvBmp.h"
#include "graphics/RvRaster.h"
#include "text/CodeUnits.h"
#include "themes/Theme.h"
#include "themes/ThemeBlob.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<folivra::FontCatalogue> catalogue = folivra::BuildInstalledFontCatalogue();
  if (size < 2) return 0;
  const bool typographic = (data[1] & 0x80) != 0;
  const size_t blobSize = std::min<size_t>(data[0] | size_t{data[1] & 0x7Fu} << 8, size - 2);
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
  const folivra::PageSnapshot snapshot = folivra::MakeSnapshot(document, theme, typographic);

  // The lines hold every character of the text but its line breaks, joined or not; joined breaks stand inside
  // the text in order.
  const auto breaks = std::count_if(document.text->begin(), document.text->end(),
                                    [](char16_t c) { return c == u'\r' || c == u'\n'; });
  if (snapshot.layout->Text().size() != document.text->size() - static_cast<size_t>(breaks)) __builtin_trap();
  uint32_t lastJoin = 0;
  for (const uint32_t join : snapshot.layout->JoinedBreaks()) {
    const uint32_t at = folivra::JoinedOffset(join);
    if (at <= lastJoin || at >= snapshot.layout->Text().size()) __builtin_trap();
    lastJoin = at;
  }

  const auto& pages = snapshot.layout->Pages();
  const auto& lines = snapshot.layout->Lines();
  const std::u16string_view text = snapshot.layout->Text();
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto& line = lines[i];
    if (line.page < 0 || static_cast<size_t>(line.page) >= pages.size()) __builtin_trap();
    // A line inside a paragraph never starts inside a surrogate pair.
    const size_t start = line.textStart;
    if (start > 0 && start < text.size() && folivra::IsLowSurrogate(text[start]) &&
        folivra::IsHighSurrogate(text[start - 1]) && !snapshot.layout->LineEndsParagraph(static_cast<int32_t>(i) - 1) &&
        !snapshot.layout->BreakJoinedAt(start)) {
      __builtin_trap();
    }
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
