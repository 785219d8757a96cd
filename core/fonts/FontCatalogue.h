#pragma once
// The catalogue of installed TrueType faces by the names written inside the font files, and the default
// faces. Names and paths are UTF-8. Names are compared byte by byte with ASCII letters folded to upper case.
// Ownership: the catalogue owns every FontFace it opens; a face lives as long as the catalogue (the process-wide
// one lives until exit). Callers keep plain pointers. FindFace and the default lookups are thread-safe.

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/FontFace.h"
#include "fonts/FontTables.h"

namespace folivra {

// Names are kept cut to this many bytes (at a UTF-8 character boundary).
inline constexpr size_t kMaxFontNameBytes = 63;

// The default faces: the general one and one per East Asian CID ordering.
enum class FontOrdering { General, GB1, CNS1, Japan1, Korea1 };

// "GB1", "CNS1", "Japan1", "Korea1" (ASCII case ignored) -> that ordering; anything else -> General.
FontOrdering ParseFontOrdering(std::string_view ordering);
// The ordering name ("GB1", ...); "" for General.
const char* FontOrderingName(FontOrdering ordering);
// The ordering of a code page: 936 family GB1, 950 family CNS1, 932 family Japan1, 949 family Korea1, else "".
const char* OrderingForCodePage(int codePage);

// One catalogue name and the face it belongs to.
struct FontCatalogueName {
  std::string name;
  std::string path;
  int faceIndex = 0;
  uint16_t nameId = 0;  // the `name` record it came from (FontTables.h); kPostScriptNameId for added ones
};

class FontCatalogue {
 public:
  FontCatalogue();
  // Closes every opened face, in reverse order of the file entries.
  ~FontCatalogue();
  FontCatalogue(const FontCatalogue&) = delete;
  FontCatalogue& operator=(const FontCatalogue&) = delete;

  // Catalogues the given font files: those whose names end in "ttf" or "ttc" in this order, then those ending in
  // "otf" (ASCII case ignored); adds a file entry for every face of each file that opens, then reads every
  // face's `name` table. When two faces carry the same name, the file catalogued first keeps it. Byte-string names are
  // read in the code page `codePage`.
  void AddFiles(const std::vector<std::string>& paths, int codePage);
  // Adds a file entry (if new) and `name` for it (if the name is not taken yet). False when the name was taken.
  bool AddName(std::string_view name, const std::string& path, int faceIndex, uint16_t nameId = kPostScriptNameId);
  // True when the name (as it would be stored) is taken.
  bool HasName(std::string_view name) const;
  // True when (path, faceIndex) has a file entry.
  bool HasFile(const std::string& path, int faceIndex) const;

  // The face of a catalogue name, opened on its first request; null for an unknown name.
  FontFace* FindFace(std::string_view name);
  // The face of a file entry, opened on its first request; null when there is no such entry.
  FontFace* FaceForFile(const std::string& path, int faceIndex);

  // Sets a default: a missing proportional face is replaced by the fixed-width one.
  void SetDefaultFaces(FontOrdering ordering, FontFace* proportional, FontFace* fixedWidth);
  // How the defaults of an ordering are found (it calls SetDefaultFaces). It runs once per ordering, on the
  // first request for that default or for a fallback: finding them asks fontconfig and opens East Asian faces
  // of megabytes, which most books never need.
  using DefaultsFinder = std::function<void(FontCatalogue&, FontOrdering)>;
  void SetDefaultsFinder(DefaultsFinder find) { m_findDefaults = std::move(find); }
  // The face every face falls back on (see FontFace::Fallback); null when there is none.
  const FontFace* FallbackFace() const;
  // How a face for one character is found (fontconfig for the installed catalogue); null: no such search.
  // It is given the family of the face that lacks the character (empty for none), as fallbacks are ranked for it.
  using CharFinder = std::function<FontFace*(FontCatalogue&, char32_t, const std::string& family)>;
  void SetCharFinder(CharFinder find);
  // A face that has the character, for what neither a theme's face nor the fallback face has (Arabic, Hebrew,
  // Indic scripts, ...): the finder's answer for the character's block of 128, kept, or for the character
  // itself when the block's face lacks it. Null when no face has it.
  const FontFace* FaceForChar(char32_t c, const std::string& family = {}) const;
  // The face that draws emoji in colour, found once by the colour finder (fontconfig); null when none.
  using ColourFinder = std::function<FontFace*(FontCatalogue&)>;
  void SetColourFinder(ColourFinder find) { m_findColour = std::move(find); }
  const FontFace* ColourEmojiFace() const;
  FontFace* DefaultFace(FontOrdering ordering) const;
  FontFace* FixedWidthDefaultFace(FontOrdering ordering) const;
  // The default face of an ordering, or the general default when the ordering is unknown or has none.
  // Null only when there is no general default either.
  FontFace* FaceForOrdering(std::string_view ordering) const;

  // Every name, sorted as the catalogue sorts them.
  std::vector<FontCatalogueName> Names() const;
  size_t NameCount() const;
  size_t FileCount() const;

 private:
  struct FileEntry;
  struct NameEntry {
    std::string name;
    FileEntry* file = nullptr;  // owned by m_files
    uint16_t nameId = 0;
  };
  // Index of (path, faceIndex) in m_files, or the position to insert at with found == false.
  size_t FindFile(const std::string& path, int faceIndex, bool& found) const;
  size_t FindName(std::string_view name, bool& found) const;
  size_t AddFile(const std::string& path, int faceIndex);
  bool AddNameFor(std::string_view name, FileEntry* file, uint16_t nameId);
  FontFace* OpenFile(FileEntry& file);
  // Runs the finder for the ordering once; later calls wait for it or return at once.
  void FindDefaults(FontOrdering ordering) const;

  std::vector<std::unique_ptr<FileEntry>> m_files;
  std::vector<NameEntry> m_names;
  FontFace* m_defaults[5] = {};
  FontFace* m_fixedDefaults[5] = {};
  // Draws what a face lacks: the first East Asian default, the system's own script first.
  // Worked out on the first request, again after the defaults change.
  mutable std::atomic<const FontFace*> m_fallback{nullptr};
  mutable std::atomic<bool> m_fallbackKnown{false};
  mutable std::mutex m_fallbackMutex;
  DefaultsFinder m_findDefaults;
  CharFinder m_findChar;
  ColourFinder m_findColour;
  mutable std::once_flag m_colourFound;
  mutable const FontFace* m_colourFace = nullptr;
  // The faces found per block and per character the block's face lacks; guarded by m_charMutex.
  mutable std::map<std::pair<std::string, int>, const FontFace*> m_blockFaces;
  mutable std::map<std::pair<std::string, char32_t>, const FontFace*> m_charFaces;
  mutable std::mutex m_charMutex;
  mutable std::once_flag m_defaultsFound[5];
  // Guards the faces opened on first lookup.
  mutable std::mutex m_mutex;
};

// Builds a catalogue from the fonts installed on this machine (fontconfig): their names, the PostScript names
// Courier, Helvetica and Times (with their styles) for the best matches unless a file carries them, and the
// default faces. Never empty as a pointer; empty of names when nothing is installed.
std::unique_ptr<FontCatalogue> BuildInstalledFontCatalogue();
// The same into an existing, empty catalogue.
void FillInstalledFontCatalogue(FontCatalogue& catalogue);

// The process-wide catalogue: BuildFontCatalogue fills it once (later calls do nothing); TheFontCatalogue
// gives it (empty until built). It lives until exit.
void BuildFontCatalogue();
FontCatalogue& TheFontCatalogue();

}  // namespace folivra
