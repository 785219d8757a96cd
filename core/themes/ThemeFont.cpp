// SetThemeFont: how a theme finds its face.

#include <algorithm>

#include "fonts/FontCatalogue.h"
#include "fonts/FontFace.h"
#include "platform/CodePage.h"
#include "themes/Theme.h"

namespace folivra {
namespace {

// At most `limit` code units, never ending inside a surrogate pair.
std::u16string CutName(std::u16string_view name, size_t limit) {
  size_t n = std::min(name.size(), limit);
  if (n < name.size() && n > 0 && name[n - 1] >= 0xD800 && name[n - 1] <= 0xDBFF) --n;
  return std::u16string(name.substr(0, n));
}

}  // namespace

void SetThemeFont(FontCatalogue& catalogue, Theme& theme, std::optional<std::u16string_view> name, int32_t size,
                  uint32_t flags) {
  FontFace* face = nullptr;
  if (name) {
    // Catalogue names are at most 63 bytes: a longer name cannot be one of them.
    const std::string narrow = Utf16ToUtf8(*name);
    if (narrow.size() <= kFaceNameBytesMax) face = catalogue.FindFace(narrow);
    theme.m_faceName = CutName(*name, kThemeFaceNameMax);
  } else {
    face = catalogue.FaceForOrdering(OrderingForCodePage(SystemCodePage()));
    theme.m_faceName = face ? CutName(Utf8ToUtf16(face->FamilyName()), kThemeFaceNameMax) : std::u16string();
  }
  if (!face) face = catalogue.FaceForOrdering("");
  theme.m_face = face;
  theme.m_fontSize = size;
  theme.m_fontStyle = flags;
}

}  // namespace folivra
