#include "fonts/FontCatalogue.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <system_error>
#include <thread>

#include "fonts/FontTables.h"
#include "platform/CodePage.h"
#include "platform/Cores.h"
#include "platform/Files.h"

namespace folivra {

struct FontCatalogue::FileEntry {
  std::string path;
  int faceIndex = 0;
  std::unique_ptr<FontFace> face;  // opened on the first lookup
};

namespace {

inline unsigned char FoldAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }

// Byte order with ASCII letters folded to upper case.
int FoldCompare(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = FoldAscii(static_cast<unsigned char>(a[i]));
    const unsigned char y = FoldAscii(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) { return FoldCompare(a, b) == 0; }

// TrueType files and collections are catalogued, and OpenType files (CFF outlines) after them.
bool HasExtension(const std::string& path, std::string_view extension) {
  if (path.size() < 3) return false;
  return EqualsIgnoringAsciiCase(std::string_view(path.data() + path.size() - 3, 3), extension);
}

bool HasTrueTypeExtension(const std::string& path) { return HasExtension(path, "ttf") || HasExtension(path, "ttc"); }

size_t OrderingSlot(FontOrdering ordering) { return static_cast<size_t>(ordering); }

// The catalogue's files are read by up to this many threads, each taking at least this many files.
constexpr size_t kMaxCatalogueThreads = 8;
constexpr size_t kFilesPerCatalogueThread = 32;

struct FaceNames {
  std::string path;
  int faceIndex;
  std::vector<FontNameRecord> names;
};

// A font file whose first bytes are read at once: its header and table directories nearly always lie in them,
// which spares a system call for each small read of them. Reads past those bytes go to the file.
class HeadReadFontSource final : public FontByteSource {
 public:
  explicit HeadReadFontSource(const ReadOnlyFile& file) : m_file(file) {
    m_head.resize(size_t(std::min<uint64_t>(file.Size(), kHeadBytes)));
    m_head.resize(file.ReadAt(0, m_head.data(), m_head.size()));
  }
  uint64_t Size() const override { return m_file.Size(); }
  bool ReadExactAt(uint64_t offset, void* buffer, size_t count) const override {
    if (offset > m_file.Size() || count > m_file.Size() - offset) return false;
    if (offset <= m_head.size() && count <= m_head.size() - offset) {
      if (count) std::memcpy(buffer, m_head.data() + offset, count);
      return true;
    }
    return m_file.ReadExactAt(offset, buffer, count);
  }

 private:
  static constexpr uint64_t kHeadBytes = 4096;
  const ReadOnlyFile& m_file;
  std::vector<uint8_t> m_head;
};

// The faces of one font file, last first, each with the records of its `name` table; none when it does not open.
std::vector<FaceNames> ReadFaceNames(const std::string& path, int codePage) {
  std::vector<FaceNames> faces;
  ReadOnlyFile file;
  if (!file.Open(path)) return faces;
  const HeadReadFontSource source(file);
  const std::vector<uint32_t> directories = ReadFaceDirectories(source);
  for (size_t i = directories.size(); i-- > 0;) {
    FaceNames face{path, int(i), {}};
    if (const auto record = FindFontTable(source, directories[i], kTagName)) {
      face.names = ReadNameRecords(ReadFontTable(source, *record), codePage, kMaxFontNameBytes);
    }
    faces.push_back(std::move(face));
  }
  return faces;
}

}  // namespace

FontOrdering ParseFontOrdering(std::string_view ordering) {
  if (EqualsIgnoringAsciiCase(ordering, "GB1")) return FontOrdering::GB1;
  if (EqualsIgnoringAsciiCase(ordering, "CNS1")) return FontOrdering::CNS1;
  if (EqualsIgnoringAsciiCase(ordering, "Japan1")) return FontOrdering::Japan1;
  if (EqualsIgnoringAsciiCase(ordering, "Korea1")) return FontOrdering::Korea1;
  return FontOrdering::General;
}

const char* FontOrderingName(FontOrdering ordering) {
  switch (ordering) {
    case FontOrdering::GB1:
      return "GB1";
    case FontOrdering::CNS1:
      return "CNS1";
    case FontOrdering::Japan1:
      return "Japan1";
    case FontOrdering::Korea1:
      return "Korea1";
    case FontOrdering::General:
      break;
  }
  return "";
}

const char* OrderingForCodePage(int codePage) {
  static const struct {
    const char* ordering;
    int codePages[11];
  } table[] = {
      {"Japan1", {932, 10001, 20290, 20932, 50220, 50221, 50222, 50930, 50931, 50939, 51932}},
      {"GB1", {936, 10008, 20936, 50227, 50935, 50936, 51936, 52936, 54936}},
      {"CNS1", {950, 10002, 20000, 20002, 50229, 50937, 51950}},
      {"Korea1", {949, 1361, 10003, 20833, 20949, 50225, 50933, 51949}},
  };
  if (codePage == 0) return "";
  for (const auto& row : table) {
    for (int page : row.codePages) {
      if (page == codePage) return row.ordering;
    }
  }
  return "";
}

FontCatalogue::FontCatalogue() = default;

FontCatalogue::~FontCatalogue() {
  for (size_t i = m_files.size(); i-- > 0;) m_files[i]->face.reset();
}

size_t FontCatalogue::FindFile(const std::string& path, int faceIndex, bool& found) const {
  // Paths compare as names do; paths that differ only in case are still different files here.
  const auto less = [](const std::unique_ptr<FileEntry>& entry, const std::pair<const std::string*, int>& key) {
    const int c = FoldCompare(entry->path, *key.first);
    if (c != 0) return c < 0;
    if (entry->path != *key.first) return entry->path < *key.first;
    return entry->faceIndex < key.second;
  };
  const auto key = std::make_pair(&path, faceIndex);
  const auto it = std::lower_bound(m_files.begin(), m_files.end(), key, less);
  found = it != m_files.end() && (*it)->path == path && (*it)->faceIndex == faceIndex;
  return size_t(it - m_files.begin());
}

size_t FontCatalogue::FindName(std::string_view name, bool& found) const {
  const auto it = std::lower_bound(m_names.begin(), m_names.end(), name,
                                   [](const NameEntry& e, std::string_view n) { return FoldCompare(e.name, n) < 0; });
  found = it != m_names.end() && FoldCompare(it->name, name) == 0;
  return size_t(it - m_names.begin());
}

size_t FontCatalogue::AddFile(const std::string& path, int faceIndex) {
  bool found = false;
  const size_t at = FindFile(path, faceIndex, found);
  if (!found) {
    auto entry = std::make_unique<FileEntry>();
    entry->path = path;
    entry->faceIndex = faceIndex;
    m_files.insert(m_files.begin() + std::ptrdiff_t(at), std::move(entry));
  }
  return at;
}

bool FontCatalogue::AddNameFor(std::string_view name, FileEntry* file, uint16_t nameId) {
  const std::string cut = CutUtf8(name, kMaxFontNameBytes);
  if (cut.empty()) return false;
  bool found = false;
  const size_t at = FindName(cut, found);
  if (found) return false;
  m_names.insert(m_names.begin() + std::ptrdiff_t(at), NameEntry{cut, file, nameId});
  return true;
}

void FontCatalogue::AddFiles(const std::vector<std::string>& paths, int codePage) {
  // The OpenType files come after every TrueType one, so that a name both carry stays with the TrueType face.
  std::vector<std::string> ordered;
  std::copy_if(paths.begin(), paths.end(), std::back_inserter(ordered), HasTrueTypeExtension);
  std::copy_if(paths.begin(), paths.end(), std::back_inserter(ordered),
               [](const std::string& p) { return HasExtension(p, "otf"); });

  // Every file is read once, its faces last first. Opening and reading hundreds of small files is mostly waiting
  // on system calls, so a few threads share them; each file's names land in its own slot, so that the merge below
  // sees them in the order of the files, faces and records whoever read them.
  std::vector<std::vector<FaceNames>> perFile(ordered.size());
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < ordered.size();) {
      perFile[k] = ReadFaceNames(ordered[k], codePage);
    }
  };
  const size_t threads = std::min<size_t>(
      {size_t(std::max(UsableCores(), 1)), kMaxCatalogueThreads, ordered.size() / kFilesPerCatalogueThread + 1});
  std::vector<std::thread> helpers;
  for (size_t i = 1; i < threads; ++i) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads: every file is still read
    }
  }
  work();
  for (std::thread& t : helpers) t.join();

  // Faces become file entries at once, while their names wait until every file entry exists.
  std::vector<FaceNames> pending;
  for (std::vector<FaceNames>& faces : perFile) {
    for (FaceNames& face : faces) {
      AddFile(face.path, face.faceIndex);
      pending.push_back(std::move(face));
    }
  }

  // Merge: names already present come first, then the new ones in the order read; the first of equal
  // names stays.
  std::vector<NameEntry> merged = std::move(m_names);
  for (FaceNames& face : pending) {
    bool found = false;
    FileEntry* file = m_files[FindFile(face.path, face.faceIndex, found)].get();
    for (FontNameRecord& name : face.names) merged.push_back(NameEntry{std::move(name.text), file, name.nameId});
  }
  std::stable_sort(merged.begin(), merged.end(),
                   [](const NameEntry& a, const NameEntry& b) { return FoldCompare(a.name, b.name) < 0; });
  // Of equal names the first stays; when its face also carries it as a full name, it counts as one (a Mac
  // record's full name may come after a Windows record's unique identifier of the same text).
  m_names.clear();
  for (NameEntry& entry : merged) {
    if (!m_names.empty() && FoldCompare(m_names.back().name, entry.name) == 0) {
      if (m_names.back().file == entry.file && IsFullFontName(entry.nameId)) m_names.back().nameId = entry.nameId;
      continue;
    }
    m_names.push_back(std::move(entry));
  }
}

bool FontCatalogue::AddName(std::string_view name, const std::string& path, int faceIndex, uint16_t nameId) {
  const size_t at = AddFile(path, faceIndex);
  return AddNameFor(name, m_files[at].get(), nameId);
}

bool FontCatalogue::HasName(std::string_view name) const {
  bool found = false;
  FindName(CutUtf8(name, kMaxFontNameBytes), found);
  return found;
}

bool FontCatalogue::HasFile(const std::string& path, int faceIndex) const {
  bool found = false;
  FindFile(path, faceIndex, found);
  return found;
}

FontFace* FontCatalogue::OpenFile(FileEntry& file) {
  std::lock_guard lock(m_mutex);
  if (!file.face) {
    file.face = FontFace::Open(file.path, file.faceIndex);
    file.face->SetFallbackSource([this] { return FallbackFace(); });
    file.face->SetCharFallbackSource(
        [this, family = file.face->FamilyName()](char32_t c) { return FaceForChar(c, family); });
    file.face->SetColourFallbackSource([this] { return ColourEmojiFace(); });
  }
  return file.face.get();
}

FontFace* FontCatalogue::FindFace(std::string_view name) {
  bool found = false;
  const size_t at = FindName(name, found);
  return found ? OpenFile(*m_names[at].file) : nullptr;
}

FontFace* FontCatalogue::FaceForFile(const std::string& path, int faceIndex) {
  bool found = false;
  const size_t at = FindFile(path, faceIndex, found);
  return found ? OpenFile(*m_files[at]) : nullptr;
}

void FontCatalogue::SetDefaultFaces(FontOrdering ordering, FontFace* proportional, FontFace* fixedWidth) {
  const size_t slot = OrderingSlot(ordering);
  m_defaults[slot] = proportional ? proportional : fixedWidth;
  m_fixedDefaults[slot] = fixedWidth;
  m_fallbackKnown.store(false, std::memory_order_release);
}

void FontCatalogue::FindDefaults(FontOrdering ordering) const {
  // Finding fills in defaults among the faces the catalogue already holds; the constness is the caller's view.
  std::call_once(m_defaultsFound[OrderingSlot(ordering)], [this, ordering] {
    if (m_findDefaults) m_findDefaults(const_cast<FontCatalogue&>(*this), ordering);
  });
}

const FontFace* FontCatalogue::FallbackFace() const {
  if (m_fallbackKnown.load(std::memory_order_acquire)) return m_fallback.load(std::memory_order_acquire);
  std::lock_guard lock(m_fallbackMutex);
  // Text in a script the chosen face lacks (Chinese quoted in an English book, say) should still show: the first
  // East Asian default, the system's own script first.
  const FontOrdering system = ParseFontOrdering(OrderingForCodePage(SystemCodePage()));
  const FontFace* fallback = nullptr;
  for (FontOrdering o : {system, FontOrdering::GB1, FontOrdering::Japan1, FontOrdering::Korea1, FontOrdering::CNS1}) {
    if (o == FontOrdering::General) continue;
    FindDefaults(o);
    fallback = m_defaults[OrderingSlot(o)];
    if (fallback) break;
  }
  m_fallback.store(fallback, std::memory_order_release);
  m_fallbackKnown.store(true, std::memory_order_release);
  return fallback;
}

void FontCatalogue::SetCharFinder(CharFinder find) {
  std::lock_guard lock(m_charMutex);
  m_findChar = std::move(find);
  m_blockFaces.clear();
  m_charFaces.clear();
}

const FontFace* FontCatalogue::FaceForChar(char32_t c, const std::string& family) const {
  std::lock_guard lock(m_charMutex);
  if (!m_findChar) return nullptr;
  // Finding fills in faces the catalogue already holds; the constness is the caller's view.
  auto& self = const_cast<FontCatalogue&>(*this);
  const int block = static_cast<int>(c >> 7);
  auto known = m_blockFaces.find({family, block});
  if (known == m_blockFaces.end())
    known = m_blockFaces.emplace(std::pair{family, block}, m_findChar(self, c, family)).first;
  if (known->second && known->second->GlyphForCodePoint(c) != 0) return known->second;
  auto own = m_charFaces.find({family, c});
  if (own == m_charFaces.end()) own = m_charFaces.emplace(std::pair{family, c}, m_findChar(self, c, family)).first;
  return own->second;
}

const FontFace* FontCatalogue::ColourEmojiFace() const {
  // Finding opens a face the catalogue already holds; the constness is the caller's view.
  std::call_once(m_colourFound, [this] {
    if (m_findColour) m_colourFace = m_findColour(const_cast<FontCatalogue&>(*this));
  });
  return m_colourFace;
}

FontFace* FontCatalogue::DefaultFace(FontOrdering ordering) const {
  FindDefaults(ordering);
  return m_defaults[OrderingSlot(ordering)];
}

FontFace* FontCatalogue::FixedWidthDefaultFace(FontOrdering ordering) const {
  FindDefaults(ordering);
  return m_fixedDefaults[OrderingSlot(ordering)];
}

FontFace* FontCatalogue::FaceForOrdering(std::string_view ordering) const {
  const FontOrdering parsed = ParseFontOrdering(ordering);
  if (FontFace* face = DefaultFace(parsed)) return face;
  return DefaultFace(FontOrdering::General);
}

std::vector<FontCatalogueName> FontCatalogue::Names() const {
  std::vector<FontCatalogueName> names;
  names.reserve(m_names.size());
  for (const NameEntry& entry : m_names) {
    names.push_back({entry.name, entry.file->path, entry.file->faceIndex, entry.nameId});
  }
  return names;
}

size_t FontCatalogue::NameCount() const { return m_names.size(); }

size_t FontCatalogue::FileCount() const { return m_files.size(); }

}  // namespace folivra
