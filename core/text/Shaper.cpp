#include "text/Shaper.h"

#include <hb-ot.h>
#include <hb.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "fonts/FontFace.h"
#include "text/CodeUnits.h"
#include "text/UnitClass.h"

namespace folivra {
namespace {

// The HarfBuzz font of a face, made on first use and kept as long as the face (faces live until exit). Tables
// are read through the face, which locks itself, so HarfBuzz never touches FreeType's face from two threads.
hb_blob_t* ReferenceTable(hb_face_t*, hb_tag_t tag, void* user) {
  const auto* face = static_cast<const FontFace*>(user);
  auto bytes = std::make_unique<std::vector<unsigned char>>(face->ReadTable(tag));
  if (bytes->empty()) return nullptr;
  auto* raw = bytes.get();
  return hb_blob_create(reinterpret_cast<const char*>(raw->data()), static_cast<unsigned>(raw->size()),
                        HB_MEMORY_MODE_READONLY, bytes.release(), [](void* p) {
                          std::unique_ptr<std::vector<unsigned char>>(static_cast<std::vector<unsigned char>*>(p));
                        });
}

struct FontDeleter {
  void operator()(hb_font_t* f) const { hb_font_destroy(f); }
};

hb_font_t* FontOf(const FontFace* face) {
  static std::mutex mutex;
  static std::map<const FontFace*, std::unique_ptr<hb_font_t, FontDeleter>> fonts;
  std::lock_guard lock(mutex);
  auto& slot = fonts[face];
  if (!slot) {
    hb_face_t* hbFace = hb_face_create_for_tables(ReferenceTable, const_cast<FontFace*>(face), nullptr);
    hb_face_set_upem(hbFace, static_cast<unsigned>(face->UnitsPerEm()));
    hb_font_t* font = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    hb_font_set_scale(font, face->UnitsPerEm(), face->UnitsPerEm());
    hb_font_make_immutable(font);
    slot.reset(font);
  }
  return slot.get();
}

struct WordKey {
  const FontFace* face;
  uint32_t script;
  bool rightToLeft;
  bool plainFeatures;
  std::u16string text;
  friend bool operator==(const WordKey&, const WordKey&) = default;
};

struct WordKeyHash {
  size_t operator()(const WordKey& k) const {
    size_t h = std::hash<std::u16string>{}(k.text);
    h ^= std::hash<const void*>{}(k.face) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h ^ (size_t{k.script} * 31 + (k.rightToLeft ? 1 : 0) + (k.plainFeatures ? 2 : 0));
  }
};

// Words shaped on this thread; emptied when it grows past a bound, so a book of unique words cannot fill memory.
constexpr size_t kMaxCachedWords = 1 << 16;
constexpr size_t kMaxCachedWordUnits = 64;
constexpr size_t kMaxPieceUnits = 1024;

void ShapeDirect(const ShapeRequest& request, std::u16string_view text, std::vector<ShapedGlyph>& out) {
  hb_font_t* font = FontOf(request.face);
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()), 0,
                      static_cast<int>(text.size()));
  hb_buffer_set_script(buffer, static_cast<hb_script_t>(request.script));
  hb_buffer_set_direction(buffer, request.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_guess_segment_properties(buffer);
  static const hb_feature_t kPlain[] = {{HB_TAG('k', 'e', 'r', 'n'), 0, 0, HB_FEATURE_GLOBAL_END},
                                        {HB_TAG('l', 'i', 'g', 'a'), 0, 0, HB_FEATURE_GLOBAL_END},
                                        {HB_TAG('c', 'l', 'i', 'g'), 0, 0, HB_FEATURE_GLOBAL_END},
                                        {HB_TAG('c', 'a', 'l', 't'), 0, 0, HB_FEATURE_GLOBAL_END}};
  hb_shape(font, buffer, request.plainFeatures ? kPlain : nullptr, request.plainFeatures ? 4 : 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  for (unsigned i = 0; i < count; ++i) {
    out.push_back(ShapedGlyph{static_cast<uint16_t>(info[i].codepoint), info[i].cluster, pos[i].x_advance,
                              pos[i].x_offset, pos[i].y_offset});
  }
  hb_buffer_destroy(buffer);
}

const std::vector<ShapedGlyph>& ShapeWord(const ShapeRequest& request, std::u16string_view word) {
  thread_local std::unordered_map<WordKey, std::vector<ShapedGlyph>, WordKeyHash> cache;
  thread_local std::vector<ShapedGlyph> scratch;
  if (word.size() > kMaxCachedWordUnits) {
    scratch.clear();
    ShapeDirect(request, word, scratch);
    return scratch;
  }
  WordKey key{request.face, request.script, request.rightToLeft, request.plainFeatures, std::u16string(word)};
  if (const auto it = cache.find(key); it != cache.end()) return it->second;
  if (cache.size() >= kMaxCachedWords) cache.clear();
  std::vector<ShapedGlyph> glyphs;
  ShapeDirect(request, word, glyphs);
  return cache.emplace(std::move(key), std::move(glyphs)).first->second;
}

}  // namespace

void ShapeRun(const ShapeRequest& request, std::u16string_view text, const ShapedWordSink& take) {
  if (!request.face || !request.face->HasFace() || text.empty()) return;
  // Words in logical order, each with the space after it; in a right-to-left run the last word comes first.
  struct Word {
    size_t start;
    size_t length;
  };
  thread_local std::vector<Word> words;
  words.clear();
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(u' ', start);
    end = end == std::u16string_view::npos ? text.size() : end + 1;
    // Text without spaces is shaped in pieces of bounded length, cut before a character that starts a cluster
    // where one is near: a paragraph of marks on one letter would take HarfBuzz time in its square.
    while (end - start > kMaxPieceUnits) {
      size_t cut = start + kMaxPieceUnits;
      for (size_t back = cut; back > cut - 64; --back) {
        if ((UnitClassTable()[text[back]] & kUnitClassMask) != kUnitExtend) {
          cut = back;
          break;
        }
      }
      if (IsLowSurrogate(text[cut])) --cut;
      words.push_back({start, cut - start});
      start = cut;
    }
    words.push_back({start, end - start});
    start = end;
  }
  const auto append = [&](const Word& w) {
    take(ShapeWord(request, text.substr(w.start, w.length)), static_cast<uint32_t>(w.start));
  };
  if (request.rightToLeft) {
    for (size_t i = words.size(); i-- > 0;) append(words[i]);
  } else {
    for (const Word& w : words) append(w);
  }
}

uint32_t HarfBuzzScriptOf(int icuScript) {
  // Asked once per run: ICU's codes are small, so their tags are kept in a table.
  static const std::unique_ptr<std::atomic<uint32_t>[]> known = [] {
    auto t = std::make_unique<std::atomic<uint32_t>[]>(256);
    for (size_t i = 0; i < 256; ++i) t[i].store(0, std::memory_order_relaxed);
    return t;
  }();
  const bool cached = icuScript >= 0 && icuScript < 256;
  if (cached) {
    if (const uint32_t tag = known[static_cast<size_t>(icuScript)].load(std::memory_order_relaxed)) return tag;
  }
  const char* code = uscript_getShortName(static_cast<UScriptCode>(icuScript));
  const uint32_t tag = static_cast<uint32_t>(code ? hb_script_from_string(code, -1) : HB_SCRIPT_UNKNOWN);
  if (cached) known[static_cast<size_t>(icuScript)].store(tag, std::memory_order_relaxed);
  return tag;
}

}  // namespace folivra
