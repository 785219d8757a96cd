/*
 * Asks fontconfig which font files are installed and which faces it would pick for a request, and
 * fills a FontCatalogue from the answers. Each query builds a pattern, lets fontconfig complete
 * it, and turns the patterns that come back into a path and face index. Those are then checked
 * against the catalogue, since fontconfig may rank faces the catalogue does not hold. Filling adds
 * the files first, then the PostScript base names, and last installs the finders through which the
 * catalogue can come back for default, per-character and colour faces.
 */
#include "fonts/InstalledFonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "fonts/FontCatalogue.h"
#include "platform/CodePage.h"
#include "platform/Cores.h"

namespace folivra {

namespace {

// These deleters let every early return below free what fontconfig handed over. Strings, language
// sets and character sets read out of a pattern still belong to it, so they must be used or copied
// before its owner goes.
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

// Copies the path out, so the result outlives the pattern. A pattern without a file, or one that
// fails the language test, gives nothing. An index of 0x20001 comes back as face 1.
std::optional<InstalledFace> FaceOfPattern(FcPattern* pattern, const std::string& lang) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
  int index = 0;
  // The result is not checked: a pattern without an index leaves the 0 set above, the first face.
  FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
  if (!lang.empty()) {
    FcLangSet* langs = nullptr;
    // Only an exact match passes. A face that covers zh-tw but not zh-cn compares as a different
    // territory and is refused, which keeps the two Chinese orderings apart.
    if (FcPatternGetLangSet(pattern, FC_LANG, 0, &langs) != FcResultMatch ||
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(lang.c_str())) != FcLangEqual) {
      return std::nullopt;
    }
  }
  // The upper bits name an instance of a variable font; the face is the lower ones.
  return InstalledFace{reinterpret_cast<const char*>(file), index & 0xFFFF};
}

}  // namespace

// An empty pattern matches every font, and the object set asks for the file property alone. When
// fontconfig cannot answer, the list is empty.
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
  // A collection can be listed once per face, so paths repeat. The sort must come first because
  // std::unique drops only neighbouring equals.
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
  // The configuration's rules, which resolve aliases such as "serif", come first, then the
  // defaults for whatever is still unset. Both must run before matching or sorting.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());

  FcResult result = FcResultNoMatch;
  if (!all) {
    // The match is fontconfig's nearest face and may not cover the language at all. FaceOfPattern
    // then refuses it and the list stays empty, so callers go on to the full ranking.
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    if (match) {
      if (auto face = FaceOfPattern(match.get(), lang)) faces.push_back(std::move(*face));
    }
    return faces;
  }
  // FcFalse turns trimming off. Trimming would drop faces that add no new characters to those
  // ranked before them, and one of those may be the only one catalogued.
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
  // The single match is tried first, and the whole ranking is asked for only when that match is
  // missing from the catalogue.
  for (bool all : {false, true}) {
    for (const InstalledFace& face : RankedInstalledFaces(family, bold, italic, lang, all)) {
      if (catalogue.HasFile(face.path, face.faceIndex)) return catalogue.FaceForFile(face.path, face.faceIndex);
    }
  }
  return nullptr;
}

// The same search as BestCataloguedFace, but it gives the path and index instead of a face, which
// is what AddName takes, and it leaves the catalogue untouched.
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
  // Either face may be null, when no catalogued face covers the language.
  catalogue.SetDefaultFaces(ordering, BestCataloguedFace(catalogue, "serif", false, false, lang),
                            BestCataloguedFace(catalogue, "monospace", false, false, lang));
}

}  // namespace

// Bounds are inclusive and the ranges do not overlap, so their order does not affect the answer.
// U+0E01 gives "th"; Latin letters and Han ideographs such as U+4E00 lie in no range and give "".
const char* SampleLanguageOf(char32_t c) {
  static const struct {
    char32_t first;
    char32_t last;
    const char* lang;
  } kScripts[] = {
      {0x0530, 0x058F, "hy"}, {0x0590, 0x05FF, "he"}, {0x0600, 0x06FF, "ar"}, {0x0700, 0x074F, "syr"},
      {0x0750, 0x077F, "ar"}, {0x0780, 0x07BF, "dv"}, {0x08A0, 0x08FF, "ar"}, {0x0900, 0x097F, "hi"},
      {0x0980, 0x09FF, "bn"}, {0x0A00, 0x0A7F, "pa"}, {0x0A80, 0x0AFF, "gu"}, {0x0B00, 0x0B7F, "or"},
      {0x0B80, 0x0BFF, "ta"}, {0x0C00, 0x0C7F, "te"}, {0x0C80, 0x0CFF, "kn"}, {0x0D00, 0x0D7F, "ml"},
      {0x0D80, 0x0DFF, "si"}, {0x0E00, 0x0E7F, "th"}, {0x0E80, 0x0EFF, "lo"}, {0x0F00, 0x0FFF, "bo"},
      {0x1000, 0x109F, "my"}, {0x10A0, 0x10FF, "ka"}, {0x1100, 0x11FF, "ko"}, {0x1200, 0x139F, "am"},
      {0x1780, 0x17FF, "km"}, {0x1800, 0x18AF, "mn"}, {0x3040, 0x30FF, "ja"}, {0x3130, 0x318F, "ko"},
      {0xA960, 0xA97F, "ko"}, {0xAC00, 0xD7FF, "ko"}, {0xFB1D, 0xFB4F, "he"}, {0xFB50, 0xFDFF, "ar"},
      {0xFE70, 0xFEFF, "ar"},
  };
  for (const auto& s : kScripts) {
    if (c >= s.first && c <= s.last) return s.lang;
  }
  return "";
}

FontFace* FindInstalledFaceForChar(FontCatalogue& catalogue, char32_t c, const std::string& family) {
  PatternPtr pattern(FcPatternCreate());
  FcCharSet* wanted = FcCharSetCreate();
  if (!pattern || !wanted) {
    if (wanted) FcCharSetDestroy(wanted);
    return nullptr;
  }
  FcCharSetAddChar(wanted, c);
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted);
  // The pattern holds its own reference to the set, so this one can be dropped at once.
  FcCharSetDestroy(wanted);
  if (!family.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // The language only steers the ranking here. FaceOfPattern is later given "", so a face that has
  // the character is not refused over its language coverage.
  if (const char* lang = SampleLanguageOf(c); *lang) {
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  }
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  FontSetPtr set(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
  if (!set) return nullptr;
  for (int i = 0; i < set->nfont; ++i) {
    FcCharSet* has = nullptr;
    // The character set in the request is a preference, not a filter: the ranking also holds faces
    // without the character, so each one is tested.
    if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, c)) {
      continue;
    }
    const std::optional<InstalledFace> face = FaceOfPattern(set->fonts[i], "");
    if (face && catalogue.HasFile(face->path, face->faceIndex))
      return catalogue.FaceForFile(face->path, face->faceIndex);
  }
  return nullptr;
}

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
    // Asking for colour is likewise only a preference, so plain faces in the ranking are skipped
    // here.
    if (FcPatternGetBool(set->fonts[i], FC_COLOR, 0, &colour) != FcResultMatch || !colour) continue;
    const std::optional<InstalledFace> face = FaceOfPattern(set->fonts[i], "");
    if (face && catalogue.HasFile(face->path, face->faceIndex))
      return catalogue.FaceForFile(face->path, face->faceIndex);
  }
  return nullptr;
}

// The order matters: files go in before the names, so that a name carried by a file wins and
// HasFile can vouch for a match.
void FillInstalledFontCatalogue(FontCatalogue& catalogue) {
  const std::vector<std::string> files = InstalledFontFiles();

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
  // Fontconfig's matches do not depend on the catalogue, and each is a query of its own: they are asked on
  // two threads of their own while the font files are read, and checked against the catalogue after.
  constexpr size_t kNames = std::size(postScriptNames);
  // One slot per name, written only by the thread that drew its index, so no lock is needed.
  std::vector<InstalledFace> matches[kNames];
  std::atomic<size_t> next{0};
  const auto match = [&] {
    // fetch_add gives each index to one thread, and a thread stops once it draws kNames or more.
    // Relaxed order is enough because the results are read only after the joins.
    for (size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < kNames;) {
      const auto& entry = postScriptNames[k];
      matches[k] = RankedInstalledFaces(entry.family, entry.bold, entry.italic, "", false);
    }
  };
  std::vector<std::thread> matchers;
  for (int i = 0; i < std::min(UsableCores(), 2); ++i) {
    try {
      matchers.emplace_back(match);
    } catch (const std::system_error&) {
      break;  // whatever is left is matched below
    }
  }
  catalogue.AddFiles(files, SystemCodePage());
  // The calling thread takes the indices still left, so all names are matched even when no helper
  // thread could be started.
  match();
  // The helpers write into locals of this function, so they must finish before the matches are
  // read and before it returns.
  for (std::thread& t : matchers) t.join();

  for (size_t k = 0; k < kNames; ++k) {
    const auto& entry = postScriptNames[k];
    if (catalogue.HasName(entry.name)) continue;
    // Fontconfig's best match, or when that one is not catalogued, the next in its ranking.
    std::optional<InstalledFace> face;
    // The query asked for the best match only, so a slot holds at most one face.
    if (!matches[k].empty() && catalogue.HasFile(matches[k][0].path, matches[k][0].faceIndex)) {
      face = matches[k][0];
    } else {
      face = BestCataloguedFile(catalogue, entry.family, entry.bold, entry.italic);
    }
    // With no catalogued face in the whole ranking, the name is left out.
    if (face) catalogue.AddName(entry.name, face->path, face->faceIndex);
  }

  catalogue.SetDefaultsFinder(FindDefaultFaces);
  catalogue.SetCharFinder(
      [](FontCatalogue& c, char32_t ch, const std::string& family) { return FindInstalledFaceForChar(c, ch, family); });
  catalogue.SetColourFinder(FindInstalledColourEmojiFace);
}

// Gives the caller a filled catalogue of its own, separate from the shared one.
std::unique_ptr<FontCatalogue> BuildInstalledFontCatalogue() {
  auto catalogue = std::make_unique<FontCatalogue>();
  FillInstalledFontCatalogue(*catalogue);
  return catalogue;
}

// Concurrent callers wait until the first has finished filling, and later calls return at once.
void BuildFontCatalogue() {
  static std::once_flag once;
  std::call_once(once, [] { FillInstalledFontCatalogue(TheFontCatalogue()); });
}

// Created on the first call, which the language makes thread-safe. It does not fill the catalogue;
// BuildFontCatalogue does that.
FontCatalogue& TheFontCatalogue() {
  static FontCatalogue catalogue;
  return catalogue;
}

}  // namespace folivra
