/*
 * Lays the command line's overrides over a theme, changing only what an override is set for; the
 * font name is checked first, so a refusal comes back before anything in the theme has changed.
 */
#include "ThemeOverrides.h"

#include "fonts/FontCatalogue.h"
#include "platform/CodePage.h"

namespace folivra {

std::string ApplyOverrides(const ThemeOverrides& overrides, int32_t dpi, Theme& theme, FontCatalogue& catalogue) {
  const int32_t size = overrides.fontSize.value_or(theme.m_fontSize);
  if (overrides.font) {
    // An unknown name would quietly give the default face: refused instead.
    if (!catalogue.HasName(*overrides.font)) {
      return "no font is named '" + *overrides.font + "'; --list-fonts shows the names";
    }
    SetThemeFont(catalogue, theme, Utf8ToUtf16(*overrides.font), size, theme.m_fontStyle);
  }
  // Needed without a new font too, as a size may be overridden alone; with neither, this writes
  // back the value already there.
  theme.m_fontSize = size;
  if (overrides.pageSize) {
    const auto [width, height] = PageSizePixels(*overrides.pageSize, dpi);
    theme.m_pageWidth = width;
    theme.m_pageHeight = height;
  }
  if (overrides.margins) {
    theme.m_marginLeft = (*overrides.margins)[0];
    theme.m_marginTop = (*overrides.margins)[1];
    theme.m_marginRight = (*overrides.margins)[2];
    theme.m_marginBottom = (*overrides.margins)[3];
  }
  if (overrides.lineSpacing) theme.m_lineSpacing = *overrides.lineSpacing;
  if (overrides.noTexture) theme.m_texturePath.clear();
  return "";
}

}  // namespace folivra
