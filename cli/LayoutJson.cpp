/*
 * Builds JSON text by hand from a finished layout or its theme. The metrics and the theme each
 * become one object, grown in a string that starts as "{" and takes its fields through two small
 * helpers that place the commas. The lines go out as separate objects through a block buffer,
 * since a book can have very many of them. Nothing here changes the layout or the theme.
 */
#include "LayoutJson.h"

#include <algorithm>

#include "Json.h"
#include "engine/PageLayout.h"
#include "fonts/FontFace.h"
#include "themes/Theme.h"

namespace folivra {

namespace {

// Expects `out` to begin with the object's "{": a length of 1 means no field yet, so the first
// gets no comma and later ones do. The name is copied without escaping and must need none.
void Field(std::string& out, const char* name, int64_t value) {
  if (out.size() > 1) out += ',';
  out += '"';
  out += name;
  out += "\":";
  out += std::to_string(value);
}

// Same comma rule as Field, but `json` goes in unchanged, so it must already be a complete JSON
// value: quoted text, an object or null.
void FieldRaw(std::string& out, const char* name, const std::string& json) {
  if (out.size() > 1) out += ',';
  out += '"';
  out += name;
  out += "\":";
  out += json;
}

std::string ColorJson(const ThemeColor& c) {
  return "{\"blue\":" + std::to_string(c.blue) + ",\"green\":" + std::to_string(c.green) +
         ",\"red\":" + std::to_string(c.red) + ",\"alpha\":" + std::to_string(c.alpha) + "}";
}

}  // namespace

std::string LayoutMetricsJson(const PageLayout& layout) {
  const Theme& theme = layout.AppliedTheme();
  const TextMetrics& metrics = layout.Metrics();
  std::string out = "{";
  Field(out, "pages", static_cast<int64_t>(layout.Pages().size()));
  Field(out, "pageWidth", theme.m_pageWidth);
  Field(out, "pageHeight", theme.m_pageHeight);
  Field(out, "emWidth", metrics.EmWidth());
  Field(out, "lineHeight", metrics.LineHeight());
  Field(out, "ascent", metrics.Ascent());
  Field(out, "extraLeading", metrics.ExtraLeading());
  // Without a face the key stays and its value is 0.
  Field(out, "unitsPerEm", theme.m_face ? theme.m_face->UnitsPerEm() : 0);
  FieldRaw(out, "face", JsonString(std::u16string_view(theme.m_faceName)));
  out += '}';
  return out;
}

bool WriteLayoutLinesJson(std::FILE* out, const PageLayout& layout, int32_t firstPage, int32_t endPage) {
  // Lines gather in one buffer, written whenever it holds a good block.
  constexpr size_t kBlock = 64 * 1024;
  const auto& pages = layout.Pages();
  const auto& lines = layout.Lines();
  // Cutting the end here and raising a negative start to 0 below keeps the page index in range. An
  // empty range writes nothing and still returns true.
  endPage = std::min(endPage, static_cast<int32_t>(pages.size()));
  std::string buffer;
  buffer.reserve(2 * kBlock);
  // An empty buffer counts as success without a write. The buffer is cleared even after a short
  // write, so a caller must stop on false: those bytes cannot be sent again.
  auto flush = [&] {
    const bool ok = buffer.empty() || std::fwrite(buffer.data(), 1, buffer.size(), out) == buffer.size();
    buffer.clear();
    return ok;
  };
  for (int32_t p = std::max(firstPage, 0); p < endPage; ++p) {
    const Page& page = pages[static_cast<size_t>(p)];
    for (int32_t i = 0; i < page.lineCount; ++i) {
      const int32_t index = page.firstLine + i;
      const Line& line = lines[static_cast<size_t>(index)];
      buffer += "{\"page\":";
      buffer += std::to_string(p + 1);
      buffer += ",\"flags\":";
      buffer += std::to_string(line.flags);
      buffer += ",\"x\":";
      buffer += std::to_string(line.x);
      buffer += ",\"y\":";
      buffer += std::to_string(line.y);
      buffer += ",\"text\":";
      AppendJsonString(buffer, layout.LineText(index));
      buffer += "}\n";
      // Tested only after a complete object, so each block ends at a line end and the buffer holds
      // less than 64 KiB plus one object.
      if (buffer.size() >= kBlock && !flush()) return false;
    }
  }
  // Sends what is left below a full block; without it the last lines would be lost.
  return flush();
}

std::string ThemeJson(const Theme& t) {
  std::string out = "{";
  FieldRaw(out, "m_texturePath", JsonString(t.m_texturePath));
  FieldRaw(out, "m_name", JsonString(t.m_name));
  Field(out, "m_tabWidth", t.m_tabWidth);
  Field(out, "m_paragraphBlanks", static_cast<int32_t>(t.m_paragraphBlanks));
  Field(out, "m_pageWidth", t.m_pageWidth);
  Field(out, "m_pageHeight", t.m_pageHeight);
  Field(out, "m_pageNumberPos", static_cast<int32_t>(t.m_pageNumberPos));
  if (t.m_face) {
    // The path and family name go through the UTF-8 overload, while the theme's own strings are
    // passed as they are.
    FieldRaw(out, "m_face",
             "{\"file\":" + JsonString(std::string_view(t.m_face->Path())) +
                 ",\"index\":" + std::to_string(t.m_face->FaceIndex()) +
                 ",\"family\":" + JsonString(std::string_view(t.m_face->FamilyName())) + "}");
  } else {
    FieldRaw(out, "m_face", "null");
  }
  FieldRaw(out, "m_faceName", JsonString(t.m_faceName));
  Field(out, "m_fontStyle", t.m_fontStyle);
  Field(out, "m_fontSize", t.m_fontSize);
  Field(out, "m_horzScale", t.m_horzScale);
  FieldRaw(out, "m_textColor", ColorJson(t.m_textColor));
  Field(out, "m_lineSpacing", t.m_lineSpacing);
  Field(out, "m_marginLeft", t.m_marginLeft);
  Field(out, "m_marginTop", t.m_marginTop);
  Field(out, "m_marginRight", t.m_marginRight);
  Field(out, "m_marginBottom", t.m_marginBottom);
  Field(out, "m_pageGap", t.m_pageGap);
  FieldRaw(out, "m_backColor", ColorJson(t.m_backColor));
  FieldRaw(out, "m_lineColor", ColorJson(t.m_lineColor));
  Field(out, "m_lineWidth", t.m_lineWidth);
  FieldRaw(out, "m_markPath", JsonString(t.m_markPath));
  Field(out, "m_markX", t.m_markX);
  Field(out, "m_markY", t.m_markY);
  out += '}';
  return out;
}

}  // namespace folivra
