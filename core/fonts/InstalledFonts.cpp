#include "fonts/InstalledFonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>

#include "fonts/FontCatalogue.h"
#include "platform/CodePage.h"

namespace folivra {

namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct ObjectSetDeleter {
  void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

std::optional<InstalledFace> FaceOfPattern(FcPattern* pattern, const std::string& lang) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
  int index = 0;
  FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
  if (!lang.empty()) {
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(pattern, FC_LANG, 0, &langs) != FcResultMatch ||
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(lang.c_str())) != FcLangEqual) {
      return std::nullopt;
    }
  }
  // The upper bits name an instance of a variable font; the face is the lower ones.
  return InstalledFace{reinterpret_cast<const char*>(file), index & 0xFFFF};
}

}  // namespace

std::vector<std::string> InstalledFontFiles() {
  std::vector<std::string> files;
  PatternPtr pattern(FcPatternCreate());
  std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FILE, nullptr));
  if (!pattern || !objects) return files;
  FontSetPtr set(FcFontList(nullptr, pattern.get(), objects.get()));
  if (!set) return files;
  for (int i = 0; i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file) {
      files.emplace_back(reinterpret_cast<const char*>(file));
    }
  }
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return files;
}

std::vector<InstalledFace> RankedInstalledFaces(const std::string& family, bool bold, bool italic,
                                                const std::string& lang, bool all) {
  std::vector<InstalledFace> faces;
  PatternPtr pattern(FcPatternCreate());
  if (!pattern) return faces;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  if (!lang.empty()) FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(lang.c_str()));
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());

  FcResult result = FcResultNoMatch;
  if (!all) {
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    if (match) {
      if (auto face = FaceOfPattern(match.get(), lang)) faces.push_back(std::move(*face));
    }
    return faces;
  }
  FontSetPtr set(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
  if (!set) return faces;
  for (int i = 0; i < set->nfont; ++i) {
    if (auto face = FaceOfPattern(set->fonts[i], lang)) faces.push_back(std::move(*face));
  }
  return faces;
}

namespace {

// The best installed face for a request that the catalogue holds: fontconfig's match, or when that one is
// not catalogued (not a TrueType file, say), the next in its ranking.
FontFace* BestCataloguedFace(FontCatalogue& catalogue, const std::string& family, bool bold, bool italic,
                             const std::string& lang) {
  for (bool all : {false, true}) {
    for (const InstalledFace& face : RankedInstalledFaces(family, bold, italic, lang, all)) {
      if (catalogue.HasFile(face.path, face.faceIndex)) return catalogue.FaceForFile(face.path, face.faceIndex);
    }
  }
  return nullptr;
}

std::optional<InstalledFace> BestCataloguedFile(const FontCatalogue& catalogue, const std::string& family, bool bold,
                                                bool italic) {
  for (bool all : {false, true}) {
    for (InstalledFace& face : RankedInstalledFaces(family, bold, italic, "", all)) {
      if (catalogue.HasFile(face.path, face.faceIndex)) return std::move(face);
    }
  }
  return std::nullopt;
}

// Default faces: "Times New Roman" by name when a file carries it, else fontconfig's serif; each East Asian
// ordering takes the serif and monospace faces fontconfig picks for its language, when one covers it.
void FindDefaultFaces(FontCatalogue& catalogue, FontOrdering ordering) {
  if (ordering == FontOrdering::General) {
    FontFace* general = catalogue.FindFace("Times New Roman");
    if (!general) general = BestCataloguedFace(catalogue, "serif", false, false, "");
    catalogue.SetDefaultFaces(ordering, general, BestCataloguedFace(catalogue, "monospace", false, false, ""));
    return;
  }
  const char* lang = ordering == FontOrdering::GB1      ? "zh-cn"
                     : ordering == FontOrdering::CNS1   ? "zh-tw"
                     : ordering == FontOrdering::Japan1 ? "ja"
                                                        : "ko";
  catalogue.SetDefaultFaces(ordering, BestCataloguedFace(catalogue, "serif", false, false, lang),
                            BestCataloguedFace(catalogue, "monospace", false, false, lang));
}

}  // namespace

FontFace* FindInstalledFaceForChar(FontCatalogue& catalogue, char32_t c) {
  PatternPtr pattern(FcPatternCreate());
  FcCharSet* wanted = FcCharSetCreate();
  if (!pattern || !wanted) {
    if (wanted) FcCharSetDestroy(wanted);
    return nullptr;
  }
  FcCharSetAddChar(wanted, c);
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted);
  FcCharSetDestroy(wanted);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  FontSetPtr set(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
  if (!set) return nullptr;
  for (int i = 0; i < set->nfont; ++i) {
    FcCharSet* has = nullptr;
    if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, c)) {
      continue;
    }
    const std::optional<InstalledFace> face = FaceOfPattern(set->fonts[i], "");
    if (face && catalogue.HasFile(face->path, face->faceIndex))
      return catalogue.FaceForFile(face->path, face->faceIndex);
  }
  return nullptr;
}

// The colour face fontconfig gives for "emoji", as text renderers ask for it.
FontFace* FindInstalledColourEmojiFace(FontCatalogue& catalogue) {
  PatternPtr pattern(FcPatternCreate());
  if (!pattern) return nullptr;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("emoji"));
  FcPatternAddBool(pattern.get(), FC_COLOR, FcTrue);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  FontSetPtr set(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
  if (!set) return nullptr;
  for (int i = 0; i < set->nfont; ++i) {
    FcBool colour = FcFalse;
    if (FcPatternGetBool(set->fonts[i], FC_COLOR, 0, &colour) != FcResultMatch || !colour) continue;
    const std::optional<InstalledFace> face = FaceOfPattern(set->fonts[i], "");
    if (face && catalogue.HasFile(face->path, face->faceIndex))
      return catalogue.FaceForFile(face->path, face->faceIndex);
  }
  return nullptr;
}

void FillInstalledFontCatalogue(FontCatalogue& catalogue) {
  catalogue.AddFiles(InstalledFontFiles(), SystemCodePage());

  // The PostScript base names, for the faces fontconfig substitutes for them, unless a file carries them.
  static const struct {
    const char* name;
    const char* family;
    bool bold;
    bool italic;
  } postScriptNames[] = {
      {"Courier", "Courier", false, false},
      {"Courier-Bold", "Courier", true, false},
      {"Courier-BoldOblique", "Courier", true, true},
      {"Courier-Oblique", "Courier", false, true},
      {"Helvetica", "Helvetica", false, false},
      {"Helvetica-Bold", "Helvetica", true, false},
      {"Helvetica-BoldOblique", "Helvetica", true, true},
      {"Helvetica-Oblique", "Helvetica", false, true},
      {"Times-Bold", "Times", true, false},
      {"Times-BoldItalic", "Times", true, true},
      {"Times-Italic", "Times", false, true},
      {"Times-Roman", "Times", false, false},
  };
  for (const auto& entry : postScriptNames) {
    if (catalogue.HasName(entry.name)) continue;
    if (auto face = BestCataloguedFile(catalogue, entry.family, entry.bold, entry.italic)) {
      catalogue.AddName(entry.name, face->path, face->faceIndex);
    }
  }

  catalogue.SetDefaultsFinder(FindDefaultFaces);
  catalogue.SetCharFinder(FindInstalledFaceForChar);
  catalogue.SetColourFinder(FindInstalledColourEmojiFace);
}

std::unique_ptr<FontCatalogue> BuildInstalledFontCatalogue() {
  auto catalogue = std::make_unique<FontCatalogue>();
  FillInstalledFontCatalogue(*catalogue);
  return catalogue;
}

void BuildFontCatalogue() {
  static std::once_flag once;
  std::call_once(once, [] { FillInstalledFontCatalogue(TheFontCatalogue()); });
}

FontCatalogue& TheFontCatalogue() {
  static FontCatalogue catalogue;
  return catalogue;
}

}  // namespace folivra
